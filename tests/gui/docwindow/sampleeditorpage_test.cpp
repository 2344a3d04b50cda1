// The sample editor page as designed: every control's kind, place, text, size and state, the
// sliders' design values, what opening the page gives them, and how they follow a resize.
#include "gui/docwindow/sampleeditorpage.h"

#include "gui/controls/envelopeview.h"
#include "gui/controls/keyboardcanvas.h"
#include "gui/controls/segmentedview.h"
#include "gui/controls/superslider.h"
#include "gui/controls/triswitch.h"
#include "gui/controls/vnsampleeditfield.h"
#include "gui/controls/waveformdisplayclass.h"
#include "gui/docwindow/designvalues.h"
#include "gui/docwindow/eventtap.h"
#include "gui/docwindow/paintcanvas.h"
#include "gui/docwindow/updownarrows.h"
#include "pagetestsupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using pagetest::textOf;
using pagetest::windowRect;

namespace {

using pagetest::ControlRow;
using pagetest::N;

// Rects are x, y, width and height from the page's corner, also for controls inside a group box.
// After the text come its pixel size, bold, visible and enabled. ControlsAsDesigned compares the
// number of rows with the number of named widgets, so a control added to the page needs a row
// here. SegmentedView1 is the one hidden control, and the two loop fields are the disabled ones.
const ControlRow kControls[] = {
    // frame and keyboard
    {"TheKeyboard", "KeyboardCanvas", {0, 0, 800, 88}, nullptr, N, false, true, true},
    {"KeyboardScroller", "QScrollBar", {0, 90, 800, 11}, nullptr, N, false, true, true},
    {"MultiSampleEditRadio_1", "QRadioButton", {26, 523, 284, 20}, "add", 10, true, true, true},
    {"MultiSampleEditRadio_0",
     "QRadioButton",
     {27, 549, 283, 20},
     "Apply all parameters to selected samples",
     10,
     true,
     true,
     true},
    {"SampleDefValPBtn1", "QPushButton", {506, 553, 120, 20}, "Default Values", 12, false, true, true},
    {"SampleCancelPBtn1", "QPushButton", {638, 553, 68, 20}, "Cancel", 12, false, true, true},
    {"SampleDonePBtn1", "QPushButton", {716, 553, 64, 20}, "OK", 12, false, true, true},
    // keyboard and output
    {"KeyboardGBox", "QGroupBox", {13, 108, 312, 259}, "Keyboard and Output", 11, true, true, true},
    {"Label_9", "QLabel", {37, 334, 63, 16}, "Pan:", 11, true, true, true},
    {"PanDisplay", "QLabel", {259, 334, 60, 16}, "0", 11, true, true, true},
    {"PanSlider", "SuperSlider", {105, 334, 149, 22}, nullptr, N, false, true, true},
    {"Label_0", "QLabel", {37, 238, 63, 16}, "Base Key:", 11, true, true, true},
    {"Label_3", "QLabel", {37, 270, 63, 18}, "High Key:", 11, true, true, true},
    {"Label_4", "QLabel", {37, 206, 63, 16}, "Low Key:", 11, true, true, true},
    {"KeyLabel_0", "QLabel", {259, 206, 60, 16}, "0", 11, true, true, true},
    {"KeyLabel_1", "QLabel", {259, 238, 60, 16}, "0", 11, true, true, true},
    {"KeyLabel_2", "QLabel", {259, 270, 60, 16}, "0", 11, true, true, true},
    {"SuperSlider1", "SuperSlider", {105, 206, 148, 22}, nullptr, N, false, true, true},
    {"SuperSlider2", "SuperSlider", {105, 238, 148, 22}, nullptr, N, false, true, true},
    {"SuperSlider3", "SuperSlider", {105, 270, 148, 22}, nullptr, N, false, true, true},
    {"VolumeSlider", "SuperSlider", {105, 174, 148, 22}, nullptr, N, false, true, true},
    {"VelDisplay", "QLabel", {259, 174, 60, 16}, "0", 11, true, true, true},
    {"BevelButton3", "QPushButton", {105, 300, 148, 22}, "Assign Drum Key", 11, true, true, true},
    {"Label_5", "QLabel", {23, 301, 77, 18}, "Quick Select:", 11, true, true, true},
    {"SegmentedView1", "SegmentedView", {48, 136, 240, 20}, nullptr, N, false, false, true},
    {"SamplePreviewCheckBox", "QCheckBox", {28, 172, 20, 20}, "", 11, true, true, true},
    {"Label_7", "QLabel", {50, 174, 50, 16}, "Velocity:", 11, true, true, true},
    // velocity range and exclusive class
    {"GroupBox2", "QGroupBox", {335, 108, 448, 78}, "Velocity Range and Exclusive Class", 11, true, true, true},
    {"Label_18", "QLabel", {554, 132, 36, 16}, "High:", 11, true, true, true},
    {"VelocityTopDisplay", "QLabel", {748, 132, 25, 16}, "127", 11, true, true, true},
    {"VelocityTopSlider", "SuperSlider", {596, 132, 148, 22}, nullptr, N, false, true, true},
    {"Label_15", "QLabel", {339, 132, 30, 16}, "Low:", 11, true, true, true},
    {"VelocityBottomDisplay", "QLabel", {527, 132, 25, 16}, "0", 11, true, true, true},
    {"VelocityBottomSlider", "SuperSlider", {375, 132, 148, 22}, nullptr, N, false, true, true},
    {"ExclusiveDisplay", "QLabel", {647, 160, 27, 16}, "0", 11, true, true, true},
    {"Label_16", "QLabel", {375, 160, 108, 16}, "Exclusive Class:", 11, true, true, true},
    {"ExclusiveSlider", "SuperSlider", {490, 160, 148, 22}, nullptr, N, false, true, true},
    // volume envelope
    {"GroupBoxVolume", "QGroupBox", {335, 198, 448, 192}, "Volume Envelope", 11, true, true, true},
    {"ADSRLabel_0", "QLabel", {368, 254, 45, 20}, "Attack:", 11, true, true, true},
    {"ADSRLabel_1", "QLabel", {368, 280, 45, 20}, "Hold:", 11, true, true, true},
    {"StaticText54", "QLabel", {473, 254, 25, 20}, "sec.", 10, true, true, true},
    {"StaticText55", "QLabel", {473, 280, 25, 20}, "sec.", 10, true, true, true},
    {"ResolutionSliderLabel", "QLabel", {527, 348, 72, 20}, "Resolution:", 11, true, true, true},
    {"ResolutionLabel", "QLabel", {605, 348, 148, 20}, "", 11, true, true, true},
    {"ADSRLabel_2", "QLabel", {368, 227, 45, 20}, "Delay:", 11, true, true, true},
    {"ADSRLabel_3", "QLabel", {368, 306, 45, 20}, "Decay:", 11, true, true, true},
    {"ADSRLabel_4", "QLabel", {368, 332, 45, 20}, "Sustain:", 11, true, true, true},
    {"ADSRLabel_5", "QLabel", {368, 358, 45, 20}, "Release:", 11, true, true, true},
    {"StaticText56", "QLabel", {473, 227, 25, 20}, "sec.", 10, true, true, true},
    {"StaticText57", "QLabel", {473, 306, 25, 20}, "sec.", 10, true, true, true},
    {"StaticText58", "QLabel", {473, 358, 25, 20}, "sec.", 10, true, true, true},
    {"StaticText59", "QLabel", {473, 332, 25, 20}, "%", 10, true, true, true},
    {"ResolutionSlider", "SuperSlider", {534, 319, 219, 22}, nullptr, N, false, true, true},
    {"EnvIcon2_0", "PaintCanvas", {347, 234, 9, 9}, nullptr, N, false, true, true},
    {"EnvIcon2_1", "PaintCanvas", {347, 261, 9, 9}, nullptr, N, false, true, true},
    {"EnvIcon2_2", "PaintCanvas", {347, 287, 9, 9}, nullptr, N, false, true, true},
    {"EnvIcon2_3", "PaintCanvas", {347, 364, 9, 9}, nullptr, N, false, true, true},
    {"EnvIcon2_4", "PaintCanvas", {347, 313, 9, 9}, nullptr, N, false, true, true},
    {"EnvelopeView1", "EnvelopeView", {507, 230, 264, 77}, nullptr, N, false, true, true},
    {"Rectangle4", "QFrame", {343, 339, 18, 6}, nullptr, N, false, true, true},
    {"ADSRField_0", "QLineEdit", {417, 227, 50, 22}, "0.001", 11, false, true, true},
    {"ADSRField_1", "QLineEdit", {417, 254, 50, 22}, "0.001", 11, false, true, true},
    {"ADSRField_2", "QLineEdit", {417, 280, 50, 22}, "0.001", 11, false, true, true},
    {"ADSRField_3", "QLineEdit", {417, 306, 50, 22}, "0.001", 11, false, true, true},
    {"ADSRField_4", "QLineEdit", {417, 332, 50, 22}, "100", 11, false, true, true},
    {"ADSRField_5", "QLineEdit", {417, 358, 50, 22}, "0.001", 11, false, true, true},
    // modulation LFO
    {"GroupBoxVibLFO", "QGroupBox", {13, 377, 312, 140}, "Modulation LFO", 11, true, true, true},
    {"VibLFOSlider_1", "SuperSlider", {105, 441, 148, 22}, nullptr, N, false, true, true},
    {"VibLFOLabel_1", "QLabel", {259, 444, 60, 16}, "99.99", 11, true, true, true},
    {"VibLFOLabel_0", "QLabel", {259, 410, 60, 16}, "99.99", 11, true, true, true},
    {"VibLFOLabel_2", "QLabel", {259, 476, 60, 16}, "99.99", 11, true, true, true},
    {"VibLFOUnitsLabel_2", "QLabel", {62, 473, 38, 15}, "Delay:", 11, true, true, true},
    {"VibLFOSlider_2", "SuperSlider", {105, 473, 148, 22}, nullptr, N, false, true, true},
    {"VibLFOTriSwitch2", "TriSwitch", {23, 473, 32, 20}, nullptr, N, false, true, true},
    {"VibLFOUnitsLabel_0", "QLabel", {20, 407, 80, 16}, "Pitch:", 11, true, true, true},
    {"VibLFOTriSwitch", "TriSwitch", {23, 441, 32, 20}, nullptr, N, false, true, true},
    {"VibLFOUnitsLabel_1", "QLabel", {70, 441, 30, 16}, "Freq:", 11, true, true, true},
    {"VibLFOSlider_0", "SuperSlider", {105, 407, 148, 22}, nullptr, N, false, true, true},
    // loop
    {"LoopGBox", "QGroupBox", {335, 400, 448, 140}, "Loop", 11, true, true, true},
    {"Label_1", "QLabel", {345, 465, 32, 23}, "Start:", 11, true, true, true},
    {"Label_2", "QLabel", {347, 502, 31, 21}, "End:", 11, true, true, true},
    {"waveDisplay", "waveformDisplayClass", {507, 423, 264, 77}, nullptr, N, false, true, true},
    {"TotalSamplesSText", "QLabel", {518, 508, 230, 20}, "Sample Frames:", 11, true, true, true},
    {"CheckBox1", "QCheckBox", {383, 433, 80, 20}, "Enabled", 11, true, true, true},
    {"loopStartField", "VNSampleEditField", {383, 465, 80, 23}, "", 11, false, true, false},
    {"loopEndField", "VNSampleEditField", {383, 500, 80, 23}, "", 11, false, true, false},
    {"LoopStartArrows", "UpDownArrows", {463, 464, 13, 23}, nullptr, N, false, true, true},
    {"LoopEndArrows", "UpDownArrows", {463, 499, 13, 23}, nullptr, N, false, true, true},
};

// One slider's expected state, used for a page just built and for one that has opened. Comparing
// the two tables shows what opening changes: PanSlider goes from 0..0 at 0 to 0..100 at 50, while
// SuperSlider1 stays as it was.
struct SliderRow {
    const char* name;
    int minimum, maximum, value;
    bool small, live, round, ticks;
    // Independent of ticks: the three key sliders hold 3 here while ticks is false.
    int numTicks;
};

// Design values, before anything opens.
const SliderRow kSliderDesign[] = {
    {"PanSlider", 0, 0, 0, false, false, false, false, 0},
    {"SuperSlider1", 0, 127, 60, true, true, true, false, 3},
    {"SuperSlider2", 0, 127, 60, true, true, true, false, 3},
    {"SuperSlider3", 0, 127, 72, true, true, true, false, 3},
    {"VolumeSlider", 0, 127, 127, true, true, true, false, 0},
    {"VelocityTopSlider", 0, 0, 0, false, false, false, false, 0},
    {"VelocityBottomSlider", 0, 0, 0, false, false, false, false, 0},
    {"ExclusiveSlider", 0, 0, 0, false, false, false, false, 0},
    {"ResolutionSlider", 1, 20000, 12, true, true, true, false, 3},
    {"VibLFOSlider_0", 0, 0, 0, false, false, false, false, 0},
    {"VibLFOSlider_1", 0, 0, 0, false, false, false, false, 0},
    {"VibLFOSlider_2", 0, 0, 0, false, false, false, false, 0},
};

// What the page holds once it has opened.
const SliderRow kSliderOpened[] = {
    {"PanSlider", 0, 100, 50, true, true, true, true, 3},
    {"SuperSlider1", 0, 127, 60, true, true, true, false, 3},
    {"SuperSlider2", 0, 127, 60, true, true, true, false, 3},
    {"SuperSlider3", 0, 127, 72, true, true, true, false, 3},
    {"VolumeSlider", 0, 127, 127, true, true, true, false, 0},
    {"VelocityTopSlider", 1, 127, 127, true, true, true, false, 0},
    {"VelocityBottomSlider", 0, 126, 0, true, true, true, false, 0},
    {"ExclusiveSlider", 0, 15, 0, true, true, true, false, 0},
    {"ResolutionSlider", 1, 20000, 12, true, true, true, false, 3},
    {"VibLFOSlider_0", -60, 60, 0, true, true, true, true, 11},
    {"VibLFOSlider_1", 1, 1000, 1, true, true, true, false, 0},
    {"VibLFOSlider_2", 1, 2500, 1, true, true, true, false, 0},
};

// Compares the first count rows with the page's sliders. A table arrives as a pointer, which loses
// its length, so callers pass std::size of the same table. The text in when tells the design check
// from the opened one in failure messages.
void checkSliders(const SampleEditorPage& page, const SliderRow* rows, size_t count, const char* when)
{
    for (size_t i = 0; i < count; ++i) {
        const SliderRow& r = rows[i];
        // The lookup goes by type as well as name, so a widget of that name but another class
        // gives null too. The assertion then ends this helper, not the test that called it.
        auto* s = page.findChild<SuperSlider*>(r.name);
        ASSERT_NE(s, nullptr) << r.name;
        EXPECT_EQ(s->Minimum, r.minimum) << r.name << " " << when;
        EXPECT_EQ(s->Maximum, r.maximum) << r.name << " " << when;
        EXPECT_EQ(s->value, r.value) << r.name << " " << when;
        EXPECT_EQ(s->small, r.small) << r.name << " " << when;
        EXPECT_EQ(s->LiveScroll, r.live) << r.name << " " << when;
        EXPECT_EQ(s->Round, r.round) << r.name << " " << when;
        EXPECT_EQ(s->TickMarks, r.ticks) << r.name << " " << when;
        EXPECT_EQ(s->NumTickMarks, r.numTicks) << r.name << " " << when;
    }
}

}

