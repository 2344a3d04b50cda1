// Library files and their sidecars written unflushed and made durable together.
#include "engine/core/durablebatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/riffwriter.h"
#include "engine/platform/atomicfile.h"
#include "engine/platform/resourcestore.h"
#include "support/riffbytes.h"
#include "support/testpaths.h"

namespace {

namespace fs = std::filesystem;
using platform::AtomicFile;
using platform::ResourceFork;
using platform::ResourceStore;
using testsupport::readFile;

// Lists everything in the folder, sidecars and temporaries included. Directory iteration has no
// fixed order, so the names are sorted to make them comparable.
std::vector<std::string> names(const fs::path& dir)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Counts by name alone, so it also finds temporaries that no batch holds any more.
size_t temporaries(const fs::path& dir)
{
    const auto all = names(dir);
    return size_t(
        std::count_if(all.begin(), all.end(), [](const std::string& n) { return AtomicFile::isTemporaryName(n); }));
}

// A small RIFF file through the writer, staged in `batch`.
bool writeRiff(const fs::path& target, const std::string& type, DurableBatch& batch)
{
    RiffWriter w;
    // Because the batch is passed in, the commit at the end only stages the file; the target keeps
    // its old content until the batch itself commits.
    if (!w.openReplacing(target, &batch))
        return false;
    w.beginList("RIFF", type);
    w.writeChunk("data", "abc", 3);
    // Closes the RIFF list from beginList; writeChunk has already completed the data chunk.
    w.endChunk();
    return w.commit();
}

// The creator is the same for each fork, so a test that changes it can tell the updated sidecar
// from the others.
ResourceFork forkOfType(const std::string& type)
{
    ResourceFork fork;
    fork.finderType = type;
    fork.finderCreator = "Zlvc";
    return fork;
}

// Follows one batch from staging to commit, with new files, a replaced file, sidecars and a plain
// text file together.
TEST(DurableBatch, FilesAndSidecarsAppearTogetherOnCommit)
{
    testsupport::TempDir dir;
    const fs::path kept = dir / "kept.wav";
    testsupport::writeFile(kept, "old");
    DurableBatch batch;
    for (const char* name : {"a.wav", "b.wav", "kept.wav"}) {
        ASSERT_TRUE(writeRiff(dir / name, "WAVE", batch)) << name;
        ASSERT_TRUE(ResourceStore::save(dir / name, forkOfType("WAVE"), &batch)) << name;
    }
    // A later change in the same batch starts from the staged sidecar, not the missing one.
    ASSERT_TRUE(ResourceStore::update(
        dir / "a.wav", [](ResourceFork& f) { f.finderCreator = "Othr"; }, &batch));
    ASSERT_TRUE(AtomicFile::writeWhole(dir / "notes.txt", "notes", nullptr, &batch));
    // Three WAV files, three sidecars, the updated sidecar of a.wav and notes.txt make 8. The
    // update counts as an entry of its own and doesn't replace the earlier one.
    EXPECT_EQ(batch.size(), 8u);

    // The 8 staged temporaries plus the old kept.wav; no target has appeared yet.
    EXPECT_EQ(names(dir.path()).size(), 9u) << "only temporaries beside the old file";
    EXPECT_EQ(readFile(kept), "old");
    EXPECT_EQ(ResourceStore::list(dir.path()), std::vector<fs::path>{kept}) << "temporaries are never listed";

    const DurableBatchResult result = batch.commit();
    ASSERT_TRUE(result) << result.message;
    EXPECT_EQ(batch.size(), 0u);
    EXPECT_EQ(temporaries(dir.path()), 0u);
    // The RIFF size of 16 is 4 bytes for "WAVE", 8 for the data chunk's header, 3 for "abc" and 1
    // padding byte. The data chunk's own size stays 3, since padding isn't counted there.
    const std::string riff = "RIFF" + testsupport::le32(16) + "WAVEdata" + testsupport::le32(3) + "abc" + '\0';
    for (const char* name : {"a.wav", "b.wav", "kept.wav"}) {
        EXPECT_EQ(readFile(dir / name), riff) << name;
        EXPECT_EQ(ResourceStore::finderInfo(dir / name).type, "WAVE") << name;
    }
    // Both sidecars of a.wav were staged for the same target, so the later one has to win.
    EXPECT_EQ(ResourceStore::finderInfo(dir / "a.wav").creator, "Othr");
    EXPECT_EQ(ResourceStore::finderInfo(dir / "b.wav").creator, "Zlvc");
    EXPECT_EQ(readFile(dir / "notes.txt"), "notes");
}

// A batch that is never committed must leave no trace, whether it goes out of scope or is
// discarded by hand.
TEST(DurableBatch, DiscardAndDestructionLeaveTheOldFilesAndNoTemporary)
{
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "kept.wav", "old");
    {
        // The inner scope destroys this batch without a commit, which has to remove its
        // temporaries, the staged sidecar included.
        DurableBatch dropped;
        ASSERT_TRUE(writeRiff(dir / "new.wav", "WAVE", dropped));
        ASSERT_TRUE(writeRiff(dir / "kept.wav", "WAVE", dropped));
        ASSERT_TRUE(ResourceStore::save(dir / "kept.wav", forkOfType("WAVE"), &dropped));
    }
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"kept.wav"});

    DurableBatch batch;
    ASSERT_TRUE(writeRiff(dir / "kept.wav", "WAVE", batch));
    batch.discard();
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"kept.wav"});
    EXPECT_EQ(readFile(dir / "kept.wav"), "old");
    EXPECT_TRUE(batch.commit()) << "an empty batch commits";
}

