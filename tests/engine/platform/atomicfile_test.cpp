// Whole-or-nothing replacement of files.
#include "engine/platform/atomicfile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "support/riffbytes.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;
using platform::AtomicFile;

namespace {

using testsupport::readFile;

}

// Writes the same path twice, so that the first call covers an absent target and the second an
// existing one whose mode was changed in between.
TEST(AtomicFile, ReplacesContentKeepsModeAndLeavesNoTemporaryFile)
{
    testsupport::TempDir dir;
    fs::path f = dir / "prefs";
    ASSERT_TRUE(AtomicFile::writeWhole(f, "one"));
    ::chmod(f.c_str(), 0640);
    // The length is given because a string built from the literal alone would end at the zero byte
    // and hold 3 characters instead of 9.
    ASSERT_TRUE(AtomicFile::writeWhole(f, std::string("two\0bytes", 9)));
    EXPECT_EQ(readFile(f), std::string("two\0bytes", 9));
    struct stat st {};
    ::stat(f.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(AtomicFile, AbandonedWriteLeavesTheOldFile)
{
    testsupport::TempDir dir;
    fs::path f = dir / "doc.xml";
    ASSERT_TRUE(AtomicFile::writeWhole(f, "old"));
    {
        // The inner block ends the writer's life before the checks. Its destructor has to drop the
        // temporary file, since commit() is the step that puts the new content in place.
        AtomicFile w(f);
        ASSERT_TRUE(w.ok());
        w.write("half of the new");
        // no commit: the writer failed half-way
    }
    EXPECT_EQ(readFile(f), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(AtomicFile, FailureIsReportedAndChangesNothing)
{
    testsupport::TempDir dir;
    std::string error;
    // The parent folder does not exist and is not created, so no temporary can be opened beside
    // the target.
    EXPECT_FALSE(AtomicFile::writeWhole(dir / "missing" / "f", "x", &error));
    EXPECT_FALSE(error.empty());
}

// scripts/test runs the PermissionDenied tests once more as an unprivileged user when it runs
// as root, for whom no folder is closed.
TEST(AtomicFile, PermissionDeniedKeepsTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into any folder";
    testsupport::TempDir dir;
    std::string error;
    fs::path f = dir / "kept";
    ASSERT_TRUE(AtomicFile::writeWhole(f, "old"));
    // The file itself stays writable; only the folder is closed. Replacing needs a new entry in
    // the folder, so the write must fail here and not fall back to overwriting the old file in
    // place.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(AtomicFile::writeWhole(f, "new", &error));
    // Write permission is given back because without it an unprivileged user could not delete the
    // file from the folder afterwards.
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(f), "old");
}

// An accepted name has a leading dot, the final file's name, a dot, twelve lowercase hex digits
// and .tmp. Each refused name breaks one or more of these parts; the last has the digits but no
// file name before them.
TEST(AtomicFile, TemporaryNamesAreRecognised)
{
    EXPECT_TRUE(AtomicFile::isTemporaryName(".prefs.0123456789ab.tmp"));
    EXPECT_FALSE(AtomicFile::isTemporaryName("prefs.0123456789ab.tmp"));
    EXPECT_FALSE(AtomicFile::isTemporaryName(".prefs.0123456789AB.tmp"));
    EXPECT_FALSE(AtomicFile::isTemporaryName("notes.tmp"));
    EXPECT_FALSE(AtomicFile::isTemporaryName(".0123456789ab.tmp"));
}
