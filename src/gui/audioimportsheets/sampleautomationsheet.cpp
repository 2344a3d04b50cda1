/*
 * Imports a batch of sample files and gives each a key range following the previous one's. The
 * constructor fills the popups, and a timer later adds the document's instruments. The import
 * button walks the batch: library files are added at once, while files from disk are gathered and
 * handed to the window's importer, which reports back through callbacks. Both routes end in
 * assignImported(), which finds the new samples by comparing guids with those taken before the
 * run, then closes the sheet. host() gates the work on the document, and turns null as soon as the
 * window is gone or the sheet is closed.
 */
#include "gui/audioimportsheets/sampleautomationsheet.h"

#include "engine/document/document.h"
#include "gui/audioimportsheets/automatedimport.h"
#include "gui/audioimportsheets/automationkeys.h"
#include "gui/audioimportsheets/sheetlayout.h"
#include "gui/docwindow/docwindowhandlers.h"
#include "gui/docwindow/importsheetshost.h"
#include "gui/instruments/instrumentedits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "ui_sampleautomationsheet.h"

#include <filesystem>
#include <unordered_set>

namespace fs = std::filesystem;

namespace {

// Holds the one open sheet. The QPointer turns null by itself when the sheet is destroyed with its
// window, so callers never get a dangling pointer.
QPointer<SampleAutomationSheet>& theSheet()
{
    static QPointer<SampleAutomationSheet> sheet;
    return sheet;
}

void fill(QComboBox* box, const std::vector<std::string>& rows)
{
    for (const std::string& r : rows)
        box->addItem(QString::fromStdString(r));
}

// Row 1 is GM1 and row 2 is GM2; other rows, including -1 for no selection, mean no drum names.
gmdrumkeys::Level drumLevel(int row)
{
    return row == 1 ? gmdrumkeys::Level::GM1 : row == 2 ? gmdrumkeys::Level::GM2 : gmdrumkeys::Level::None;
}

// Guids rather than row numbers, because a row's number may change when samples are added.
std::unordered_set<std::string> sampleGuids(const Document& doc)
{
    std::unordered_set<std::string> guids;
    for (int r = 0; r < doc.sampleRowCount(); ++r)
        guids.emplace(doc.sampleRow(r).guid());
    return guids;
}

}

std::function<int32_t()>& SampleAutomationSheet::octaveLabelSource()
{
    static std::function<int32_t()> source;
    return source;
}

SampleAutomationSheet* SampleAutomationSheet::openSheet()
{
    return theSheet().data();
}

// Reuses the open sheet when there is one. Moving it to another window passes the window flags
// along, since setParent() without them would turn the sheet into a plain child widget; it also
// hides the sheet until the opener shows it again.
SampleAutomationSheet* SampleAutomationSheet::instance(ImportSheetsHost& host)
{
    SampleAutomationSheet* sheet = theSheet().data();
    if (!sheet) {
        sheet = new SampleAutomationSheet(host);
        theSheet() = sheet;
    } else if (sheet->parentWidget() != &host.window()) {
        // Asked for over another document: the one sheet moves there.
        sheet->setParent(&host.window(), sheet->windowFlags());
    }
    sheet->m_host = &host;
    return sheet;
}

SampleAutomationSheet::SampleAutomationSheet(ImportSheetsHost& host) : QDialog(&host.window()), m_host(&host)
{
    setWindowFlags(Qt::Sheet | Qt::FramelessWindowHint);
    Ui::SampleAutomationSheet form;
    form.setupUi(this);
    StaticText1 = form.StaticText1;
    StaticText8 = form.StaticText8;
    OctavePopupMenu = form.OctavePopupMenu;
    StaticText7 = form.StaticText7;
    DrumPopup = form.DrumPopup;
    StaticText2 = form.StaticText2;
    NoteNumPopupMenu = form.NoteNumPopupMenu;
    StaticText4 = form.StaticText4;
    PopupMenu2 = form.PopupMenu2;
    StaticText3 = form.StaticText3;
    PopupMenu1 = form.PopupMenu1;
    CheckBox1 = form.CheckBox1;
    Separator1 = form.Separator1;
    StaticText6 = form.StaticText6;
    PopupMenu4 = form.PopupMenu4;
    ImportProgressStaticText = form.ImportProgressStaticText;
    ProgressBar1 = form.ProgressBar1;
    PushButton2 = form.PushButton2;
    PushButton1 = form.PushButton1;
    fill(PopupMenu2, automationkeys::rangeRowTexts());
    fill(PopupMenu1, automationkeys::baseRowTexts());
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // Fires once: Timer1_Action() appends to the popup without clearing it, so a second run would
    // list the instruments twice.
    Timer1->setSingleShot(true);
    Timer1->setInterval(1000);

    connect(OctavePopupMenu, &QComboBox::activated, this, [this] { OctavePopupMenu_Change(); });
    connect(DrumPopup, &QComboBox::activated, this, [this] { DrumPopup_Change(); });
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Action(); });

    // The opening steps: the popups' values, then the sheet's own Open.
    OctavePopupMenu_Open();
    Event_Open();
    sheetlayout::smallerToFit(std::initializer_list<QWidget*>{
        StaticText8, OctavePopupMenu, StaticText7, DrumPopup, StaticText2, NoteNumPopupMenu, StaticText4, PopupMenu2,
        StaticText3, PopupMenu1, CheckBox1, PopupMenu4, ImportProgressStaticText});
}

