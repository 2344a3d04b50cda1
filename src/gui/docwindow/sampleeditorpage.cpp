/*
 * Builds the sample editor page from its form, gives the controls their opening values, and keeps
 * readouts, ranges and caption colours in step with the sliders and switches. The constructor
 * copies the form's widget pointers into public members, and the rest of the code works through
 * those. open() comes after construction and does its work once. The range, colour and readout
 * methods it uses read the controls' present state, so they can be called again after any change.
 */
#include "gui/docwindow/sampleeditorpage.h"

#include "engine/core/numbertext.h"
#include "gui/controls/envelopeview.h"
#include "gui/docwindow/designvalues.h"
#include "gui/docwindow/edgelocks.h"
#include "gui/docwindow/eventtap.h"
#include "gui/docwindow/paintcanvas.h"
#include "gui/docwindow/vibratoranges.h"
#include "gui/platform/windowfit.h"
#include "ui_sampleeditorpage.h"

#include <QPainter>
#include <QPalette>
#include <algorithm>

SampleEditorPage::SampleEditorPage(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::SampleEditorPage>())
{
    Ui::SampleEditorPage& ui = *m_ui;
    ui.setupUi(this);
    designvalues::apply(this);

    // These pointers do not own anything: setupUi makes the widgets descendants of the page, and
    // Qt deletes them with it.
    TheKeyboard = ui.TheKeyboard;
    KeyboardScroller = ui.KeyboardScroller;
    MultiSampleEditRadio = {ui.MultiSampleEditRadio_0, ui.MultiSampleEditRadio_1};
    SampleDefValPBtn1 = ui.SampleDefValPBtn1;
    SampleCancelPBtn1 = ui.SampleCancelPBtn1;
    SampleDonePBtn1 = ui.SampleDonePBtn1;

    KeyboardGBox = ui.KeyboardGBox;
    // Entries without a caption stay null, so a loop over Label has to test each one.
    Label[0] = ui.Label_0;
    Label[1] = ui.Label_1;
    Label[2] = ui.Label_2;
    Label[3] = ui.Label_3;
    Label[4] = ui.Label_4;
    Label[5] = ui.Label_5;
    Label[7] = ui.Label_7;
    Label[9] = ui.Label_9;
    Label[15] = ui.Label_15;
    Label[16] = ui.Label_16;
    Label[18] = ui.Label_18;
    PanDisplay = ui.PanDisplay;
    PanSlider = ui.PanSlider;
    KeyLabel = {ui.KeyLabel_0, ui.KeyLabel_1, ui.KeyLabel_2};
    SuperSlider1 = ui.SuperSlider1;
    SuperSlider2 = ui.SuperSlider2;
    SuperSlider3 = ui.SuperSlider3;
    VolumeSlider = ui.VolumeSlider;
    VelDisplay = ui.VelDisplay;
    BevelButton3 = ui.BevelButton3;
    SegmentedView1 = ui.SegmentedView1;
    SamplePreviewCheckBox = ui.SamplePreviewCheckBox;

    GroupBox2 = ui.GroupBox2;
    VelocityTopDisplay = ui.VelocityTopDisplay;
    VelocityTopSlider = ui.VelocityTopSlider;
    VelocityBottomDisplay = ui.VelocityBottomDisplay;
    VelocityBottomSlider = ui.VelocityBottomSlider;
    ExclusiveDisplay = ui.ExclusiveDisplay;
    ExclusiveSlider = ui.ExclusiveSlider;

    GroupBoxVolume = ui.GroupBoxVolume;
    ADSRLabel = {ui.ADSRLabel_0, ui.ADSRLabel_1, ui.ADSRLabel_2, ui.ADSRLabel_3, ui.ADSRLabel_4, ui.ADSRLabel_5};
    StaticText54 = ui.StaticText54;
    StaticText55 = ui.StaticText55;
    StaticText56 = ui.StaticText56;
    StaticText57 = ui.StaticText57;
    StaticText58 = ui.StaticText58;
    StaticText59 = ui.StaticText59;
    ResolutionSliderLabel = ui.ResolutionSliderLabel;
    ResolutionLabel = ui.ResolutionLabel;
    ResolutionSlider = ui.ResolutionSlider;
    EnvIcon2 = {ui.EnvIcon2_0, ui.EnvIcon2_1, ui.EnvIcon2_2, ui.EnvIcon2_3, ui.EnvIcon2_4};
    EnvelopeView1 = ui.EnvelopeView1;
    Rectangle4 = ui.Rectangle4;
    ADSRField = {ui.ADSRField_0, ui.ADSRField_1, ui.ADSRField_2, ui.ADSRField_3, ui.ADSRField_4, ui.ADSRField_5};

    GroupBoxVibLFO = ui.GroupBoxVibLFO;
    VibLFOSlider = {ui.VibLFOSlider_0, ui.VibLFOSlider_1, ui.VibLFOSlider_2};
    VibLFOLabel = {ui.VibLFOLabel_0, ui.VibLFOLabel_1, ui.VibLFOLabel_2};
    VibLFOUnitsLabel = {ui.VibLFOUnitsLabel_0, ui.VibLFOUnitsLabel_1, ui.VibLFOUnitsLabel_2};
    VibLFOTriSwitch = ui.VibLFOTriSwitch;
    VibLFOTriSwitch2 = ui.VibLFOTriSwitch2;

    LoopGBox = ui.LoopGBox;
    waveDisplay = ui.waveDisplay;
    TotalSamplesSText = ui.TotalSamplesSText;
    CheckBox1 = ui.CheckBox1;
    loopStartField = ui.loopStartField;
    loopEndField = ui.loopEndField;
    LoopStartArrows = ui.LoopStartArrows;
    LoopEndArrows = ui.LoopEndArrows;

    // The scroll bar's handler scrolls by the horizontal wheel movement alone.
    EventTap::of(KeyboardScroller)->wheelToHandlersOnly = true;
    // Each key's lambda holds its own copy of i, which tells paintStageKey which stage it draws.
    for (int i = 0; i < int(EnvIcon2.size()); ++i)
        connect(EnvIcon2[size_t(i)], &PaintCanvas::Paint, this, [this, i](QPainter& g) { paintStageKey(i, g); });

    // Fitted to the captions before the locks take the places as designed.
    windowfit::fitToText(this);
    m_locks = std::make_unique<EdgeLocks>(this);
}

