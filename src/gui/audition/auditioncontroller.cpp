/*
 * Lets the user hear the sample or instrument being edited by building a small SoundFont bank from
 * the editor's values and loading it into a note player. On the sample side ReloadThePlayer()
 * drops the old player, DoPreview() dims the controls and starts a timer, and the timer's action
 * collects the values, makes a player and writes the bank; LoadThePlayer() then loads the file
 * into that player. The instrument side follows the same path with its own player and timer, but
 * without the dimming or the loading flag. Both sides stop before building a bank when their
 * keyboard is not in preview mode.
 */
#include "gui/audition/auditioncontroller.h"

#include "engine/core/alerts.h"
#include "engine/core/exceptions.h"
#include "engine/core/folders.h"
#include "engine/core/handlerguard.h"
#include "engine/core/numbertext.h"
#include "engine/core/vnglobals.h"
#include "engine/document/document.h"
#include "engine/platform/midiinput.h"
#include "engine/platform/previewsynth.h"
#include "engine/soundfont/sf2creator.h"
#include "gui/audition/instrumentpreviewrequest.h"
#include "gui/audition/keylabeltext.h"
#include "gui/audition/previewunits.h"
#include "gui/controls/envelopeview.h"
#include "gui/controls/keyboardcanvas.h"
#include "gui/controls/segmentedview.h"
#include "gui/controls/superslider.h"
#include "gui/controls/triswitch.h"
#include "gui/controls/vnsampleeditfield.h"
#include "gui/docwindow/auditionhost.h"
#include "gui/docwindow/docwindowcollaborators.h"
#include "gui/docwindow/editorstate.h"
#include "gui/docwindow/instrumenteditorpage.h"
#include "gui/docwindow/modetimer.h"
#include "gui/docwindow/sampleeditorpage.h"
#include "gui/platform/qtwindowhandle.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>

#include <chrono>
#include <ctime>

namespace {

const std::string kMethod = "SFDocWindow Method: ";

// Whatever a rebuild meets on its way out, the flag and the dimmed controls come back. What the
// restore itself meets is recorded, never thrown out of the destructor.
template <class F>
struct AtExit {
    F f;
    ~AtExit()
    {
        try {
            f();
        } catch (const std::exception& e) {
            VNLogError("SFDocWindow.SetTheAudioPreviewParameters", e.what(), false);
        } catch (...) {
            VNLogError("SFDocWindow.SetTheAudioPreviewParameters", "unknown exception", false);
        }
    }
};
// Lets the braces at the point of use deduce the lambda's type; an aggregate does not get this by
// itself before C++20.
template <class F>
AtExit(F) -> AtExit<F>;

std::string secondsText()
{
    return Str(int64_t(std::time(nullptr)));
}

// The current seconds plus the milliseconds the machine has been running: grows with time and
// differs between rebuilds a few milliseconds apart.
std::string previewNumber()
{
    const auto ticks =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    return Str(int64_t(std::time(nullptr)) + int64_t(ticks));
}

}

// Registers the maker through which windows get their audition controller, replacing any earlier
// one. The environment stays inside the maker, so it serves each controller made later.
void AuditionController::install(Environment environment)
{
    DocWindowCollaborators::makers().audition = [environment =
                                                     std::move(environment)](std::unique_ptr<AuditionHost> host) {
        return std::make_unique<AuditionController>(std::move(host), environment);
    };
}

// For code that cannot go on without the page: a missing one becomes an exception instead of a
// null pointer. Code that may run without the page, such as DimControls(), tests
// w.sampleEditorPage() itself first.
SampleEditorPage& AuditionController::samplePage() const
{
    SampleEditorPage* page = w.sampleEditorPage();
    if (!page)
        throw NilObjectException("sampleEditorPage");
    return *page;
}

InstrumentEditorPage& AuditionController::instrumentPage() const
{
    InstrumentEditorPage* page = w.instrumentEditorPage();
    if (!page)
        throw NilObjectException("instrumentEditorPage");
    return *page;
}

// The environment's synth takes precedence and the shared one is the fallback. mailbox() and
// modifiers() below choose in the same way.
platform::PreviewSynth& AuditionController::synth()
{
    return m_env.synth ? m_env.synth() : platform::PreviewSynth::shared();
}

