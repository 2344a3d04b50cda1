// Windows fitted to their captions and kept on the screen.
#include "gui/platform/windowfit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// A frame that fits is left alone; one that sticks out is shifted by just the excess, and only a
// frame larger than the area loses size.
TEST(WindowFit, AWindowGoesInsideTheAreaKeepingItsPlaceWhereItFits)
{
    const QRect screen(0, 0, 1280, 1000);
    const struct {
        const char* what;
        QRect frame, expected;
    } cases[] = {
        {"fits", {100, 200, 400, 300}, {100, 200, 400, 300}},
        {"bottom off the screen", {90, 331, 560, 684}, {90, 316, 560, 684}},
        {"right off the screen", {1000, 10, 400, 300}, {880, 10, 400, 300}},
        {"above and left of it", {-30, -5, 400, 300}, {0, 0, 400, 300}},
        {"taller than the screen", {10, 100, 400, 1200}, {10, 0, 400, 1000}},
    };
    // Bottom case: 331 + 684 = 1015, which is 15 past the height of 1000, so y becomes 316. Right
    // case: 1000 + 400 = 1400, which is 120 past 1280, so x becomes 880. The 1200 high frame is
    // cut to 1000 and starts at 0.
    for (const auto& c : cases)
        EXPECT_EQ(windowfit::insideArea(c.frame, screen), c.expected) << c.what;
    // The area's own origin counts, not zero: a frame at (0, 0) lies left of and above this area
    // and moves to its corner.
    EXPECT_EQ(windowfit::insideArea({0, 0, 400, 300}, {1280, 24, 1024, 744}), QRect(1280, 24, 400, 300))
        << "a second screen's area";
}

// A right-aligned field caption with room on its left, and a check box too narrow for its text
// inside a frame that has a button beside it: the caption grows leftwards, the box grows, the frame
// widens around it, the button moves along and the fixed-size window grows by as much.
TEST(WindowFit, CaptionsGrowAndWhatFollowsOnTheirRowMoves)
{
    QDialog window;
    window.setFixedSize(300, 130);
    auto* caption = new QLabel("Preset:", &window);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The right edge is 49 + 12 - 1 = 60, just short of the field at 70, so the free room is on
    // the left.
    caption->setGeometry(49, 10, 12, 20);
    auto* field = new QLineEdit(&window);
    field->setGeometry(70, 10, 150, 20);
    auto* frame = new QGroupBox("Target", &window);
    frame->setGeometry(10, 40, 200, 60);
    auto* box = new QCheckBox("Append File Extension to every bank's name", &window);
    box->setGeometry(20, 60, 100, 20);
    auto* ok = new QPushButton("OK", &window);
    ok->setGeometry(220, 60, 60, 20);
    auto* below = new QPushButton("Cancel", &window);
    // It stands in the same column as OK, but its rows 104 to 123 lie below the frame, which ends
    // at 99, so widening the box must not push it.
    below->setGeometry(220, 104, 60, 20);
    auto* shortText = new QLabel("Bank", &window);
    shortText->setGeometry(20, 104, 120, 20);
    // Both texts must really be too wide with the font in use, or the checks after the fit would
    // prove nothing.
    ASSERT_GT(windowfit::overflow(box), 0);
    ASSERT_GT(windowfit::overflow(caption), 0);

    windowfit::fitToText(&window);

    for (const QWidget* w : {static_cast<QWidget*>(caption), static_cast<QWidget*>(box), static_cast<QWidget*>(ok)})
        EXPECT_EQ(windowfit::overflow(w), 0) << w->metaObject()->className();
    EXPECT_EQ(caption->geometry().right(), 60) << "a field's caption keeps its right edge";
    EXPECT_LT(caption->x(), 49);
    EXPECT_EQ(field->geometry(), QRect(70, 10, 150, 20));
    // The check box was given 100 pixels, so this is how far it widened.
    const int grown = box->width() - 100;
    EXPECT_GT(grown, 0);
    EXPECT_EQ(box->pos(), QPoint(20, 60));
    // The frame must follow the box although the box is a child of the window and not of the group
    // box; they belong together by position only.
    EXPECT_GE(frame->geometry().right(), box->geometry().right() + 6) << "the frame holds the box";
    EXPECT_GT(ok->x(), frame->geometry().right()) << "the button beside the frame moved along";
    EXPECT_EQ(ok->width(), 60);
    EXPECT_EQ(below->geometry(), QRect(220, 104, 60, 20)) << "not on the row";
    EXPECT_EQ(shortText->geometry(), QRect(20, 104, 120, 20)) << "designed sizes are the minimum";
    EXPECT_GE(window.width(), ok->geometry().right() + 1);
    // setFixedSize makes the minimum and maximum equal, and the fit has to set both again when it
    // widens the window.
    EXPECT_EQ(window.minimumWidth(), window.maximumWidth()) << "still a fixed size";
    EXPECT_EQ(window.height(), 130);

    // A fitted window must be stable, or each further pass would widen it again.
    const QSize fitted = window.size();
    windowfit::fitToText(&window);
    EXPECT_EQ(window.size(), fitted) << "a second pass changes nothing";
}

