/*
 * Carries out the document window's own behaviour: opening, the close prompt, page changes, menu
 * state and commands, keys, resizing and the update check. It keeps little itself and works on the
 * window's widgets, document, state flags and handler interfaces through `w`. A menu command
 * enters at runMenuHandler, is carried out by runCommand and mostly ends in a subsystem's handler.
 * Menu enabling runs the other way: menuPassInput gathers the window's state, runMenuPass decides,
 * and Event_EnableMenuItems applies the result. Most bodies run inside HandlerGuard under a label
 * naming the event, and closing relies on its return value to tell a failure from an answer.
 */
#include "gui/docwindow/docwindowshell.h"

#include "engine/core/alerts.h"
#include "engine/core/handlerguard.h"
#include "engine/core/vnglobals.h"
#include "engine/document/documentwriter.h"
#include "engine/platform/services.h"
#include "gui/app/app.h"
#include "gui/app/menu.h"
#include "gui/controls/drawerbutton.h"
#include "gui/controls/envelopeview.h"
#include "gui/controls/keyboardcanvas.h"
#include "gui/controls/segmentedview.h"
#include "gui/controls/superslider.h"
#include "gui/controls/triswitch.h"
#include "gui/controls/vnsampleeditfield.h"
#include "gui/controls/waveformdisplayclass.h"
#include "gui/controls/windowmanager.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/instrumenteditorpage.h"
#include "gui/docwindow/librarypreviewplayer.h"
#include "gui/docwindow/modetimer.h"
#include "gui/docwindow/sampleeditorpage.h"
#include "gui/docwindow/sfdocwindow.h"
#include "gui/docwindow/smartsplitter.h"
#include "gui/docwindow/toolbaritems.h"
#include "gui/docwindow/updatecheck.h"
#include "gui/docwindow/updatesocket.h"
#include "gui/docwindow/windowplace.h"
#include "gui/platform/qtwindowhandle.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolBar>
#include <QUrl>

#include <utility>

namespace {

constexpr const char* kClass = "SFDocWindow";

// Qt counts a row here only when its whole width is selected. A list that has no selection model
// yet counts as nothing selected.
int selectedRows(const QAbstractItemView* list)
{
    const QItemSelectionModel* s = list->selectionModel();
    return s ? static_cast<int>(s->selectedRows().size()) : 0;
}

// Counts top-level rows only, so in a tree the child rows are left out; a list without a model
// gives 0.
int rowCount(const QAbstractItemView* list)
{
    return list->model() ? list->model()->rowCount() : 0;
}

} // namespace

DocWindowShell::DocWindowShell(SFDocWindow& window) : updateServer(ZL_UPDATE_SERVER), w(window) {}