std::string SampleAutomationSheet::GetNoteLabel(int32_t position) const
{
    return gmdrumkeys::noteName(position);
}

std::string SampleAutomationSheet::GetDrumLabel(int32_t key) const
{
    return gmdrumkeys::drumName(key, drumLevel(DrumPopup->currentIndex()));
}

// The octave rows are built from the numbering in force when the sheet is made. setCurrentIndex()
// does not emit activated, so the key list has to be filled by calling the change handler
// directly.
void SampleAutomationSheet::OctavePopupMenu_Open()
{
    int32_t octaveLabel = 0;
    if (octaveLabelSource())
        octaveLabel = octaveLabelSource()();
    OctavePopupMenu->clear();
    fill(OctavePopupMenu, automationkeys::octaveRowTexts(octaveLabel));
    OctavePopupMenu->setCurrentIndex(automationkeys::kMiddleCOctaveRow);
    OctavePopupMenu_Change();
}

void SampleAutomationSheet::OctavePopupMenu_Change()
{
    OctaveOrDrumChanged();
}

// Rebuilds the key rows for the chosen octave and drum naming, and goes back to the first key.
// Clearing first matters because fill() only appends.
void SampleAutomationSheet::OctaveOrDrumChanged()
{
    NoteNumPopupMenu->clear();
    fill(NoteNumPopupMenu,
         automationkeys::keyRowTexts(OctavePopupMenu->currentIndex(), drumLevel(DrumPopup->currentIndex())));
    NoteNumPopupMenu->setCurrentIndex(0);
}

// A drum naming change alters the texts, not the chosen key, so the row that the rebuild resets to
// 0 is put back.
void SampleAutomationSheet::DrumPopup_Change()
{
    const int keep = NoteNumPopupMenu->currentIndex();
    OctaveOrDrumChanged();
    NoteNumPopupMenu->setCurrentIndex(keep);
}

// The instruments are read later because this runs inside the constructor, where parent is still
// null and host() would give no document.
void SampleAutomationSheet::Event_Open()
{
    Timer1->start();
}

// parent is a QPointer set by the opener, so it guards the raw m_host: once the window is
// destroyed or closeSheet() has cleared it, the host is not touched.
ImportSheetsHost* SampleAutomationSheet::host() const
{
    return parent ? m_host : nullptr;
}

void SampleAutomationSheet::Timer1_Action()
{
    ImportSheetsHost* w = host();
    if (!w)
        return;
    const Document& doc = w->document();
    // Only rows with "i" in column 1 are offered, by the name in column 0.
    for (int i = 0; i < doc.instrumentCount(); ++i)
        if (doc.cell(i, 1) == "i")
            PopupMenu4->addItem(QString::fromStdString(doc.cell(i, 0)));
}

bool SampleAutomationSheet::Event_KeyDown(int key, bool shift)
{
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    PopupMenu4->setCurrentIndex(automationkeys::instrumentRowAfterArrow(PopupMenu4->currentIndex(), PopupMenu4->count(),
                                                                        key == Qt::Key_Up, shift));
    return true;
}

// Keys other than the two arrows go on to QDialog, whose handling of Escape leads to reject().
void SampleAutomationSheet::keyPressEvent(QKeyEvent* event)
{
    if (Event_KeyDown(event->key(), event->modifiers().testFlag(Qt::ShiftModifier)))
        event->accept();
    else
        QDialog::keyPressEvent(event);
}

// During a run the buttons are disabled, so Escape cannot close the sheet while files are being
// imported.
void SampleAutomationSheet::reject()
{
    if (PushButton2->isEnabled())
        PushButton2_Action();
}

void SampleAutomationSheet::PushButton2_Action()
{
    closeSheet();
}

// Forgets the sheet before its delayed deletion, so that the next instance() makes a new one
// instead of reviving this one. Clearing parent makes host() null for callbacks that still arrive
// before the deletion.
void SampleAutomationSheet::closeSheet()
{
    if (theSheet() == this)
        theSheet() = nullptr;
    parent = nullptr;
    Timer1->stop();
    // Hidden and released here: closing would come back through reject().
    hide();
    deleteLater();
}

