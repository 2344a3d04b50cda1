/*
 * Checks a temporary folder that lives as long as its object. The folder and the files created in
 * it are open to their owner only, repeated requests give different names, and destruction removes
 * the folder with its contents. One further folder is shared by the whole process.
 */
#include "engine/core/privatetempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <set>

namespace fs = std::filesystem;

TEST(PrivateTempDir, IsPrivateMakesFreshNamesAndCleansUp)
{
    fs::path where;
    {
        PrivateTempDir dir;
        where = dir.path();
        struct stat st {};
        ASSERT_EQ(::stat(where.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        std::set<fs::path> names;
        for (int i = 0; i < 50; ++i) {
            fs::path f = dir.createFile(".wav");
            EXPECT_EQ(f.parent_path(), where);
            EXPECT_EQ(f.extension(), ".wav");
            EXPECT_TRUE(fs::is_regular_file(f));
            ASSERT_EQ(::stat(f.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u);
            names.insert(f);
        }
        EXPECT_EQ(names.size(), 50u);
        EXPECT_EQ(dir.createFile("/../../x").parent_path(), where) << "a suffix can't leave the folder";
        // This subfolder wasn't made through dir and isn't empty, so the cleanup has to be
        // recursive; removing just the known files would leave the folder behind.
        fs::create_directory(where / "sub");
        std::ofstream(where / "sub" / "f") << "x";
    }
    EXPECT_FALSE(fs::exists(where));
}

TEST(PrivateTempDir, ProcessFolderIsShared)
{
    EXPECT_EQ(PrivateTempDir::process().path(), PrivateTempDir::process().path());
    EXPECT_TRUE(fs::is_directory(PrivateTempDir::process().path()));
}
