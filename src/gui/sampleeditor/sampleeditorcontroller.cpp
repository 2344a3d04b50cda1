/*
 * Runs the sample editor page of a document window from opening to OK or Cancel. EditSample shows
 * the page, loads the first selected sample through SetTheAudioParameterControls and
 * LoadAudioWaveform, and takes a snapshot when several samples are selected. editorValues copies
 * the widgets and window state into plain values, which the snapshot, the change test and the
 * commit share. OK tests with SampleHasChanged and writes through DismissSampleEditor, while
 * Cancel skips the commit and restores the dirty flag saved at opening. Code that fills the loop
 * controls raises m_writing, so that userEditing can tell its writes from the user's.
 */
#include "gui/sampleeditor/sampleeditorcontroller.h"

#include "engine/core/alerts.h"
#include "engine/core/exceptions.h"
#include "engine/core/handlerguard.h"
#include "engine/core/libraryfolder.h"
#include "engine/core/numbertext.h"
#include "engine/core/vnglobals.h"
#include "engine/platform/resourcestore.h"
#include "gui/controls/envelopeview.h"
#include "gui/controls/keyboardcanvas.h"
#include "gui/controls/segmentedview.h"
#include "gui/controls/superslider.h"
#include "gui/controls/triswitch.h"
#include "gui/controls/vnsampleeditfield.h"
#include "gui/controls/waveformdisplayclass.h"
#include "gui/controls/waveformdrawingclass.h"
#include "gui/controls/windowmanager.h"
#include "gui/docwindow/docwindowcollaborators.h"
#include "gui/docwindow/docwindowstate.h"
#include "gui/docwindow/editorstate.h"
#include "gui/docwindow/sampleeditorpage.h"
#include "gui/docwindow/sampleeditorwindowhost.h"
#include "gui/sampleeditor/editorconversions.h"
#include "gui/sampleeditor/sampleload.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>

#include <algorithm>
#include <utility>

using namespace sampleedit;

namespace {

const std::string kMethod = "SFDocWindow Method: ";

// Counts code's writes of the loop controls for as long as it lives.
struct Writing {
    // A count and not a flag, so nested writers stay marked until the outermost one ends. The
    // destructor lowers it on early returns and exceptions as well.
    int& n;
    explicit Writing(int& n) : n(n) { ++n; }
    ~Writing() { --n; }
};

// Maps the index shared by ADSRField and the envelope arrays to a handle: 0 delay, 1 attack, 2
// hold, 3 decay, 4 sustain. Any other index gives release, so callers must stay within 0 to 5. The
// reference points into m, and writing through it changes the model.
EnvelopeHandle& handle(EnvelopeModel& m, int i)
{
    switch (i) {
    case 0:
        return m.handleDelay;
    case 1:
        return m.handleAttack;
    case 2:
        return m.handleHold;
    case 3:
        return m.handleDecay;
    case 4:
        return m.handleSustain;
    default:
        return m.handleRelease;
    }
}

void setQuarter(EnvelopeModel& m, double quarter)
{
    // Index 4 is left out because sustain is a level, not a time.
    for (int i : {0, 1, 2, 3, 5})
        handle(m, i).rangeMax = quarter;
}

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

}

void SampleEditorController::install(Environment environment)
{
    // Registers a factory that keeps its own copy of the environment and gives a further copy to
    // each controller it makes.
    DocWindowCollaborators::makers().sampleEditor =
        [environment = std::move(environment)](std::unique_ptr<SampleEditorHost> host) {
            return std::make_unique<SampleEditorController>(std::move(host), environment);
        };
}

// w refers to the object m_host owns, so m_host must be initialised first. Member declaration
// order decides that, not the order written here.
SampleEditorController::SampleEditorController(std::unique_ptr<SampleEditorHost> host, Environment environment)
    : m_host(std::move(host)), w(*m_host), m_env(std::move(environment))
{
}

void SampleEditorController::watchArrowKeys()
{
    // Which arrow keys are held, for the deferred rebuild (keys reach the focused field). The
    // page is made after the window's collaborators, so this waits for the first opening.
    if (m_watchingKeys)
        return;
    m_watchingKeys = true;
    SampleEditorPage& p = page();
    p.loopStartField->installEventFilter(this);
    p.loopEndField->installEventFilter(this);
    for (QLineEdit* f : p.ADSRField)
        f->installEventFilter(this);
}

SampleEditorController::~SampleEditorController() = default;