// Checks the page straight after construction. open() is not called, since it rewrites slider
// ranges, captions and keyboard settings that are expected here at their design values.
TEST(SampleEditorPage, ControlsAsDesigned)
{
    SampleEditorPage page;
    EXPECT_EQ(page.size(), QSize(800, 590));
    // Every control of the page and nothing else.
    EXPECT_EQ(pagetest::namedControls(page), int(std::size(kControls)));

    pagetest::checkControls(page, kControls);
    checkSliders(page, kSliderDesign, std::size(kSliderDesign), "at design");

    // Frame values the table does not show.
    EXPECT_EQ(page.KeyboardScroller->orientation(), Qt::Horizontal);
    // The bar runs from 0 to 339 and starts at 150; a page step of 112 is seven single steps of
    // 16.
    EXPECT_EQ(page.KeyboardScroller->minimum(), 0);
    EXPECT_EQ(page.KeyboardScroller->maximum(), 339);
    EXPECT_EQ(page.KeyboardScroller->value(), 150);
    EXPECT_EQ(page.KeyboardScroller->singleStep(), 16);
    EXPECT_EQ(page.KeyboardScroller->pageStep(), 112);
    // The keyboard's own position is still 0 although the bar stands at 150: building the page
    // does not carry the one over to the other.
    EXPECT_EQ(page.TheKeyboard->scrollPosition, 0);
    EXPECT_FALSE(page.TheKeyboard->previewMode);
    EXPECT_TRUE(page.TheKeyboard->displayVelocity);
    EXPECT_EQ(page.TheKeyboard->velHigh, 127);
    EXPECT_TRUE(page.MultiSampleEditRadio[1]->isChecked());
    EXPECT_FALSE(page.MultiSampleEditRadio[0]->isChecked());
    EXPECT_TRUE(page.SampleDonePBtn1->isDefault());
    EXPECT_TRUE(page.SampleCancelPBtn1->property("Cancel").toBool());
    EXPECT_TRUE(page.SamplePreviewCheckBox->isChecked());
    EXPECT_FALSE(page.CheckBox1->isChecked());
    EXPECT_EQ(page.SegmentedView1->SegmentCount(), 3);
    // alignment() also carries vertical flags, so the mask keeps the horizontal part before the
    // comparison.
    EXPECT_EQ(page.Label[7]->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(page.VelDisplay->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // The masks are stored as text in a property; EnvelopeFieldMasks below checks which entries
    // such masks let through. Field 4 is sustain, a percentage, and has a mask of its own.
    EXPECT_EQ(page.ADSRField[0]->property("Mask").toString(), "#9.###");
    EXPECT_EQ(page.ADSRField[4]->property("Mask").toString(), "##9");
}

// Checks that a control's slot in its array equals its Index property, so that a number read from
// a control leads back to the same control.
TEST(SampleEditorPage, ControlArraysByMemberNumber)
{
    SampleEditorPage page;
    // The label numbers have gaps, so the array has empty slots: 6 and 8, for example, must be
    // null, and code looping over Label has to test before use.
    const std::vector<int> labels = {0, 1, 2, 3, 4, 5, 7, 9, 15, 16, 18};
    for (size_t i = 0; i < page.Label.size(); ++i) {
        const bool member = std::find(labels.begin(), labels.end(), int(i)) != labels.end();
        // This works both ways: a label missing from slot 5 fails, and so does one present in slot
        // 6. As an assertion it also guards the dereference below.
        ASSERT_EQ(page.Label[i] != nullptr, member) << i;
        if (member)
            EXPECT_EQ(page.Label[i]->property("Index").toInt(), int(i));
    }
    const auto indexed = [](const QWidget* w, int i) { return w && w->property("Index").toInt() == i; };
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(indexed(page.ADSRField[size_t(i)], i)) << i;
        EXPECT_TRUE(indexed(page.ADSRLabel[size_t(i)], i)) << i;
    }
    // There are five icons for six envelope fields: the sustain row has no icon, and Rectangle4
    // stands in its place.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(indexed(page.EnvIcon2[size_t(i)], i)) << i;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(indexed(page.KeyLabel[size_t(i)], i)) << i;
        EXPECT_TRUE(indexed(page.VibLFOSlider[size_t(i)], i)) << i;
        EXPECT_TRUE(indexed(page.VibLFOLabel[size_t(i)], i)) << i;
        EXPECT_TRUE(indexed(page.VibLFOUnitsLabel[size_t(i)], i)) << i;
    }
    EXPECT_TRUE(indexed(page.MultiSampleEditRadio[0], 0));
    EXPECT_TRUE(indexed(page.MultiSampleEditRadio[1], 1));
    // Rows read by member number: the delay row holds ADSRField(0) beside "Delay:".
    EXPECT_EQ(page.ADSRField[0]->y(), page.ADSRLabel[2]->y());
    // The attack field is member 1 and its label member 0, both at 254 in the table. Fields are
    // numbered from the top row down, but labels are not: the top row, delay, has label 2.
    EXPECT_EQ(page.ADSRField[1]->y(), page.ADSRLabel[0]->y());
    // The radio pair is one group.
    page.MultiSampleEditRadio[0]->click();
    // Radio 1 starts out checked, so losing its check to a click on radio 0 shows that the two
    // exclude each other.
    EXPECT_FALSE(page.MultiSampleEditRadio[1]->isChecked());
}

