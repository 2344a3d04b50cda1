// Dragging in the instrument list with the mouse: sample rows from the sample list onto an
// instrument row (drop target, drop, scrolling), and instrument rows to another place.
#include "gui/docwindow/modetimer.h"
#include "gui/docwindow/paintcanvas.h"
#include "windowfixture.h"

#include <QScrollBar>

namespace instrumentstest {
namespace {

// The mouse events go to the viewports, since that is where Qt's item views receive them. A drag
// from the sample list sends every move and the release to the sample viewport, even when the
// pointer is over the other list.
class DragTest : public WindowTest {
protected:
    QWidget* samples() { return w().SamplesLBox->viewport(); }
    QWidget* instruments() { return w().InstrumentsLBox->viewport(); }
    // A point of the instrument list in the sample list's coordinates, where a held button
    // keeps the mouse.
    QPoint overInstruments(QPoint inInstruments)
    {
        return samples()->mapFromGlobal(instruments()->mapToGlobal(inInstruments));
    }
    // Both polling timers find the button released and stop.
    void waitForDragEnd()
    {
        // Runs the event loop for up to two seconds, as the timers cannot tick otherwise. A timer
        // in mode 0 is stopped. Results of a drop are checked after this, not straight after the
        // release.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return w().DragSendTimer->Mode() == 0 && w().DragReceiveTimer->Mode() == 0; }, 2000));
    }
    QPoint centreOf(const QModelIndex& index) { return w().InstrumentsLBox->visualRect(index).center(); }
    // Presses on a sample row and moves far enough for the list to start dragging it.
    void startDrag(int sampleRow)
    {
        const QPoint p = w().SamplesLBox->visualRect(w().SamplesLBox->model()->index(sampleRow, 0)).center();
        QTest::mousePress(samples(), Qt::LeftButton, {}, p);
        // The press alone starts nothing. The first move, 4 pixels, is short of Qt's usual drag
        // distance of 10, and the second, 30 pixels, is well past it.
        QTest::mouseMove(samples(), p + QPoint(0, 4));
        QTest::mouseMove(samples(), p + QPoint(0, 30));
    }
};

TEST_F(DragTest, DroppingSamplesOnAnInstrumentRowAddsTheSelectedSamples)
{
    open(documentWith(3, {{"A"}, {"B", 0, 1, {1}}}));
    // Row 0 is pressed while 0 and 2 are selected, so the press must not reduce the selection to
    // one row: both samples are expected in A.
    selectSamples({0, 2});
    startDrag(0);
    ASSERT_TRUE(controller().sampleBeingDragged());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w().DragRectCanvas->isVisible(); }, 2000))
        << "the drag picture follows the pointer";

    const QPoint overA = centreOf(instrumentIndex(0));
    QTest::mouseMove(samples(), overInstruments(overA));
    // whichRow is the instrument that would receive the drop and dropMark the row marked for it.
    // Both follow the pointer, and the receiving timer runs while it is over the list.
    EXPECT_EQ(controller().whichRow(), 0);
    EXPECT_EQ(controller().dropMark(), 0);
    EXPECT_EQ(w().DragReceiveTimer->Mode(), 1);
    QTest::mouseRelease(samples(), Qt::LeftButton, {}, overInstruments(overA));
    waitForDragEnd();

    EXPECT_EQ(doc().instrument(0).guids(), "g0:g2");
    EXPECT_TRUE(doc().dirty());
    // After a drop the receiving instrument is the selected row.
    EXPECT_EQ(w().InstrumentsLBox->selectionModel()->selectedRows().value(0), instrumentIndex(0));
    EXPECT_FALSE(controller().sampleBeingDragged());
    // -1 stands for no row in both. A value left over from this drag would name a target before
    // the next one has reached the list.
    EXPECT_EQ(controller().whichRow(), -1);
    EXPECT_EQ(controller().dropMark(), -1);
    EXPECT_FALSE(w().DragRectCanvas->isVisible());
    // The picture returns to its resting place as well as being hidden.
    EXPECT_EQ(w().DragRectCanvas->pos(), QPoint(296, 416));
}

TEST_F(DragTest, ReleasesThatNameNoInstrumentAddNothing)
{
    open(documentWith(3, {{"A", 0, 0, {1}}, {"B"}}));
    w().InstrumentsLBox->setExpanded(instrumentIndex(0), true);
    const struct {
        const char* where;
        // A function rather than a fixed point, so the place is worked out when each case runs,
        // with the rows as they then are.
        std::function<QPoint()> point;
    } cases[] = {
        {"over a child row", [&] { return overInstruments(centreOf(instrumentIndex(0, 0))); }},
        {"after leaving the list", [&] { return overInstruments(QPoint(-40, centreOf(instrumentIndex(1)).y())); }},
    };
    for (const auto& c : cases) {
        selectSamples({0});
        startDrag(0);
        // Each case first enters the list, so the second one really leaves it instead of never
        // having been there.
        QTest::mouseMove(samples(), overInstruments(centreOf(instrumentIndex(0, 0))));
        QTest::mouseMove(samples(), c.point());
        QTest::mouseRelease(samples(), Qt::LeftButton, {}, c.point());
        // The next round begins with a new press, so the timers of this drag have to be at rest
        // first.
        waitForDragEnd();
        EXPECT_EQ(doc().instrument(0).guids(), "g1") << c.where;
        EXPECT_EQ(doc().instrument(1).guids(), "") << c.where;
        EXPECT_FALSE(doc().dirty()) << c.where;
        EXPECT_FALSE(controller().sampleBeingDragged()) << c.where;
        EXPECT_EQ(controller().dropMark(), -1) << c.where;
    }
}

