/*
 * Turns mouse, key, menu and toolbar events on a document window's instrument tree into changes of
 * the Document, made largely through the functions of instrumentedits. The Document holds each
 * instrument's expanded flag, and the model's signals bring the view into line with it. Commands
 * read the selection from the view when they run. Event filters and model connections are made in
 * PreviewSampleListbox_Open, so the document and the lists must exist by then. The filter also
 * records the last key and its modifiers, which InstrumentsLBox_KeyDown reads afterwards.
 */
#include "gui/instruments/instrumentscontroller.h"

#include "engine/core/alerts.h"
#include "engine/core/handlerguard.h"
#include "engine/core/vnglobals.h"
#include "engine/document/asciicase.h"
#include "engine/document/document.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/docwindowcollaborators.h"
#include "gui/docwindow/docwindowstate.h"
#include "gui/docwindow/instrumentlistmodel.h"
#include "gui/docwindow/instrumentswindowhost.h"
#include "gui/docwindow/toolbaritems.h"
#include "gui/instruments/newpresetsheet.h"
#include "gui/platform/qtwindowhandle.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

constexpr const char* kWindow = "SFDocWindow";

}

// The reference w points into the object that m_host owns, so the class must declare m_host before
// w: members are initialised in declaration order, whatever the order of this list.
InstrumentsController::InstrumentsController(std::unique_ptr<InstrumentsHost> host, Environment environment)
    : m_host(std::move(host)), w(*m_host), m_env(std::move(environment))
{
    // The window makes its collaborators before its controls: they are reached once they open.
}

void InstrumentsController::PreviewSampleListbox_Open()
{
    // The last of the window's lists to open, after the document is in place: from now on the
    // instrument list shows the document's expanded instruments open and follows them.
    if (m_attached)
        return;
    // Set before anything is connected, so a second opening cannot install the connections twice
    // and run each handler double.
    m_attached = true;
    // Key events arrive at the list widget itself and mouse events at its viewport, so each needs
    // its own filter; eventFilter tells them apart by the watched object.
    w.instrumentList().installEventFilter(this);
    w.instrumentList().viewport()->installEventFilter(this);
    w.sampleList().viewport()->installEventFilter(this);
    QPalette p = w.instrumentList().palette();
    p.setColor(QPalette::Base, QColor(229, 237, 247));
    w.instrumentList().setPalette(p);
    watchInstrumentModel();
    syncExpansion(0, doc().instrumentCount() - 1);
    // "Add To Instrument" is there while one instrument row and some sample rows are selected.
    connect(&w.sampleList(), &DocListBox::Change, this, [this] {
        // While the editor page is shown, a change in the sample list must not switch this toolbar
        // item back on.
        if (w.currentPage() != InstrumentsHost::kListsPage)
            return;
        const QModelIndex s = firstSelected();
        w.toolbarItem(InstrumentsHost::Item::AddToInstrument)
            .setEnabled(isInstrumentIndex(s) && selectedCount() == 1 && !selectedSampleRows().empty());
    });
}

InstrumentsController::~InstrumentsController()
{
    restoreCursor();
}

// Registers the factory through which windows get their controller. The environment is held by the
// lambda and copied into each controller, so the factory can serve any number of windows.
void InstrumentsController::install(Environment environment)
{
    DocWindowCollaborators::makers().instruments =
        [environment =
             std::move(environment)](std::unique_ptr<InstrumentsHost> host) -> std::unique_ptr<InstrumentsHandlers> {
        return std::make_unique<InstrumentsController>(std::move(host), environment);
    };
}

Document& InstrumentsController::doc() const
{
    return w.document();
}

void InstrumentsController::watchInstrumentModel()
{
    QAbstractItemModel* model = w.instrumentList().model();
    if (!model)
        return;
    // A valid parent means that samples were inserted under an instrument. They have no expansion
    // of their own, so only top-level insertions are followed; the dataChanged connection makes
    // the same distinction.
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        if (!parent.isValid())
            syncExpansion(first, last);
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { syncExpansion(0, doc().instrumentCount() - 1); });
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        if (!from.parent().isValid())
            syncExpansion(from.row(), to.row());
    });
}

