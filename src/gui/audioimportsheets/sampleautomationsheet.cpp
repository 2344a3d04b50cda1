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

#include <filesystem>
#include <unordered_set>

using namespace sheetlayout;
namespace fs = std::filesystem;

namespace {

QPointer<SampleAutomationSheet>& theSheet()
{
    static QPointer<SampleAutomationSheet> sheet;
    return sheet;
}

QComboBox* popup(QWidget* parent, const char* name, QRect rect)
{
    return place(new QComboBox(parent), name, rect, kSmallText);
}

void fill(QComboBox* box, const std::vector<std::string>& rows)
{
    for (const std::string& r : rows)
        box->addItem(QString::fromStdString(r));
}

gmdrumkeys::Level drumLevel(int row)
{
    return row == 1 ? gmdrumkeys::Level::GM1 : row == 2 ? gmdrumkeys::Level::GM2 : gmdrumkeys::Level::None;
}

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
    setObjectName("SampleAutomationSheet");
    setWindowFlags(Qt::Sheet | Qt::FramelessWindowHint);
    setWindowModality(Qt::WindowModal);
    setFixedSize(kWidth, kHeight);

    StaticText1 = label(this, "StaticText1", "Automated Sample Import", {20, 14, 186, 20}, false);
    QFont bold = StaticText1->font();
    bold.setBold(true);
    StaticText1->setFont(bold);
    StaticText8 = label(this, "StaticText8", "Octave of first imported sample:", {20, 47, 196, 20}, true, kSmallText);
    OctavePopupMenu = popup(this, "OctavePopupMenu", {228, 47, 202, 20});
    StaticText7 = label(this, "StaticText7", "General MIDI Drum Names:", {20, 79, 196, 20}, true, kSmallText);
    DrumPopup = popup(this, "DrumPopup", {228, 79, 202, 20});
    fill(DrumPopup, {"None", "General MIDI Level 1", "General MIDI Level 2"});
    StaticText2 = label(this, "StaticText2", "Low Key of first imported sample:", {11, 109, 205, 20}, true, kSmallText);
    NoteNumPopupMenu = popup(this, "NoteNumPopupMenu", {228, 110, 202, 20});
    StaticText4 = label(this, "StaticText4", "Number of keys in sample range:", {20, 142, 196, 20}, true, kSmallText);
    PopupMenu2 = popup(this, "PopupMenu2", {228, 143, 202, 20});
    fill(PopupMenu2, automationkeys::rangeRowTexts());
    StaticText3 = label(this, "StaticText3", "Base Key:", {20, 174, 196, 20}, true, kSmallText);
    PopupMenu1 = popup(this, "PopupMenu1", {228, 175, 202, 20});
    fill(PopupMenu1, automationkeys::baseRowTexts());
    CheckBox1 = place(new QCheckBox("Loop all imported samples", this), "CheckBox1", {228, 204, 202, 20}, kSmallText);
    Separator1 = place(new QFrame(this), "Separator1", {-9, 234, 468, 7});
    Separator1->setFrameShape(QFrame::HLine);
    Separator1->setFrameShadow(QFrame::Sunken);
    StaticText6 = label(this, "StaticText6", "Instrument Assignment", {20, 253, 186, 20}, false);
    StaticText6->setFont(bold);
    PopupMenu4 = popup(this, "PopupMenu4", {228, 254, 202, 20});
    PopupMenu4->addItem("None");
    ImportProgressStaticText = label(this, "ImportProgressStaticText", "", {20, 294, 410, 20}, false, kSmallText);
    ProgressBar1 = place(new QProgressBar(this), "ProgressBar1", {20, 326, 226, 16});
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    PushButton2 = place(new QPushButton("Cancel", this), "PushButton2", {258, 322, 80, 20});
    PushButton1 = place(new QPushButton("OK", this), "PushButton1", {350, 322, 80, 20});
    PushButton1->setDefault(true);
    PushButton1->setAutoDefault(true);
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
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
    smallerToFit(std::initializer_list<QWidget*>{StaticText8, OctavePopupMenu, StaticText7, DrumPopup, StaticText2,
                                                 NoteNumPopupMenu, StaticText4, PopupMenu2, StaticText3, PopupMenu1,
                                                 CheckBox1, PopupMenu4, ImportProgressStaticText});
}

std::string SampleAutomationSheet::GetNoteLabel(int32_t position) const
{
    return gmdrumkeys::noteName(position);
}

std::string SampleAutomationSheet::GetDrumLabel(int32_t key) const
{
    return gmdrumkeys::drumName(key, drumLevel(DrumPopup->currentIndex()));
}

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

void SampleAutomationSheet::OctaveOrDrumChanged()
{
    NoteNumPopupMenu->clear();
    fill(NoteNumPopupMenu,
         automationkeys::keyRowTexts(OctavePopupMenu->currentIndex(), drumLevel(DrumPopup->currentIndex())));
    NoteNumPopupMenu->setCurrentIndex(0);
}

void SampleAutomationSheet::DrumPopup_Change()
{
    const int keep = NoteNumPopupMenu->currentIndex();
    OctaveOrDrumChanged();
    NoteNumPopupMenu->setCurrentIndex(keep);
}

void SampleAutomationSheet::Event_Open()
{
    Timer1->start();
}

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

void SampleAutomationSheet::keyPressEvent(QKeyEvent* event)
{
    if (Event_KeyDown(event->key(), event->modifiers().testFlag(Qt::ShiftModifier)))
        event->accept();
    else
        QDialog::keyPressEvent(event);
}

void SampleAutomationSheet::reject()
{
    if (PushButton2->isEnabled())
        PushButton2_Action();
}

void SampleAutomationSheet::PushButton2_Action()
{
    closeSheet();
}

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
    ProgressBar1->setMaximum(count > 1 ? int(count - 1) : 1);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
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
            batchIndex.push_back(i);
        }
        span = automationkeys::nextSpan(span, rangeRow, baseRow);
    }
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
