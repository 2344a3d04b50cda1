#pragma once
// The document window's sample editor: opening it on the selected samples, loading the first of
// them into the page's controls, the controls' handlers, OK, Cancel and Default Values, and the
// commit of the editor's values into the selected samples. One controller per window, made
// through the window's collaborator makers over the window's SampleEditorHost; it reads and
// writes the page's controls and the shared editor state, and leaves the rules to sampleload and
// samplecommit.
#include "engine/core/samplesettings.h"
#include "gui/docwindow/docwindowhandlers.h"
#include "gui/sampleeditor/editorvalues.h"
#include "gui/sampleeditor/samplecommit.h"

#include <QObject>

#include <array>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

class SampleEditorHost;
class SampleEditorPage;

class SampleEditorController final : public QObject, public SampleEditorHandlers {
public:
    struct Environment {
        // The main screen's width; none: the real one.
        std::function<int()> screenWidth;
        // Whether the mouse button or an Up or Down arrow key is held now; none: the live state.
        std::function<bool()> inputHeld;
        // Brings the menus up to date after the editor changed what they show; none: nothing.
        std::function<void()> updateMenus;
    };

    SampleEditorController(std::unique_ptr<SampleEditorHost> host, Environment environment);
    ~SampleEditorController() override;

    // Every new window gets a controller with this environment.
    static void install(Environment environment);

    // ---- opening, loading, leaving
    void ToolbarEditSample_Action() override;
    void EditSample() override;
    void SetTheAudioParameterControls() override;
    void LoadAudioWaveform();
    void OpenSound(const std::filesystem::path& file);
    void SampleDonePBtn1_Action() override;
    void SampleCancelPBtn1_Action() override;
    void SampleDefValPBtn1_Action() override;
    void SampleDonePBtn1_MouseEnter() override;
    void SampleDonePBtn1_MouseExit() override;
    void SampleCancelPBtn1_MouseEnter() override;
    void SampleCancelPBtn1_MouseExit() override;
    void SampleDefValPBtn1_MouseEnter() override;
    void SampleDefValPBtn1_MouseExit() override;

    // ---- snapshot, change test, commit
    void TakeSnapshotOfControls();
    bool SampleHasChanged();
    void DismissSampleEditor() override;
    double LogBase(double x, int32_t base);
    void UpdateSampleSettings(const std::string& guid, int low, int base, int high, int velocityLow,
                              int velocityHigh) override;

    // ---- window methods the page shares
    void SomethingChanged();
    void SetGMDrum();
    void CheckVelocityRanges();

    // ---- keys, velocity range, exclusive class, pan
    void SuperSlider1_ValueChanged() override;
    void SuperSlider1_MouseUp() override;
    void SuperSlider2_ValueChanged() override;
    void SuperSlider2_MouseUp() override;
    void SuperSlider3_ValueChanged() override;
    void SuperSlider3_MouseUp() override;
    void VelocityBottomSlider_ValueChanged() override;
    void VelocityBottomSlider_MouseUp() override;
    void VelocityTopSlider_ValueChanged() override;
    void VelocityTopSlider_MouseUp() override;
    void ExclusiveSlider_ValueChanged() override;
    void ExclusiveSlider_MouseUp() override;
    void BevelButton3_Action() override;
    void PanSlider_ValueChanged() override;
    void PanSlider_MouseUp() override;

    // ---- modulation LFO
    void VibLFOSlider_ValueChanged(int index) override;
    void VibLFOSlider_MouseUp(int index) override;
    void VibLFOTriSwitch_MouseDown(int x, int y) override;
    void VibLFOTriSwitch2_MouseDown(int x, int y) override;
    void VibLFOTriSwitch2_Open() override;

    // ---- volume envelope
    void ResolutionSlider_Open() override;
    void ResolutionSlider_ValueChanged() override;
    void EnvelopeViewTimer_Action() override;
    void EnvelopeView1_MouseUp(int x, int y) override;
    void ADSRField_Open(int index) override;
    bool ADSRField_KeyDown(int index, const QString& key) override;
    bool ADSRField_MouseDown(int index, int x, int y) override;
    void ADSRField_TextChange(int index) override;
    void ADSRField_GotFocus(int index) override;
    void ADSRField_LostFocus(int index) override;

    // ---- loop
    void waveDisplay_LoopStartChanged() override;
    void waveDisplay_LoopEndChanged() override;
    void loopStartField_ValueChanged() override;
    void loopEndField_ValueChanged() override;
    void loopStartField_KeyUp(const QString& key) override;
    void loopEndField_KeyUp(const QString& key) override;
    void loopStartField_GotFocus() override;
    void loopStartField_LostFocus() override;
    void loopEndField_GotFocus() override;
    void loopEndField_LostFocus() override;
    void LoopStartArrows_Up() override;
    void LoopStartArrows_Down() override;
    void LoopEndArrows_Up() override;
    void LoopEndArrows_Down() override;
    void CheckBox1_Action() override;
    void LoopUpdateTimer_Action() override;

    // What the page's controls hold now, as the rules read them.
    sampleedit::EditorValues editorValues() const;

    // ---- the editor's own state, which no other part of the window reads
    // The controls as the editor opened on several samples: the sliders' values and the fields'
    // texts (the six envelope fields, the two loop fields, the loop switch as "1" or "0").
    std::array<double, 12> snapshotSlider{};
    std::array<std::string, 9> snapShotField{};
    // The hidden pitch envelope's span in seconds, as the loaded sample gives it.
    int32_t sampleEditorEnvPitchResolution = 0;
    // A key went down in an envelope field since it opened or was clicked.
    bool ADSRFieldKeypress = false;
    // The envelope field that has the focus and its text when it took it.
    int32_t currentADSRField = -1;
    std::string currentADSRValue;
    // The loop field last edited: 1 start, 2 end.
    int32_t lastLoopFieldThatHadFocus = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SampleEditorPage& page() const;
    // The sample list's current row (the lowest selected), -1 for none; and the selected rows.
    int currentRow() const;
    std::vector<int> selectedRows() const;
    // The record of the current row, or null.
    SampleSettingsConstPtr currentRecord() const;
    // The span of the volume envelope view for a resolution slider value: its seconds, the label
    // and the handles' quarter value, from one definition.
    void applyVolumeSpan(int32_t sliderValue);
    // Every volume envelope handle placed again from the six fields.
    void placeHandlesFromFields();
    void keyUp(int field, const QString& key);
    void stepLoopField(int field, bool up);
    void loopFieldChanged(int field);
    void loopMarkerMoved(bool start);
    bool inputHeld() const;
    void watchArrowKeys();
    // A change now is the user's: the editor page shows and no code is writing its controls.
    bool userEditing() const;
    int screenWidth() const;
    void updateMenus();
    void displayKeyLabels();
    void reload(QObject* control);
    sampleedit::Snapshot snapshot() const;

    std::unique_ptr<SampleEditorHost> m_host;
    SampleEditorHost& w;
    Environment m_env;
    // Code is writing the loop controls (the loader, Default Values, the commit): their changes
    // are not the user's.
    int m_writing = 0;
    // The loop fields' texts as the loader left them.
    sampleedit::LoadedLoop m_loadedLoop;
    // The snapshot values the window's two arrays leave out.
    int32_t m_snapVolume = 127, m_snapPitchBend = 2, m_snapResolution = 12;
    std::set<int> m_arrowsHeld;
    bool m_watchingKeys = false;
};