bool SampleEditorController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A held key sends repeated press and release events. Counting those would make the arrow
        // seem released between repeats, so only the real press and the real release change the
        // set.
        if (!key->isAutoRepeat() && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            if (event->type() == QEvent::KeyPress)
                m_arrowsHeld.insert(key->key());
            else
                m_arrowsHeld.erase(key->key());
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Once the focus has moved, the key's release goes to another widget. Without this, an
        // arrow held during the move would count as held from then on.
        m_arrowsHeld.clear();
    }
    // The base class returns false, so the field still receives the key and handles it as usual.
    return QObject::eventFilter(watched, event);
}

SampleEditorPage& SampleEditorController::page() const
{
    SampleEditorPage* p = w.page();
    // Throwing here lets callers use the reference without a null check of their own.
    if (!p)
        throw NilObjectException("sampleEditorPage");
    return *p;
}

std::vector<int> SampleEditorController::selectedRows() const
{
    std::vector<int> out = w.selectedSampleRows();
    // Sorting must come before unique, which removes only neighbouring duplicates: {4, 2, 4}
    // becomes {2, 4}. The rising order also matters to currentRow, which takes the front, and to
    // DismissSampleEditor, which stops at the first row past the end.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

int SampleEditorController::currentRow() const
{
    const std::vector<int> rows = selectedRows();
    // With several rows selected, the topmost one supplies the values the editor shows. -1 means
    // nothing is selected, and callers test for it before using the row.
    return rows.empty() ? -1 : rows.front();
}

SampleSettingsConstPtr SampleEditorController::currentRecord() const
{
    const int row = currentRow();
    // Null stands for no selection as well as for a row without a record, so callers must check
    // before dereferencing.
    return row < 0 ? nullptr : w.document().recordForRow(row);
}

bool SampleEditorController::inputHeld() const
{
    // A supplied callback replaces the real input state entirely; the mouse buttons and the
    // tracked arrows count only without one.
    if (m_env.inputHeld)
        return m_env.inputHeld();
    return QGuiApplication::mouseButtons() != Qt::NoButton || !m_arrowsHeld.empty();
}

bool SampleEditorController::userEditing() const
{
    // Both parts are needed: controls can change while code fills them, and also while another
    // page is showing.
    return m_writing == 0 && w.currentPage() == SampleEditorHost::kSampleEditorPage;
}

int SampleEditorController::screenWidth() const
{
    // The environment can supply a width in place of the real screen's, which steers the
    // small-screen branches in EditSample and SampleDonePBtn1_Action.
    return m_env.screenWidth ? m_env.screenWidth() : WindowManager::mainScreenWidth();
}

void SampleEditorController::updateMenus()
{
    if (m_env.updateMenus)
        m_env.updateMenus();
}

void SampleEditorController::displayKeyLabels()
{
    w.audition().DisplayKeyLabels();
}

void SampleEditorController::reload(QObject* control)
{
    w.audition().ReloadThePlayer(control);
}

EditorValues SampleEditorController::editorValues() const
{
    const SampleEditorPage& p = page();
    const DocWindowState& s = w.state();
    const EditorState& e = w.editor();
    EditorValues v;
    // Keys are read twice, from the window state here and from the sliders below. commitSample
    // uses the sliders to detect a change and the state for the value it stores, so the two sets
    // must be kept in step, as loading and Default Values do.
    v.lowKey = s.sampleEditorLowKey;
    v.baseKey = s.sampleEditorBaseKey;
    v.highKey = s.sampleEditorHighKey;
    v.gmDrum = s.sampleEditorGMDrum;
    v.lowSlider = p.SuperSlider1->value;
    v.baseSlider = p.SuperSlider2->value;
    v.highSlider = p.SuperSlider3->value;
    v.volume = p.VolumeSlider->value;
    v.pan = p.PanSlider->value;
    // Reverb, pitch bend and vibrato volume have no widget on the page; their holders live in the
    // editor state.
    v.reverb = e.ReverbSlider.value;
    v.pitchBend = e.PitchBendSlider.value;
    v.vibPitch = p.VibLFOSlider[0]->value;
    v.vibFrequency = p.VibLFOSlider[1]->value;
    v.vibDelay = p.VibLFOSlider[2]->value;
    v.vibVolume = e.VibLFOSlider3.value;
    v.frequencySwitch = p.VibLFOTriSwitch->selected;
    v.delaySwitch = p.VibLFOTriSwitch2->selected;
    v.freqMultiplier = e.freqVibLFOMultiplier;
    v.exclusive = p.ExclusiveSlider->value;
    v.velocityBottom = p.VelocityBottomSlider->value;
    v.velocityTop = p.VelocityTopSlider->value;
    v.resolution = p.ResolutionSlider->value;
    for (size_t i = 0; i < 6; ++i)
        v.envelope[i] = p.ADSRField[i]->text().toStdString();
    v.sustainY = p.EnvelopeView1->handleSustain.y;
    v.loopOn = p.CheckBox1->isChecked();
    v.loopStartText = p.loopStartField->text().toStdString();
    v.loopEndText = p.loopEndField->text().toStdString();
    return v;
}

// ---------------------------------------------------------------------------------------------
// Opening the editor

void SampleEditorController::ToolbarEditSample_Action()
{
    VNLogAction("SFDocWindow Control: ToolbarEditSample: Action");
    EditSample();
}

void SampleEditorController::EditSample()
{
    VNLogAction(kMethod + "EditSample");
    HandlerGuard::run(kMethod + "EditSample", [&] {
        SampleEditorPage& p = page();
        DocWindowState& s = w.state();
        AuditionHandlers& audition = w.audition();
        watchArrowKeys();
        p.SegmentedView1->setVisible(true);
        // The instrument player is unloaded before the sample's own player is set up further down.
        audition.UnloadTheInstPlayer();
        const std::vector<int> rows = selectedRows();
        // This flag later selects the kind of commit, so it is fixed here from the selection at
        // opening.
        s.editingMultipleSamples = rows.size() >= 2;
        for (QRadioButton* radio : p.MultiSampleEditRadio)
            radio->setVisible(s.editingMultipleSamples);
        if (!rows.empty())
            s.currentSampleName = std::string(w.document().sampleRow(rows.front()).name());
        w.showPage(SampleEditorHost::kSampleEditorPage);
        if (screenWidth() <= 800) {
            w.hideToolbar();
            w.showMaximized();
        }
        const int width = w.pageWidth();
        p.KeyboardScroller->resize(width, p.KeyboardScroller->height());
        // The keyboard is treated as 1200 pixels wide. A page of 1000 pixels leaves a scroll range
        // of 200 and starts at 100, which centres the keyboard.
        p.KeyboardScroller->setMaximum(1200 - width);
        p.KeyboardScroller->setValue((1200 - width) / 2);
        w.disableAddAndRemoveItems();
        // Saved before any control is loaded, so that marks made from here on can be undone when
        // SampleCancelPBtn1_Action puts this value back.
        w.document().setDirtyPriorToEdit(w.document().dirty());
        SetTheAudioParameterControls();
        LoadAudioWaveform();
        p.SegmentedView1->setValue(1, true);
        p.TheKeyboard->previewMode = true;
        p.SegmentedView1->setEnabled(true);
        audition.UnloadThePlayer();
        audition.DoPreview();
        w.disableCommandItems();
        p.TheKeyboard->displayCKeys = true;
        p.TheKeyboard->update();
        // Comes after loading, so the baseline holds the first selected sample's values. An
        // OnlyChanged commit compares with these for all selected samples, not with each sample's
        // own record. An edit of one sample needs no baseline.
        if (s.editingMultipleSamples)
            TakeSnapshotOfControls();
    });
}

// ---------------------------------------------------------------------------------------------
// Loading a sample

void SampleEditorController::SetTheAudioParameterControls()
{
    VNLogAction(kMethod + "SetTheAudioParameterControls");
    HandlerGuard::run(kMethod + "SetTheAudioParameterControls", [&] {
        SampleEditorPage& p = page();
        DocWindowState& s = w.state();
        EditorState& e = w.editor();
        w.clearHelpLine();
        // Null also when no row is selected. The warning then leaves the controls as they were.
        const SampleSettingsConstPtr record = currentRecord();
        if (!record) {
            WarningBox("Sample Parameter Error! - Please remove this sample and add it to the document again.",
                       w.alertParent());
            return;
        }
        const LoadedSample l = loadSample(*record);
        const EditorValues& v = l.values;
        // Stays in force to the end of this lambda, so the texts set below do not pass for the
        // user's typing.
        Writing writing(m_writing);

        s.sampleEditorLoopState = v.loopOn ? 1 : 0;
        // The action is called directly, and just when the box really changes, so a sample with
        // the same loop state as the last one skips it.
        if (p.CheckBox1->isChecked() != v.loopOn) {
            p.CheckBox1->setChecked(v.loopOn);
            CheckBox1_Action();
        }
        p.loopStartField->setText(qs(v.loopStartText));
        p.loopStartField->SetMinValue(0);
        p.loopStartField->SetMaxValue(l.frames);
        p.TotalSamplesSText->setText(qs(l.totalSamples));
        p.loopEndField->setText(qs(v.loopEndText));
        // Uses the start field's value, so that field has to be filled first. A start of 500
        // allows no end below 501.
        p.loopEndField->SetMinValue(p.loopStartField->Value + 1);
        p.loopEndField->SetMaxValue(l.frames);

        p.ExclusiveSlider->value = v.exclusive;
        p.ExclusiveDisplay->setText(qs(l.exclusiveDisplay));
        p.ExclusiveSlider->update();

        s.sampleEditorLowKey = v.lowKey;
        s.sampleEditorHighKey = v.highKey;
        s.sampleEditorBaseKey = v.baseKey;
        KeyboardCanvas* k = p.TheKeyboard;
        k->loSelectedKey = v.lowKey;
        k->hiSelectedKey = v.highKey;
        k->SetBaseKey(v.baseKey);
        // The keyboard's selection handler writes the sliders; they also hold the keys without it.
        p.SuperSlider1->value = s.sampleEditorLowKey;
        p.SuperSlider2->value = s.sampleEditorBaseKey;
        p.SuperSlider3->value = s.sampleEditorHighKey;
        k->DoSelection();
        // Reads the low, high and base keys back from the keyboard, so it has to follow their
        // assignment above.
        SetGMDrum();

        p.PanSlider->value = v.pan;
        p.PanDisplay->setText(qs(l.panDisplay));
        p.PanSlider->update();
        e.ReverbSlider.value = v.reverb;
        e.ReverbDisplay = l.reverbDisplay;

        p.ResolutionSlider->value = v.resolution;
        p.ResolutionSlider->update();
        // Sets the view's time span and the handles' ranges before any handle is placed on it.
        applyVolumeSpan(v.resolution);
        EnvelopeView* view = p.EnvelopeView1;
        for (int i = 0; i < 6; ++i) {
            handle(*view, i).value = l.envelopeHandles[size_t(i)];
            // Sustain is placed by its stored height as well as its value, so the height must be
            // in the handle before SetPosition runs.
            if (i == 4)
                view->handleSustain.y = v.sustainY;
            // Names the handle being placed during each SetPosition call. The -1 after the loop
            // leaves no handle marked as dragged.
            view->whichDragged = i;
            view->SetPosition(i);
            p.ADSRField[size_t(i)]->setText(qs(v.envelope[size_t(i)]));
        }
        view->whichDragged = -1;
        view->update();

        p.VibLFOSlider[0]->value = v.vibPitch;
        p.VibLFOLabel[0]->setText(qs(l.vibPitchLabel));
        e.VibLFOSlider3.value = v.vibVolume;
        p.VibLFOSlider[1]->value = v.vibFrequency;
        p.VibLFOTriSwitch->selected = v.frequencySwitch;
        p.VibLFOLabel[1]->setText(qs(l.vibFrequencyLabel));
        p.VibLFOSlider[2]->value = v.vibDelay;
        p.VibLFOTriSwitch2->selected = v.delaySwitch;
        p.VibLFOLabel[2]->setText(qs(l.vibDelayLabel));
        for (QWidget* c : {static_cast<QWidget*>(p.VibLFOSlider[0]), static_cast<QWidget*>(p.VibLFOSlider[1]),
                           static_cast<QWidget*>(p.VibLFOSlider[2]), static_cast<QWidget*>(p.VibLFOTriSwitch),
                           static_cast<QWidget*>(p.VibLFOTriSwitch2)})
            c->update();

        e.PitchBendSlider.value = v.pitchBend;
        p.VelocityBottomSlider->value = v.velocityBottom;
        p.VelocityBottomDisplay->setText(qs(l.velocityBottomDisplay));
        p.VelocityTopSlider->value = v.velocityTop;
        p.VelocityTopDisplay->setText(qs(l.velocityTopDisplay));

        sampleEditorEnvPitchResolution = l.pitchResolution;
        // The pitch envelope is a model without a view, so SetPosition is given a fixed width and
        // height in place of a widget's size.
        EnvelopeModel& pitch = e.EnvelopeView2;
        for (int i = 0; i < 6; ++i) {
            handle(pitch, i).value = l.pitchHandles[size_t(i)];
            if (i == 4)
                pitch.handleSustain.y = l.pitchSustainY;
            pitch.whichDragged = i;
            pitch.SetPosition(i, EditorState::kEnvelopeView2Width, EditorState::kEnvelopeView2Height);
            e.ADSRPitchField[size_t(i)] = l.pitchFields[size_t(i)];
        }
        pitch.whichDragged = -1;

        // Loading is not an edit, so the flag is cleared once the controls are filled.
        s.SampleParametersNotYetSet = false;
        CheckVelocityRanges();
        // Read back from the fields, not copied from the loaded values, because commitSample
        // compares texts exactly. If a field rewrote its text on the way in, the loaded string
        // would make an untouched loop point look edited.
        m_loadedLoop = {p.loopStartField->text().toStdString(), p.loopEndField->text().toStdString()};
    });
}

void SampleEditorController::LoadAudioWaveform()
{
    VNLogAction(kMethod + "LoadAudioWaveform");
    HandlerGuard::run(kMethod + "LoadAudioWaveform", [&] {
        const int row = currentRow();
        if (row < 0)
            return;
        const std::filesystem::path folder = w.libraryFolder();
        // An empty folder setting falls back to the default library; without either, the waveform
        // is left alone.
        const std::optional<LibraryFolder> library = folder.empty() ? LibraryFolder::library() : LibraryFolder(folder);
        if (!library)
            return;
        const auto file = library->child(w.document().sampleRow(row).name());
        std::error_code ec;
        // The error_code overload reports a file system failure as false instead of throwing, so
        // an unreadable path ends quietly here.
        if (!file || !std::filesystem::is_regular_file(*file, ec))
            return;
        waveformDisplayClass* wave = page().waveDisplay;
        wave->thisWidow = &w.window();
        // When this opens, the cached overview picture is used, loading is marked complete at 100,
        // and OpenSound is not called.
        if (platform::ResourceStore::open(*file)) {
            wave->waveformPic = waveFormDrawingClass::cachedOverview(*file);
            wave->caption.clear();
            wave->loaded = 100;
            const auto record = currentRecord();
            if (!record)
                throw OutOfBoundsException("SamplesSettings");
            wave->SetSelectionExternal(record->numSampleFrames, record->loopStart, record->loopEnd);
            wave->DrawMe();
            return;
        }
        // These three settings must be in place before OpenSound starts creating the waveform.
        wave->drawWaveOnFinish = true;
        // Progress is drawn for files above 512000 bytes. If the size cannot be read, file_size
        // returns the largest possible value, so progress is drawn then too.
        wave->drawLoadingProgress = std::filesystem::file_size(*file, ec) > 512000;
        wave->savePicture = true;
        OpenSound(*file);
    });
}

void SampleEditorController::OpenSound(const std::filesystem::path& file)
{
    VNLogAction(kMethod + "OpenSound");
    HandlerGuard::run(kMethod + "OpenSound", [&] {
        std::error_code ec;
        // A missing file ends quietly, but a missing record below throws, because the selection
        // cannot be drawn without its frame count and loop points.
        if (file.empty() || !std::filesystem::exists(file, ec))
            return;
        waveformDisplayClass* wave = page().waveDisplay;
        wave->CreateTheWaveform(file);
        const auto record = currentRecord();
        if (!record)
            throw OutOfBoundsException("SamplesSettings");
        wave->SetSelectionExternal(record->numSampleFrames, record->loopStart, record->loopEnd);
    });
}

// Keeps the view's resolution, the read-out and the time handles' limits on the same span. A span
// of 2 seconds lets each time handle reach 0.5 seconds.
void SampleEditorController::applyVolumeSpan(int32_t sliderValue)
{
    SampleEditorPage& p = page();
    const double seconds = EnvelopeModel::spanSeconds(sliderValue);
    p.EnvelopeView1->resolution = seconds;
    p.ResolutionLabel->setText(qs(resolutionLabel(seconds)));
    setQuarter(*p.EnvelopeView1, seconds / 4.0);
}

// Treats the field texts as the source and moves the handles to match. Index 4 is read as a
// percentage, the others as seconds.
void SampleEditorController::placeHandlesFromFields()
{
    SampleEditorPage& p = page();
    for (int i = 0; i < 6; ++i) {
        handle(*p.EnvelopeView1, i).value = Val(p.ADSRField[size_t(i)]->text().toStdString());
        p.EnvelopeView1->SetPosition(i);
    }
}

// ---------------------------------------------------------------------------------------------
// OK, Cancel, Default Values and the help hooks

void SampleEditorController::SampleDonePBtn1_Action()
{
    VNLogAction("SFDocWindow Control: SampleDonePBtn: Action");
    SampleEditorPage& p = page();
    p.SegmentedView1->setValue(2, true);
    p.TheKeyboard->previewMode = false;
    p.SegmentedView1->setValue(1, false);
    p.SegmentedView1->setEnabled(true);
    p.SegmentedView1->setVisible(false);
    w.audition().UnloadThePlayer();
    w.showPage(SampleEditorHost::kListsPage);
    Document& doc = w.document();
    // The page is already hidden, but its controls keep their values for the test and the commit.
    // hasChanged does not compare vibrato, velocity range or exclusive, so an edit to those alone
    // reaches the commit through the document's dirty flag. A document that was dirty before
    // opening is committed for the same reason.
    if (SampleHasChanged() || doc.dirty()) {
        doc.setDirty(true);
        DismissSampleEditor();
        // The commit has stored the parameters, so the mark left by SomethingChanged is cleared.
        w.state().SampleParametersNotYetSet = false;
        w.startTimer(SampleEditorHost::Timer::Sort);
    }
    if (screenWidth() <= 800) {
        if (w.toolbarVisible())
            w.hideToolbar();
        w.startTimer(SampleEditorHost::Timer::Maximize);
    }
    w.focusSampleList();
    if (doc.dirty())
        w.setModifiedMark(true);
    updateMenus();
}

void SampleEditorController::SampleCancelPBtn1_Action()
{
    VNLogAction("SFDocWindow Control: SampleCancelPBtn: Action");
    SampleEditorPage& p = page();
    p.SegmentedView1->setValue(2, true);
    p.SegmentedView1->setVisible(false);
    p.TheKeyboard->previewMode = false;
    p.SegmentedView1->setValue(1, false);
    p.SegmentedView1->setEnabled(true);
    w.audition().UnloadThePlayer();
    w.showPage(SampleEditorHost::kListsPage);
    // DismissSampleEditor is not called, so the values in the controls are dropped. Restoring the
    // saved flag, not clearing it, keeps a document that was dirty before the editor opened marked
    // as such.
    w.document().setDirty(w.document().dirtyPriorToEdit());
    updateMenus();
    w.focusSampleList();
}

void SampleEditorController::SampleDefValPBtn1_Action()
{
    VNLogAction("SFDocWindow Control: SampleDefValPBtn: Action");
    SampleEditorPage& p = page();
    DocWindowState& s = w.state();
    EditorState& e = w.editor();
    p.VolumeSlider->SetValue(127);
    p.PanSlider->SetValue(50);
    e.ReverbSlider.SetValue(0);
    // Reverb has no visible slider here, so its read-out text is rebuilt by hand from the new
    // value.
    e.ReverbDisplay = reverbReadout(e.ReverbSlider.value);

    p.VibLFOSlider[0]->SetValue(0);
    p.VibLFOTriSwitch->selected = 1;
    p.VibLFOSlider[1]->SetValue(1);
    p.VibLFOSlider[1]->Maximum = 1000;
    p.VibLFOSlider[1]->update();
    p.VibLFOTriSwitch2->selected = 1;
    p.VibLFOSlider[2]->SetValue(1);
    p.VibLFOSlider[2]->Maximum = 2500;
    p.VibLFOSlider[2]->update();
    p.VibLFOTriSwitch->update();
    p.VibLFOTriSwitch2->update();

    p.VelocityBottomSlider->SetValue(0);
    p.VelocityTopSlider->SetValue(127);

    p.ResolutionSlider->SetValue(20);
    for (size_t i = 0; i < 6; ++i)
        p.ADSRField[i]->setText(i == 4 ? QStringLiteral("100") : QStringLiteral("0.001"));
    // The view starts afresh on the span the slider now gives.
    p.EnvelopeView1->Init();
    applyVolumeSpan(p.ResolutionSlider->value);
    // Needs both the texts written above and the span set just before, since handles are placed
    // from the one within the other.
    placeHandlesFromFields();
    p.EnvelopeView1->update();

    {
        // The inner scope ends the guard before the key sliders are set, so just the loop controls
        // are written under it.
        Writing writing(m_writing);
        const int row = currentRow();
        const SampleSettingsConstPtr record = currentRecord();
        if (row >= 0) {
            const SampleRow& r = w.document().sampleRow(row);
            const double frames = record ? record->numSampleFrames : 0.0;
            // The points come from the row's cells, not the record. With a record they are clamped
            // to its length: a cell of 1200 in a sample of 1000 frames gives 1000.
            const double start = Val(r.cell(SampleRow::LoopStartText));
            const double end = Val(r.cell(SampleRow::LoopEndText));
            p.loopStartField->SetValue(toInt32(record ? clampToSample(start, frames) : start));
            p.loopEndField->SetValue(toInt32(record ? clampToSample(end, frames) : end));
        }
        if (p.CheckBox1->isChecked()) {
            p.CheckBox1->setChecked(false);
            CheckBox1_Action();
        }
    }

    // The sliders' own handling runs first; the range stands at 60, 60, 72 whatever it held.
    KeyboardCanvas* k = p.TheKeyboard;
    p.SuperSlider1->SetValue(60);
    p.SuperSlider2->SetValue(60);
    p.SuperSlider3->SetValue(72);
    // These assignments go straight to the slider, window and keyboard copies of each key, so all
    // three agree even if a slider's own handling adjusted something above.
    p.SuperSlider1->value = s.sampleEditorLowKey = k->loSelectedKey = 60;
    p.SuperSlider3->value = s.sampleEditorHighKey = k->hiSelectedKey = 72;
    p.SuperSlider2->value = s.sampleEditorBaseKey = 60;
    k->SetBaseKey(60);
    k->DoSelection();
    for (SuperSlider* slider : {p.SuperSlider1, p.SuperSlider2, p.SuperSlider3})
        slider->update();

    // Marks the document after the defaults are in place; OK then commits them even where
    // hasChanged finds no difference.
    SomethingChanged();
    reload(p.SampleDefValPBtn1);
    // A range of 60 to 72 spans more than one key, so the drum number becomes 0.
    SetGMDrum();
    displayKeyLabels();
}

// The help line shows nothing: the hooks record the window's help-line lines only.
void SampleEditorController::SampleDonePBtn1_MouseEnter()
{
    VNLogAction(kMethod + "HelpTextOn");
}
void SampleEditorController::SampleDonePBtn1_MouseExit()
{
    VNLogAction(kMethod + "HelpTextOff");
}
void SampleEditorController::SampleCancelPBtn1_MouseEnter()
{
    VNLogAction(kMethod + "HelpTextOn");
}
void SampleEditorController::SampleCancelPBtn1_MouseExit()
{
    VNLogAction(kMethod + "HelpTextOff");
}
void SampleEditorController::SampleDefValPBtn1_MouseEnter()
{
    VNLogAction(kMethod + "HelpTextOn");
}
void SampleEditorController::SampleDefValPBtn1_MouseExit()
{
    VNLogAction(kMethod + "HelpTextOff");
}

// ---------------------------------------------------------------------------------------------
// Snapshot, change test, commit

Snapshot SampleEditorController::snapshot() const
{
    // Gathers the separately stored members into the form commitSample takes, in reverse of
    // TakeSnapshotOfControls.
    Snapshot snap;
    snap.slider = snapshotSlider;
    snap.field = snapShotField;
    snap.volume = m_snapVolume;
    snap.pitchBend = m_snapPitchBend;
    snap.resolution = m_snapResolution;
    return snap;
}

void SampleEditorController::TakeSnapshotOfControls()
{
    HandlerGuard::run(kMethod + "TakeSnapshotOfControls", [&] {
        const Snapshot snap = takeSnapshot(editorValues());
        snapshotSlider = snap.slider;
        snapShotField = snap.field;
        m_snapVolume = snap.volume;
        m_snapPitchBend = snap.pitchBend;
        m_snapResolution = snap.resolution;
    });
}

bool SampleEditorController::SampleHasChanged()
{
    VNLogAction(kMethod + "SampleHasChanged");
    // Declared outside the guarded call, so it remains false unless the comparison runs to its
    // end.
    bool changed = false;
    HandlerGuard::run(kMethod + "SampleHasChanged", [&] {
        const int row = currentRow();
        if (row < 0)
            throw OutOfBoundsException("SamplesLBox.ListIndex");
        const SampleSettingsConstPtr record = w.document().recordForRow(row);
        if (!record)
            throw OutOfBoundsException("SamplesSettings");
        // Only the first selected row is compared, even when several samples are being edited.
        changed = hasChanged(editorValues(), *record, w.document().sampleRow(row));
    });
    return changed;
}

void SampleEditorController::DismissSampleEditor()
{
    VNLogAction(kMethod + "DismissSampleEditor");
    HandlerGuard::run(kMethod + "DismissSampleEditor", [&] {
        SampleEditorPage& p = page();
        DocWindowState& s = w.state();
        Document& doc = w.document();
        const bool allParameters = p.MultiSampleEditRadio[0]->isChecked();
        // Read once and shared by every row. commitSample may correct an envelope text in it, and
        // later rows then see the corrected text.
        EditorValues v = editorValues();
        s.loopStartValue = Val(v.loopStartText);
        s.loopEndValue = Val(v.loopEndText);
        // The radio buttons count only with several samples; a single sample is committed in full,
        // loop points included.
        const EditKind kind = !s.editingMultipleSamples ? EditKind::OneSample
                              : allParameters           ? EditKind::AllParameters
                                                        : EditKind::OnlyChanged;
        // Passed for every kind, but commitSample reads it for OnlyChanged alone, so an old
        // snapshot does no harm to the other two.
        const Snapshot snap = snapshot();
        for (int row : selectedRows()) {
            // The rows are in rising order, so all that follow are out of range as well.
            if (row >= doc.sampleRowCount())
                break;
            const SampleSettingsConstPtr record = doc.recordForRow(row);
            if (!record) {
                WarningBox("Error locating sample. Please delete this sample and add it to the document again.",
                           w.alertParent());
                // Skips this sample only; the remaining ones are still committed.
                continue;
            }
            // The commit works on a copy, since the document's record is const. The document then
            // receives the new record and its cells in one call.
            SampleSettings updated = *record;
            const RowCells cells = commitSample(v, kind, snap, m_loadedLoop, updated);
            doc.changeSample(row, updated, cells.texts());
        }
        // Shows the corrections commitSample made, such as a time of 0 that became 0.001. Fields
        // whose text already matches are not rewritten.
        for (size_t i = 0; i < 6; ++i)
            if (p.ADSRField[i]->text().toStdString() != v.envelope[i])
                p.ADSRField[i]->setText(qs(v.envelope[i]));
    });
}

double SampleEditorController::LogBase(double x, int32_t base)
{
    VNLogAction(kMethod + "LogBase");
    // The qualified name is required: inside this class a plain LogBase would call this method
    // again without end.
    return sampleedit::LogBase(x, base);
}

void SampleEditorController::UpdateSampleSettings(const std::string& guid, int low, int base, int high, int velocityLow,
                                                  int velocityHigh)
{
    HandlerGuard::run(kMethod + "UpdateSampleSettings", [&] {
        // The window is marked as changed only when the document reports success for this guid.
        if (w.document().setKeyAndVelocityRange(guid, {low, base, high}, {velocityLow, velocityHigh}))
            SomethingChanged();
    });
}

// ---------------------------------------------------------------------------------------------
// Methods the page shares

void SampleEditorController::SomethingChanged()
{
    VNLogAction(kMethod + "SomethingChanged");
    HandlerGuard::run(kMethod + "SomethingChanged", [&] {
        // The dirty flag is set before the menus are refreshed, so an update that looks at the
        // document finds the new state.
        w.document().setDirty(true);
        w.setModifiedMark(true);
        updateMenus();
        w.state().SampleParametersNotYetSet = true;
    });
}

void SampleEditorController::SetGMDrum()
{
    VNLogAction(kMethod + "SetGMDrum");
    HandlerGuard::run(kMethod + "SetGMDrum", [&] {
        const KeyboardCanvas& k = *page().TheKeyboard;
        // Takes the keys from the keyboard, not from the sliders, so callers must update the
        // keyboard first. With low, high and base all at 38 the result is 4.
        w.state().sampleEditorGMDrum = gmDrum(k.loSelectedKey, k.hiSelectedKey, k.theBaseKey);
    });
}

void SampleEditorController::CheckVelocityRanges()
{
    HandlerGuard::run(kMethod + "CheckVelocityRanges", [&] { page().checkVelocityRanges(); });
}
