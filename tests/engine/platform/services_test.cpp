// The services registry, the XDG folders, versions, the clock and the file-type registry.
#include "engine/platform/services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/platform/filetyperegistry.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

// Only the alert presenter is set. The override has to fill the remaining empty services with
// defaults, so that code asking for a clock or folders inside the scope never meets a null
// pointer.
TEST(Services, ScopedOverrideRestoresAndFillsDefaults)
{
    auto before = platform::alertPresenter();
    auto fake = std::make_shared<platform::FakeAlertPresenter>();
    {
        platform::Services s;
        s.alertPresenter = fake;
        platform::ScopedServices scoped(s);
        EXPECT_EQ(platform::alertPresenter(), fake);
        EXPECT_TRUE(platform::clock());
        EXPECT_TRUE(platform::specialFolders());
        EXPECT_TRUE(platform::makeLibraryCopyProgress());
        EXPECT_FALSE(platform::urlOpener()->openUrl("mailto:x")) << "headless opener opens nothing";
    }
    // Leaving the block ends the override, which must bring back the very presenter that was there
    // before.
    EXPECT_EQ(platform::alertPresenter(), before);
}

TEST(XdgSpecialFolders, FollowTheEnvironmentAndUserDirs)
{
    testsupport::ScopedXdgHome home;
    platform::XdgSpecialFolders xdg;
    const fs::path h = std::getenv("HOME");
    EXPECT_EQ(*xdg.applicationData(), fs::path(std::getenv("XDG_DATA_HOME")));
    EXPECT_EQ(*xdg.configuration(), fs::path(std::getenv("XDG_CONFIG_HOME")));
    EXPECT_EQ(*xdg.userSoundBanks(), fs::path(std::getenv("XDG_DATA_HOME")) / "sounds" / "sf2");
    EXPECT_EQ(*xdg.systemSoundBanks(), fs::path("/usr/share/sounds/sf2"));
    // There is no user-dirs.dirs yet, so the desktop falls back to a fixed name under the home
    // folder.
    EXPECT_EQ(*xdg.desktop(), h / "Desktop");

    // The unnamed stream is closed at the end of the statement, so the text is on disk before the
    // next call reads it.
    std::ofstream(*xdg.configuration() / "user-dirs.dirs")
        << "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"/srv/docs\"\n";
    // The same object now answers differently, so a folder must not be remembered from an earlier
    // call. $HOME is expanded in the entry, while the absolute path below is taken as it stands.
    EXPECT_EQ(*xdg.desktop(), h / "Schreibtisch");
    EXPECT_EQ(*xdg.documents(), fs::path("/srv/docs"));

    setenv("XDG_DATA_HOME", "relative/path", 1); // not absolute: ignored
    EXPECT_EQ(*xdg.applicationData(), h / ".local" / "share");
}

// Each decimal digit becomes one hex digit and the parts are joined without padding: 59, 27 and
// 100 give 0x59, 0x27 and 0x100, together 0x5927100.
TEST(VersionInfo, DigitsArePackedAsNibbles)
{
    EXPECT_EQ(platform::packVersionDigits(6, 4, 2), 0x642u);
    EXPECT_EQ(platform::packVersionDigits(59, 27, 100), 0x5927100u);
    auto movie = platform::FfmpegVersionInfo().movieToolkitVersion();
    ASSERT_TRUE(movie);
    // The exact number depends on the FFmpeg installed, so only zero is ruled out.
    EXPECT_GT(*movie, 0u);
}

TEST(SystemClock, GivesTextsAndSeconds)
{
    auto m = platform::SystemClock().now();
    EXPECT_FALSE(m.shortDate.empty());
    EXPECT_FALSE(m.longTime.empty());
    // A lower bound, as the time itself differs on each run. A count that began when the process
    // or the machine started would fall far below it.
    EXPECT_GT(m.totalSeconds, 1700000000);
}

TEST(FileTypeRegistry, LooksUpByNameAndFirstExtension)
{
    auto& r = platform::FileTypeRegistry::instance();
    r.clear();
    // This kind and the next have the same extensions. Both stay in the registry, and a lookup by
    // extension returns the first; .AIF finds it through the second entry of the list and in spite
    // of the capitals.
    r.registerKind({"audio/aiff", ".aiff;.aif;.aifc", "AIFF", "????"});
    r.registerKind({"audio/x-aiff", ".aiff;.aif;.aifc", "AIFF", "????"});
    r.registerKind({"Zelvarachord XML Document", "", "zLGd", "vUdi"});
    EXPECT_EQ(r.byName("Zelvarachord XML Document")->macType, "zLGd");
    EXPECT_FALSE(r.byName("VNsf2File"));
    EXPECT_EQ(r.byExtension(".AIF")->name, "audio/aiff");
    // The XML kind above was registered with no extension at all, and an empty search must not
    // match it.
    EXPECT_FALSE(r.byExtension(""));
    // .ai is only the beginning of .aiff and .aif; an entry has to match as a whole.
    EXPECT_FALSE(r.byExtension(".ai"));
    EXPECT_EQ(r.kinds().size(), 3u);
    r.clear();
}