// Defined here, where the form class and EdgeLocks are complete types; the unique_ptr members
// could not delete them from the header.
SampleEditorPage::~SampleEditorPage() = default;

void SampleEditorPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The locks are made at the end of the constructor, so a resize that arrives earlier must do
    // without them.
    if (m_locks)
        m_locks->apply();
}

// Sets the slider's fields directly and asks for one repaint at the end. The value is not checked
// against the range, so the caller passes one that lies within it.
void SampleEditorPage::openSlider(SuperSlider* s, int minimum, int maximum, int value)
{
    s->small = true;
    s->Minimum = minimum;
    s->Maximum = maximum;
    s->value = value;
    s->Round = true;
    s->LiveScroll = true;
    s->update();
}

void SampleEditorPage::open()
{
    if (m_open)
        return;
    // Set before the controls open, so a handler that calls open() again in the meantime returns
    // at once.
    m_open = true;

    // Modulation LFO. The delay slider's range follows its switch from the start.
    for (int member : {1, 2}) {
        SuperSlider* s = VibLFOSlider[size_t(member)];
        s->open();
        // The argument 1 is a switch state, the same input applyVibLFORange takes from the
        // switch's selected; both sliders begin at their minimum, 1.
        if (member == 1)
            openSlider(s, 1, vibrato::frequencyMaximum(1), 1);
        else
            openSlider(s, 1, vibrato::delayMaximum(1), 1);
        showVibLFOReadout(member);
    }
    VibLFOTriSwitch2->open();
    // Comes after the switch has opened, so that the maximum for its actual state replaces the
    // provisional one set in the loop.
    applyVibLFORange(2);
    VibLFOTriSwitch->open();
    VibLFOSlider[0]->open();
    openSlider(VibLFOSlider[0], -60, 60, 0);
    VibLFOSlider[0]->TickMarks = true;
    VibLFOSlider[0]->NumTickMarks = 11;
    showVibLFOReadout(0);

    // Loop.
    waveDisplay->initDisplay();
    loopStartField->open();
    loopEndField->open();

    // Keyboard and output.
    PanSlider->open();
    openSlider(PanSlider, 0, 100, 50);
    PanSlider->TickMarks = true;
    PanSlider->NumTickMarks = 3;
    // The slider starts at 50, the middle of 0 to 100, so the matching caption is written
    // directly.
    PanDisplay->setText(QStringLiteral("Center"));
    SuperSlider1->open();
    SuperSlider2->open();
    SuperSlider3->open();
    VolumeSlider->open();
    openSlider(VolumeSlider, 0, 127, 127);
    VelDisplay->setText(QString::fromStdString(Str(VolumeSlider->value)));
    SegmentedView1->open();
    for (int32_t s = 1; s <= 3; ++s)
        SegmentedView1->setBehavior(s, 2);
    SegmentedView1->setLabel(1, "Preview");
    SegmentedView1->setLabel(2, "Select");
    SegmentedView1->setLabel(3, "MIDI");
    SegmentedView1->hide();
    {
        // The form's tick decides the starting state: a ticked box enables the volume slider and
        // its readout and turns displayVelocity off, an unticked one does the reverse.
        const bool on = SamplePreviewCheckBox->isChecked();
        VolumeSlider->setEnabled(on);
        VelDisplay->setEnabled(on);
        TheKeyboard->displayVelocity = !on;
        EventTap::of(SamplePreviewCheckBox)->open();
    }

    // Volume envelope.
    ResolutionSlider->open();
    EnvelopeView1->open();
    EnvelopeView1->myResolutionSlider = ResolutionSlider;
    // Copies the six pointers, not the fields, so the view and the page work on the same widgets.
    std::copy(ADSRField.begin(), ADSRField.end(), EnvelopeView1->ADSRField.begin());
    for (QLineEdit* field : ADSRField) {
        // The form's text goes through a number and back, so the fields all start in one pattern.
        // The tap opens afterwards, so an Open handler finds the formatted text.
        field->setText(QString::fromStdString(Format(Val(field->text().toStdString()), "#.00#")));
        EventTap::of(field)->open();
    }

    // The keyboard.
    TheKeyboard->open();
    TheKeyboard->readonly = false;
    TheKeyboard->displayCKeys = false;
    TheKeyboard->displayFont = "System";
    TheKeyboard->displaySize = 9;

    // Velocity range and exclusive class.
    VelocityTopSlider->open();
    openSlider(VelocityTopSlider, 1, 127, 127);
    checkVelocityRanges();
    VelocityTopDisplay->setText(QString::fromStdString(Str(VelocityTopSlider->value)));
    VelocityBottomSlider->open();
    // The two sliders' ranges are offset by one: the low limit runs from 0 to 126, the high limit
    // from 1 to 127.
    openSlider(VelocityBottomSlider, 0, 126, 0);
    // Repeated because the low limit has only now been set. With a volume of 127 and limits of 0
    // and 127 neither test holds, so the captions turn black.
    checkVelocityRanges();
    VelocityBottomDisplay->setText(QString::fromStdString(Str(VelocityBottomSlider->value)));
    // The keyboard holds its own velLow, so a later move of the slider has to write it again.
    TheKeyboard->velLow = VelocityBottomSlider->value;
    ExclusiveSlider->open();
    openSlider(ExclusiveSlider, 0, 15, 0);
    ExclusiveDisplay->setText(QString::fromStdString(Str(ExclusiveSlider->value)));
    TheKeyboard->exclusive = ExclusiveSlider->value;
}

