// RiffWriter writing through a temporary file that commit() puts in place of the target.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "engine/core/riffwriter.h"
#include "support/riffbytes.h"
#include "support/testpaths.h"

namespace {

namespace fs = std::filesystem;

using testsupport::readFile;

// Counts hidden files too, as directory_iterator leaves out only "." and "..", so a temporary file
// shows whatever its name is.
size_t entries(const fs::path& dir)
{
    return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(RiffWriterReplacing, TargetChangesOnlyOnCommit)
{
    testsupport::TempDir dir;
    const fs::path target = dir / "bank.sf2";
    testsupport::writeFile(target, "old");
    ::chmod(target.c_str(), 0640);
    {
        // The list is complete, but the writer goes out of scope without commit(), so its
        // destructor has to remove the temporary file and bring two entries back to one.
        RiffWriter w;
        ASSERT_TRUE(w.openReplacing(target));
        w.beginList("RIFF", "test");
        w.endChunk();
        EXPECT_EQ(readFile(target), "old");
        EXPECT_EQ(entries(dir.path()), 2u) << "the temporary file sits beside the target";
    } // dropped without commit
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(entries(dir.path()), 1u);

    RiffWriter w;
    ASSERT_TRUE(w.openReplacing(target));
    w.beginList("RIFF", "test");
    w.endChunk();
    ASSERT_TRUE(w.commit());
    // The size 4 is the list type alone, as the list has no children.
    EXPECT_EQ(readFile(target), "RIFF" + testsupport::le32(4) + "test");
    EXPECT_EQ(entries(dir.path()), 1u);
    // The committed data was written to a new file with a mode of its own, so the 0640 set on the
    // old target has to be carried over.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
        << "a replaced file keeps its mode";
}

TEST(RiffWriterReplacing, FailuresLeaveNothingBehind)
{
    testsupport::TempDir dir;
    RiffWriter w;
    EXPECT_FALSE(w.openReplacing(dir / "no folder" / "bank.sf2"));

    RiffWriter open;
    ASSERT_TRUE(open.openReplacing(dir / "bank.sf2"));
    open.beginChunk("data"); // left open: the file would hold a placeholder size
    EXPECT_FALSE(open.commit());
    // Counted while the writer still exists, so the failed commit() must itself have removed the
    // temporary file, not leave that to the destructor.
    EXPECT_EQ(entries(dir.path()), 0u);
}

}
