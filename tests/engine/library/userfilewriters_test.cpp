// Every writer of a file the user chose (documents, reports, bank builds, exports, preferences)
// follows one rule: through a link to its target, keeping the link; a place that is neither a
// regular file nor absent is refused and left alone; a legal 250-byte name works; nothing but
// the file is left behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/riffwriter.h"
#include "engine/document/documentsavefile.h"
#include "engine/library/audioexport.h"
#include "engine/platform/atomicfile.h"
#include "engine/reports/reportexport.h"
#include "support/riffbytes.h"
#include "support/sinewav.h"
#include "support/testpaths.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;

// A name and a function that writes some content to the path it is given and returns true on
// success. The lambdas in writers() turn each writer's own result into that one bool, so every
// test can run the same loop over all of them. The name also serves as a file name in the tests,
// so it must be a legal one and unique in the list.
struct Writer {
    const char* name;
    std::function<bool(const fs::path& target)> write;
};

// sourceWav is read by the export writer alone, and only when that writer runs. Tests that just
// need the number of writers can therefore pass an empty path, as in writers({}).size().
std::vector<Writer> writers(const fs::path& sourceWav)
{
    return {
        {"document", [](const fs::path& t) { return bool(saveDocumentFile(t, "<document/>")); }},
        {"report", [](const fs::path& t) { return !reportexport::write(t, "<html></html>"); }},
        {"bank build",
         [](const fs::path& t) {
             // A RIFF list with nothing in it is enough here: the write goes through
             // openReplacing() and commit(), and a target that is refused at opening ends it
             // before any chunk is begun.
             RiffWriter w;
             if (!w.openReplacing(t))
                 return false;
             w.beginList("RIFF", "sfbk");
             w.endChunk();
             return w.commit();
         }},
        {"export",
         [sourceWav](const fs::path& t) {
             return bool(audioexport::exportFile(sourceWav, t, audioexport::Format::Wav));
         }},
        {"preferences", [](const fs::path& t) { return platform::AtomicFile::writeWhole(t, "prefs"); }},
    };
}

size_t entries(const fs::path& dir)
{
    // The iterator does not descend into folders but does return hidden names, so a forgotten
    // dot-file temporary raises the count.
    return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(UserFileWriters, ALinkIsWrittenThroughAndStaysALink)
{
    testsupport::TempDir dir;
    fs::create_directories(dir / "real");
    fs::create_directories(dir / "chosen");
    testsupport::writeSineWav(dir / "source.wav");
    for (const Writer& w : writers(dir / "source.wav")) {
        SCOPED_TRACE(w.name);
        const fs::path real = dir / "real" / w.name, link = dir / "chosen" / w.name;
        writeFile(real, "old");
        ::chmod(real.c_str(), 0640);
        // A relative link is resolved from the folder that holds it, so "../real/document" inside
        // chosen leads to real/document whatever the working directory is.
        fs::create_symlink(fs::path("..") / "real" / w.name, link);
        ASSERT_TRUE(w.write(link));
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_NE(readFile(real), "old");
        // The mode set above must survive the write. A new file put in the old one's place without
        // copying the mode would show the default permissions instead of 0640.
        EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

        // A link that leads to no file yet makes its target.
        const fs::path dangling = dir / "chosen" / (std::string(w.name) + " new");
        fs::create_symlink(fs::path("..") / "real" / (std::string(w.name) + " new"), dangling);
        ASSERT_TRUE(w.write(dangling));
        EXPECT_TRUE(fs::is_symlink(dangling));
        EXPECT_TRUE(fs::is_regular_file(dir / "real" / (std::string(w.name) + " new")));
    }
    // Each of the five writers leaves its old file and its " new" one, so 10 entries are expected.
    // The source lies one level up and is not counted.
    EXPECT_EQ(entries(dir / "real"), 2 * writers({}).size()) << "no temporary file is left";
    EXPECT_EQ(entries(dir / "chosen"), 2 * writers({}).size());
}

TEST(UserFileWriters, WhatIsNoRegularFileIsRefusedAndLeftAlone)
{
    testsupport::TempDir dir;
    testsupport::writeSineWav(dir / "source.wav");
    // Opening a pipe for writing normally blocks until someone reads from it, so a writer that
    // lost its check could hang this test rather than fail it.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    fs::create_symlink("pipe", dir / "link to pipe");
    fs::create_symlink("folder", dir / "link to folder");
    for (const Writer& w : writers(dir / "source.wav"))
        for (const char* place : {"pipe", "folder", "link to pipe", "link to folder"})
            EXPECT_FALSE(w.write(dir / place)) << w.name << " over " << place;
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    EXPECT_TRUE(fs::is_symlink(dir / "link to pipe"));
    // source.wav, pipe, folder and the two links make five. The number also covers temporaries
    // that a refused write might have left beside the target.
    EXPECT_EQ(entries(dir.path()), 5u);
}

TEST(UserFileWriters, ALegalLongNameWorks)
{
    testsupport::TempDir dir;
    testsupport::writeSineWav(dir / "source.wav");
    for (const Writer& w : writers(dir / "source.wav")) {
        // For "document" this adds 242 letters to the 8 there are. A name may have 255 bytes on
        // the usual Linux file systems, so a temporary that simply appended a longer suffix to the
        // final name could not be created.
        const std::string name = std::string(w.name) + std::string(250 - std::string(w.name).size(), 'n');
        ASSERT_EQ(name.size(), 250u);
        EXPECT_TRUE(w.write(dir / name)) << w.name;
        EXPECT_TRUE(fs::is_regular_file(dir / name)) << w.name;
    }
    EXPECT_EQ(entries(dir.path()), 1 + writers({}).size());
}

}