// Carries the document's expanded flags over to the view for the given instrument rows. The range
// is cut to the rows that exist, and an empty document gives a last row of -1, so the loop does
// not run.
void InstrumentsController::syncExpansion(int first, int last)
{
    QAbstractItemModel* model = w.instrumentList().model();
    if (!model)
        return;
    last = std::min(last, doc().instrumentCount() - 1);
    for (int i = std::max(first, 0); i <= last; ++i) {
        const QModelIndex index = model->index(i, 0);
        // Only a real difference is passed on. A change signal about a state that the view already
        // shows ends here instead of setting off another expand or collapse.
        if (w.instrumentList().isExpanded(index) != doc().instrument(i).expanded)
            w.instrumentList().setExpanded(index, doc().instrument(i).expanded);
    }
}

// ---------------------------------------------------------------------------------------------
// Rows and selection

QModelIndex InstrumentsController::displayedIndex(int row) const
{
    QAbstractItemModel* model = w.instrumentList().model();
    if (!model || row < 0)
        return {};
    // Walks the tree as displayed, where the samples of an open instrument take up rows too. If
    // the first instrument is open with two samples, rows 1 and 2 are those samples and row 3 is
    // the second instrument. Past the end, indexBelow gives an invalid index, which is returned.
    QModelIndex at = model->index(0, 0);
    for (int i = 0; at.isValid() && i < row; ++i)
        at = w.instrumentList().indexBelow(at);
    return at;
}

// Counts the rows that can be reached by walking down the tree, so samples under a collapsed
// instrument are left out.
int InstrumentsController::displayedCount() const
{
    QAbstractItemModel* model = w.instrumentList().model();
    if (!model)
        return 0;
    int n = 0;
    for (QModelIndex at = model->index(0, 0); at.isValid(); at = w.instrumentList().indexBelow(at))
        ++n;
    return n;
}

// Finds the topmost selected row by walking the display from the top, because a selection model
// does not promise its indexes in screen order. A sample under a collapsed instrument is not on
// that walk and is not found. The index is invalid when nothing is found.
QModelIndex InstrumentsController::firstSelected() const
{
    QItemSelectionModel* selection = w.instrumentList().selectionModel();
    QAbstractItemModel* model = w.instrumentList().model();
    if (!selection || !model || !selection->hasSelection())
        return {};
    for (QModelIndex at = model->index(0, 0); at.isValid(); at = w.instrumentList().indexBelow(at))
        if (selection->isSelected(at))
            return at;
    return {};
}

int InstrumentsController::selectedIndex() const
{
    return w.instrumentList().displayedRow(firstSelected());
}

int InstrumentsController::selectedCount() const
{
    QItemSelectionModel* selection = w.instrumentList().selectionModel();
    return selection ? int(selection->selectedRows().size()) : 0;
}

// Tells instrument rows from sample rows by the model's own role; an invalid index counts as not
// an instrument.
bool InstrumentsController::isInstrumentIndex(const QModelIndex& index)
{
    return index.isValid() && index.data(InstrumentListModel::IsInstrumentRole).toBool();
}