// A shiftDown function, when set, replaces the keyboard. Otherwise the keys are queried as they
// are now, not as they were at the last event Qt delivered, which matters after a dialog has taken
// the input.
bool DocWindowShell::shift() const
{
    if (shiftDown)
        return shiftDown();
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

// ---------------------------------------------------------------------------------------------
// Opening, activation and closing

void DocWindowShell::Event_Open()
{
    HandlerGuard::run(HandlerGuard::eventHandlerLabel(kClass, "Open"), [this] {
        SetSmartSplitters();
        // The second splitter may take at most a quarter of the page panel: a panel 1000 wide
        // gives a limit of 250.
        w.SmartSplitter2->setMaxLimit(static_cast<int>(w.TabPanel1->width() / 4.0));
        App* app = w.app();
        if (app && app->thePrefs && app->thePrefs->saveDocWinPosition) {
            QList<QRect> screens;
            // The primary screen is put first and skipped in the loop below, so it is listed once
            // and ahead of the others. Available geometry leaves out task bars and docks.
            if (QScreen* primary = QGuiApplication::primaryScreen())
                screens << primary->availableGeometry();
            for (QScreen* s : QGuiApplication::screens())
                if (s != QGuiApplication::primaryScreen())
                    screens << s->availableGeometry();
            const QPoint stored(app->thePrefs->docWinLeft, app->thePrefs->docWinTop);
            const QPoint place = windowplace::onScreen(stored, w.size(), screens);
            // setGeometry places the content area without its frame, which is what Event_Close
            // stores from geometry(). Using move() would count the frame and shift the window at
            // each reopening.
            w.setGeometry(QRect(place, w.size()));
        }
        // Runs again after the placing, although SetSmartSplitters has already called it, so that
        // the splitters end up right for the final geometry and the quarter limit set above.
        w.SmartSplitter1->behave();
        w.SmartSplitter2->behave();
    });
}

// Makes this the app's frontmost document window, redraws the sample editor's key selection if
// that page (1) is showing, and lists the library's audio files afresh.
void DocWindowShell::Event_Activate()
{
    VNLogAction("SFDocWindow Event: Activate");
    HandlerGuard::run(HandlerGuard::eventHandlerLabel(kClass, "Activate"), [this] {
        if (App* app = w.app())
            app->FrontmostDocumentWindow = &w;
        if (w.TabPanel1->currentIndex() == 1) {
            w.sampleEditorPage->TheKeyboard->DoSelection();
            w.sampleEditorPage->TheKeyboard->update();
        }
        w.handlers.library->PopulateSampleList(1);
    });
}

// Returns true to keep the window open. The guard's own return value says whether the prompt ran
// through; the prompt's answer travels separately in keepOpen, so a failed run is never mistaken
// for leave to close.
bool DocWindowShell::Event_CancelClose()
{
    VNLogAction("SFDocWindow Event: CancelClose");
    // A failure in the prompt or in its save keeps the window and its document: closing would
    // drop unsaved changes without the user's word.
    std::string failure;
    try {
        // Starts as true so that a prompt which ends early cannot read as consent to close.
        bool keepOpen = true;
        if (HandlerGuard::run(HandlerGuard::eventHandlerLabel(kClass, "CancelClose"),
                              [&] { keepOpen = CheckForSaveDialog(); })) {
            // Once closing is agreed, whether by saving or by declining to save, the dirty flag is
            // cleared, so a further close request finds nothing to ask about.
            if (!keepOpen)
                w.document().setDirty(false);
            return keepOpen;
        }
        failure = "a checked access failed";
    } catch (const std::exception& e) {
        // Exceptions the guard lets through end here and share the path of a failed run: logged,
        // shown to the user, and the window kept.
        failure = e.what();
    }
    VNLogError("SFDocWindow.Event_CancelClose", "The close prompt failed: " + failure, false, nullptr);
    WarningBox("The document could not be saved. Its window stays open.", platformqt::windowHandle(&w));
    return true;
}

// Returns true to keep the window open, the opposite sense of the save calls it makes, which is
// why their results are negated. A shutdown in progress or an unchanged document closes without a
// question.
bool DocWindowShell::CheckForSaveDialog()
{
    VNLogAction("SFDocWindow Method: CheckForSaveDialog");
    if (shutdownApp.load())
        return false;
    Document& doc = w.document();
    if (!doc.dirty())
        return false;
    // Brings the window forward so the user can see which document the question is about.
    w.show();
    w.raise();
    const std::string title = Quote() + doc.title() + EndQuote();
    const std::string message = doc.alreadySaved() ? "Save changes to the document " + title + " before closing?"
                                                   : "Save the document " + title + " before closing?";
    const int answer =
        VNAlert("Caution", message, "Don't Save", "Cancel", "Save", "", false, false, platformqt::windowHandle(&w));
    switch (answer) {
    case 2:
        // A document saved before is written again to its own file; a new one goes through the
        // save dialog, where choosing no file gives false and so keeps the window open.
        if (doc.alreadySaved()) {
            // An empty optional means that no saving layer answered, which differs from false, a
            // write that failed. Only the empty case falls through to DocumentWriter; a failed
            // write returns true and keeps the window.
            if (const std::optional<bool> saved = w.handlers.saving->ReSaveSoundBankDocument())
                return !*saved;
            return !DocumentWriter::ReSaveSoundBankDocument(doc, w);
        }
        return !w.handlers.saving->SaveSoundBankDocument();
    // Cancel keeps the window and leaves the document dirty.
    case 1:
        return true;
    // Don't Save: the window may close, and Event_CancelClose then clears the dirty flag.
    default:
        return false;
    }
}

// Runs once closing is settled. The window's place goes into the preferences first, because
// SavePrefs further down writes them out.
void DocWindowShell::Event_Close()
{
    VNLogAction("SFDocWindow Event: Close");
    HandlerGuard::run(HandlerGuard::eventHandlerLabel(kClass, "Close"), [this] {
        App* app = w.app();
        // The content area's place: reopening there puts the window exactly where it was.
        if (app && app->thePrefs) {
            app->thePrefs->docWinLeft = w.geometry().left();
            app->thePrefs->docWinTop = w.geometry().top();
        }
        w.document().setDirty(false);
        w.document().setDirtyPriorToEdit(false);
        w.handlers.audition->UnloadTheInstPlayer();
        if (app && app->thePrefs && !app->thePrefs->SavePrefs())
            VNAlert("Stop", "Zelvarachord could not save your preferences.", "", "", "OK", "", true, false);
        if (app)
            app->FrontmostDocumentWindow = nullptr;
    });
}

// ---------------------------------------------------------------------------------------------
// Pages, title and help line

void DocWindowShell::TabPanel1_Change()
{
    VNLogAction("SFDocWindow Control: TabPanel1: Change");
    const int page = w.TabPanel1->currentIndex();
    if (page == 0) {
        QApplication::restoreOverrideCursor();
        w.unsetCursor();
        waveformDisplayClass* wave = w.sampleEditorPage->waveDisplay;
        // Replaces the waveform with a transparent picture. The size is held to at least 1 by 1
        // because Qt makes a null image from a zero width or height, for instance before the page
        // has been laid out.
        auto empty =
            std::make_shared<QImage>(std::max(wave->width(), 1), std::max(wave->height(), 1), QImage::Format_ARGB32);
        // A new QImage holds uninitialised pixels, so it has to be filled before it is shown.
        empty->fill(Qt::transparent);
        wave->thePic = empty;
        wave->waveformPic = nullptr;
        wave->update();
        w.InstrumentsLBox->setEnabled(true);
        w.SamplesLBox->setEnabled(true);
    } else {
        w.InstrumentsLBox->setEnabled(false);
        w.SamplesLBox->setEnabled(false);
    }
    if (page == 2) {
        // The selected instrument row's sample guids; no row selected reads as none.
        std::string guids;
        const QModelIndex current = w.InstrumentsLBox->currentIndex();
        // Only a top-level row is an instrument. A sample row beneath one has a valid parent and
        // leaves guids empty, and the row check keeps a list that is ahead of the document from
        // reading past its instruments.
        if (current.isValid() && !current.parent().isValid() && current.row() < w.document().instrumentCount())
            guids = w.document().displayedCell(current.row(), 2);
        // With no samples to show, -1 takes away the low, high and base key, so the keyboard does
        // not keep the marks of the instrument shown before.
        if (guids.empty()) {
            KeyboardCanvas* k = w.instrumentEditorPage->TheInstKeyboard;
            k->loSelectedKey = -1;
            k->hiSelectedKey = -1;
            k->SetBaseKey(-1);
            k->DoSelection();
            k->update();
        }
    }
    HelpTextOff();
    w.SetupTitleBar();
    if (App* app = w.app())
        app->updateMenus();
}

void DocWindowShell::HelpTextOn(int, bool, const std::string&)
{
    VNLogAction("SFDocWindow Method: HelpTextOn");
}

void DocWindowShell::HelpTextOff()
{
    VNLogAction("SFDocWindow Method: HelpTextOff");
}

// True enables the controls and false dims them, whatever the name suggests.
void DocWindowShell::DimControls(bool enabled)
{
    SampleEditorPage* p = w.sampleEditorPage;
    HandlerGuard::run("SFDocWindow Method: DimControls", [&] {
        // The reverb slider is a value holder here, not a control; the others in their order.
        QWidget* const controls[] = {
            p->SuperSlider1,      p->SuperSlider2,    p->SuperSlider3,    p->PanSlider,        p->VibLFOSlider[0],
            p->VibLFOSlider[1],   p->VibLFOSlider[2], p->VibLFOTriSwitch, p->VibLFOTriSwitch2, p->VelocityBottomSlider,
            p->VelocityTopSlider, p->EnvelopeView1,   p->ADSRField[0],    p->ADSRField[1],     p->ADSRField[2],
            p->ADSRField[3],      p->ADSRField[4],    p->ADSRField[5],    p->ResolutionSlider, p->CheckBox1};
        for (QWidget* c : controls) {
            // A missing control ends the loop at once: those before it in the list have already
            // been switched, those after it have not.
            if (!c)
                throw NilObjectException("DimControls");
            c->setEnabled(enabled);
        }
    });
}

void DocWindowShell::VNSetWindowModified(bool modified)
{
    w.setWindowModified(modified);
}

// The common step after an edit. The document is marked dirty before the menus are updated,
// because menuPassInput reads that flag to work out what is enabled.
void DocWindowShell::SomethingChanged()
{
    w.document().setDirty(true);
    VNSetWindowModified(true);
    if (App* app = w.app())
        app->updateMenus();
    w.state.SampleParametersNotYetSet = true;
}

// ---------------------------------------------------------------------------------------------
// Menu enabling

MenuPassInput DocWindowShell::menuPassInput() const
{
    MenuPassInput in;
    const Document& doc = w.document();
    in.page = w.TabPanel1->currentIndex();
    in.dirty = doc.dirty();
    in.timetobuild = doc.timetobuild();
    in.instListBoxHasFocus = w.state.instListBoxHasFocus;
    in.smplListBoxHasFocus = w.state.smplListBoxHasFocus;
    in.libraryHasFocus = w.state.libraryHasFocus;
    if (App* app = w.app(); app && app->thePrefs)
        in.removalWarning = app->thePrefs->removalWarning;
    // The instrument list as shown: each instrument row, then the rows of its samples when open.
    const QAbstractItemModel* model = w.InstrumentsLBox->model();
    const QItemSelectionModel* selection = w.InstrumentsLBox->selectionModel();
    if (model) {
        // Adds one entry per visible row, in display order. An open instrument with three samples
        // followed by a closed one gives five entries, flagged true, false, false, false, true.
        const auto add = [&](const QModelIndex& index, bool isInstrument) {
            in.instrumentRows.push_back({isInstrument, selection && selection->isSelected(index)});
        };
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex instrument = model->index(row, 0);
            add(instrument, true);
            if (w.InstrumentsLBox->isExpanded(instrument))
                for (int child = 0; child < model->rowCount(instrument); ++child)
                    add(model->index(child, 0, instrument), false);
        }
    }
    in.sampleRows = rowCount(w.SamplesLBox);
    in.samplesSelected = selectedRows(w.SamplesLBox);
    in.libraryRows = rowCount(w.LibraryListbox);
    in.librarySelected = selectedRows(w.LibraryListbox);
    // The buttons' present states are part of the input, so the pass can start from them when it
    // works out the new ones.
    auto& tb = in.toolbar;
    tb.AddInstPBtnBevel = w.AddInstPBtnBevel->isEnabled();
    tb.PreviewInstButton = w.PreviewInstButton->isEnabled();
    tb.RemoveInstPBtnBevel = w.RemoveInstPBtnBevel->isEnabled();
    tb.RemoveSmplPBtnBevel = w.RemoveSmplPBtnBevel->isEnabled();
    tb.AddButton = w.AddButton->isEnabled();
    tb.AddButton2 = w.AddButton2->isEnabled();
    tb.ToolbarEditSample = w.ToolbarEditSample->isEnabled();
    tb.RemoveButton = w.RemoveButton->isEnabled();
    tb.RemoveButton1 = w.RemoveButton1->isEnabled();
    return in;
}

