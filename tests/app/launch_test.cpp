// The real program: a first launch starts up in a private home; a second launch hands its
// documents over and exits, leaving the first running with its folders untouched.
#include "appfixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

using namespace apptest;

namespace {

TEST(Launch, SecondLaunchHandsOverAndExits)
{
    const QString program = QCoreApplication::applicationDirPath() + "/../src/zelvarachord";
    if (!QFileInfo::exists(program))
        GTEST_SKIP() << "the program is not built";
    testsupport::TempDir dir;
    const QString home = QString::fromStdString(dir.path().string());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home + "/home");
    env.insert("XDG_DATA_HOME", home + "/home/.local/share");
    env.insert("XDG_CONFIG_HOME", home + "/home/.config");
    env.insert("XDG_RUNTIME_DIR", home + "/run");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    fs::create_directories(dir / "run");
    fs::permissions(dir / "run", fs::perms::owner_all);

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted(5000));
    const fs::path log = dir / "home/.local/share/Zelvarachord/Logs";
    // Start-up makes the log before the library and preview folders: wait for the last of them.
    const fs::path preview = dir / "home/.local/share/Zelvarachord/.Preview";
    for (int i = 0; i < 150 && !(fs::exists(dir / "run/zelvarachord.socket") && fs::exists(log) &&
                                fs::exists(preview));
         ++i)
        QThread::msleep(100);
    ASSERT_TRUE(fs::exists(dir / "run/zelvarachord.socket"));
    ASSERT_TRUE(fs::is_directory(dir / "home/.local/share/Zelvarachord/Library"));
    ASSERT_TRUE(fs::is_directory(dir / "home/.local/share/Zelvarachord/.Preview"));
    writeFile(dir / "home/.local/share/Zelvarachord/.Preview/1797500703.sf2", "bank");

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(program, {home + "/some document"});
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // The second launch neither started up nor cleaned up: the first's files stand.
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(fs::exists(dir / "home/.local/share/Zelvarachord/.Preview/1797500703.sf2"));
    int logs = 0;
    for (const auto& e : fs::directory_iterator(log))
        logs += e.path().filename().string()[0] != '.';
    EXPECT_EQ(logs, 1);

    first.terminate();
    if (!first.waitForFinished(5000))
        first.kill();
    first.waitForFinished(5000);
}

}