platform::MidiMailbox& AuditionController::mailbox() const
{
    return m_env.mailbox ? *m_env.mailbox : platform::midiMailbox();
}

Qt::KeyboardModifiers AuditionController::modifiers() const
{
    return m_env.modifiers ? m_env.modifiers() : QGuiApplication::queryKeyboardModifiers();
}

// The alert is tied to the window only while that is visible; otherwise it gets an empty handle.
void AuditionController::alertStop(const std::string& message)
{
    VNAlert("Stop", message, "", "", "OK", "", true, true,
            w.auditionWindow()->isVisible() ? platformqt::windowHandle(w.auditionWindow()) : platform::WindowHandle());
}

// ---------------------------------------------------------------------------------------------
// Players

void AuditionController::LoadThePlayer(const std::string&, const std::string&, const std::filesystem::path& file)
{
    VNLogAction(kMethod + "LoadThePlayer");
    // Raised for the length of the load and lowered after the guarded block. The returns inside
    // the lambda leave only the lambda, so the flag is lowered and the focus timer started also
    // when there is no player or the load fails.
    w.editorValues().DontModifyLoopValues = true;
    HandlerGuard::run(kMethod + "LoadThePlayer", [&] {
        if (!m_player)
            return;
        const int32_t status = m_player->LoadInstrument(file);
        if (status == 0) {
            m_player->SetInstrument(0, 0);
            return;
        }
        // A failed load takes the page out of preview mode and drops the player before the alert
        // appears. With previewMode off, the next parameter update stores its values but builds no
        // bank, so the same failure is not repeated on each edit.
        SampleEditorPage& page = samplePage();
        page.SegmentedView1->setValue(2, true);
        page.SegmentedView1->setValue(1, false);
        page.TheKeyboard->previewMode = false;
        UnloadThePlayer();
        alertStop("LoadInstrument err: " + Str(status));
    });
    w.editorValues().DontModifyLoopValues = false;
    w.startADSRFocusTimer();
}

void AuditionController::LoadTheInstPlayer(const std::string&, const std::string&, const std::filesystem::path& file)
{
    VNLogAction(kMethod + "LoadTheInstPlayer");
    HandlerGuard::run(kMethod + "LoadTheInstPlayer", [&] {
        if (!m_instPlayer)
            return;
        const int32_t status = m_instPlayer->LoadInstrument(file);
        if (status == 0)
            m_instPlayer->SetInstrument(0, 0);
        else
            failInstrumentLoad(status);
    });
}

// Shared by a load that returned an error and by an instrument whose sample files are missing.
// Preview mode goes off first, so a later timer action returns before building another bank.
void AuditionController::failInstrumentLoad(int32_t status)
{
    instrumentPage().TheInstKeyboard->previewMode = false;
    UnloadTheInstPlayer();
    alertStop("Register Synth err: " + Str(status));
}

// Dispose() runs while the player still exists, then the pointer is cleared. A call with no player
// does nothing but log, so the failure paths can unload without checking.
void AuditionController::UnloadThePlayer()
{
    VNLogAction(kMethod + "UnloadThePlayer");
    if (m_player)
        m_player->Dispose();
    m_player.reset();
}

void AuditionController::UnloadTheInstPlayer()
{
    VNLogAction(kMethod + "UnloadTheInstPlayer");
    if (m_instPlayer)
        m_instPlayer->Dispose();
    m_instPlayer.reset();
}

// ---------------------------------------------------------------------------------------------
// Preview banks

