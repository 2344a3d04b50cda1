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
    for (int i = 0; i < 150 && !(fs::exists(dir / "run/zelvarachord.socket") && fs::exists(log) && fs::exists(preview));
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

// A private home for launched programs; each launch may get its own runtime folder, where the
// single instance meets (two folders: two instances that can't find each other).
struct LaunchHome {
    testsupport::TempDir dir;
    fs::path data() const { return dir / "home/.local/share/Zelvarachord"; }

    QProcessEnvironment environment(const std::string& runtime)
    {
        const QString home = QString::fromStdString(dir.path().string());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home + "/home");
        env.insert("XDG_DATA_HOME", home + "/home/.local/share");
        env.insert("XDG_CONFIG_HOME", home + "/home/.config");
        env.insert("XDG_RUNTIME_DIR", home + "/" + QString::fromStdString(runtime));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        fs::create_directories(dir / runtime);
        fs::permissions(dir / runtime, fs::perms::owner_all);
        return env;
    }

    std::vector<fs::path> logFiles() const
    {
        std::vector<fs::path> files;
        std::error_code ec;
        for (fs::directory_iterator it(data() / "Logs", ec), end; !ec && it != end; it.increment(ec))
            if (it->path().filename().string()[0] != '.')
                files.push_back(it->path());
        return files;
    }
};

QString programPath()
{
    return QCoreApplication::applicationDirPath() + "/../src/zelvarachord";
}

template <typename Ready>
bool waitFor(Ready ready)
{
    for (int i = 0; i < 150; ++i) {
        if (ready())
            return true;
        QThread::msleep(100);
    }
    return ready();
}

bool finishedCleanly(QProcess& p)
{
    return p.waitForFinished(15000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Being told to end runs the quit steps: previews go, the log gets its closing block.
TEST(Launch, TerminationQuitsTheOrdinaryWay)
{
    if (!QFileInfo::exists(programPath()))
        GTEST_SKIP() << "the program is not built";
    LaunchHome home;
    QProcess program;
    program.setProcessEnvironment(home.environment("run"));
    program.start(programPath(), {});
    ASSERT_TRUE(program.waitForStarted(5000));
    ASSERT_TRUE(waitFor([&] { return fs::exists(home.data() / ".Preview") && home.logFiles().size() == 1; }));
    writeFile(home.data() / ".Preview" / "1797500703.sf2", "bank");

    program.terminate();
    ASSERT_TRUE(finishedCleanly(program)) << program.readAllStandardError().toStdString();
    EXPECT_FALSE(fs::exists(home.data() / ".Preview"));
    const auto logs = home.logFiles();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(readFile(logs[0]).find("Log closed at"), std::string::npos);
}

// Two instances that can't meet share the data folders; only the first empties or deletes there.
TEST(Launch, AnInstanceThatCannotMeetTheFirstLeavesItsFiles)
{
    if (!QFileInfo::exists(programPath()))
        GTEST_SKIP() << "the program is not built";
    LaunchHome home;
    QProcess first, second;
    first.setProcessEnvironment(home.environment("run1"));
    first.start(programPath(), {});
    ASSERT_TRUE(first.waitForStarted(5000));
    ASSERT_TRUE(waitFor([&] { return fs::exists(home.data() / ".Preview") && home.logFiles().size() == 1; }));
    const fs::path firstLog = home.logFiles()[0];
    const fs::path bank = home.data() / ".Preview" / "1797500703.sf2";
    writeFile(bank, "the first one's bank");

    second.setProcessEnvironment(home.environment("run2"));
    second.start(programPath(), {});
    ASSERT_TRUE(second.waitForStarted(5000));
    // Its log beside the first one's shows it went past emptying the Logs folder.
    EXPECT_TRUE(waitFor([&] { return home.logFiles().size() == 2; }));
    second.terminate();
    EXPECT_TRUE(finishedCleanly(second));
    EXPECT_TRUE(fs::exists(firstLog));
    EXPECT_TRUE(fs::exists(bank)) << "the second instance deleted the first one's preview bank";

    first.terminate();
    EXPECT_TRUE(finishedCleanly(first));
    EXPECT_FALSE(fs::exists(bank));
    EXPECT_NE(readFile(firstLog).find("Log closed at"), std::string::npos);
}

}
