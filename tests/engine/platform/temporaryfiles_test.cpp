// The temporaries of replacing writes: their names, their debris, and writes through links.
#include "engine/platform/temporaryfiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/atomicfile.h"
#include "engine/platform/resourcestore.h"
#include "support/riffbytes.h"
#include "support/testpaths.h"

namespace {

namespace fs = std::filesystem;
using platform::AtomicFile;
namespace temporaryfiles = platform::temporaryfiles;
using testsupport::readFile;
using testsupport::writeFile;

// A directory iterator returns entries in no defined order, so the names are sorted to be
// comparable with a fixed list.
std::vector<std::string> names(const fs::path& dir)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Debris of a write killed an hour ago.
fs::path debris(const fs::path& dir, const std::string& name)
{
    const fs::path p = dir / name;
    writeFile(p, "half a file");
    // The time is set after the content, since writing would make the file look new again.
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(1));
    return p;
}

TEST(TemporaryFiles, NamesAreRecognisedAndFitBesideAnyLegalName)
{
    // The last name has 255 bytes, with a two-byte character at bytes 237 and 238. With a leading
    // dot and an ending of 17 bytes such as .0123456789ab.tmp, 237 bytes of the name would fit,
    // and a cut by bytes alone would fall inside that character.
    for (const std::string& finalName : {std::string("bank.sf2"), std::string(250, 'x'), std::string(255, 'y'),
                                         std::string(236, 'a') + "\xC3\xA9" + std::string(17, 'b')}) {
        const std::string name = temporaryfiles::makeName(finalName);
        EXPECT_TRUE(temporaryfiles::isTemporaryName(name)) << name;
        EXPECT_LE(name.size(), 255u);
        // A first byte left alone would stand directly before the dot of the ending, so that pair
        // must not occur.
        EXPECT_EQ(name.find("\xC3."), std::string::npos) << "no character cut in two";
    }
    struct Case {
        const char* name;
        bool temporary;
    };
    // Two endings count: twelve lowercase hex digits with .tmp and sixteen with .part. Among the
    // refused, .song.wav.12345.part has too few digits and .song.wav.rsrc is a sidecar, which a
    // clean-up must never take for debris.
    for (const Case& c : std::initializer_list<Case>{{".prefs.0123456789ab.tmp", true},
                                                     {".bank.sf2.0123456789abcdef.part", true},
                                                     {"prefs.0123456789ab.tmp", false},
                                                     {".prefs.0123456789AB.tmp", false},
                                                     {"notes.tmp", false},
                                                     {".0123456789ab.tmp", false},
                                                     {".song.wav.12345.part", false},
                                                     {".song.wav.rsrc", false}})
        EXPECT_EQ(temporaryfiles::isTemporaryName(c.name), c.temporary) << c.name;
}

TEST(TemporaryFiles, StaleDebrisGoesLiveTemporariesAndOtherFilesStay)
{
    testsupport::TempDir dir;
    AtomicFile running(dir / "doc.xml"); // a write going on in this process
    ASSERT_TRUE(running.ok());
    const std::string live = running.temporaryPath().filename().string();
    // The live temporary is made as old as the debris. Age and name would both condemn it, so it
    // stays only if removeStale() knows that this process is still writing it.
    fs::last_write_time(running.temporaryPath(), fs::file_time_type::clock::now() - std::chrono::hours(1));

    debris(dir.path(), ".bank.sf2.0123456789abcdef.part");
    debris(dir.path(), ".report.html.0123456789ab.tmp");
    // This one and the next are old but do not have a temporary's name, so age alone must not
    // remove a file.
    debris(dir.path(), ".notes.txt");
    debris(dir.path(), "target");
    // The link and the folder do have such a name but are no regular files, and both must stay, as
    // must the link's target.
    fs::create_symlink(dir / "target", dir / ".linked.0123456789ab.tmp");
    fs::create_directory(dir / ".folder.0123456789ab.tmp");

    // Only the .part and the .tmp written by debris() meet every condition.
    EXPECT_EQ(temporaryfiles::removeStale(dir.path()), 2u);
    std::vector<std::string> left{".folder.0123456789ab.tmp", ".linked.0123456789ab.tmp", live, ".notes.txt", "target"};
    // The live name has a part that is not known beforehand, so its place in the order is found by
    // sorting, as names() does.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(names(dir.path()), left);
    running.write("new");
    // The commit can succeed only if the temporary outlived the clean-up.
    EXPECT_TRUE(running.commit());
    EXPECT_EQ(readFile(dir / "doc.xml"), "new");
}

TEST(TemporaryFiles, TheNextWriteIntoTheFolderRemovesDebris)
{
    testsupport::TempDir dir;
    debris(dir.path(), ".Piano.wav.0123456789abcdef.part");
    debris(dir.path(), ".Piano.wav.rsrc.0123456789ab.tmp");
    // The debris belongs to other files than prefs, one of them a sidecar. A write clears the
    // whole folder of stale temporaries, not only those of its own target.
    ASSERT_TRUE(AtomicFile::writeWhole(dir / "prefs", "x"));
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"prefs"});
}

TEST(TemporaryFiles, ListingsLeaveTemporariesOut)
{
    testsupport::TempDir dir;
    writeFile(dir / "a.wav", "a");
    // These temporaries are fresh, so the listing has to leave them out by name and cannot count
    // on a clean-up having removed them.
    writeFile(dir / ".a.wav.0123456789abcdef.part", "a");
    writeFile(dir / ".a.wav.0123456789ab.tmp", "a");
    EXPECT_EQ(platform::ResourceStore::list(dir.path()), std::vector<fs::path>{dir / "a.wav"});
}

}