// Opens one page twice, then checks signals, sliders, captions and the links between controls. The
// spies have to exist before the first open(), as a spy records what is emitted after it is made.
TEST(SampleEditorPage, OpeningGivesTheOpeningValues)
{
    SampleEditorPage page;
    QSignalSpy pan(page.PanSlider, &SuperSlider::Open);
    QSignalSpy keyboard(page.TheKeyboard, &KeyboardCanvas::Open);
    // EventTap::of hands back the tap a widget already has, so this spy listens to the same object
    // that the page opens.
    QSignalSpy field(EventTap::of(page.ADSRField[3]), &EventTap::Open);
    QSignalSpy panChanged(page.PanSlider, &SuperSlider::ValueChanged);
    page.open();
    // The second call must not open the controls again: the counts below are 1, not 2.
    page.open();
    EXPECT_EQ(pan.count(), 1);
    EXPECT_EQ(keyboard.count(), 1);
    EXPECT_EQ(field.count(), 1);
    EXPECT_EQ(panChanged.count(), 0); // opening values are written, not reported

    // Seven sliders get their range from opening; the other five must come through unchanged.
    checkSliders(page, kSliderOpened, std::size(kSliderOpened), "opened");
    // The captions follow from the slider values: pan 50 in 0..100 reads Center, frequency 1 reads
    // 1 mHz and delay 1 reads 1 msec. The envelope fields change form from the design, .001 in
    // place of 0.001 and 100.00 in place of 100.
    const std::pair<const QWidget*, const char*> texts[] = {
        {page.PanDisplay, "Center"},       {page.VelDisplay, "127"},           {page.VelocityTopDisplay, "127"},
        {page.VelocityBottomDisplay, "0"}, {page.ExclusiveDisplay, "0"},       {page.KeyLabel[0], "0"},
        {page.KeyLabel[2], "0"},           {page.VibLFOLabel[0], "0"},         {page.VibLFOLabel[1], "1 mHz"},
        {page.VibLFOLabel[2], "1 msec"},   {page.ADSRField[0], ".001"},        {page.ADSRField[4], "100.00"},
        {page.ADSRField[5], ".001"},       {page.loopStartField, "000000000"}, {page.loopEndField, "000000000"},
        {page.ResolutionLabel, ""},
    };
    for (const auto& [w, text] : texts)
        EXPECT_EQ(textOf(w), QString::fromUtf8(text)) << w->objectName().toStdString();

    EXPECT_FALSE(page.TheKeyboard->readonly);
    EXPECT_FALSE(page.TheKeyboard->displayCKeys);
    EXPECT_EQ(page.TheKeyboard->displayFont, "System");
    EXPECT_EQ(page.TheKeyboard->displaySize, 9);
    EXPECT_FALSE(page.TheKeyboard->displayVelocity); // the preview box is on
    EXPECT_TRUE(page.VolumeSlider->isEnabled());
    EXPECT_TRUE(page.SegmentedView1->isHidden());
    // Segments are numbered from 1, hence the loop from 1 to 3 below.
    EXPECT_EQ(page.SegmentedView1->Label(1), "Preview");
    EXPECT_EQ(page.SegmentedView1->Label(2), "Select");
    EXPECT_EQ(page.SegmentedView1->Label(3), "MIDI");
    for (int32_t s = 1; s <= 3; ++s)
        EXPECT_EQ(page.SegmentedView1->Behavior(s), 2) << s;
    // State 1 goes with the smallest ranges, 1000 for frequency and 2500 for delay, as in the
    // opened slider table.
    EXPECT_EQ(page.VibLFOTriSwitch->selected, 1);
    EXPECT_EQ(page.VibLFOTriSwitch2->selected, 1);
    // Pointers are compared: the envelope view refers to the page's own slider and fields, so
    // replacing one of those widgets means setting the link again.
    EXPECT_EQ(page.EnvelopeView1->myResolutionSlider, page.ResolutionSlider);
    EXPECT_EQ(page.EnvelopeView1->ADSRField[5], page.ADSRField[5]);
    EXPECT_FALSE(page.loopStartField->isEnabled());
    EXPECT_TRUE(page.LoopStartArrows->isEnabled());
    // Black is the normal colour of the three velocity captions, from which the next test starts.
    for (int i : {7, 15, 18})
        EXPECT_EQ(page.Label[size_t(i)]->palette().color(QPalette::WindowText), QColor(0, 0, 0)) << i;
}

