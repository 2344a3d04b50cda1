// Envelope editor: hit testing, placing handles from values and back, drag limits and stage
// order, field texts, and the degenerate spans that must not divide by zero.
#include "gui/controls/envelopemodel.h"
#include "gui/controls/envelopeview.h"
#include "gui/controls/superslider.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <array>
#include <cmath>
#include <random>

namespace {

// Handles are placed by their left and top edges, and the largest positions are W - 9 = 255 across
// and H - 9 = 68 down.
constexpr int W = 264;
constexpr int H = 77;

// Stands in for the editor's owner: the span and the six texts are plain members, so the model's
// arithmetic can be tested without widgets or a window.
class FieldEnvelope : public EnvelopeModel {
public:
    double span = 8.0;
    std::array<std::string, 6> fields{"0.001", "0.001", "0.001", "0.001", "100", "0.001"};
    // Counts the writes to each field, which lets a test tell a field that was rewritten with the
    // same text from one that was left alone.
    std::array<int, 6> writes{};
    std::vector<std::string> events;

protected:
    double timeSpan() const override { return span; }
    std::string fieldText(int i) const override { return fields[i]; }
    void writeField(int i, const std::string& t) override
    {
        fields[i] = t;
        ++writes[i];
    }
    void onMouseDown(int x, int y) override { events.push_back("down " + std::to_string(x) + "," + std::to_string(y)); }
    void onMouseUp(int, int) override { events.push_back("up"); }
};

// Places all handles from values, the reverse of SetValues, which measures the values from the
// handles. Init comes first so that the values and ranges given here are the ones in force when
// the positions are set.
void setValues(FieldEnvelope& env, double span, std::array<double, 6> values)
{
    env.Init(W, H);
    env.span = span;
    EnvelopeHandle* handles[6] = {&env.handleDelay, &env.handleAttack,  &env.handleHold,
                                  &env.handleDecay, &env.handleSustain, &env.handleRelease};
    for (int i = 0; i < 6; ++i) {
        handles[i]->value = values[i];
        // The five time stages range over a quarter of the span, 2 seconds for a span of 8. Index
        // 4 is the sustain, a percentage, and keeps its own range.
        if (i != 4)
            handles[i]->rangeMax = span / 4.0;
    }
    // SetPosition counts the sustain as 4 and the release as 5, whereas whichDragged has no
    // sustain entry and uses 4 for the release. The two numberings must not be mixed.
    for (int i = 0; i <= 5; ++i)
        env.SetPosition(i, W, H);
}

// Picks the handle directly instead of through mouseDown, so a test can move a handle that lies
// under another one. The model puts the handle 4 pixels left of and above the pointer, hence the +
// 4 in callers that want an exact position.
void dragHandle(FieldEnvelope& env, int which, int x, int y)
{
    env.whichDragged = which;
    env.mouseDrag(x, y, W, H);
}

}

TEST(EnvelopeHandles, PressPicksTheEarliestHandleUnderThePoint)
{
    FieldEnvelope env;
    env.Init(W, H);
    const std::pair<std::pair<int, int>, int> cases[] = {{{0, 0}, 1},  {{5, 70}, 0}, {{8, 3}, 1},
                                                         {{12, 3}, 2}, {{14, 3}, 2}, {{258, 4}, 4}};
    for (auto [pt, which] : cases) {
        // Cleared before each press, so that a pick left over from the previous case can't satisfy
        // the check.
        env.whichDragged = -1;
        EXPECT_TRUE(env.mouseDown(pt.first, pt.second));
        EXPECT_EQ(env.whichDragged, which) << pt.first << "," << pt.second;
    }
    env.whichDragged = -1;
    // A press that hits no handle returns false and leaves whichDragged at -1.
    EXPECT_FALSE(env.mouseDown(150, 40));
    EXPECT_EQ(env.whichDragged, -1);
    // Only the miss was passed on to onMouseDown; the six presses on handles before it left no
    // event.
    EXPECT_EQ(env.events, (std::vector<std::string>{"down 150,40"}));

    env.setAdsrOnly(true);
    env.mouseDown(5, 70); // the delay can't be picked
    EXPECT_EQ(env.whichDragged, -1);
}