// Applies the pass's result to the menu bar and toolbar. The decisions themselves belong in
// runMenuPass, which sees only the snapshot and not the widgets.
void DocWindowShell::Event_EnableMenuItems(Menu& bar)
{
    VNLogAction("SFDocWindow Event: EnableMenuItems");
    HandlerGuard::run(HandlerGuard::eventHandlerLabel(kClass, "EnableMenuItems"), [&] {
        const MenuPassResult result = runMenuPass(menuPassInput());
        for (const auto& [item, enabled] : result.enabled)
            bar.setItemEnabled(QString::fromStdString(item), enabled);
        for (const auto& [item, text] : result.texts)
            bar.setItemText(QString::fromStdString(item), QString::fromStdString(text));
        // The pass can only ask for the modified mark to be set; a false value leaves the mark as
        // it is.
        if (result.setModifiedMark)
            VNSetWindowModified(true);
        const auto& tb = result.toolbar;
        w.AddInstPBtnBevel->setEnabled(tb.AddInstPBtnBevel);
        w.PreviewInstButton->setEnabled(tb.PreviewInstButton);
        w.RemoveInstPBtnBevel->setEnabled(tb.RemoveInstPBtnBevel);
        w.AddButton->setEnabled(tb.AddButton);
        w.AddButton2->setEnabled(tb.AddButton2);
        w.ToolbarEditSample->setEnabled(tb.ToolbarEditSample);
        w.RemoveButton->setEnabled(tb.RemoveButton);
        w.RemoveButton1->setEnabled(tb.RemoveButton1);
    });
}