// Sample rows in a mixed selection are passed over. The rows are sorted because the selection
// lists them in the order of selecting, not of the list.
std::vector<int> InstrumentsController::selectedInstruments() const
{
    std::vector<int> rows;
    if (QItemSelectionModel* selection = w.instrumentList().selectionModel())
        for (const QModelIndex& index : selection->selectedRows())
            if (isInstrumentIndex(index))
                rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Only sample rows have a valid parent: the parent's row is the instrument and the row itself the
// position in its lists. So the second sample of the first instrument becomes {0, 1}.
std::vector<instrumentedits::SampleRef> InstrumentsController::selectedSamples() const
{
    std::vector<instrumentedits::SampleRef> refs;
    if (QItemSelectionModel* selection = w.instrumentList().selectionModel())
        for (const QModelIndex& index : selection->selectedRows())
            if (index.parent().isValid())
                refs.push_back({index.parent().row(), index.row()});
    std::sort(refs.begin(), refs.end());
    return refs;
}

std::vector<int> InstrumentsController::selectedSampleRows() const
{
    std::vector<int> rows;
    for (int r : w.sampleList().selectedRows())
        rows.push_back(r);
    return rows;
}

int InstrumentsController::NumberOfInstrumentsSelected() const
{
    return int(selectedInstruments().size());
}

int InstrumentsController::NumberOfInstrumentSamplesSelected() const
{
    return int(selectedSamples().size());
}

// Selects the row and then makes it current with NoUpdate, so that keyboard movement starts from
// it without the selection being changed a second time. The instrument must exist, as the index is
// not checked.
void InstrumentsController::selectInstrument(int instrument)
{
    const QModelIndex index = w.instrumentList().model()->index(instrument, 0);
    w.instrumentList().selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    w.instrumentList().selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

// True means that the user is to be asked. The controller's own removalWarning goes before the
// environment's, and with neither set the question is asked.
bool InstrumentsController::warnBeforeRemoving() const
{
    if (removalWarning)
        return removalWarning();
    return m_env.removalWarning ? m_env.removalWarning() : true;
}

// The callback is optional, so it is tested before the call.
void InstrumentsController::updateMenus() const
{
    if (m_env.updateMenus)
        m_env.updateMenus();
}

void InstrumentsController::checkUnusedSamples()
{
    w.samples().CheckForUnusedSamples(doc());
}

void InstrumentsController::SomethingChanged()
{
    VNLogAction("SFDocWindow Method: SomethingChanged");
    doc().setDirty(true);
    w.setModifiedMark(true);
    updateMenus();
    w.state().SampleParametersNotYetSet = true;
}

// ---------------------------------------------------------------------------------------------
// The list's events

void InstrumentsController::setToolbarForSelection()
{
    // The topmost selected row decides whether this is an instrument or a sample selection, so the
    // two remove items are never enabled together. The Backspace handling in
    // InstrumentsLBox_KeyDown relies on that, reading these items instead of testing the selection
    // again. Preview and Add To Instrument also need exactly one selected row.
    const QModelIndex s = firstSelected();
    const int count = selectedCount();
    const bool instrument = isInstrumentIndex(s);
    w.toolbarItem(InstrumentsHost::Item::PreviewInstrument).setEnabled(instrument && count == 1);
    w.toolbarItem(InstrumentsHost::Item::RemoveInstrument).setEnabled(instrument);
    w.toolbarItem(InstrumentsHost::Item::RemoveSample).setEnabled(s.isValid() && !instrument);
    w.toolbarItem(InstrumentsHost::Item::AddToInstrument)
        .setEnabled(instrument && count == 1 && !selectedSampleRows().empty());
    w.state().currentInstrumentName = instrument ? doc().instrument(s.row()).name() : std::string();
}

void InstrumentsController::InstrumentsLBox_Change()
{
    VNLogAction("SFDocWindow Control: InstrumentsLBox: Change");
    // The samples are deselected first: their own change clears every used-sample mark, which
    // would otherwise take away the marks of the instruments just selected.
    if (firstSelected().isValid() && w.sampleList().selectionModel())
        w.sampleList().selectionModel()->clearSelection();
    w.samples().HiLiteSamplesLBoxSameSample();
    // After the clearing above no sample row is selected, so Add To Instrument goes off here. The
    // connection made in PreviewSampleListbox_Open turns it on once samples are chosen.
    setToolbarForSelection();
}

void InstrumentsController::InstrumentsLBox_GotFocus()
{
    VNLogAction("SFDocWindow Control: InstrumentsLBox: GotFocus");
    w.state().instListBoxHasFocus = true;
    w.state().libraryHasFocus = false;
    w.state().smplListBoxHasFocus = false;
    w.showInstrumentListFocused(true);
    updateMenus();
}

void InstrumentsController::InstrumentsLBox_LostFocus()
{
    w.state().instListBoxHasFocus = false;
    w.showInstrumentListFocused(false);
    updateMenus();
}

void InstrumentsController::InstrumentsLBox_MouseEnter()
{
    VNLogAction("SFDocWindow Method: HelpTextOn");
}

bool InstrumentsController::InstrumentsLBox_MouseDown(int, int)
{
    VNLogAction("SFDocWindow Control: InstrumentsLBox: MouseDown");
    // Stays true from press to release. The expand and collapse handlers read it to tell a user's
    // click, which marks the document dirty, from an expansion made by the program, as in
    // syncExpansion, which does not.
    instMouseTest = true;
    return false;
}

void InstrumentsController::InstrumentsLBox_MouseUp(int, int)
{
    instMouseTest = false;
}

void InstrumentsController::InstrumentsLBox_ExpandRow(int row)
{
    VNLogAction("SFDocWindow Control: InstrumentsLBox: ExpandRow");
    if (row < 0 || row >= doc().instrumentCount())
        return;
    // Names are mended before the samples are opened to view, so that each guid has its own name.
    instrumentedits::repairNames(doc(), row);
    doc().setInstrumentExpanded(row, true);
    if (instMouseTest)
        doc().setDirty(true);
    w.samples().HiLiteInstrumentsLBoxSample();
}

void InstrumentsController::InstrumentsLBox_CollapseRow(int row)
{
    if (row < 0 || row >= doc().instrumentCount())
        return;
    doc().setInstrumentExpanded(row, false);
    if (instMouseTest)
        doc().setDirty(true);
}

void InstrumentsController::InstrumentsLBox_DoubleClick()
{
    const QModelIndex s = firstSelected();
    if (!isInstrumentIndex(s))
        return;
    // Alt turns the double click into a switch of the expanded flag in the document; the view
    // follows through the model's signals.
    if (QApplication::keyboardModifiers() & Qt::AltModifier) {
        doc().setInstrumentExpanded(s.row(), !doc().instrument(s.row()).expanded);
        return;
    }
    editFromList();
}

// Requires the topmost selected row to be an instrument, since its row is used unchecked; each
// caller makes sure of that first. The dirty state is stored before the page opens, because Cancel
// returns to it.
void InstrumentsController::editFromList()
{
    const QModelIndex s = firstSelected();
    doc().setDirtyPriorToEdit(doc().dirty());
    w.state().currentInstrumentName = doc().instrument(s.row()).name();
    SetupInstEditPanel();
}

bool InstrumentsController::InstrumentsLBox_CellBackgroundPaint(QPainter*, int, int)
{
    // The list's base colour is the cells' background (set when the list opens).
    return false;
}

// ---------------------------------------------------------------------------------------------
// Keys and context menu

void InstrumentsController::keyTab(bool shift)
{
    // Tab leads to the sample list and Shift-Tab to the library list. The focus flags are brought
    // up to date before the menus are, with the instrument list's own flag cleared in both cases.
    if (shift) {
        w.focusLibraryList();
        w.state().libraryHasFocus = true;
        w.state().smplListBoxHasFocus = false;
    } else {
        w.sampleList().setFocus(Qt::TabFocusReason);
        w.state().smplListBoxHasFocus = true;
        w.state().libraryHasFocus = false;
    }
    w.state().instListBoxHasFocus = false;
    updateMenus();
}

// Works from the key's text and, for keys that produce none, from the key code eventFilter stored
// just before. The result true means that the key is used up; eventFilter hands it straight on for
// Tab.
bool InstrumentsController::InstrumentsLBox_KeyDown(const QString& key)
{
    VNLogAction("SFDocWindow Control: instListbox: KeyDown");
    const QModelIndex s = firstSelected();
    const bool onInstrument = isInstrumentIndex(s);
    // Arrow keys have no text, so the stored key code is tested. Right opens the instrument and
    // Left closes it.
    if (onInstrument && (m_lastKey == Qt::Key_Left || m_lastKey == Qt::Key_Right)) {
        doc().setInstrumentExpanded(s.row(), m_lastKey == Qt::Key_Right);
        return true;
    }
    // An empty text gives 0, which matches none of the control characters tested below. 9 is the
    // tab that eventFilter passes in, 8 is backspace and 13 is return.
    const int a = key.isEmpty() ? 0 : key.at(0).unicode();
    if (a == 9) {
        keyTab(m_lastModifiers & Qt::ShiftModifier);
        return true;
    }
    // The item is enabled only while the topmost selected row is an instrument, which is what
    // makes the use of s.row() for the name valid.
    if (a == 8 && w.toolbarItem(InstrumentsHost::Item::RemoveInstrument).isEnabled()) {
        const std::string message =
            selectedCount() > 1
                ? "Are you sure you want to delete the selected instruments from the sound bank document?  This action "
                  "cannot be undone."
                : "Are you sure you want to delete the instrument " + Quote() + doc().instrument(s.row()).name() +
                      EndQuote() + " from the sound bank document?  This action cannot be undone.";
        // When no warning is wanted the alert is skipped altogether. Otherwise only the answer 2
        // leads to the removal; any other answer falls through, and as backspace is not printable
        // the method then returns false.
        if (!warnBeforeRemoving() || VNAlert("Caution", message, "", "Cancel", "Delete", "D", false, false,
                                             platformqt::windowHandle(&w.window())) == 2) {
            RemoveInstruments();
            doc().setDirty(true);
            // Returning at once keeps the sample branch below from acting on the toolbar and
            // selection as they stand after the removal.
            return true;
        }
    }
    if (a == 8 && w.toolbarItem(InstrumentsHost::Item::RemoveSample).isEnabled()) {
        const std::string message =
            selectedCount() > 1
                ? "Are you sure you want to remove the selected samples from the instrument?  This action cannot be "
                  "undone."
                : "Are you sure you want to remove the sample, " + Quote() + s.data().toString().toStdString() +
                      EndQuote() + " from the instrument?  This action cannot be undone.";
        if (!warnBeforeRemoving() || VNAlert("Caution", message, "", "Don't Remove", "Remove", "D", false, false,
                                             platformqt::windowHandle(&w.window())) == 2) {
            RemoveSampleFromInstrument();
            doc().setDirty(true);
        }
        return false;
    }
    if ((a == 13 || a == 3) && onInstrument) {
        // Return alone opens the editor. With Alt it switches the expanded flag instead and then
        // leaves through the test for printable keys, with false.
        if (!(m_lastModifiers & Qt::AltModifier)) {
            editFromList();
            return true;
        }
        doc().setInstrumentExpanded(s.row(), !doc().instrument(s.row()).expanded);
    }
    // Choosing an instrument by its first letter. The list's own type-ahead would pick child
    // rows too, so a printable key ends here.
    if (key.size() != 1 || !key.at(0).isPrint())
        return false;
    const std::string typed = key.toStdString();
    // Always searches from the top, so typing the same letter again finds the same instrument. The
    // key counts as used even when no name begins with it.
    for (int i = 0; i < doc().instrumentCount(); ++i) {
        if (doc().instrument(i).isInstrument() && asciicase::startsWith(doc().instrument(i).name(), typed)) {
            selectInstrument(i);
            w.instrumentList().scrollTo(w.instrumentList().model()->index(i, 0), QAbstractItemView::PositionAtTop);
            break;
        }
    }
    return true;
}

// The chosen item comes back to InstrumentsLBox_ContextualMenuAction, which knows it by its text
// alone, so a wording changed here must be changed there too. Instruments and samples are counted
// separately, and a mixed selection offers the remove items for both.
bool InstrumentsController::InstrumentsLBox_ConstructContextualMenu(QMenu* base, int, int)
{
    base->addAction("New Instrument");
    const int n = NumberOfInstrumentsSelected();
    if (n == 1) {
        base->addAction("Edit Instrument");
        base->addAction("Remove Instrument");
    } else if (n > 1) {
        base->addAction("Remove Instruments");
    }
    const int m = NumberOfInstrumentSamplesSelected();
    if (m == 1)
        base->addAction("Remove Sample");
    else if (m > 1)
        base->addAction("Remove Samples");
    return false;
}

bool InstrumentsController::InstrumentsLBox_ContextualMenuAction(QAction* item)
{
    const std::string text = item->text().toStdString();
    const auto is = [&](const char* t) { return asciicase::equal(text, t); };
    if (is("New Instrument")) {
        AddInst();
    } else if (is("Edit Instrument")) {
        // The instrument row among the selection, which may begin with a child row.
        const std::vector<int> instruments = selectedInstruments();
        if (instruments.size() == 1) {
            // editFromList works on the topmost selected row, so the instrument is made the only
            // selected row first.
            selectInstrument(instruments.front());
            editFromList();
        }
    } else if (is("Remove Instrument") || is("Remove Instruments")) {
        RemoveInstToolbarButton();
    } else if (is("Remove Sample") || is("Remove Samples")) {
        RemoveSampleFromInstToolbarButton();
    }
    return false;
}

// Sees the events of the watched widgets before they do; returning true keeps an event from them.
// The key code and modifiers are stored for each key press, also for those that are then left to
// the list.
bool InstrumentsController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &w.instrumentList() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        m_lastKey = key->key();
        m_lastModifiers = key->modifiers();
        // Tab and Shift-Tab would move the focus before the list sees them.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Backtab means Shift-Tab whether or not the event reports Shift, so the modifier is
            // added for keyTab to find.
            if (key->key() == Qt::Key_Backtab)
                m_lastModifiers |= Qt::ShiftModifier;
            return InstrumentsLBox_KeyDown(QStringLiteral("\t"));
        }
    }
    // Tracking comes before the drag test below, so that the test already takes account of the
    // event at hand.
    if (watched == w.sampleList().viewport())
        trackSampleListMouse(event);
    // While its rows are dragged the sample list must not change its selection: a move would
    // extend it, the release over another list would clear it before the drop reads it.
    if (watched == w.sampleList().viewport() && sampleBeingDragged() &&
        (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease))
        return true;
    if (watched == w.instrumentList().viewport() && trackReorderMouse(event))
        return true;
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Creating instruments and adding samples

