// Segmented control: segment numbering from 1, behaviours, neutral results out of range,
// labels from the design text, and a click raising Action before the behaviour applies.
#include "gui/controls/segmentedmodel.h"
#include "gui/controls/segmentedview.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

// Three tests work on SegmentedModel alone, without a widget; the last drives a SegmentedView with
// mouse events to check when it signals and when its values change. Each sets the segment count
// first, because the numbers that count as in range run from 1 to that count.
TEST(Segments, OutOfRangeNumbersGiveNeutralResults)
{
    SegmentedModel m;
    m.setSegmentCount(3);
    // 0 and 4 are the nearest numbers outside 1 to 3. The second Value check shows that setValue
    // stored nothing.
    for (int s : {0, 4}) {
        EXPECT_EQ(m.Behavior(s), 0);
        EXPECT_FALSE(m.Value(s));
        EXPECT_EQ(m.Label(s), "");
        EXPECT_EQ(m.SegmentWidth(s), 0);
        m.setValue(s, true);
        m.setLabel(s, "x");
        EXPECT_FALSE(m.Value(s));
    }
    m.setBehavior(2, SegmentedModel::Radio);
    // 0 and 5 are no behaviours, so the Radio set before them stays.
    m.setBehavior(2, 0);
    m.setBehavior(2, 5);
    EXPECT_EQ(m.Behavior(2), SegmentedModel::Radio);
}

TEST(Segments, ClickBehaviours)
{
    struct Case {
        int32_t behaviour;
        bool before, after;
    };
    // Momentary ends off, Radio turns on, Toggles inverts and Sticky stays on when clicked again.
    const Case cases[] = {
        {SegmentedModel::Momentary, false, false}, {SegmentedModel::Radio, false, true},
        {SegmentedModel::Toggles, true, false},    {SegmentedModel::Toggles, false, true},
        {SegmentedModel::Sticky, true, true},
    };
    for (const Case& c : cases) {
        SegmentedModel m;
        m.setSegmentCount(3);
        m.setBehavior(2, c.behaviour);
        m.setValue(2, c.before);
        m.applyClick(2);
        EXPECT_EQ(m.Value(2), c.after) << c.behaviour;
    }
    SegmentedModel radio;
    radio.setSegmentCount(3);
    for (int s = 1; s <= 3; ++s)
        radio.setBehavior(s, SegmentedModel::Radio);
    // The click on 3 must clear 1, since radio segments exclude each other.
    radio.applyClick(1);
    radio.applyClick(3);
    EXPECT_FALSE(radio.Value(1));
    EXPECT_TRUE(radio.Value(3));
    radio.applyClick(0); // released outside every segment
    EXPECT_TRUE(radio.Value(3));
}

TEST(Segments, InitialValueLabelsTheFirstSegmentsTrimmed)
{
    SegmentedModel three;
    three.setSegmentCount(3);
    three.setLabel(3, "keep");
    // Two labels for three segments: the third keeps its own. In the opposite case below, "b" has
    // no segment and is dropped.
    three.applyInitialValue("Preview \t Select");
    EXPECT_EQ(three.Label(1), "Preview");
    EXPECT_EQ(three.Label(2), "Select");
    EXPECT_EQ(three.Label(3), "keep");
    SegmentedModel one;
    one.setSegmentCount(1);
    one.applyInitialValue(" a\tb ");
    EXPECT_EQ(one.Label(1), "a");
}

TEST(SegmentedWidget, ClickRaisesActionThenAppliesTheBehaviour)
{
    SegmentedView view;
    view.setSegmentCount(3);
    view.InitialValue = "Preview\tSelect\tMIDI";
    QSignalSpy opened(&view, &SegmentedView::Open);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Showing the view opened it once and used up the design text, leaving the labels in its
    // place.
    EXPECT_EQ(opened.count(), 1);
    EXPECT_TRUE(view.InitialValue.empty());
    EXPECT_EQ(view.Label(3), "MIDI");
    for (int s = 1; s <= 3; ++s)
        view.setBehavior(s, SegmentedModel::Radio);

    // Starts as true, so the later check passes only if the handler ran and still saw segment 2
    // unset.
    bool valueAtAction = true;
    QSignalSpy action(&view, &SegmentedView::Action);
    QObject::connect(&view, &SegmentedView::Action, [&](int32_t part) { valueAtAction = view.Value(part); });
    // The middle of the view falls in the second of the three segments, as the Action argument
    // confirms.
    const int x2 = view.width() / 2;
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(x2, 5));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(x2, 5));
    ASSERT_EQ(action.count(), 1);
    EXPECT_EQ(action.at(0).at(0).toInt(), 2);
    EXPECT_FALSE(valueAtAction);
    EXPECT_TRUE(view.Value(2));

    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(x2, 5));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(x2, 500)); // released outside
    EXPECT_EQ(action.count(), 1);

    view.setSegmentWidth(1, 30);
    EXPECT_EQ(view.SegmentWidth(1), 30);
    // An explicit width ends automatic sizing for that segment.
    EXPECT_FALSE(view.model().widthIsAutomatic(1));

    testsupport::TempDir dir;
    const int widthBefore = view.width();
    // A missing file and a folder are both refused: no icon is stored and the layout keeps its
    // width.
    view.SetSegmentIcon(1, (dir / "missing.png").string());
    view.SetSegmentIcon(1, dir.path().string());
    EXPECT_EQ(view.model().icon(1), "");
    EXPECT_EQ(view.width(), widthBefore);
}