// Labels 7, 15 and 18 are the captions Velocity, Low and High. The test writes straight to the
// sliders' value members and then calls checkVelocityRanges() itself.
TEST(SampleEditorPage, VelocityCaptionsTurnRedOutsideTheRange)
{
    SampleEditorPage page;
    page.open();
    const auto red = [&](int i) {
        return page.Label[size_t(i)]->palette().color(QPalette::WindowText) == QColor(255, 0, 0);
    };
    page.VolumeSlider->value = 10;
    page.VelocityBottomSlider->value = 20;
    // Velocity 10 lies below the low end of 20, so the velocity and low captions turn red; the
    // high end is still 127 and its caption does not.
    page.checkVelocityRanges();
    EXPECT_TRUE(red(7));
    EXPECT_TRUE(red(15));
    EXPECT_FALSE(red(18));
    page.VolumeSlider->value = 120;
    page.VelocityTopSlider->value = 100;
    // Now 120 lies above the high end of 100. The low caption must lose its red, so a check has to
    // reset captions as well as mark them.
    page.checkVelocityRanges();
    EXPECT_TRUE(red(7));
    EXPECT_FALSE(red(15));
    EXPECT_TRUE(red(18));
    page.VolumeSlider->value = 50;
    page.checkVelocityRanges();
    EXPECT_FALSE(red(7) || red(15) || red(18));
}

