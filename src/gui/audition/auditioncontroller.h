#pragma once
// The document window's audition: its two preview players, the preview bank requests with their
// timers, the two keyboards and the controls around them, the key labels and the MIDI relays.
// One controller per window, made through the window's collaborator makers; it holds no widget
// of its own and reaches the window's pages through its AuditionHost.
#include "engine/core/samplesettings.h"
#include "gui/audition/canoteplayer.h"
#include "gui/audition/midirelay.h"
#include "gui/docwindow/auditionhost.h"
#include "gui/docwindow/docwindowhandlers.h"

#include <QObject>
#include <Qt>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QTimer;
class SampleEditorPage;
class InstrumentEditorPage;
namespace platform {
class MidiMailbox;
class PreviewSynth;
}

class AuditionController final : public QObject, public AuditionHandlers {
public:
    struct Environment {
        // The synthesizer, asked for when the first player is made.
        std::function<platform::PreviewSynth&()> synth;
        platform::MidiMailbox* mailbox = nullptr; // none: the process's mailbox
        // The modifier keys held now; none: the keyboard's live state.
        std::function<Qt::KeyboardModifiers()> modifiers;
        // The preferences' octave numbering of the key labels; none before they are read.
        std::function<std::optional<int>()> octaveLabel;
    };

    // The sample preview's parameters as its last rebuild took them.
    struct PreviewParameters {
        SampleSettingsPtr currentSampleSettings;
        int32_t sampleEditorChorus = 0;
        std::string sampleEditorPreviewFilename;
        int32_t sampleEditorPreviewPan = 0, sampleEditorPreviewReverb = 0, sampleEditorPreviewChorus = 0;
        int32_t sampleEditorPreviewDelay = 0, sampleEditorPreviewAttack = 0, sampleEditorPreviewHold = 0,
                sampleEditorPreviewDecay = 0, sampleEditorPreviewSustain = 0, sampleEditorPreviewRelease = 0,
                sampleEditorPreviewVibDelay = 0, sampleEditorPreviewVibFreq = 0, sampleEditorPreviewVibLFOPitch = 0,
                sampleEditorPreviewCoarseTune = 0, sampleEditorPreviewFineTune = 0, sampleEditorPreviewExclusive = 0,
                sampleEditorPreviewVelocity = 0;
        double sampleEditorPreviewLoopStart = 0, sampleEditorPreviewLoopEnd = 0;
        int32_t sampleEditorPreviewOriginalPitch = 0, sampleEditorPreviewModType = 0;
    };

    AuditionController(std::unique_ptr<AuditionHost> host, Environment environment);
    ~AuditionController() override;

    // Every new window gets a controller with this environment.
    static void install(Environment environment);

    // ---- players
    CANotePlayer* thePlayer() const { return m_player.get(); }
    CANotePlayer* theInstPlayer() const { return m_instPlayer.get(); }
    void LoadThePlayer(const std::string& bank, const std::string& instrument,
                       const std::filesystem::path& file) override;
    void LoadTheInstPlayer(const std::string& bank, const std::string& instrument,
                           const std::filesystem::path& file) override;
    void UnloadThePlayer() override;
    void UnloadTheInstPlayer() override;

    // ---- preview banks
    void CreateSoundFontPreview(const std::string& bank, const std::string& instrument,
                                const std::filesystem::path& file);
    void CreateSoundFontInstPreview(const std::string& bank, const std::string& instrument,
                                    const std::filesystem::path& file);
    void SetTheAudioPreviewParameters();
    void SetTheAudioInstPreviewParameters();
    void DoPreview() override;
    void DoInstPreview() override;
    void PreviewTimer_Action() override;
    void PreviewInstTimer_Action() override;
    void ReloadThePlayer(QObject* control) override;
    void DimControls(bool enabled);

    // ---- key labels
    std::string DisplayKeyLabelText(int key) override;
    void DisplayKeyLabels() override;

