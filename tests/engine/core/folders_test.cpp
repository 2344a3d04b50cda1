// The application folders under XDG, and the one-time copy of an older library.
#include "engine/core/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/exceptions.h"
#include "engine/platform/resourcestore.h"
#include "engine/platform/services.h"
#include "support/riffbytes.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own XDG home and a recorder for the copy progress window. Members are
// destroyed in reverse order, so the scoped services, whose factory uses the recorder and the
// counter, go before both.
struct FoldersTest : ::testing::Test {
    testsupport::ScopedXdgHome home;
    std::shared_ptr<platform::FakeLibraryCopyProgress> progress = std::make_shared<platform::FakeLibraryCopyProgress>();
    int windowsMade = 0;
    platform::ScopedServices scoped{[this] {
        platform::Services s;
        s.makeLibraryCopyProgress = [this]() -> std::unique_ptr<platform::LibraryCopyProgress> {
            // Counts windows made, not shown, so a test can prove that no copy was even begun.
            ++windowsMade;
            // Hand out a forwarder so the test keeps the recorded calls.
            struct Forward : platform::LibraryCopyProgress {
                // The code under test owns the forwarder and destroys it when done. The shared
                // pointer keeps the recorder alive for the checks that follow.
                std::shared_ptr<platform::FakeLibraryCopyProgress> p;
                void show() override { p->show(); }
                void setDisplay(const std::string& t, int v, int m) override { p->setDisplay(t, v, m); }
                bool bailout() const override { return p->bailout(); }
                void close() override { p->close(); }
            };
            auto f = std::make_unique<Forward>();
            f->p = progress;
            return f;
        };
        return s;
    }()};

    // Read from the environment at each call. The variable must be set, since a path can't be
    // built from a null pointer.
    fs::path data() const { return std::getenv("XDG_DATA_HOME"); }
    fs::path config() const { return std::getenv("XDG_CONFIG_HOME"); }
    // The old library lies under the config folder, the new one under the data folder.
    fs::path oldLibrary() const { return config() / "Zelvarachord" / "Library"; }
};

// Creates the parent folders first, because an ofstream doesn't make them and would fail without a
// word.
void touch(const fs::path& p, const std::string& text = "x")
{
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

using testsupport::readFile;

}

TEST_F(FoldersTest, FreshAccountCreatesTheProductFolderAndItsChildrenOnDemand)
{
    auto library = fiLibraryFolder();
    ASSERT_TRUE(library);
    EXPECT_EQ(*library, data() / "Zelvarachord" / "Library");
    EXPECT_TRUE(fs::is_directory(*library));
    // Asking for the library must not create its sibling folders; Logs appears when it is asked
    // for.
    EXPECT_FALSE(fs::exists(data() / "Zelvarachord" / "Logs"));
    EXPECT_EQ(*fiLogsFolder(), data() / "Zelvarachord" / "Logs");
    EXPECT_EQ(*fiPreviewFolder(), data() / "Zelvarachord" / ".Preview");
    EXPECT_TRUE(fs::is_directory(data() / "Zelvarachord" / ".Preview"));
    EXPECT_EQ(windowsMade, 0) << "no old library, no progress window";
}

TEST_F(FoldersTest, MissingDataFolderIsCreated)
{
    fs::remove_all(data());
    EXPECT_TRUE(fiLibraryFolder());
}

// The copy runs backwards through the names while the progress value counts up: c.wav is 1 of 3,
// a.wav is 3 of 3.
TEST_F(FoldersTest, OldLibraryIsCopiedOnceLastItemFirst)
{
    touch(oldLibrary() / "a.wav", "A");
    touch(oldLibrary() / "b.wav", "B");
    touch(oldLibrary() / "c.wav", "C");
    platform::ResourceFork fork;
    // Stored in the sidecar of b.wav, to show below that the copy carries it along.
    fork.addText("BLup", 128, "", "1234");
    ASSERT_TRUE(platform::ResourceStore::save(oldLibrary() / "b.wav", fork));

    auto library = fiLibraryFolder();
    ASSERT_TRUE(library);
    EXPECT_EQ(progress->shown, 1);
    EXPECT_EQ(progress->closed, 1);
    ASSERT_EQ(progress->displays.size(), 3u);
    const char* order[] = {"c.wav", "b.wav", "a.wav"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(progress->displays[i].text, std::string("Processing ") + order[i] + "\u2026");
        EXPECT_EQ(progress->displays[i].value, i + 1);
        EXPECT_EQ(progress->displays[i].maximum, 3);
    }
    for (const char* n : order) {
        EXPECT_TRUE(fs::exists(*library / n));
        EXPECT_TRUE(fs::exists(oldLibrary() / n)) << "the old library keeps its files";
    }
    auto copied = platform::ResourceStore::open(*library / "b.wav");
    ASSERT_TRUE(copied) << "the sidecar travels with its file";
    EXPECT_EQ(copied->text("BLup", 128), "1234");

    // The product folder exists now: no second copy, even with the old library still there.
    fs::remove(*library / "a.wav");
    fiLibraryFolder();
    EXPECT_FALSE(fs::exists(*library / "a.wav"));
    EXPECT_EQ(windowsMade, 1);
}