TEST_F(DragTest, BelowTheLastRowTheLastInstrumentIsTheTarget)
{
    open(documentWith(2, {{"A"}, {"B"}}));
    selectSamples({1});
    startDrag(1);
    // Five pixels above the bottom edge, below the two rows, where no index exists; the target
    // falls back to row 1, the last.
    const QPoint below(20, instruments()->height() - 5);
    QTest::mouseMove(samples(), overInstruments(below));
    EXPECT_EQ(controller().whichRow(), 1);
    QTest::mouseRelease(samples(), Qt::LeftButton, {}, overInstruments(below));
    waitForDragEnd();
    EXPECT_EQ(doc().instrument(1).guids(), "g1");
}

TEST_F(DragTest, HoldingThePointerInABandScrollsTheList)
{
    // Sixty rows are meant to overflow the list. The ASSERT on the bar's maximum checks it, since
    // without room to scroll the comparisons below would say nothing.
    std::vector<Inst> many;
    for (int i = 0; i < 60; ++i)
        many.emplace_back("I");
    open(documentWith(1, many));
    selectSamples({0});
    startDrag(0);
    QScrollBar* bar = w().InstrumentsLBox->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const int start = bar->value();
    QTest::mouseMove(samples(), overInstruments(QPoint(20, instruments()->height() - 5)));
    // The timer's action is called by hand, so the scrolling does not depend on how often the
    // timer gets to run.
    controller().DragReceiveTimer_Action();
    controller().DragReceiveTimer_Action();
    EXPECT_GT(bar->value(), start);
    const int down = bar->value();
    // Five pixels from the top is the upper band, where the same action has to scroll back.
    QTest::mouseMove(samples(), overInstruments(QPoint(20, 5)));
    controller().DragReceiveTimer_Action();
    EXPECT_LT(bar->value(), down);
    QTest::mouseMove(samples(), overInstruments(QPoint(20, instruments()->height() / 2)));
    // Read after the pointer has moved to the middle, so this covers the next timer action alone.
    const int still = bar->value();
    controller().DragReceiveTimer_Action();
    EXPECT_EQ(bar->value(), still) << "no scrolling between the bands";
    QTest::mouseRelease(samples(), Qt::LeftButton, {}, overInstruments(QPoint(20, instruments()->height() / 2)));
    waitForDragEnd();
}

TEST_F(DragTest, WithoutInstrumentsNoDragStarts)
{
    open(documentWith(2, {}));
    selectSamples({0});
    startDrag(0);
    EXPECT_FALSE(controller().sampleBeingDragged());
    // The sending timer stays in mode 0, so there is nothing to wait for; the release just ends
    // the press.
    EXPECT_EQ(w().DragSendTimer->Mode(), 0);
    QTest::mouseRelease(samples(), Qt::LeftButton, {}, QPoint(5, 5));
}

TEST_F(DragTest, InstrumentRowsMoveAsOneBlock)
{
    open(documentWith(1, {{"A"}, {"B"}, {"C"}, {"D", 0, 3, {0}}, {"E"}}));
    selectInstruments({instrumentIndex(1), instrumentIndex(3)});
    // The press is on D, one of the two selected rows, and B has to travel with it.
    const QPoint from = centreOf(instrumentIndex(3));
    const QRect a = w().InstrumentsLBox->visualRect(instrumentIndex(0));
    // Two pixels below A's top edge, so the drop falls before A and not on it or after it.
    const QPoint to(a.center().x(), a.top() + 2);
    QTest::mousePress(instruments(), Qt::LeftButton, {}, from);
    QTest::mouseMove(instruments(), from - QPoint(0, 8));
    QTest::mouseMove(instruments(), to);
    QTest::mouseRelease(instruments(), Qt::LeftButton, {}, to);
    // B and D land together ahead of A in their old relative order, although C stood between them.
    // D, now row 1, still has its sample.
    EXPECT_EQ(names(doc()), (std::vector<std::string>{"B", "D", "A", "C", "E"}));
    EXPECT_EQ(doc().instrument(1).guids(), "g0");
    EXPECT_TRUE(doc().dirty()) << "the order is saved with the document";

    // Dropping between an open instrument's sample rows goes into an instrument: refused.
    doc().setDirty(false);
    w().InstrumentsLBox->setExpanded(instrumentIndex(1), true);
    // True is returned while the order, D's open state and the clean flag all stay as they were,
    // so here it means that no move follows.
    EXPECT_TRUE(controller().InstrumentsLBox_DragReorderRows(2, 1));
    EXPECT_EQ(names(doc()), (std::vector<std::string>{"B", "D", "A", "C", "E"}));
    EXPECT_TRUE(doc().instrument(1).expanded);
    EXPECT_FALSE(doc().dirty());
}

}
}