// ---------------------------------------------------------------------------------------------
// Menu commands

template <class Body>
bool DocWindowShell::changesDocument(Body&& body)
{
    Document& doc = w.document();
    int changes = 0;
    // Counts notices, not rows: ten rows inserted in one notice add 1. That is enough, since only
    // zero or more matters.
    struct Counter : DocumentObserver {
        int* n;
        explicit Counter(int* n) : n(n) {}
        void rowsInserted(DocumentList, int, int) override { ++*n; }
        void rowsRemoved(DocumentList, int, int) override { ++*n; }
        void rowsReset(DocumentList) override { ++*n; }
        void rowsChanged(DocumentList, int, int) override { ++*n; }
    } counter(&changes);
    // The document now refers to a local object, so it must be removed on each way out. The catch
    // block does that for an exception and then passes it on; otherwise the document would later
    // notify a dead observer.
    doc.addObserver(&counter);
    try {
        body();
    } catch (...) {
        doc.removeObserver(&counter);
        throw;
    }
    doc.removeObserver(&counter);
    return changes > 0;
}

// For commands that can change the document while an editor page is open. Such a change is
// recorded in dirtyPriorToEdit, the flag that InstrumentEditInst fills from dirty() before its
// editor opens, so it stands apart from the edit in progress.
template <class Body>
void DocWindowShell::keepChangeThroughEditor(Body&& body)
{
    Document& doc = w.document();
    const bool editorOpen = w.TabPanel1->currentIndex() != 0;
    const bool before = doc.dirty();
    const bool changed = changesDocument(std::forward<Body>(body));
    // Two signs count as a change: a row notice, which also works when the document was dirty
    // already, or dirty going from false to true without a notice. A document that was dirty and
    // got no notice is left alone.
    if (editorOpen && (changed || (doc.dirty() && !before)))
        doc.setDirtyPriorToEdit(true);
}

