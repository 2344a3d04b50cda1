// The quit signals arrive as quit requests on the GUI thread instead of ending the process.
#include "gui/platform/quitsignals.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

TEST(QuitSignals, TermIntAndHupBecomeQuitRequests)
{
    platformqt::QuitSignals relay;
    ASSERT_TRUE(relay.installed());
    QSignalSpy requests(&relay, &platformqt::QuitSignals::quitRequested);
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        ASSERT_EQ(::raise(number), 0);
        ASSERT_TRUE(requests.count() > 0 || requests.wait(2000)) << number;
        EXPECT_EQ(requests.takeFirst().at(0).toInt(), number);
    }
}
