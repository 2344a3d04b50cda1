// Themed slider: value mapping, live and release reporting, drag-out restore, the disabled
// release, and mouseWithin.
#include "gui/controls/slidermodel.h"
#include "gui/controls/superslider.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

namespace {

// Most tests drive the slider model directly through press, drag and release, while this subclass
// logs its hooks in the order they are called; the last test runs a real SuperSlider in a window.
// Several compare the whole event list, so an extra report fails just as a missing one does. The
// mouse calls take the control's size each time, and their last argument says whether it is
// enabled.
class RecordingSlider : public SliderModel {
public:
    std::vector<std::string> events;
    int repaints = 0;

protected:
    void onValueChanged() override { events.push_back("changed " + std::to_string(value)); }
    void onMouseUp() override { events.push_back("up"); }
    void requestRepaint() override { ++repaints; }
};

// The small thumb is 12 pixels wide, which fixes the x positions used in the tests. opened() runs
// once the range is set. The slider is returned by value, so it must stay copyable or movable.
RecordingSlider makeSlider(int min, int max, bool live)
{
    RecordingSlider s;
    s.Minimum = min;
    s.Maximum = max;
    s.small = true;
    s.LiveScroll = live;
    s.opened();
    return s;
}

}

TEST(SliderMapping, PointsMapOntoTheRangeInsideTheThumbHalves)
{
    struct Case {
        int min, max, width, height, x, y;
        bool small, reverse;
        int value;
    };
    // The value runs from half a thumb inside one end to half a thumb inside the other: with 148
    // and a 12 pixel thumb, x 6 to 142, and points beyond are clamped. x 74 is halfway, (74 - 6) /
    // 136, so -60 to 60 gives 0. An empty range gives its one value. In the square case y 2 clamps
    // to 0, where x 10 would have given 50. The last case has the 14 pixel thumb, so x 113 lies
    // past 107 and clamps.
    const Case cases[] = {
        {0, 127, 148, 20, 6, 10, true, false, 0},
        {0, 127, 148, 20, 142, 10, true, false, 127},
        {0, 127, 148, 20, -50, 10, true, false, 0},
        {0, 127, 148, 20, 500, 10, true, false, 127},
        {0, 127, 148, 20, 6, 10, true, true, 127},
        {-60, 60, 148, 20, 74, 10, true, false, 0},
        {5, 5, 148, 20, 100, 10, true, false, 5},
        {0, 100, 20, 20, 10, 2, true, false, 0}, // square: mapped by y
        {1, 20000, 114, 20, 113, 10, false, false, 20000},
    };
    for (const Case& c : cases) {
        SliderModel s;
        s.Minimum = c.min;
        s.Maximum = c.max;
        s.small = c.small;
        s.reverseDirection = c.reverse;
        EXPECT_EQ(s.GetValueFromCoords(c.x, c.y, c.width, c.height), c.value) << c.x << "," << c.y;
    }
    SliderModel s;
    EXPECT_EQ(s.GetThumbWidth(), 14);
    s.Round = true;
    EXPECT_EQ(s.GetThumbWidth(), 15);
    // small wins over Round when both are set.
    s.small = true;
    EXPECT_EQ(s.GetThumbWidth(), 12);
}

TEST(SliderTracking, WithoutLiveScrollOnlyTheReleaseReports)
{
    RecordingSlider s = makeSlider(0, 127, false);
    s.press(30, 10, 148, 20, true);
    EXPECT_TRUE(s.thumbPressed());
    s.drag(80, 10, 148, 20, true);
    EXPECT_TRUE(s.events.empty());
    s.release(true);
    // The expected text is built from the final value, so this checks order and count, not
    // rounding.
    EXPECT_EQ(s.events, (std::vector<std::string>{"changed " + std::to_string(s.value), "up"}));
    EXPECT_FALSE(s.thumbPressed());
}

TEST(SliderTracking, LiveScrollReportsEachChangeAndTheReleaseOnlyMouseUp)
{
    RecordingSlider s = makeSlider(0, 127, true);
    // x 30 maps to about 22, away from the starting 0, so the press itself makes the first report.
    s.press(30, 10, 148, 20, true);
    s.drag(30, 10, 148, 20, true); // same value: nothing
    s.drag(80, 10, 148, 20, true);
    s.release(true);
    ASSERT_EQ(s.events.size(), 3u);
    // rfind from position 0 can match only at the start, so this tests the prefix and ignores the
    // number.
    EXPECT_EQ(s.events[0].rfind("changed", 0), 0u);
    EXPECT_EQ(s.events[1].rfind("changed", 0), 0u);
    EXPECT_EQ(s.events[2], "up");
}