// Returns whether the item is known here, not what the command returned. Names must match exactly,
// including case. A new command needs its name in this table as well as a branch in runCommand, or
// it is never reached.
bool DocWindowShell::runMenuHandler(const QString& item)
{
    static const char* const kItems[] = {"FileClose",
                                         "FileSaveDocument",
                                         "FileSaveAs",
                                         "ExportHTML",
                                         "ExportTabDelimited",
                                         "ExportCommaDelimited",
                                         "ExportPlainText",
                                         "FileBuildSoundBank",
                                         "EditKopy",
                                         "EditPaste",
                                         "EditSelectAll",
                                         "InstrumentNewInstrument",
                                         "InstrumentEditInst",
                                         "InstrumentRemoveInst",
                                         "InstrumentRemoveSample",
                                         "InstrumentMIDI",
                                         "SampleImportSamples",
                                         "SampleImportSampleswithAutomation",
                                         "SampleEditSample",
                                         "SampleRemoveSample",
                                         "SampleAddSample",
                                         "SamplePreviewMode",
                                         "SampleSelectionMode",
                                         "SampleMIDI",
                                         "LibraryShowHideLibrary",
                                         "LibraryImport",
                                         "LibraryRemove",
                                         "LibraryPreview",
                                         "LibraryAdd",
                                         "LibraryExportAudio",
                                         "HelpCheckforUpdates"};
    const std::string name = item.toStdString();
    for (const char* known : kItems)
        if (name == known) {
            runCommand(name);
            return true;
        }
    return false;
}

