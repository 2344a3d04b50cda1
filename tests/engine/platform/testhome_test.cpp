// The test programs run through tests/support/run-in-temporary-home: a home and XDG folders of
// their own, so nothing a test does (Qt's file dialog history, preferences, the library, logs)
// lands in the home of whoever runs the tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

TEST(TestEnvironment, EveryTestProgramRunsInATemporaryHome)
{
    const fs::path home = env("HOME");
    ASSERT_FALSE(home.empty());
    EXPECT_EQ(home.parent_path().filename().string().rfind("zltest-home.", 0), 0u) << home;
    EXPECT_TRUE(fs::is_directory(home));
    if (const passwd* user = getpwuid(getuid()))
        EXPECT_NE(fs::weakly_canonical(home), fs::weakly_canonical(user->pw_dir));
    const struct {
        const char* name;
        fs::path expected;
    } folders[] = {{"XDG_CONFIG_HOME", home / ".config"},
                   {"XDG_DATA_HOME", home / ".local/share"},
                   {"XDG_STATE_HOME", home / ".local/state"},
                   {"XDG_CACHE_HOME", home / ".cache"},
                   {"XDG_RUNTIME_DIR", home.parent_path() / "runtime"}};
    for (const auto& f : folders) {
        EXPECT_EQ(fs::path(env(f.name)), f.expected) << f.name;
        EXPECT_TRUE(fs::is_directory(f.expected)) << f.name;
    }
    EXPECT_EQ(fs::status(home.parent_path() / "runtime").permissions() & fs::perms::all, fs::perms::owner_all);
}

}