// applyVibLFORange(n) sets the maximum of slider n from its switch: 1 is frequency, 2 is delay.
// The test writes selected and then makes the call itself.
TEST(SampleEditorPage, LFORangeSwitchesOneMapping)
{
    SampleEditorPage page;
    page.open();
    // Delay: the switch's states give 2500, 5000, 10000, and a click lowers a larger value.
    const int delays[] = {5000, 10000, 2500};
    // 4000 fits the ranges of 5000 and 10000 but not 2500, so the last step has to lower it.
    page.VibLFOSlider[2]->value = 4000;
    for (int maximum : delays) {
        // The states go round 1, 2, 3, 1. Opening leaves 1, and 1 % 3 + 1 is 2, which is why the
        // expected maxima begin with 5000; 3 % 3 + 1 is 1, so they end with 2500.
        page.VibLFOTriSwitch2->selected = page.VibLFOTriSwitch2->selected % 3 + 1;
        page.applyVibLFORange(2);
        EXPECT_EQ(page.VibLFOSlider[2]->Maximum, maximum);
    }
    EXPECT_EQ(page.VibLFOSlider[2]->value, 2500);
    // Frequency: 1000, 10000, 100000.
    page.VibLFOTriSwitch->selected = 3;
    page.applyVibLFORange(1);
    EXPECT_EQ(page.VibLFOSlider[1]->Maximum, 100000);
    page.VibLFOSlider[1]->value = 50000;
    page.VibLFOTriSwitch->selected = 1;
    // Going back to the smallest range cuts 50000 to the new maximum of 1000.
    page.applyVibLFORange(1);
    EXPECT_EQ(page.VibLFOSlider[1]->Maximum, 1000);
    EXPECT_EQ(page.VibLFOSlider[1]->value, 1000);
    // The readout has its own call. The slider counts in thousandths of a hertz: 1 read as 1 mHz
    // after opening, and 1000 now reads as 1.0 Hz.
    page.showVibLFOReadout(1);
    EXPECT_EQ(page.VibLFOLabel[1]->text(), "1.0 Hz");
}