void AuditionController::CreateSoundFontPreview(const std::string& bank, const std::string& instrument,
                                                const std::filesystem::path& file)
{
    // Copies the values stored in preview into a bank creator, so SetTheAudioPreviewParameters()
    // must have filled them first. The loop state is the exception: it is read from the editor's
    // values, where that same method has just written it.
    VNLogAction(kMethod + "CreateSoundFontPreview");
    HandlerGuard::run(kMethod + "CreateSoundFontPreview", [&] {
        const PreviewParameters& s = preview;
        auto creator = std::make_shared<SF2Creator>();
        // Without stored settings the creator keeps whatever it started with.
        if (s.currentSampleSettings)
            creator->currentSampleSettings = s.currentSampleSettings;
        creator->SetSoundFontBankName(bank);
        creator->SetSoundcard("EMU8000");
        creator->SetInstrumentName(instrument);
        creator->SetOriginalPitch(s.sampleEditorPreviewOriginalPitch);
        creator->SetBlibFileArray(s.sampleEditorPreviewFilename);
        creator->SetSampleLoop(w.editorValues().sampleEditorLoopState);
        creator->SetSampleReverb(s.sampleEditorPreviewReverb);
        creator->SetSampleChorus(s.sampleEditorPreviewChorus);
        creator->SetSamplePan(s.sampleEditorPreviewPan);
        creator->SetSampleDelay(s.sampleEditorPreviewDelay);
        creator->SetSampleAttackVolume(s.sampleEditorPreviewAttack);
        creator->SetSampleHold(s.sampleEditorPreviewHold);
        creator->SetSampleDecayVolEnv(s.sampleEditorPreviewDecay);
        creator->SetSampleSustainVolEnv(s.sampleEditorPreviewSustain);
        creator->SetSampleReleaseVolEnv(s.sampleEditorPreviewRelease);
        creator->SetSampleDelayVibLFO(s.sampleEditorPreviewVibDelay);
        creator->SetSampleFreqVibLFO(s.sampleEditorPreviewVibFreq);
        creator->SetSampleVibLFOPitch(s.sampleEditorPreviewVibLFOPitch);
        creator->SetSampleLoopStart(s.sampleEditorPreviewLoopStart);
        creator->SetSampleLoopEnd(s.sampleEditorPreviewLoopEnd);
        creator->SetSampleModLFOType(s.sampleEditorPreviewModType);
        creator->SetSampleCoarseTune(s.sampleEditorPreviewCoarseTune);
        creator->SetSampleFineTune(s.sampleEditorPreviewFineTune);
        creator->SetSampleExclusive(s.sampleEditorPreviewExclusive);
        creator->SetSampleVelocity(s.sampleEditorPreviewVelocity);
        // The bank goes to the window that asked for it, whichever window is in front now.
        creator->caller = &w.previewTarget();
        creator->CreateASoundFontPreview(file);
    });
}

void AuditionController::CreateSoundFontInstPreview(const std::string& bank, const std::string&,
                                                    const std::filesystem::path& file)
{
    VNLogAction(kMethod + "CreateSoundFontInstPreview");
    HandlerGuard::run(kMethod + "CreateSoundFontInstPreview", [&] {
        auto creator = std::make_shared<SF2Creator>();
        const auto filled = instrumentpreview::fill(*creator, w.auditionedDocument(), selectedInstrumentRow(), bank);
        // No bank is written without a preset. An instrument that lists no samples at all raises
        // an exception here, while one with samples but no files goes through the ordinary load
        // failure and its alert.
        if (!filled.preset) {
            // Its samples are listed but none of them has its library file: say so rather than
            // leave a keyboard that plays nothing.
            if (filled.guids > 0)
                failInstrumentLoad(CANotePlayer::kFileNotFound);
            else
                throw OutOfBoundsException("PresetNameArray(1)");
            return;
        }
        creator->caller = &w.previewTarget();
        creator->CreateASoundFontInstPreview(file);
    });
}