void InstrumentsController::AddInst()
{
    VNLogAction("SFDocWindow Method: AddInst");
    HandlerGuard::run("SFDocWindow Method: AddInst", [this] {
        // The count decides the sheet's starting state: with no instrument yet, the GM choice is
        // available and the drum set box is ticked; with one, the choice remains but the box is
        // clear; from two on, the choice is disabled.
        const int n = doc().countInstruments();
        auto* sheet = new NewPresetSheet(w, &w.window());
        sheet->GMRadio->setEnabled(n <= 1);
        sheet->DrumsetCheckbox->setChecked(n == 0);
        m_sheet = sheet;
        // open() returns at once, with the sheet still showing, so nothing after this call may
        // count on the user's answer. The window is the sheet's parent and deletes it at the
        // latest when it goes itself.
        sheet->open();
    });
}

void InstrumentsController::AddToInst()
{
    VNLogAction("SFDocWindow Method: AddToInst");
    HandlerGuard::run("SFDocWindow Method: AddToInst", [this] {
        const QModelIndex r = firstSelected();
        std::vector<int> rows;
        // The target is checked inside the loop, so without a selected sample there is neither an
        // alert nor an addition. Rows are collected only if the topmost selected row is an
        // instrument, which makes r.row() valid as an instrument index below.
        for (int sample : selectedSampleRows()) {
            if (!r.isValid())
                VNAlert("Stop", "Please select a Preset for this Sample.", "", "", "OK", "", true, false,
                        platformqt::windowHandle(&w.window()));
            else if (!isInstrumentIndex(r))
                VNAlert("Stop", "Please select an Instrument for this Sample.", "", "", "OK", "", true, false,
                        platformqt::windowHandle(&w.window()));
            else
                rows.push_back(sample);
        }
        if (!rows.empty())
            instrumentedits::addSamples(doc(), r.row(), rows);
    });
}