// Grows the page by 200 across and 110 down from its design size. Controls held at both sides gain
// 200 in width, such as GroupBoxVolume from 448 to 648; those held at the right move by 200, such
// as SampleDonePBtn1 from 716 to 916. No control listed here moves down or gets taller.
TEST(SampleEditorPage, ControlsFollowTheWindowEdges)
{
    SampleEditorPage page;
    // Qt holds back the resize event of a hidden widget until it is shown, so the page is shown
    // before its size changes.
    page.show();
    page.resize(1000, 700);
    // The stretch reaches inside the boxes: EnvelopeView1 gains the same 200 as GroupBoxVolume,
    // from 264 to 464, while VelocityTopSlider keeps its place in a box that widens.
    const std::pair<const char*, QRect> placed[] = {
        {"TheKeyboard", {0, 0, 1000, 88}}, // left, top, right: stretches
        {"KeyboardScroller", {0, 90, 1000, 11}},
        {"GroupBoxVolume", {335, 198, 648, 192}},
        {"EnvelopeView1", {507, 230, 464, 77}},
        {"ADSRField_0", {417, 227, 50, 22}}, // left and top only
        {"LoopGBox", {335, 400, 648, 140}},
        {"waveDisplay", {507, 423, 464, 77}},
        {"GroupBox2", {335, 108, 648, 78}},
        {"VelocityTopSlider", {596, 132, 148, 22}},
        {"SampleDonePBtn1", {916, 553, 64, 20}}, // top and right: keeps its distance
        {"SampleDefValPBtn1", {706, 553, 120, 20}},
        {"KeyboardGBox", {13, 108, 312, 259}},
        {"MultiSampleEditRadio_0", {27, 549, 283, 20}},
    };
    for (const auto& [name, rect] : placed)
        EXPECT_EQ(windowRect(page.findChild<QWidget*>(name), &page), rect) << name;
    // Returning to the design size must give the design rectangle again, with nothing left over
    // from the growth.
    page.resize(800, 590);
    EXPECT_EQ(windowRect(page.EnvelopeView1, &page), QRect(507, 230, 264, 77));
}