// Works in two stages: the editor's values are always gathered into preview when a sample is
// selected, and a player and bank are made only in preview mode.
void AuditionController::SetTheAudioPreviewParameters()
{
    VNLogAction(kMethod + "SetTheAudioPreviewParameters");
    // Declared before the guarded block so that it also runs on the early returns, such as no
    // selected row. If isPlayerLoading stayed true, DoPreview() would ignore every later request
    // and the controls would stay dimmed.
    AtExit restore{[this] {
        w.editorValues().isPlayerLoading = false;
        DimControls(true);
    }};
    HandlerGuard::run(kMethod + "SetTheAudioPreviewParameters", [&] {
        // One number names both the bank and its file, so a rebuild does not write over the file
        // of the bank before it.
        const std::string number = previewNumber();
        const int row = selectedSampleRow();
        if (row < 0)
            return;
        SampleEditorPage& p = samplePage();
        PreviewParameters& s = preview;
        // v is const, yet its members are assigned below: they refer to values kept by the window.
        // Writing v.loopStartValue therefore changes the editor's own loop start, and the loop
        // state set here is what CreateSoundFontPreview() reads back.
        const AuditionHost::EditorValues v = w.editorValues();
        EditorState& e = w.editorHolders();
        const int32_t loopState = p.CheckBox1->isChecked() ? 1 : 0;
        v.loopStartValue = Val(p.loopStartField->text().toStdString());
        v.loopEndValue = Val(p.loopEndField->text().toStdString());
        // This set holds the LFO values as int32 and takes them from the editor's holders. The
        // SampleSettings further down take theirs from the page's sliders and skip the int32
        // conversion.
        const int32_t vibDelay = toInt32(previewunits::lfoDelay(e.vibLFODelaySlider.value));
        const int32_t vibFreq = toInt32(previewunits::lfoFrequency(e.freqVibLFOSlider.value));
        // The slider's steps are scaled by 100, so 3 becomes 300.
        const int32_t vibPitch = e.VibLFOPitchSlider.value * 100;

        s.sampleEditorPreviewFilename = std::string(w.auditionedDocument().sampleRow(row).name());
        v.sampleEditorLoopState = loopState;
        s.sampleEditorPreviewPan = previewunits::pan(p.PanSlider->value);
        s.sampleEditorPreviewReverb = e.ReverbSlider.value;
        // Chorus has no control read here; it is carried over from the value already kept in
        // preview.
        s.sampleEditorPreviewChorus = s.sampleEditorChorus;
        s.sampleEditorPreviewAttack = v.triAttack;
        // These stages are zero in this set only. The envelope typed into the page's fields
        // travels in currentSampleSettings, filled below.
        s.sampleEditorPreviewDecay = s.sampleEditorPreviewSustain = s.sampleEditorPreviewRelease = 0;
        s.sampleEditorPreviewDelay = s.sampleEditorPreviewHold = 0;
        s.sampleEditorPreviewVibDelay = vibDelay;
        s.sampleEditorPreviewVibFreq = vibFreq;
        s.sampleEditorPreviewVibLFOPitch = vibPitch;
        s.sampleEditorPreviewLoopStart = v.loopStartValue;
        s.sampleEditorPreviewLoopEnd = v.loopEndValue;
        s.sampleEditorPreviewCoarseTune = e.CoarseSlider.value;
        s.sampleEditorPreviewFineTune = e.FineSlider.value;
        s.sampleEditorPreviewExclusive = p.ExclusiveSlider->value;
        s.sampleEditorPreviewVelocity = p.VolumeSlider->value;

        // A new object for each rebuild instead of changing the last one, so whoever still holds
        // the earlier settings does not see them change.
        auto r = std::make_shared<SampleSettings>();
        r->keyboardLow = v.sampleEditorLowKey;
        r->keyboardHigh = v.sampleEditorHighKey;
        r->keyboardBase = v.sampleEditorBaseKey;
        r->velocityRangeBottom = p.VelocityBottomSlider->value;
        r->velocityRangeTop = p.VelocityTopSlider->value;
        r->exclusive = p.ExclusiveSlider->value;
        r->outputPan = previewunits::pan(p.PanSlider->value);
        r->outputReverb = e.ReverbSlider.value;
        r->loopEnabled = loopState;
        r->loopStart = v.loopStartValue;
        r->loopEnd = v.loopEndValue;
        // The fields are in envelope order: delay, attack, hold, decay, sustain, release. Sustain,
        // at index 4, is a level and not a time, so it has its own conversion.
        const auto field = [&](int i) { return Val(p.ADSRField[size_t(i)]->text().toStdString()); };
        r->envVolumeDelay = previewunits::envelopeTime(field(0));
        r->envVolumeAttack = previewunits::envelopeTime(field(1));
        r->envVolumeHold = previewunits::envelopeTime(field(2));
        r->envVolumeDecay = previewunits::envelopeTime(field(3));
        r->envVolumeSustain = previewunits::sustain(field(4));
        r->envVolumeRelease = previewunits::envelopeTime(field(5));
        r->envVibLFOPitchRange = p.VibLFOSlider[0]->value * 100;
        r->envVibLFOFrequency = previewunits::lfoFrequency(p.VibLFOSlider[1]->value);
        r->envVibLFODelay = previewunits::lfoDelay(p.VibLFOSlider[2]->value);
        r->envVibLFOVolume = e.VibLFOSlider3.value * 10;
        s.currentSampleSettings = r;

        // The stored values are complete at this point, so leaving here still keeps them current
        // for a preview switched on later.
        if (!p.TheKeyboard->previewMode)
            return;
        w.showPreviewMessage(2, QStringLiteral("Building the Sample Preview.  Please wait..."));
        const auto folder = fiPreviewFolder();
        if (!folder)
            throw NilObjectException("fiPreviewFolder");
        const std::filesystem::path file = *folder / (number + ".sf2");
        // The player has to exist before the bank is made, because LoadThePlayer() returns without
        // loading when there is none.
        m_player = std::make_unique<CANotePlayer>(synth());
        CreateSoundFontPreview("MySynth" + number, "MyInst", file);
    });
}