// Neither a linked library file nor a linked sidecar is followed or copied, so content outside the
// old library can't get into the new one. The regular a.wav is still copied, without its sidecar.
TEST_F(FoldersTest, OldLibraryLinksStayBehind)
{
    const fs::path secret = home.root() / "secret";
    touch(secret, "private");
    touch(oldLibrary() / "a.wav", "A");
    fs::create_symlink(secret, oldLibrary() / "link.wav");
    fs::create_symlink(secret, platform::ResourceStore::sidecarPath(oldLibrary() / "a.wav"));
    auto library = fiLibraryFolder();
    ASSERT_TRUE(library);
    EXPECT_EQ(readFile(*library / "a.wav"), "A");
    // symlink_status looks at the link itself, so even a dangling link would be noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(*library / "link.wav")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(platform::ResourceStore::sidecarPath(*library / "a.wav"))));
}

TEST_F(FoldersTest, EmptyOldLibraryOpensAndClosesTheWindow)
{
    fs::create_directories(oldLibrary());
    fiLibraryFolder();
    EXPECT_EQ(progress->shown, 1);
    EXPECT_EQ(progress->closed, 1);
    EXPECT_TRUE(progress->displays.empty());
}

// After one item the window reports a bailout. The copy runs from the end, so b.wav is there and
// a.wav is not, and the window still gets closed.
TEST_F(FoldersTest, BailoutStopsTheCopy)
{
    touch(oldLibrary() / "a.wav");
    touch(oldLibrary() / "b.wav");
    progress->bailoutAfter = 1;
    auto library = fiLibraryFolder();
    EXPECT_TRUE(fs::exists(*library / "b.wav"));
    EXPECT_FALSE(fs::exists(*library / "a.wav"));
    EXPECT_EQ(progress->closed, 1);
}

// A plain file in place of Library affects the library alone; Logs next to it still works.
TEST_F(FoldersTest, FilesInPlaceOfFolders)
{
    fs::create_directories(data() / "Zelvarachord");
    touch(data() / "Zelvarachord" / "Library");
    EXPECT_FALSE(fiLibraryFolder());
    EXPECT_TRUE(fiLogsFolder());

    fs::remove_all(data() / "Zelvarachord");
    touch(data() / "Zelvarachord");
    // The product folder's path is returned even though a file sits there. The failure shows one
    // level down, where the children can't be created.
    EXPECT_EQ(*fiZLAppSupportFolder(), data() / "Zelvarachord");
    EXPECT_FALSE(fiLibraryFolder());
    EXPECT_FALSE(fiLogsFolder());
    EXPECT_FALSE(fiPreviewFolder());
}

// The links lead to a real folder, so it is the link itself that gets each child refused.
TEST_F(FoldersTest, LinkedChildFoldersAreNotUsed)
{
    const fs::path elsewhere = home.root() / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(data() / "Zelvarachord");
    for (const char* name : {"Library", "Logs", ".Preview"})
        fs::create_directory_symlink(elsewhere, data() / "Zelvarachord" / name);
    EXPECT_FALSE(fiLibraryFolder());
    EXPECT_FALSE(fiLogsFolder());
    EXPECT_FALSE(fiPreviewFolder());
}

TEST_F(FoldersTest, OnlyTheLockHolderMayDelete)
{
    auto lock = std::make_shared<platform::FakeDataFolderLock>();
    // Starts from the fixture's services and changes the lock alone; the nested scope then covers
    // the fixture's own.
    platform::Services s = platform::currentServices();
    s.dataFolderLock = lock;
    platform::ScopedServices guarded(s);
    EXPECT_TRUE(mayDeleteInDataFolders());
    lock->held = false;
    EXPECT_FALSE(mayDeleteInDataFolders());
}

// Without a data folder the functions differ: the product and library folders come back empty,
// while logs, preview and sound banks raise NilObjectException. Callers have to be ready for both.
// Deleting is refused as well.
TEST_F(FoldersTest, NoDataFolderAtAll)
{
    platform::Services s = platform::currentServices();
    s.specialFolders = std::make_shared<platform::FakeSpecialFolders>();
    platform::ScopedServices none(s);
    EXPECT_FALSE(fiZLAppSupportFolder());
    EXPECT_FALSE(fiLibraryFolder());
    EXPECT_THROW(fiLogsFolder(), NilObjectException);
    EXPECT_THROW(fiPreviewFolder(), NilObjectException);
    EXPECT_THROW(fiSoundBankFolder(), NilObjectException);
    EXPECT_FALSE(mayDeleteInDataFolders());
}

// These paths are only worked out, never created, so a caller must check that the folder exists
// before using it.
TEST_F(FoldersTest, SoundBankFoldersAreReturnedWhetherOrNotTheyExist)
{
    EXPECT_EQ(fiSoundBankFolder(), data() / "sounds" / "sf2");
    EXPECT_FALSE(fs::exists(fiSoundBankFolder()));
    EXPECT_EQ(fiSuperSoundBankFolder(), fs::path("/usr/share/sounds/sf2"));
    EXPECT_EQ(fiZLPreferencesFolder(), config() / "Zelvarachord");
}