// Returns true for the commands that report themselves handled; the others give false even after
// they have run. In the guarded branches `result` is set after the work, so one that fails partway
// gives false.
bool DocWindowShell::runCommand(const std::string& item)
{
    auto& h = w.handlers;
    // Handlers that write no opening line, and the two that catch nothing.
    static const char* const kSilent[] = {"LibraryShowHideLibrary",
                                          "LibraryImport",
                                          "SampleImportSamples",
                                          "SampleImportSampleswithAutomation",
                                          "InstrumentMIDI",
                                          "SampleMIDI",
                                          "LibraryAdd",
                                          "LibraryExportAudio",
                                          "HelpCheckforUpdates",
                                          "EditKopy",
                                          "EditPaste",
                                          "ExportHTML",
                                          "ExportTabDelimited",
                                          "ExportCommaDelimited",
                                          "ExportPlainText",
                                          "SamplePreviewMode",
                                          "SampleSelectionMode"};
    bool silent = false;
    for (const char* s : kSilent)
        silent = silent || item == s;
    if (!silent)
        VNLogAction("SFDocWindow Menu Handler: " + item);
    // This command and the library export below run outside HandlerGuard, so an exception from
    // them goes on to the caller.
    if (item == "HelpCheckforUpdates") {
        checkForUpdates();
        return false;
    }
    if (item == "LibraryExportAudio") {
        h.library->ExportLibrarySamples();
        return true;
    }
    bool result = false;
    SampleEditorPage* editor = w.sampleEditorPage;
    HandlerGuard::run(HandlerGuard::menuHandlerLabel(kClass, item), [&] {
        if (item == "FileClose") {
            w.close();
        } else if (item == "FileSaveDocument") {
            result = h.saving->_FileSaveDocument_Action();
        } else if (item == "FileSaveAs") {
            result = h.saving->_FileSaveAs_Action();
        } else if (item == "ExportHTML") {
            h.reports->showReportWindow(0);
        } else if (item == "ExportTabDelimited") {
            h.reports->showReportWindow(1);
        } else if (item == "ExportCommaDelimited") {
            h.reports->showReportWindow(2);
        } else if (item == "ExportPlainText") {
            h.reports->showReportWindow(3);
        } else if (item == "FileBuildSoundBank") {
            h.build->_FileBuildSoundBank_Action();
        } else if (item == "EditKopy") {
            h.samples->_EditKopy_Action();
        } else if (item == "EditPaste") {
            // Paste can add rows while an editor page is open, so it goes through
            // keepChangeThroughEditor, as the imports and the library's Add do.
            keepChangeThroughEditor([&] { h.samples->_EditPaste_Action(); });
        } else if (item == "EditSelectAll") {
            h.samples->_EditSelectAll_Action();
            result = true;
        } else if (item == "InstrumentNewInstrument") {
            h.instruments->AddInst();
        } else if (item == "InstrumentEditInst") {
            // Must come before the panel is set up: it keeps the dirty state from before the edit,
            // which changes made in the editor would otherwise hide.
            w.document().setDirtyPriorToEdit(w.document().dirty());
            h.instruments->SetupInstEditPanel();
        } else if (item == "InstrumentRemoveInst") {
            h.instruments->_InstrumentRemoveInst_Action();
        } else if (item == "InstrumentRemoveSample") {
            h.instruments->_InstrumentRemoveSample_Action();
        } else if (item == "InstrumentMIDI") {
            // A click, not a new value: the button's action is what switches MIDI input, and the
            // button stays pressed exactly while it is on.
            w.instrumentEditorPage->InstMidiButton->click();
            result = true;
        } else if (item == "SampleImportSamples") {
            // Shift is read before the import starts, so letting go of the key while the import
            // runs does not change which road was chosen.
            const bool automated = shift();
            keepChangeThroughEditor([&] { h.import->ImportSample(true, automated); });
            result = true;
        } else if (item == "SampleImportSampleswithAutomation") {
            keepChangeThroughEditor([&] { h.import->ImportSample(true, true); });
            result = true;
        } else if (item == "SampleEditSample") {
            h.sampleEditor->EditSample();
        } else if (item == "SampleRemoveSample") {
            h.samples->RemoveSample();
        } else if (item == "SampleAddSample") {
            // Marked modified as the toolbar's Add To Instrument marks it: else closing the
            // window would drop the added samples without asking.
            if (changesDocument([&] { h.instruments->AddToInst(); }))
                w.document().setDirty(true);
        } else if (item == "SamplePreviewMode") {
            VNLogAction("SFDocWindow.SamplePreviewMode Menu");
            // Segment 1 is preview, 2 selection and 3 MIDI. The keyboard's previewMode is set
            // along with the segment so that the two agree, and the player is then reloaded for
            // previewing.
            editor->SegmentedView1->setValue(1, true);
            editor->TheKeyboard->previewMode = true;
            editor->SegmentedView1->setEnabled(true);
            h.audition->ReloadThePlayer(editor->SegmentedView1);
            result = true;
        } else if (item == "SampleSelectionMode") {
            VNLogAction("SFDocWindow Control: SegmentedView1.SelBBtn: Action");
            editor->SegmentedView1->setValue(2, true);
            // Selection mode needs no sound, so unlike the preview command this one does not
            // reload the player.
            editor->TheKeyboard->previewMode = false;
            editor->SegmentedView1->setEnabled(true);
            result = true;
        } else if (item == "SampleMIDI") {
            // Flips segment 3 instead of setting it, so repeating the command switches back.
            // Preview mode is turned on in either direction, and the player is reloaded before
            // MIDI is toggled.
            editor->SegmentedView1->setValue(3, !editor->SegmentedView1->Value(3));
            editor->TheKeyboard->previewMode = true;
            h.audition->ReloadThePlayer(editor->SegmentedView1);
            h.audition->ToggleMIDI();
            result = true;
        } else if (item == "LibraryShowHideLibrary") {
            h.library->PopulateSampleList(1);
        } else if (item == "LibraryImport") {
            const bool automated = shift();
            keepChangeThroughEditor([&] { h.import->ImportSample(false, automated); });
        } else if (item == "LibraryRemove") {
            h.library->ButtonRemove();
        } else if (item == "LibraryPreview") {
            h.library->ButtonPreview();
        } else if (item == "LibraryAdd") {
            // Shift chooses the automated form, and is read here, before either form starts.
            const bool automated = shift();
            keepChangeThroughEditor([&] {
                if (automated)
                    h.library->ButtonAddSampleToSampleListAutomated();
                else
                    h.library->ButtonAddSampleToSampleList();
            });
            result = true;
        }
    });
    return result;
}