TEST(EnvelopeValues, PositionsBecomeSecondsOverTheWidthAndFieldTexts)
{
    FieldEnvelope env;
    env.Init(W, H);
    // Equal steps of 33 pixels give equal times because each stage is measured from the handle
    // before it: 33 / 264 * 8 = 1.0 second, for the hold as (99 - 66) / 264 * 8.
    env.handleDelay.x = 33;
    env.handleAttack.x = 66;
    env.handleHold.x = 99;
    env.handleDecay.x = 132;
    // The sustain level is read from the height of the decay handle: 68, the lowest place, is 0
    // percent and 0 is 100 percent.
    env.handleDecay.y = H - 9;
    // The release is measured backwards from the right limit, so a handle at 255 means a release
    // of 0.
    env.handleRelease.x = 255;
    env.SetValues(W, H);
    EXPECT_DOUBLE_EQ(env.handleDelay.value, 1.0);
    EXPECT_DOUBLE_EQ(env.handleRelease.value, 0.0);
    EXPECT_DOUBLE_EQ(env.handleSustain.value, 0.0);
    // Times are written with three decimals, the sustain with one.
    const std::array<std::string, 6> expected{"1.000", "1.000", "1.000", "1.000", "0.0", "0.000"};
    EXPECT_EQ(env.fields, expected);

    // Unchanged texts are not written again.
    env.writes = {};
    env.SetValues(W, H);
    EXPECT_EQ(env.writes, (std::array<int, 6>{}));

    env.handleDecay.y = 0;
    env.SetValues(W, H);
    EXPECT_EQ(env.fields[4], "100.0");
    // The times did not move, so only the sustain's text differs and only that field is written.
    EXPECT_EQ(env.writes, (std::array<int, 6>{0, 0, 0, 0, 1, 0}));
}

TEST(EnvelopeValues, PlacingAndMeasuringAreEachOthersInverse)
{
    // Spans that are not multiples of four seconds included: the quarter span is real-valued.
    for (double span : {8.0, 10.0, 3.0, 0.5, 20.0}) {
        FieldEnvelope env;
        // Each time stays below a quarter of the span, the range setValues gives it, so no handle
        // is held at a limit that would lose the value.
        const std::array<double, 6> values{span * 0.05, span * 0.1, span * 0.07, span * 0.15, 60.0, span * 0.2};
        setValues(env, span, values);
        env.SetValues(W, H);
        // Positions are whole pixels, so a value can come back off by about one pixel's worth of
        // time, 8 / 255 = 0.031 seconds for a span of 8. The small addend absorbs floating-point
        // error.
        const double tolerance = span / (W - 9) + 1e-9;
        EXPECT_NEAR(env.handleDelay.value, values[0], tolerance) << span;
        // Attack, hold and decay are distances between two rounded positions, so both roundings
        // can add up and the tolerance doubles.
        EXPECT_NEAR(env.handleAttack.value, values[1], 2 * tolerance) << span;
        EXPECT_NEAR(env.handleHold.value, values[2], 2 * tolerance) << span;
        EXPECT_NEAR(env.handleDecay.value, values[3], 2 * tolerance) << span;
        // One pixel of height is 100 / 68, about 1.5 percent of sustain.
        EXPECT_NEAR(env.handleSustain.value, values[4], 100.0 / (H - 9)) << span;
        EXPECT_NEAR(env.handleRelease.value, values[5], tolerance) << span;
    }
}