// Finds its target by name instead of by selection. Where several instruments share the name the
// last one is used, and an unknown name adds nothing.
void InstrumentsController::AddToInst(const std::string& instrumentName)
{
    VNLogAction("SFDocWindow Method: AddToInst");
    HandlerGuard::run("SFDocWindow Method: AddToInst(string)", [&] {
        const int r = instrumentedits::lastInstrumentNamed(doc(), instrumentName);
        const std::vector<int> rows = selectedSampleRows();
        if (r >= 0 && !rows.empty())
            instrumentedits::addSamples(doc(), r, rows);
    });
}

// The index comes from the caller and is not checked here. The focus moves to the instrument list
// even when no sample was selected.
void InstrumentsController::AddSampleToSpecificInst(int instrument)
{
    VNLogAction("SFDocWindow Method: AddSampleToSpecificInst");
    HandlerGuard::run("SFDocWindow Method: AddSampleToSpecificInst", [&] {
        const std::vector<int> rows = selectedSampleRows();
        if (!rows.empty())
            instrumentedits::addSamples(doc(), instrument, rows);
        w.instrumentList().setFocus();
    });
}

// ---------------------------------------------------------------------------------------------
// Removing

void InstrumentsController::confirmAndRemove(bool samples)
{
    // One path for both kinds of removal, with samples choosing the wording and the operation. The
    // count and the text of the topmost row are read before anything changes, as the question
    // needs them.
    const int count = selectedCount();
    const QModelIndex first = firstSelected();
    const std::string listText = first.isValid() ? first.data().toString().toStdString() : std::string();
    std::string question;
    if (samples)
        question = count > 1 ? "Are you sure you want to remove the selected samples from the instrument?  This action "
                               "cannot be undone."
                             : "Are you sure you want to remove the sample, " + Quote() + listText + EndQuote() +
                                   " from the instrument?  This action cannot be undone.";
    else
        question = count > 1 ? "Are you sure you want to delete the selected instruments from the sound bank "
                               "document?  This action cannot be undone."
                             : "Are you sure you want to delete the instrument " + Quote() + listText + EndQuote() +
                                   " from the sound bank document?  This action cannot be undone.";
    // The alert is shown only when a warning is wanted, and any answer but 2, the remove button,
    // leaves everything as it was.
    if (warnBeforeRemoving() &&
        VNAlert("Caution", question, "", samples ? "Don't Remove" : "Cancel", samples ? "Remove" : "Delete", "", false,
                false, platformqt::windowHandle(&w.window())) != 2)
        return;
    if (samples)
        RemoveSampleFromInstrument();
    else
        RemoveInstruments();
    doc().setDirty(true);
}