// A wrapped message that needs more lines than its design height lengthens; the row under it
// moves down and the window grows by as much, while a control beside the message stays.
TEST(WindowFit, WrappedTextsLengthenAndWhatIsBelowMovesDown)
{
    QDialog window;
    window.setFixedSize(260, 90);
    auto* message = new QLabel("The name of this sample is already in use by another file in your Library. "
                               "Would you like to rename the file for import or skip this file?",
                               &window);
    message->setWordWrap(true);
    // The message ends at row 39 and the button starts at 60, so there are 20 free rows that may
    // take up part of the growth.
    message->setGeometry(60, 10, 190, 30);
    auto* icon = new QLabel(&window);
    icon->setGeometry(10, 10, 32, 32);
    auto* skip = new QPushButton("Skip", &window);
    skip->setGeometry(180, 60, 69, 20);
    // With text that fits in 30 pixels nothing would have to move, so the overflow is required
    // first.
    ASSERT_GT(windowfit::overflow(message), 0);

    windowfit::fitToText(&window);

    EXPECT_EQ(windowfit::overflow(message), 0);
    EXPECT_EQ(message->width(), 190);
    // This is the height gained over the design height of 30; it bounds the window's growth below.
    const int grown = message->height() - 30;
    EXPECT_GT(skip->y(), message->geometry().bottom());
    EXPECT_EQ(skip->x(), 180);
    EXPECT_EQ(icon->geometry(), QRect(10, 10, 32, 32));
    EXPECT_GE(window.height(), skip->geometry().bottom() + 1);
    // The window may grow by no more than the message did, and its width stays 260.
    EXPECT_LE(window.height(), 90 + grown);
    EXPECT_EQ(window.width(), 260);
}

TEST(WindowFit, EveryShownWindowIsFittedAndKeptOnTheScreen)
{
    // Declared before the dialogs, so it is destroyed after them.
    QObject owner;
    windowfit::installForEveryWindow(&owner);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();

    QDialog tall;
    // Without a frame the window's geometry and frame geometry are the same, so the position
    // checks need no allowance for borders.
    tall.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* label = new QLabel("A caption far wider than the room it was given", &tall);
    label->setGeometry(10, 10, 40, 20);
    // It starts halfway down and is 50 pixels taller than the area, so it has to be both moved up
    // and shortened.
    tall.setGeometry(area.x() + 30, area.y() + area.height() / 2, 200, area.height() + 50);
    tall.show();
    // No events are processed between show() and this check, so the fitting must have happened
    // during show() itself.
    EXPECT_EQ(windowfit::overflow(label), 0);
    EXPECT_TRUE(area.contains(tall.frameGeometry()));
    EXPECT_EQ(tall.x(), area.x() + 30) << "only moved as far as needed";

    QDialog fits;
    fits.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    fits.setGeometry(area.x() + 40, area.y() + 50, 200, 100);
    fits.show();
    // A window with nothing to fit and room on the screen keeps its exact place and size.
    EXPECT_EQ(fits.geometry(), QRect(area.x() + 40, area.y() + 50, 200, 100));
}

}