TEST(SampleEditorPage, Screen)
{
    SampleEditorPage page;
    // Opened first, so that the picture shows the opening values and not the design ones.
    page.open();
    pagetest::saveScreen(page, "sampleeditor");
}

TEST(SampleEditorPage, StageKeysShowTheirHandlePictures)
{
    SampleEditorPage page;
    page.open();
    // Gives the handle picture that belongs to each icon. Icon 3 sits in the release row at 364
    // and icon 4 in the decay row at 313, while the pictures follow the order of the stages, so
    // icon 3 takes picture 4 and icon 4 takes picture 3.
    const int picture[] = {0, 1, 2, 4, 3}; // the release and decay rows swap
    for (int i = 0; i < 5; ++i) {
        const QImage key = page.EnvIcon2[size_t(i)]->grab().toImage();
        const Picture& want = page.EnvelopeView1->handlePic[size_t(picture[i])];
        ASSERT_TRUE(want) << i;
        // The icons are 9 by 9, so (4, 4), counted from 0, is the centre pixel.
        EXPECT_EQ(key.pixelColor(4, 4), want->pixelColor(4, 4)) << "EnvIcon2(" << i << ")";
    }
    // The loop would also pass with icons 3 and 4 exchanged if both pictures had the same centre
    // colour, so the two must differ for the swap to be proved.
    EXPECT_NE(page.EnvIcon2[3]->grab().toImage().pixelColor(4, 4), page.EnvIcon2[4]->grab().toImage().pixelColor(4, 4));
}