TEST(EnvelopeValues, DegenerateSpansNeverDivideByZero)
{
    FieldEnvelope env;
    env.Init(W, H);
    // A zero range (a span of under four seconds once rounded, in the old form) places each
    // handle on its lower limit.
    env.span = 0.0;
    EnvelopeHandle* handles[6] = {&env.handleDelay, &env.handleAttack,  &env.handleHold,
                                  &env.handleDecay, &env.handleSustain, &env.handleRelease};
    for (EnvelopeHandle* h : handles) {
        h->rangeMax = 0;
        // A value other than zero over a zero range would give infinity if it were divided, which
        // makes a missing guard visible in the positions.
        h->value = 1.0;
    }
    for (int i = 0; i <= 5; ++i)
        env.SetPosition(i, W, H);
    EXPECT_EQ(env.handleDelay.x, 0);
    EXPECT_EQ(env.handleRelease.x, W - 9);
    // The span is still zero here, so measuring back has to cope with it as well as placing did.
    env.SetValues(W, H);
    for (const std::string& t : env.fields)
        EXPECT_EQ(t.find_first_of("ni"), std::string::npos) << t; // no nan, no inf

    // The travel of a handle is the size less 9: these sizes make it exactly zero, negative both
    // ways, and negative in width alone.
    for (auto [w, h] : {std::pair{9, 9}, std::pair{0, 0}, std::pair{4, 40}}) {
        FieldEnvelope tiny;
        tiny.Init(w, h);
        // The decay handle moves both ways, so one drag exercises the time and the sustain
        // calculations together.
        tiny.whichDragged = 3;
        tiny.mouseDrag(2, 2, w, h);
        for (const EnvelopeHandle* hd : {&tiny.handleDelay, &tiny.handleAttack, &tiny.handleHold, &tiny.handleDecay,
                                         &tiny.handleSustain, &tiny.handleRelease})
            EXPECT_TRUE(std::isfinite(hd->value)) << w << "x" << h;
    }
}

TEST(EnvelopeValues, PositionEdgeCases)
{
    FieldEnvelope env;
    env.Init(W, H);
    // A very short release leaves the handle on its right limit.
    env.handleRelease.value = 0.01;
    env.handleRelease.rangeMax = 0.5;
    env.SetPosition(5, W, H);
    EXPECT_EQ(env.handleRelease.x, W - 9);

    // Values above 100 are not clamped when placing: the decay handle, which carries the sustain's
    // height, goes above the top edge.
    env.handleSustain.value = 150;
    env.SetPosition(4, W, H);
    EXPECT_LT(env.handleDecay.y, 0);

    // An index outside 0 to 5 is ignored; the copy shows that the decay handle stays where it was.
    const FieldEnvelope before = env;
    env.SetPosition(9, W, H);
    EXPECT_EQ(env.handleDecay.x, before.handleDecay.x);
    EXPECT_EQ(env.handleDecay.y, before.handleDecay.y);
}

TEST(EnvelopeDrag, HandlesStopAtTheirNeighbours)
{
    FieldEnvelope env;
    setValues(env, 8.0, {0.5, 0.5, 0.5, 0.5, 50, 0.5});
    // The gap is taken before the drag because moving the delay carries the attack along. Pulled
    // to -40, the delay stops at 0 and the attack ends exactly one gap to its right.
    const int g1 = env.handleAttack.x - env.handleDelay.x;
    dragHandle(env, 0, -40, 0);
    EXPECT_EQ(env.handleDelay.x, 0);
    EXPECT_EQ(env.handleAttack.x, g1);

    // The attack may lie right on the delay, which is an attack time of zero.
    dragHandle(env, 1, env.handleDelay.x - 10, 0);
    EXPECT_EQ(env.handleAttack.x, env.handleDelay.x);
    // The pointer asks for a place left of the neighbour, and the handle stops 6 pixels to its
    // right. Hold, decay and release all keep this distance when they are dragged leftwards.
    dragHandle(env, 2, env.handleAttack.x, 0);
    EXPECT_EQ(env.handleHold.x, env.handleAttack.x + 6);
    dragHandle(env, 3, env.handleHold.x, 30);
    EXPECT_EQ(env.handleDecay.x, env.handleHold.x + 6);
    dragHandle(env, 4, env.handleDecay.x, 30);
    EXPECT_EQ(env.handleRelease.x, env.handleDecay.x + 6);
}

