// Entry for widget tests: an offscreen QApplication around GoogleTest. A platform given in
// QT_QPA_PLATFORM is kept, so the tests can run under Xvfb (xcb) as well.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