// A wheel turn over the bar has to reach the bar's EventTap and leave the bar's own value alone.
TEST(SampleEditorPage, WheelOverTheScrollBarGoesToItsHandlerOnly)
{
    SampleEditorPage page;
    page.show();
    QSignalSpy wheel(EventTap::of(page.KeyboardScroller), &EventTap::MouseWheel);
    // Sends one wheel event to a point inside the bar, without a pixel delta. The angle carries
    // the turn: x for sideways, y for up and down.
    const auto roll = [&](QPoint angle) {
        QWheelEvent e(QPointF(10, 5), page.KeyboardScroller->mapToGlobal(QPointF(10, 5)), QPoint(), angle, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(page.KeyboardScroller, &e);
    };
    roll({0, -120});
    // A plain QScrollBar would move on this event; staying at the design value of 150 shows that
    // the bar did not act on it.
    EXPECT_EQ(page.KeyboardScroller->value(), 150);
    roll({120, 0});
    EXPECT_EQ(page.KeyboardScroller->value(), 150); // the window's handler scrolls, not the bar
    ASSERT_EQ(wheel.count(), 2);
    EXPECT_EQ(wheel[0][2].toInt(), 0);
    // Qt gives wheel angles in eighths of a degree and the signal reports degrees: -120 / 8 is
    // -15. Argument 2 is the sideways turn and argument 3 the vertical one.
    EXPECT_EQ(wheel[0][3].toInt(), -15);
    EXPECT_EQ(wheel[1][2].toInt(), 15);
}

// Uses a bare label and a bare edit field to check what a tap reports and how a handler keeps a
// key from its widget.
TEST(EventTap, PressesKeysAndOpen)
{
    QLabel label("Pan:");
    label.resize(60, 16);
    EventTap* tap = EventTap::of(&label);
    // A widget has one tap, and asking again returns it. The page tests need this to spy on the
    // taps the page itself uses.
    EXPECT_EQ(EventTap::of(&label), tap);
    QSignalSpy up(tap, &EventTap::MouseUp);
    QSignalSpy opened(tap, &EventTap::Open);
    // The handler answers through the pointer, so it has to run while the signal is being emitted;
    // a connection to a lambda without a context object is direct and does.
    QObject::connect(tap, &EventTap::MouseDown, [](int x, int y, bool* taken) { *taken = x == 3 && y == 4; });
    QTest::mouseClick(&label, Qt::LeftButton, Qt::NoModifier, QPoint(3, 4));
    ASSERT_EQ(up.count(), 1);
    EXPECT_EQ(up[0][0].toInt(), 3);
    tap->open();
    EXPECT_EQ(opened.count(), 1);

    QLineEdit field;
    EventTap* keys = EventTap::of(&field);
    QStringList seen;
    QObject::connect(keys, &EventTap::KeyDown, [&](const QString& key, bool* taken) {
        seen << key;
        *taken = key == "x";
    });
    QSignalSpy released(keys, &EventTap::KeyUp);
    QTest::keyClick(&field, Qt::Key_Left);
    QTest::keyClick(&field, 'a');
    QTest::keyClick(&field, 'x');
    // Keys arrive as text: Left has no printable character and comes as code 28, while letters
    // come as themselves.
    EXPECT_EQ(seen, QStringList({QString(QChar(28)), "a", "x"}));
    EXPECT_EQ(field.text(), "a"); // the taken key went no further
    // Releases are reported for all three keys, the taken one included.
    EXPECT_EQ(released.count(), 3);
}

TEST(SampleEditorPage, EnvelopeFieldMasks)
{
    struct Case {
        const char* mask;
        const char* text;
        bool accepted;
    } cases[] = {
        {"#9.###", "12.345", true}, {"#9.###", ".001", true},    {"#9.###", "5", true},
        {"#9.###", "123", false},   {"#9.###", "1.2345", false}, {"#9.###", "1a", false},
        {"##9", "100", true},       {"##9", "100.00", true},     {"##9", "1000", false},
    };
    for (const Case& c : cases) {
        // Anchoring makes the pattern cover the whole text; otherwise 123 could pass #9.### on its
        // first two digits. In these cases that mask takes two digits before the point and three
        // after it, so 12.345 passes and 1.2345 does not. ##9 stops at three digits but also takes
        // 100.00, the text that opening writes.
        const QRegularExpression re(QRegularExpression::anchoredPattern(designvalues::maskPattern(c.mask)));
        EXPECT_EQ(re.match(c.text).hasMatch(), c.accepted) << c.mask << " " << c.text;
    }
    // The sustain field as opening leaves it can be edited key by key.
    SampleEditorPage page;
    page.open();
    QLineEdit* sustain = page.ADSRField[4];
    ASSERT_EQ(sustain->text(), "100.00");
    // The argument false moves the cursor to the end without selecting anything, so Backspace
    // removes just the last 0.
    sustain->end(false);
    QTest::keyClick(sustain, Qt::Key_Backspace);
    EXPECT_EQ(sustain->text(), "100.0");
    // With everything selected, the first digit typed replaces the old text.
    sustain->selectAll();
    QTest::keyClicks(sustain, "1234");
    // The fourth digit is refused, as 1234 does not fit ##9, and the three typed before it stay.
    EXPECT_EQ(sustain->text(), "123");
}

// The control is 23 high, so its halves meet between 11 and 12: y 3 is in the upper half, 19 and
// 20 in the lower. One click up against two down keeps the two counts from being mistaken for each
// other.
TEST(UpDownArrows, UpperHalfUpLowerHalfDown)
{
    UpDownArrows arrows;
    arrows.resize(13, 23);
    QSignalSpy up(&arrows, &UpDownArrows::Up);
    QSignalSpy down(&arrows, &UpDownArrows::Down);
    QTest::mouseClick(&arrows, Qt::LeftButton, Qt::NoModifier, QPoint(6, 3));
    QTest::mouseClick(&arrows, Qt::LeftButton, Qt::NoModifier, QPoint(6, 20));
    QTest::mouseClick(&arrows, Qt::LeftButton, Qt::NoModifier, QPoint(6, 19));
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(down.count(), 2);
}