    // ---- keyboards
    static bool IsBlackKey(int key);
    static double VolumeFromPosition(int key, int y);
    void TheKeyboard_NoteDown(int key) override;
    void TheKeyboard_NoteUp(int key) override;
    void TheKeyboard_UserClicked(int key) override;
    void TheKeyboard_SelectionChanged(int low, int high, int base) override;
    void TheKeyboard_MouseUp(int x, int y) override;
    void TheKeyboard_MouseDrag(int x, int y) override;
    void TheKeyboard_MouseMove(int x, int y) override;
    void TheKeyboard_MouseEnter() override;
    void TheKeyboard_MouseExit() override;
    bool TheKeyboard_MouseWheel(int x, int y, int dx, int dy) override;
    void TheKeyboard_ScrollChanged(int position) override;
    void TheKeyboard_Open() override;
    void TheInstKeyboard_NoteDown(int key) override;
    void TheInstKeyboard_NoteUp(int key) override;
    void TheInstKeyboard_MouseDrag(int x, int y) override;
    void TheInstKeyboard_MouseMove(int x, int y) override;
    void TheInstKeyboard_MouseEnter() override;
    void TheInstKeyboard_MouseExit() override;
    bool TheInstKeyboard_MouseWheel(int x, int y, int dx, int dy) override;
    void TheInstKeyboard_ScrollChanged(int position) override;
    void TheInstKeyboard_Open() override;

    // ---- audition controls
    void VolumeSlider_Open() override;
    void VolumeSlider_ValueChanged() override;
    void InstVolSlider_Open() override;
    void InstVolSlider_ValueChanged() override;
    void SamplePreviewCheckBox_Open() override;
    void SamplePreviewCheckBox_Action() override;
    void InstPreviewCheckBox_Open() override;
    void InstPreviewCheckBox_Action() override;
    void SegmentedView1_Action(int segment) override;
    bool Label_MouseDown(int index, int x, int y) override;
    void Label_MouseUp(int index, int x, int y) override;
    void KeyboardScroller_ValueChanged() override;
    bool KeyboardScroller_MouseWheel(int x, int y, int dx, int dy) override;
    void InstKeyboardScroller_ValueChanged() override;
    bool InstKeyboardScroller_MouseWheel(int x, int y, int dx, int dy) override;

    // ---- MIDI
    void ToggleMIDI() override;
    void InstMidiButton_Action() override;
    void MIDITimer_Action() override;
    bool sampleRelayRunning() const { return m_sampleRelay != nullptr; }
    bool instrumentRelayRunning() const { return m_instRelay != nullptr; }
    // One pass of each running relay (their timers do this on their own).
    void runRelays();

    void windowClosing() override;

    // ---- what the audition keeps between events
    PreviewParameters preview;
    bool midiActive = false;
    bool midiInstActive = false;
    // The velocity of each key sounding from a MIDI relay; 0 for a silent key.
    std::array<int32_t, 128> noteVelocity{};
    // The keyboard mode Shift-selection returns to, while a selection is made in it.
    int32_t lastMode = 1;
    bool tempSelectionMode = false;
    std::string mousedOverMidiNoteMessage;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Relay;
    class SampleTarget;
    class InstrumentTarget;

    SampleEditorPage& samplePage() const;
    InstrumentEditorPage& instrumentPage() const;
    platform::PreviewSynth& synth();
    platform::MidiMailbox& mailbox() const;
    Qt::KeyboardModifiers modifiers() const;
    void alertStop(const std::string& message);
    void SomethingChanged();
    void SetGMDrum();
    void HelpTextOn(int index, const std::string& text);
    void HelpTextOff();
    void keyNoteDown(bool sample, int key);
    void keyMouseMove(bool sample);
    bool keyboardWheel(bool sample, int dx);
    void scrollerChanged(bool sample);
    void failInstrumentLoad(int32_t status);
    // The selected sample row and the selected displayed row of the instrument list; -1 for none.
    int selectedSampleRow() const;
    int selectedInstrumentRow() const;
    std::unique_ptr<Relay> startRelay(MidiRelay::Target& target);
    void stopRelays();
    void relayNoteStarting(int note);

    std::unique_ptr<AuditionHost> m_host;
    AuditionHost& w;
    Environment m_env;
    std::unique_ptr<CANotePlayer> m_player, m_instPlayer;
    std::unique_ptr<SampleTarget> m_sampleTarget;
    std::unique_ptr<InstrumentTarget> m_instTarget;
    std::unique_ptr<Relay> m_sampleRelay, m_instRelay;
    int m_lastPointerY = 0;
};