// Needs no gathering stage: the bank is filled straight from the document's selected instrument.
// The preview mode test comes first, so outside that mode neither a message nor a player appears.
void AuditionController::SetTheAudioInstPreviewParameters()
{
    VNLogAction(kMethod + "SetTheAudioInstPreviewParameters");
    HandlerGuard::run(kMethod + "SetTheAudioInstPreviewParameters", [&] {
        const std::string number = secondsText();
        InstrumentEditorPage& p = instrumentPage();
        if (!p.TheInstKeyboard->previewMode)
            return;
        w.showPreviewMessage(3, QStringLiteral("Building the Instrument Preview.  Please wait..."));
        const auto folder = fiPreviewFolder();
        // A missing folder is told to the user here, whereas the sample side raises an exception
        // for it.
        if (!folder) {
            alertStop("The preview file could not be loaded.");
            return;
        }
        const std::filesystem::path file = *folder / (number + ".sf2");
        m_instPlayer = std::make_unique<CANotePlayer>(synth());
        CreateSoundFontInstPreview("MySynth" + number, "MyInst", file);
    });
}

// Starts a delayed rebuild, and ignores further requests until it has run. Edits made during the
// wait are not lost, because the values are read when the timer fires and not now.
void AuditionController::DoPreview()
{
    VNLogAction(kMethod + "DoPreview");
    HandlerGuard::run(kMethod + "DoPreview", [&] {
        if (w.editorValues().isPlayerLoading)
            return;
        DimControls(false);
        w.editorValues().isPlayerLoading = true;
        w.startPreviewTimer();
    });
}

// There is no loading flag on this side, so each call starts the timer.
void AuditionController::DoInstPreview()
{
    VNLogAction(kMethod + "DoInstPreview");
    HandlerGuard::run(kMethod + "DoInstPreview", [&] { w.startInstrumentPreviewTimer(); });
}

void AuditionController::PreviewTimer_Action()
{
    VNLogAction("SFDocWindow Control: PreviewTimer: Action");
    SetTheAudioPreviewParameters();
}

void AuditionController::PreviewInstTimer_Action()
{
    VNLogAction("SFDocWindow Control: PreviewInstTimer: Action");
    SetTheAudioInstPreviewParameters();
}

// Drops the current player and asks for a new preview, on behalf of the control that changed. The
// control serves only to name the routine: a slider gives "ReloadThePlayer7", and a kind not
// listed, a checkable push button among them, keeps the plain name.
void AuditionController::ReloadThePlayer(QObject* control)
{
    // The routine's name in its failure lines follows the kind of control that asked.
    std::string routine = "ReloadThePlayer";
    if (qobject_cast<ModeTimer*>(control))
        routine += "9";
    else if (qobject_cast<SuperSlider*>(control))
        routine += "8";
    else if (qobject_cast<EnvelopeView*>(control))
        routine += "2";
    else if (qobject_cast<KeyboardCanvas*>(control))
        routine += "3";
    else if (qobject_cast<SegmentedView*>(control))
        routine += "6";
    else if (qobject_cast<QRadioButton*>(control))
        routine += "5";
    else if (qobject_cast<QSlider*>(control))
        routine += "7";
    else if (auto* button = qobject_cast<QPushButton*>(control); button && !button->isCheckable())
        routine += "4";
    HandlerGuard::run(kMethod + routine, [&] {
        // A null control matches none of the casts above and is refused here, before anything is
        // unloaded, so the present player stays.
        if (!control)
            throw NilObjectException("control");
        UnloadThePlayer();
        DoPreview();
    });
}

