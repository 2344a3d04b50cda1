#pragma once
// The sample editor page: the keyboard with its scroll bar across the top, the "Keyboard and
// Output", "Velocity Range and Exclusive Class", "Volume Envelope", "Modulation LFO" and "Loop"
// groups, the choice of how an edit of several samples applies, and the Default Values, Cancel
// and OK buttons. Every control is reachable by its name; control arrays are std::array members
// indexed by member number. Places and design values come from the page's form.
//
// Events: each control raises its own signals (the custom controls theirs, Qt's controls their
// usual ones); the framework events a Qt control has no signal for come from its EventTap.
// Members 3 and 4 of the LFO arrays, and the other values no page shows, are EditorState's.
#include <QWidget>
#include <array>
#include <memory>

class EdgeLocks;
class EnvelopeView;
class KeyboardCanvas;
class PaintCanvas;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRadioButton;
class QScrollBar;
class SegmentedView;
class SuperSlider;
class TriSwitch;
class UpDownArrows;
class VNSampleEditField;
class waveformDisplayClass;

namespace Ui {
class SampleEditorPage;
}

class SampleEditorPage : public QWidget {
    Q_OBJECT
public:
    explicit SampleEditorPage(QWidget* parent = nullptr);
    ~SampleEditorPage() override;

    // The page's controls open, in the order they were made: each raises its Open and then
    // holds the values its opening gives it (slider ranges, readouts, the keyboard's label font,
    // the mode selector's segments, enabled states). SegmentedView1 is left hidden; the editor
    // shows it while a sample is being edited. Later calls do nothing.
    void open();
    bool isOpen() const { return m_open; }

    // Colours the velocity captions: "Velocity:" and "Low:" red when VolumeSlider lies below
    // VelocityBottomSlider, "Velocity:" and "High:" red when it lies above VelocityTopSlider,
    // all three black when it lies within.
    void checkVelocityRanges();
    // The range of LFO slider 1 (frequency) or 2 (delay) for its switch's present state; a
    // value beyond the new maximum is lowered to it. The one mapping for opening, clicks and
    // loading a sample (vibrato::frequencyMaximum, vibrato::delayMaximum).
    void applyVibLFORange(int member);
    // The readout of LFO member 0, 1 or 2 for its slider's value.
    void showVibLFOReadout(int member);
    // The colour key of an envelope stage: EnvIcon2(member) shows the handle picture of
    // EnvelopeView1 for its row (members 0 to 2 pictures 0 to 2, the release row's member 3
    // picture 4, the decay row's member 4 picture 3). Each key paints itself so.
    void paintStageKey(int member, QPainter& g) const;

    // ---- keyboard and frame
    KeyboardCanvas* TheKeyboard = nullptr;
    QScrollBar* KeyboardScroller = nullptr;
    std::array<QRadioButton*, 2> MultiSampleEditRadio{};
    QPushButton* SampleDefValPBtn1 = nullptr;
    QPushButton* SampleCancelPBtn1 = nullptr;
    QPushButton* SampleDonePBtn1 = nullptr;

    // ---- keyboard and output
    QGroupBox* KeyboardGBox = nullptr;
    // Captions by member number; members 6, 8, 10 to 14 and 17 are not on this page.
    std::array<QLabel*, 19> Label{};
    QLabel* PanDisplay = nullptr;
    SuperSlider* PanSlider = nullptr;
    std::array<QLabel*, 3> KeyLabel{};
    SuperSlider* SuperSlider1 = nullptr;
    SuperSlider* SuperSlider2 = nullptr;
    SuperSlider* SuperSlider3 = nullptr;
    SuperSlider* VolumeSlider = nullptr;
    QLabel* VelDisplay = nullptr;
    QPushButton* BevelButton3 = nullptr;
    SegmentedView* SegmentedView1 = nullptr;
    QCheckBox* SamplePreviewCheckBox = nullptr;

    // ---- velocity range and exclusive class
    QGroupBox* GroupBox2 = nullptr;
    QLabel* VelocityTopDisplay = nullptr;
    SuperSlider* VelocityTopSlider = nullptr;
    QLabel* VelocityBottomDisplay = nullptr;
    SuperSlider* VelocityBottomSlider = nullptr;
    QLabel* ExclusiveDisplay = nullptr;
    SuperSlider* ExclusiveSlider = nullptr;

    // ---- volume envelope
    QGroupBox* GroupBoxVolume = nullptr;
    std::array<QLabel*, 6> ADSRLabel{};
    QLabel* StaticText54 = nullptr;
    QLabel* StaticText55 = nullptr;
    QLabel* StaticText56 = nullptr;
    QLabel* StaticText57 = nullptr;
    QLabel* StaticText58 = nullptr;
    QLabel* StaticText59 = nullptr;
    QLabel* ResolutionSliderLabel = nullptr;
    QLabel* ResolutionLabel = nullptr;
    SuperSlider* ResolutionSlider = nullptr;
    std::array<PaintCanvas*, 5> EnvIcon2{};
    EnvelopeView* EnvelopeView1 = nullptr;
    QFrame* Rectangle4 = nullptr;
    std::array<QLineEdit*, 6> ADSRField{};

    // ---- modulation LFO (members 0 to 2; 3 and 4 are EditorState's)
    QGroupBox* GroupBoxVibLFO = nullptr;
    std::array<SuperSlider*, 3> VibLFOSlider{};
    std::array<QLabel*, 3> VibLFOLabel{};
    std::array<QLabel*, 3> VibLFOUnitsLabel{};
    TriSwitch* VibLFOTriSwitch = nullptr;
    TriSwitch* VibLFOTriSwitch2 = nullptr;

    // ---- loop
    QGroupBox* LoopGBox = nullptr;
    waveformDisplayClass* waveDisplay = nullptr;
    QLabel* TotalSamplesSText = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    VNSampleEditField* loopStartField = nullptr;
    VNSampleEditField* loopEndField = nullptr;
    UpDownArrows* LoopStartArrows = nullptr;
    UpDownArrows* LoopEndArrows = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void openSlider(SuperSlider* s, int minimum, int maximum, int value);

    std::unique_ptr<Ui::SampleEditorPage> m_ui;
    std::unique_ptr<EdgeLocks> m_locks;
    bool m_open = false;
};