TEST(SliderTracking, SetValueReportsOnlyAChangeButAlwaysRepaints)
{
    RecordingSlider s = makeSlider(0, 127, false);
    s.SetValue(0);
    EXPECT_TRUE(s.events.empty());
    // A count of 1 also shows that opened() asked for no repaint.
    EXPECT_EQ(s.repaints, 1);
    s.SetValue(500); // outside the range: stored as it is
    EXPECT_EQ(s.value, 500);
    EXPECT_EQ(s.events, (std::vector<std::string>{"changed 500"}));
}

TEST(SliderTracking, DisabledSliderRaisesNothingAtRelease)
{
    RecordingSlider s = makeSlider(0, 127, false);
    s.value = 90; // an owner's direct write: reported by nobody
    s.press(30, 10, 148, 20, false);
    s.drag(80, 10, 148, 20, false);
    // Taken after the drag, so the comparison below proves that the release itself repaints.
    const int repaintsBefore = s.repaints;
    s.release(false);
    EXPECT_TRUE(s.events.empty());
    EXPECT_EQ(s.value, 90);
    EXPECT_GT(s.repaints, repaintsBefore);
}

TEST(SliderTracking, SliderDisabledDuringADragDropsTheGesture)
{
    RecordingSlider s = makeSlider(0, 127, false);
    // Gives the gesture a start value other than the minimum. The press at x 100 maps to about 88,
    // and the release while disabled must bring back 10. The report made by SetValue is cleared
    // first.
    s.SetValue(10);
    s.events.clear();
    s.press(100, 10, 148, 20, true);
    s.release(false);
    EXPECT_TRUE(s.events.empty());
    EXPECT_EQ(s.value, 10);
}

TEST(SliderTracking, DragOutRestoresTheStartValueOnce)
{
    RecordingSlider s = makeSlider(0, 127, false);
    s.AbortOnDragOut = true;
    s.press(30, 10, 148, 20, true);
    const int pressed = s.value;
    s.drag(80, 10, 148, 20, true);
    // y 40 is beyond the height of 20. LiveScroll is off, so the one event expected is the return
    // to the start value 0. The gesture is suspended rather than ended: back at x 30 the thumb is
    // held again with the value of the press.
    s.drag(80, 40, 148, 20, true); // outside
    s.drag(90, 40, 148, 20, true); // still outside: nothing more
    EXPECT_EQ(s.events, (std::vector<std::string>{"changed 0"}));
    EXPECT_EQ(s.value, 0);
    EXPECT_FALSE(s.thumbPressed());
    s.drag(30, 10, 148, 20, true); // back inside
    EXPECT_EQ(s.value, pressed);
    EXPECT_TRUE(s.thumbPressed());
}

TEST(SliderWidget, SignalsFollowTheMouseAndMouseWithinTracksThePointer)
{
    QWidget window;
    window.resize(300, 100);
    auto* slider = new SuperSlider(&window);
    slider->setGeometry(10, 10, 148, 20);
    slider->Minimum = 0;
    slider->Maximum = 127;
    slider->small = true;
    slider->LiveScroll = true;
    QSignalSpy opened(slider, &SuperSlider::Open);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Showing the window opens the slider exactly once.
    EXPECT_EQ(opened.count(), 1);

    std::vector<std::string> order;
    QObject::connect(slider, &SuperSlider::ValueChanged,
                     [&] { order.push_back("changed " + std::to_string(slider->value)); });
    QObject::connect(slider, &SuperSlider::MouseUp, [&] { order.push_back("up"); });
    // x 142 is 148 less half a thumb, the first point that gives the maximum.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(142, 10));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(142, 10));
    EXPECT_EQ(order, (std::vector<std::string>{"changed 127", "up"}));

    // Disabled in the middle of a drag: the widget gets no release, so the gesture ends there,
    // reporting nothing, and the next press starts afresh.
    order.clear();
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(6, 10));
    QTest::mouseMove(slider, QPoint(70, 10));
    // Cleared again to drop the live reports of the press and move, leaving only what disabling
    // causes.
    order.clear();
    slider->setEnabled(false);
    EXPECT_FALSE(slider->thumbPressed());
    EXPECT_TRUE(order.empty());
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(70, 10));
    EXPECT_TRUE(order.empty());
    slider->setEnabled(true);
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(142, 10));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(142, 10));
    // A change to 127 is reported again, so the value was no longer the 127 of the first click:
    // the live drag's changes stayed when it was cut short.
    EXPECT_EQ(order, (std::vector<std::string>{"changed 127", "up"}));

    // Enter and leave events are sent by hand, so the result does not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(15, 15));
    QCoreApplication::sendEvent(slider, &enter);
    EXPECT_TRUE(slider->mouseWithin);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(slider, &leave);
    EXPECT_FALSE(slider->mouseWithin);
}