// Switches the controls that feed the sample preview off while it is being built and on again
// afterwards. The restoring step of SetTheAudioPreviewParameters() calls this even when the page
// is gone, so a missing page is passed over quietly, as are null controls.
void AuditionController::DimControls(bool enabled)
{
    if (!w.sampleEditorPage())
        return;
    SampleEditorPage& p = samplePage();
    for (QWidget* c : std::initializer_list<QWidget*>{
             p.SuperSlider1, p.SuperSlider2, p.SuperSlider3, p.PanSlider, p.VibLFOTriSwitch, p.VibLFOTriSwitch2,
             p.VelocityBottomSlider, p.VelocityTopSlider, p.EnvelopeView1, p.ResolutionSlider, p.CheckBox1})
        if (c)
            c->setEnabled(enabled);
    for (SuperSlider* s : p.VibLFOSlider)
        if (s)
            s->setEnabled(enabled);
    for (QLineEdit* f : p.ADSRField)
        if (f)
            f->setEnabled(enabled);
    // The reverb slider is not among the page's controls above, so its state is kept as a flag in
    // the editor's holders.
    w.editorHolders().ReverbSliderEnabled = enabled;
}

// ---------------------------------------------------------------------------------------------
// Key labels

std::string AuditionController::DisplayKeyLabelText(int key)
{
    // Declared outside the guarded block to carry the result out of it; a key outside 0 to 127
    // leaves it empty.
    std::string text;
    HandlerGuard::run(kMethod + "DisplayKeyLabelText", [&] {
        if (key < 0 || key > 127)
            return;
        // Both a missing source and a source with no value count as no preferences. A label of 0
        // is a real value and passes.
        const std::optional<int> octaveLabel = m_env.octaveLabel ? m_env.octaveLabel() : std::nullopt;
        if (!octaveLabel)
            throw NilObjectException("App.thePrefs");
        text = keylabel::text(key, *octaveLabel);
    });
    return text;
}

// The order low, base, high must match label indexes 0, 1 and 2. A key out of range gives an empty
// text, which clears its label.
void AuditionController::DisplayKeyLabels()
{
    HandlerGuard::run(kMethod + "DisplayKeyLabels", [&] {
        const int32_t keys[3] = {w.editorValues().sampleEditorLowKey, w.editorValues().sampleEditorBaseKey,
                                 w.editorValues().sampleEditorHighKey};
        for (int i = 0; i < 3; ++i) {
            QLabel* label = w.keyLabel(i);
            if (!label)
                throw NilObjectException("KeyLabel");
            label->setText(QString::fromStdString(DisplayKeyLabelText(keys[i])));
        }
    });
}

// ---------------------------------------------------------------------------------------------
// What the other pages own and the audition calls

void AuditionController::SomethingChanged()
{
    // Two marks are needed: the document is dirty for saving, and the editor's flag notes that its
    // sample parameters have not been set yet.
    VNLogAction(kMethod + "SomethingChanged");
    w.auditionedDocument().setDirty(true);
    w.editorValues().SampleParametersNotYetSet = true;
}

void AuditionController::SetGMDrum()
{
    VNLogAction(kMethod + "SetGMDrum");
    HandlerGuard::run(kMethod + "SetGMDrum", [&] {
        // A drum is meant only when low, high and base are all the same key and it lies in General
        // MIDI's percussion range, 35 to 81. The result counts from 1, so key 35 gives 1, key 60
        // gives 26 and key 81 gives 47; 0 stands for no drum.
        const KeyboardCanvas& k = *samplePage().TheKeyboard;
        const bool oneKey = k.loSelectedKey == k.hiSelectedKey && k.hiSelectedKey == k.theBaseKey;
        w.editorValues().sampleEditorGMDrum =
            oneKey && k.theBaseKey >= 35 && k.theBaseKey <= 81 ? k.theBaseKey - 34 : 0;
    });
}

// Only logs the call; the arguments are not used.
void AuditionController::HelpTextOn(int, const std::string&)
{
    VNLogAction(kMethod + "HelpTextOn");
}

void AuditionController::HelpTextOff()
{
    VNLogAction(kMethod + "HelpTextOff");
}

// The selection belongs to the window and is asked for on each call, not cached. A negative row
// means that no sample is selected, which SetTheAudioPreviewParameters() tests before reading the
// document.
int AuditionController::selectedSampleRow() const
{
    return w.selectedSampleRow();
}

int AuditionController::selectedInstrumentRow() const
{
    return w.selectedInstrumentRow();
}