// A group pushed against its limit stops there: the stages behind the dragged handle keep
// their times (once 0/20/40/60 became 80/96/96/96, three stages of nothing).
TEST(EnvelopeDrag, PushedGroupsStopBeforeSqueezingLaterStages)
{
    // Here "to" is the wanted left edge of the handle. In the first case the decay can go from 60
    // to 116 at most, so the whole group moves by 56: 0, 20, 40, 60 become 56, 76, 96, 116.
    // Dragging a later handle moves only itself and those behind it, up to the decay.
    struct Case {
        int which, to;
        int delay, attack, hold, decay; // afterwards
    } cases[] = {
        {0, 200, 56, 76, 96, 116}, // the decay meets the release's margin (120 - 4)
        {1, 200, 0, 76, 96, 116},
        {2, 200, 0, 20, 96, 116},
        {0, 30, 30, 50, 70, 90}, // room enough: the group just moves
    };
    for (const Case& c : cases) {
        FieldEnvelope env;
        setValues(env, 8.0, {0.5, 0.5, 0.5, 0.5, 50, 0.5});
        // The positions are set by hand after setValues so that the expected numbers don't depend
        // on how times round to pixels.
        env.handleDelay.x = 0;
        env.handleAttack.x = 20;
        env.handleHold.x = 40;
        env.handleDecay.x = 60;
        env.handleRelease.x = 120;
        dragHandle(env, c.which, c.to + 4, 0);
        EXPECT_EQ((std::array{env.handleDelay.x, env.handleAttack.x, env.handleHold.x, env.handleDecay.x}),
                  (std::array{c.delay, c.attack, c.hold, c.decay}))
            << "handle " << c.which << " to " << c.to;
    }
}

TEST(EnvelopeDrag, VerticalDragsMoveDecayAndReleaseTogether)
{
    FieldEnvelope env;
    setValues(env, 8.0, {0.5, 0.5, 0.5, 0.5, 100, 0.5});
    // Brings the texts in line with the placed handles first. Otherwise the drag below would also
    // write the time fields, and the write counts would not show what the drag itself changed.
    env.SetValues(W, H);
    env.writes = {};
    const std::string decayText = env.fields[3];
    // The 4 added to x cancels the pointer offset, so this is a purely vertical drag; in height,
    // 40 becomes 36.
    dragHandle(env, 3, env.handleDecay.x + 4, 40);
    EXPECT_EQ(env.fields[3], decayText);
    EXPECT_EQ(env.handleDecay.y, 36);
    EXPECT_EQ(env.handleRelease.y, 36);
    EXPECT_EQ(env.writes, (std::array<int, 6>{0, 0, 0, 0, 1, 0}));
    // The release handle sets the shared height just as the decay does, and a pointer far below
    // the control stops it at 68.
    dragHandle(env, 4, env.handleRelease.x + 4, 200);
    EXPECT_EQ(env.handleRelease.y, H - 9);
    EXPECT_EQ(env.handleDecay.y, H - 9);
}

TEST(EnvelopeDrag, AnyDragKeepsStagesOrderedAndInsideTheirLimits)
{
    // The fixed seed lets a failing step be reproduced with the same build.
    std::mt19937 rng(6);
    // The handles 0 to 4 are those that can be dragged, and the points reach well outside the
    // control, so the limits are hit often.
    std::uniform_int_distribution<int> which(0, 4), x(-60, W + 60), y(-30, H + 30);
    FieldEnvelope env;
    setValues(env, 8.0, {0.3, 0.6, 0.2, 1.0, 70, 1.5});
    for (int step = 0; step < 4000; ++step) {
        dragHandle(env, which(rng), x(rng), y(rng));
        const auto& d = env;
        ASSERT_GE(d.handleDelay.x, 0) << step;
        ASSERT_LE(d.handleDelay.x, d.handleAttack.x) << step;
        ASSERT_LE(d.handleAttack.x, d.handleHold.x) << step;
        ASSERT_LE(d.handleHold.x, d.handleDecay.x) << step;
        // The right limits leave 9 pixels for each handle that follows: 246 for the decay and 237
        // for the hold. The delay and the attack share 228, as they may coincide.
        ASSERT_LE(d.handleDelay.x, W - 36);
        ASSERT_LE(d.handleAttack.x, W - 36);
        ASSERT_LE(d.handleHold.x, W - 27);
        ASSERT_LE(d.handleDecay.x, W - 18);
        ASSERT_LE(d.handleRelease.x, W - 9);
        for (const EnvelopeHandle* h :
             {&d.handleDelay, &d.handleAttack, &d.handleHold, &d.handleDecay, &d.handleRelease})
            ASSERT_GE(h->value, 0.0) << step;
        // Stricter than the check on the values: a negative zero passes ">= 0.0" but would be
        // shown as "-0.000".
        for (const std::string& t : d.fields)
            ASSERT_NE(t.front(), '-') << step;
    }
}