// The window's menu pass records the menu handlers' opening lines.
bool InstrumentsController::_InstrumentRemoveInst_Action()
{
    HandlerGuard::run(HandlerGuard::menuHandlerLabel(kWindow, "InstrumentRemoveInst"),
                      [this] { confirmAndRemove(false); });
    return false;
}

bool InstrumentsController::_InstrumentRemoveSample_Action()
{
    HandlerGuard::run(HandlerGuard::menuHandlerLabel(kWindow, "InstrumentRemoveSample"),
                      [this] { confirmAndRemove(true); });
    return false;
}

void InstrumentsController::RemoveInstToolbarButton()
{
    VNLogAction("SFDocWindow Control: RemoveInstPBtnBevel: Action");
    HandlerGuard::run("SFDocWindow Method: RemoveInstToolbarButton", [this] { confirmAndRemove(false); });
}

void InstrumentsController::RemoveSampleFromInstToolbarButton()
{
    VNLogAction("SFDocWindow Control: RemoveSmplPBtnBevel: Action");
    HandlerGuard::run("SFDocWindow Method: RemoveSampleFromInstToolbarButton", [this] { confirmAndRemove(true); });
}

void InstrumentsController::RemoveInstruments()
{
    VNLogAction("SFDocWindow Method: RemoveInstruments");
    HandlerGuard::run("SFDocWindow Method: RemoveInstruments", [this] {
        // The rows are collected before the first removal, since removing changes the selection
        // they are read from. Selected sample rows are not part of them.
        const std::vector<int> rows = selectedInstruments();
        doc().setDirty(true);
        instrumentedits::removeInstruments(doc(), rows);
        // The check for unused samples has to follow the removal, because it is the instruments
        // now gone that may have been the last to use a sample.
        checkUnusedSamples();
        w.updateNewInstrumentItem();
    });
}

