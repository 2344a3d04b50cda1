// The start-up helpers: each step runs on its own thread and is joined, and the steps leave fonts
// usable from the GUI thread, which asks for them meanwhile.
#include "gui/platform/startupwarmup.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(StartupWarmup, AStepRunsOnItsOwnThreadAndIsJoined)
{
    std::atomic<bool> ran = false;
    std::thread::id where;
    {
        platformqt::BackgroundStep step([&] {
            where = std::this_thread::get_id();
            ran = true;
        });
        step.finish();
        EXPECT_TRUE(ran);
        step.finish(); // a second finish, and the destructor after it, join nothing more
    }
    EXPECT_NE(where, std::this_thread::get_id());

    bool late = false;
    {
        const platformqt::BackgroundStep step([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            late = true;
        });
    }
    EXPECT_TRUE(late) << "the destructor returned before the step ended";
}

TEST(StartupWarmup, StepsLeaveFontsUsableOnTheGuiThread)
{
    {
        const platformqt::BackgroundStep fonts(platformqt::readFontConfiguration);
        const platformqt::BackgroundStep bus(platformqt::connectSessionBus);
        // The GUI thread meanwhile asks for the same things.
        EXPECT_FALSE(QFontDatabase::families().isEmpty());
    }
    EXPECT_GT(QFontMetrics(QFont()).horizontalAdvance(QStringLiteral("Instruments")), 0);
}

}