void SampleAutomationSheet::PushButton1_Action()
{
    ImportSheetsHost* w = host();
    if (!w) {
        closeSheet();
        return;
    }
    // The batch as the opener left it: the single-file import may refill the window's lists.
    const std::vector<fs::path> files = w->droppedSamples();
    const std::vector<std::string> paths = w->droppedSamplesPaths();
    const bool fromLibrary = dragDropFromLibrary;
    // The two lists belong to different routes, so the count must come from the one that the loop
    // will index.
    const size_t count = fromLibrary ? files.size() : paths.size();
    if (count == 0) {
        w->focusSampleList();
        closeSheet();
        return;
    }
    w->clearSamplesToSelect();
    PushButton1->setEnabled(false);
    PushButton2->setEnabled(false);

    const int rangeRow = PopupMenu2->currentIndex();
    const int baseRow = PopupMenu1->currentIndex();
    automationkeys::KeySpan span =
        automationkeys::firstSpan(OctavePopupMenu->currentIndex(), NoteNumPopupMenu->currentIndex(), rangeRow, baseRow);
    const bool loop = CheckBox1->isChecked();
    // Progress shows batch positions: 5 files give a maximum of 4 and values 0 to 4. A single file
    // would give the range 0 to 0, so it uses a maximum of 1 and is set to 1 when done.
    ProgressBar1->setMaximum(count > 1 ? int(count - 1) : 1);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // Row 0, or no row, means no instrument, which is passed on as an empty name.
    const std::string instrument =
        PopupMenu4->currentIndex() <= 0 ? std::string() : PopupMenu4->currentText().toStdString();

    // What this run adds is told apart from what the document held before by the samples' guids.
    const std::unordered_set<std::string> before = sampleGuids(w->document());
    const QPointer<SampleAutomationSheet> self(this);
    std::vector<ImportHandlers::SampleImport> imports;
    std::vector<size_t> batchIndex; // of each import
    for (size_t i = 0; i < count; ++i) {
        const fs::path file = fromLibrary ? files[i] : fs::path(paths[i]);
        std::error_code ec;
        // A missing file is skipped before the span advances, so the next file takes its keys and
        // no gap is left on the keyboard. The error code form of exists() does not throw on an
        // unreadable path.
        if (file.empty() || !fs::exists(file, ec))
            continue;
        if (fromLibrary) {
            ImportProgressStaticText->setText("Importing " + QString::fromStdString(file.filename().string()));
            w->library().ButtonAddSample(file.filename().string(), span.low, span.base, span.high, loop, instrument);
            // A dialog of the addition may have let the window go, and this sheet with it.
            if (!self || !host())
                return;
            ProgressBar1->setValue(count > 1 ? int(i) : 1);
        } else {
            imports.push_back(AddSampleToInstrumentFromFinderDropAutomated(paths[i], file, span.low, span.base,
                                                                           span.high, loop, instrument));
            // Keeps the progress bar right when files were skipped: with the second of three
            // missing, the imports are 0 and 1 but the batch positions are 0 and 2.
            batchIndex.push_back(i);
        }
        span = automationkeys::nextSpan(span, rangeRow, baseRow);
    }
    // Reached with no imports by the library route, whose samples are already in the document, and
    // by a disk batch whose files are all gone.
    if (imports.empty()) {
        assignImported(before, instrument);
        return;
    }

    // The files from disk are converted on the window's import; the sheet goes on from its end.
    const auto showFile = [self, imports](size_t k) {
        if (self && k < imports.size())
            self->ImportProgressStaticText->setText("Importing " +
                                                    QString::fromStdString(imports[k].file.filename().string()));
    };
    showFile(0);
    ImportHandlers::ImportContinuation then;
    // The callbacks hold a QPointer and their own copies of the lists, because this function has
    // returned and the sheet may be gone when they run.
    then.fileDone = [self, batchIndex, count, showFile](size_t k) {
        if (!self || k >= batchIndex.size())
            return;
        self->ProgressBar1->setValue(count > 1 ? int(batchIndex[k]) : 1);
        showFile(k + 1);
    };
    then.finished = [self, before, instrument] {
        if (self)
            self->assignImported(before, instrument);
    };
    w->importer().ImportSamples(imports, then);
}

// The common end of both routes. The host is asked for again, since the window may have gone
// during the import; in that case the sheet only closes.
void SampleAutomationSheet::assignImported(const std::unordered_set<std::string>& before, const std::string& instrument)
{
    ImportSheetsHost* w = host();
    if (!w) {
        closeSheet();
        return;
    }
    Document& doc = w->document();
    std::vector<int> added;
    for (int r = 0; r < doc.sampleRowCount(); ++r)
        if (!before.contains(std::string(doc.sampleRow(r).guid())))
            added.push_back(r);

    // The new samples become the selection, and only they go into the chosen instrument.
    w->selectSampleRows(added);
    w->repaintInstrumentList();
    if (!instrument.empty() && !added.empty()) {
        // The instrument is looked up by name after the import, not by a row remembered from
        // before; a negative answer leaves the samples selected but assigned to no instrument.
        const int target = instrumentedits::lastInstrumentNamed(doc, instrument);
        if (target >= 0)
            instrumentedits::addSamples(doc, target, added);
    }
    if (instrument.empty())
        w->focusSampleList();
    else
        w->focusInstrumentList();
    closeSheet();
}