TEST(EnvelopeDrag, PitchEnvelopeWritesNoField)
{
    FieldEnvelope env;
    env.Init(W, H);
    env.type = 1;
    env.handleDelay.rangeMax = 2;
    env.handleDelay.x = 33;
    // With a type other than 0 the values are still measured, but no text reaches the fields. 33
    // pixels are half of the quarter width of 66, so half of the range of 2 is 1.0.
    env.SetValues(W, H);
    EXPECT_EQ(env.writes, (std::array<int, 6>{}));
    EXPECT_DOUBLE_EQ(env.handleDelay.value, 1.0);
}

TEST(EnvelopeWidget, DragWritesTheOwnersFieldsAndReleaseRaisesMouseUp)
{
    QWidget window;
    window.resize(400, 200);
    SuperSlider resolution(&window);
    resolution.setGeometry(10, 150, 148, 20);
    // The slider holds milliseconds: 8000 is the span of 8 seconds that turns 33 pixels into
    // "1.000" below.
    resolution.value = 8000;
    auto* view = new EnvelopeView(&window);
    view->setGeometry(10, 10, W, H);
    std::array<QLineEdit*, 6> fields{};
    for (auto& f : fields)
        f = new QLineEdit(&window);
    // The view reads and writes its owner's widgets through these pointers, so they are set before
    // the window is shown and the first drag.
    view->ADSRField = fields;
    view->myResolutionSlider = &resolution;
    // Connected before show, since Open is raised while the window appears and a later spy would
    // miss it.
    QSignalSpy opened(view, &EnvelopeView::Open);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(opened.count(), 1);
    ASSERT_TRUE(view->handlePic[0]);

    QSignalSpy up(view, &EnvelopeView::MouseUp);
    // The press lands on the middle of the delay handle at the lower left. Moving by 33 pixels
    // puts the handle at 37 - 4 = 33.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(4, H - 5));
    QTest::mouseMove(view, QPoint(37, H - 5));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(37, H - 5));
    EXPECT_EQ(view->handleDelay.x, 33);
    EXPECT_EQ(fields[0]->text(), QStringLiteral("1.000"));
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(view->whichDragged, -1);
}

TEST(EnvelopeWidget, PaintingPushesCrowdedHandlesApartAndTakesTheSampleLength)
{
    EnvelopeView view;
    view.resize(W, H);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.handleAttack.x = 100;
    view.handleHold.x = 102;
    view.handleDecay.x = 103;
    // The release starts left of all the others. Painting works from left to right with a minimum
    // distance of 6, so the attack stays at 100 and the rest become 106, 112 and 118.
    view.handleRelease.x = 50;
    view.seconds = 7.0;
    // The grab forces a paint, and the paint writes the corrected positions back into the handles,
    // not only to the screen.
    const QImage plain = view.grab().toImage();
    EXPECT_EQ(view.handleAttack.x, 100);
    EXPECT_EQ(view.handleHold.x, 106);
    EXPECT_EQ(view.handleDecay.x, 112);
    EXPECT_EQ(view.handleRelease.x, 118);
    EXPECT_EQ(view.seconds, 7.0); // no waveform: left as it was

    view.wavePicture = std::make_shared<QImage>(W, H, QImage::Format_ARGB32_Premultiplied);
    view.wavePicture->fill(Qt::black);
    // 88200 frames at 44100 per second give the 2.0 seconds that painting stores, replacing the
    // 7.0.
    view.numSampleFrames = 88200;
    view.sampleRate = 44100;
    view.resolution = 4.0;
    const QImage withWave = view.grab().toImage();
    EXPECT_EQ(view.seconds, 2.0);
    EXPECT_LT(withWave.pixelColor(200, 50).lightness(), plain.pixelColor(200, 50).lightness());

    // With the waveform removed, the type is what differs from the plain picture.
    view.wavePicture.reset();
    view.type = 5; // any type but 0 is tinted
    const QImage pitch = view.grab().toImage();
    EXPECT_NE(pitch.pixelColor(40, 60), plain.pixelColor(40, 60));
}