void SampleEditorPage::checkVelocityRanges()
{
    // Both comparisons are strict, so a velocity equal to a limit lies within. With limits 20 and
    // 100, a velocity of 19 reddens Label 7 and 15, 101 reddens 7 and 18, and 20 or 100 reddens
    // none.
    const int32_t velocity = VolumeSlider->value;
    const bool below = velocity < VelocityBottomSlider->value;
    const bool above = velocity > VelocityTopSlider->value;
    // Works on a copy of the label's palette, so that its other colours are kept.
    const auto paint = [](QLabel* label, bool red) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, red ? QColor(255, 0, 0) : QColor(0, 0, 0));
        label->setPalette(p);
    };
    paint(Label[7], below || above);
    paint(Label[15], below);
    paint(Label[18], above);
}

void SampleEditorPage::applyVibLFORange(int member)
{
    SuperSlider* s = nullptr;
    int32_t maximum = 0;
    if (member == 1) {
        s = VibLFOSlider[1];
        maximum = vibrato::frequencyMaximum(VibLFOTriSwitch->selected);
    } else if (member == 2) {
        s = VibLFOSlider[2];
        maximum = vibrato::delayMaximum(VibLFOTriSwitch2->selected);
    } else {
        // Member 0 has no switch; it keeps the fixed range of -60 to 60 from open().
        return;
    }
    s->Maximum = maximum;
    // The value is only ever lowered: if the maximum drops from 100 to 50, a value of 80 becomes
    // 50, and widening the range again leaves it at 50. The readout is not touched here;
    // showVibLFOReadout rewrites it.
    s->value = std::min(s->value, maximum);
    s->update();
}

void SampleEditorPage::paintStageKey(int member, QPainter& g) const
{
    static constexpr std::array<int, 5> kPicture = {0, 1, 2, 4, 3};
    if (member < 0 || member >= int(kPicture.size()))
        return;
    // The picture is looked up at each paint, so a key shows what the envelope view holds at that
    // moment, and nothing while that entry is empty.
    if (const Picture& pic = EnvelopeView1->handlePic[size_t(kPicture[size_t(member)])])
        g.drawImage(0, 0, *pic);
}

void SampleEditorPage::showVibLFOReadout(int member)
{
    if (member < 0 || member > 2)
        return;
    const int32_t v = VibLFOSlider[size_t(member)]->value;
    // The text depends on the slider's value alone, so a switch click needs a new readout only
    // when applyVibLFORange has lowered that value.
    const std::string text = member == 0   ? vibrato::signedReadout(v)
                             : member == 1 ? vibrato::frequencyReadout(v)
                                           : vibrato::delayReadout(v);
    VibLFOLabel[size_t(member)]->setText(QString::fromStdString(text));
}