// ---------------------------------------------------------------------------------------------
// Keys and focus

bool DocWindowShell::Event_KeyDown(const QString& key)
{
    bool handled = false;
    const bool ran = HandlerGuard::run(HandlerGuard::eventHandlerLabel(kClass, "KeyDown"), [&] {
        if (key != QLatin1String(" "))
            return;
        if (w.state.libraryHasFocus) {
            // A preview needs exactly one file. With none or several selected the key is left
            // unhandled.
            if (selectedRows(w.LibraryListbox) != 1)
                return;
            if (w.state.libraryPreviewing) {
                w.PreviewPlayer->stop();
                // The flag is cleared by hand here, so the next press of space starts a preview
                // again.
                w.state.libraryPreviewing = false;
            } else {
                w.handlers.library->ButtonPreview();
            }
            handled = true;
            return;
        }
        w.PreviewPlayer->stop();
        handled = true;
    });
    // A failure inside the guard reports the key as not handled, even if `handled` had been set.
    return ran && handled;
}

void DocWindowShell::focusTimer_Action()
{
    w.InstrumentsLBox->setFocus();
}

// Moves the focus on from the field whose index is in lastField: 2 goes to ADSRField 3, and 5, the
// last of them, goes to loopStartField. Other values move nothing.
void DocWindowShell::ADSRFocusTimer_Action()
{
    HandlerGuard::run(HandlerGuard::controlEventLabel(kClass, "ADSRFocusTimer", "Action"), [this] {
        const int last = w.state.lastField;
        SampleEditorPage* p = w.sampleEditorPage;
        if (last >= 0 && last <= 4)
            p->ADSRField[static_cast<size_t>(last) + 1]->setFocus();
        else if (last == 5)
            p->loopStartField->setFocus();
        // Reset so that another firing does not move the focus a second time.
        w.state.lastField = -1;
    });
}

// ---------------------------------------------------------------------------------------------
// Resizing and zooming

void DocWindowShell::SetSmartSplitters()
{
    HandlerGuard::run("SFDocWindow Method: SetSmartSplitters", [this] {
        w.SmartSplitter1->setMaxLimit(w.TabPanel1->width() - 10);
        w.SmartSplitter2->setMinLimitOffset(80);
        w.SmartSplitter1->behave();
        w.SmartSplitter2->behave();
    });
}