TEST(DurableBatch, AnUnstagedFileStaysOutAndTheRestGoesIn)
{
    // A WAV file whose sidecar could not be staged is taken back: the commit puts the other file
    // and its sidecar in place, and neither the old file nor a temporary of the taken one changes.
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "kept.wav", "old");
    DurableBatch batch;
    ASSERT_TRUE(writeRiff(dir / "kept.wav", "WAVE", batch));
    ASSERT_TRUE(writeRiff(dir / "kept.wav", "WAVE", batch)); // staged twice: both go
    ASSERT_TRUE(writeRiff(dir / "new.wav", "WAVE", batch));
    ASSERT_TRUE(ResourceStore::save(dir / "new.wav", forkOfType("WAVE"), &batch));
    // True means something was taken back. One call drops both entries for the path, so the second
    // call finds nothing and returns false.
    EXPECT_TRUE(batch.unstage(dir / "kept.wav"));
    EXPECT_FALSE(batch.unstage(dir / "kept.wav"));
    EXPECT_FALSE(batch.staged(dir / "kept.wav"));
    // What remains is new.wav and its sidecar, matched by two temporaries on disk.
    EXPECT_EQ(batch.size(), 2u);
    EXPECT_EQ(temporaries(dir.path()), 2u);
    ASSERT_TRUE(batch.commit());
    EXPECT_EQ(readFile(dir / "kept.wav"), "old");
    // The list names the files themselves, not their sidecars, and kept.wav belongs to it without
    // having one.
    EXPECT_EQ(ResourceStore::list(dir.path()), (std::vector<fs::path>{dir / "kept.wav", dir / "new.wav"}));
    EXPECT_TRUE(ResourceStore::open(dir / "new.wav"));
    EXPECT_EQ(temporaries(dir.path()), 0u);
}

// All temporaries are flushed before the first rename. Here a.wav could have been put in place,
// yet it keeps its old content because b.wav failed to flush.
TEST(DurableBatch, FailedFlushPutsNothingInPlace)
{
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "a.wav", "old a");
    testsupport::writeFile(dir / "b.wav", "old b");
    DurableBatch batch;
    ASSERT_TRUE(AtomicFile::writeWhole(dir / "a.wav", "new a", nullptr, &batch));
    ASSERT_TRUE(AtomicFile::writeWhole(dir / "b.wav", "new b", nullptr, &batch));
    // staged() gives the path of the temporary waiting for this target, so the removal hits the
    // new content and not the old b.wav.
    fs::remove(*batch.staged(dir / "b.wav")); // the disk lost it before the flush

    const DurableBatchResult result = batch.commit();
    EXPECT_EQ(result.status, DurableBatchStatus::FlushFailed);
    EXPECT_NE(result.message.find("b.wav"), std::string::npos) << result.message;
    EXPECT_EQ(readFile(dir / "a.wav"), "old a");
    EXPECT_EQ(readFile(dir / "b.wav"), "old b");
    EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"a.wav", "b.wav"}));
}

// Renames run in staging order and aren't rolled back: a.wav is already new when b.wav fails, and
// c.wav is never tried.
TEST(DurableBatch, FailedRenameStopsThereAndKeepsWhatFollows)
{
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "c.wav", "old c");
    DurableBatch batch;
    ASSERT_TRUE(AtomicFile::writeWhole(dir / "a.wav", "new a", nullptr, &batch));
    ASSERT_TRUE(AtomicFile::writeWhole(dir / "b.wav", "new b", nullptr, &batch));
    ASSERT_TRUE(AtomicFile::writeWhole(dir / "c.wav", "new c", nullptr, &batch));
    // Made after staging, so writing the temporary succeeds and the trouble first shows at the
    // rename.
    fs::create_directories(dir / "b.wav" / "inside"); // a folder can't be replaced by a file

    const DurableBatchResult result = batch.commit();
    EXPECT_EQ(result.status, DurableBatchStatus::RenameFailed);
    EXPECT_NE(result.message.find("b.wav"), std::string::npos) << result.message;
    EXPECT_EQ(readFile(dir / "a.wav"), "new a") << "files staged before the failure are whole and in place";
    EXPECT_EQ(readFile(dir / "c.wav"), "old c");
    // The temporaries of b.wav and c.wav, which never got into place, are cleaned up as well.
    EXPECT_EQ(temporaries(dir.path()), 0u);
}

// Six threads stage 40 files each into one shared batch, and each file brings a sidecar: 240 files
// and 480 entries.
TEST(DurableBatch, StagingFromManyThreads)
{
    testsupport::TempDir dir;
    DurableBatch batch;
    constexpr int kThreads = 6, kFiles = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kFiles; ++i) {
                // The thread number in the name keeps threads from staging the same target.
                const fs::path file = dir / (std::to_string(t) + "-" + std::to_string(i) + ".wav");
                // Results aren't checked inside the threads; a failed staging shows up afterwards
                // as a wrong batch size.
                writeRiff(file, "WAVE", batch);
                ResourceStore::save(file, forkOfType("WAVE"), &batch);
            }
        });
    // All threads must have ended before the batch is counted and committed.
    for (auto& t : threads)
        t.join();
    ASSERT_EQ(batch.size(), size_t(2 * kThreads * kFiles));
    ASSERT_TRUE(batch.commit());
    EXPECT_EQ(names(dir.path()).size(), size_t(2 * kThreads * kFiles));
    EXPECT_EQ(ResourceStore::list(dir.path()).size(), size_t(kThreads * kFiles));
    EXPECT_EQ(temporaries(dir.path()), 0u);
}

}