void InstrumentsController::RemoveSampleFromInstrument()
{
    VNLogAction("SFDocWindow Method: RemoveSampleFromInstrument");
    HandlerGuard::run("SFDocWindow Method: RemoveSampleFromInstrument", [this] {
        // Only selected sample rows are taken out; an instrument row selected along with them
        // stays. The check for unused samples follows for the same reason as in RemoveInstruments.
        instrumentedits::removeSamples(doc(), selectedSamples());
        checkUnusedSamples();
        w.updateNewInstrumentItem();
    });
}

// ---------------------------------------------------------------------------------------------
// Toolbar

void InstrumentsController::AddInstPBtnBevel_Action()
{
    VNLogAction("SFDocWindow Control: AddInstPBtnBevel: Action");
    HandlerGuard::run(HandlerGuard::controlEventLabel(kWindow, "AddInstPBtnBevel", "Action"), [this] { AddInst(); });
}

// Stores the dirty state for Cancel, as editFromList does. The selection needs no test here,
// because SetupInstEditPanel returns when the topmost row is not an instrument.
void InstrumentsController::PreviewInstButton_Action()
{
    VNLogAction("SFDocWindow Control: PreviewInstButton: Action");
    doc().setDirtyPriorToEdit(doc().dirty());
    SetupInstEditPanel();
}

void InstrumentsController::RemoveInstPBtnBevel_Action()
{
    RemoveInstToolbarButton();
}

void InstrumentsController::RemoveSmplPBtnBevel_Action()
{
    RemoveSampleFromInstToolbarButton();
}

void InstrumentsController::AddToInstButtonBevel_Action()
{
    VNLogAction("SFDocWindow Control: AddToInstButtonBevel: Action");
    HandlerGuard::run(HandlerGuard::controlEventLabel(kWindow, "AddToInstButtonBevel", "Action"), [this] {
        AddToInst();
        doc().setDirty(true);
        // The selection is read again after the addition, which may have sorted and expanded the
        // instrument.
        w.toolbarItem(InstrumentsHost::Item::PreviewInstrument).setEnabled(isInstrumentIndex(firstSelected()));
    });
}