// Sets the splitters on each page, then refits only the page shown. The keyboards take the panel's
// width and keep their height.
void DocWindowShell::Event_Resized()
{
    HandlerGuard::run(HandlerGuard::eventHandlerLabel(kClass, "Resized"), [this] {
        SetSmartSplitters();
        const int width = w.TabPanel1->width();
        switch (w.TabPanel1->currentIndex()) {
        case 1: {
            SampleEditorPage* p = w.sampleEditorPage;
            p->TheKeyboard->resize(width, p->TheKeyboard->height());
            // The scroll range is what remains of a 1200 wide keyboard beyond the scroll bar's own
            // width: a bar 800 wide scrolls from 0 to 400. The instrument page uses the same sum.
            p->KeyboardScroller->setMaximum(1200 - p->KeyboardScroller->width());
            // Envelope handles 0 to 5 are positioned again one by one, since the page's width may
            // have changed.
            for (int handle = 0; handle <= 5; ++handle)
                p->EnvelopeView1->SetPosition(handle);
            p->waveDisplay->ResizePic();
            break;
        }
        case 2: {
            InstrumentEditorPage* p = w.instrumentEditorPage;
            p->TheInstKeyboard->resize(width, p->TheInstKeyboard->height());
            p->InstKeyboardScroller->setMaximum(1200 - p->InstKeyboardScroller->width());
            break;
        }
        default:
            break;
        }
    });
}

void DocWindowShell::Event_Maximize()
{
    HandlerGuard::run(HandlerGuard::eventHandlerLabel(kClass, "Maximize"),
                      [this] { w.setMaximumWidth(SFDocWindow::kMaxWidth); });
}

// The maximum width has to be set first, because Qt holds a window to its maximum size when it is
// maximized.
void DocWindowShell::MaximizeTimer_Action()
{
    Event_Maximize();
    w.showMaximized();
}

// ---------------------------------------------------------------------------------------------
// Update check

void DocWindowShell::checkForUpdates()
{
    w.TCPSocket1->Get(QUrl(QString::fromStdString(updatecheck::versionFileAddress(updateServer))));
}

// Ignores the code: the user sees the same message for a failed connection, a status other than
// 200 and a page that holds no version.
void DocWindowShell::TCPSocket1_Error(int)
{
    WarningBox(updatecheck::kConnectionErrorMessage, platformqt::windowHandle(&w));
}

void DocWindowShell::TCPSocket1_PageReceived(const QString&, int status, const QString&, const QByteArray& content)
{
    // Only a 200 answer is parsed, so the text of an error page is never taken for a version. The
    // length is passed along because the view covers raw bytes and should not depend on a
    // terminator.
    const auto remote = status == 200
                            ? updatecheck::parseVersion(std::string_view(content.constData(), size_t(content.size())))
                            : std::nullopt;
    if (!remote) {
        TCPSocket1_Error(status);
        return;
    }
    const platform::ApplicationVersion own = platform::versionInfo()->applicationVersion();
    // The program's own version goes first and the server's second; swapping them would turn
    // NewerVersion and PreRelease round.
    switch (updatecheck::compare({own.major, own.minor, own.bugFix}, *remote)) {
    case updatecheck::Outcome::UpToDate:
        WarningBox(updatecheck::kUpToDateMessage, platformqt::windowHandle(&w));
        break;
    case updatecheck::Outcome::PreRelease:
        WarningBox(updatecheck::kPreReleaseMessage, platformqt::windowHandle(&w));
        break;
    case updatecheck::Outcome::NewerVersion: {
        platform::AlertRequest request;
        request.icon = platform::AlertIcon::Caution;
        request.message = updatecheck::kNewerMessage;
        request.explanation = updatecheck::kNewerExplanation;
        request.defaultCaption = "Update";
        request.cancelCaption = "Cancel";
        request.parent = platformqt::windowHandle(&w);
        // Nothing is downloaded here. Only the Update button opens the download page; any other
        // answer leaves things as they are.
        if (platform::alertPresenter()->showAlert(request) == platform::AlertAnswer::Default)
            platform::urlOpener()->openUrl(updatecheck::downloadPageAddress(ZL_WEB_SITE));
        break;
    }
    }
}
