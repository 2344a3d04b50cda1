// The library audit over a folder of good, damaged and vanishing files, and its one serial worker:
// requests made while a run goes on merge into one more run.
#include "engine/library/libraryauditor.h"
#include "engine/platform/atomicfile.h"
#include "libraryfixture.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <set>
#include <sys/stat.h>

using namespace testsupport;
using libtest::blupTexts;
namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture object for each test, so no test sees files or sidecars made by
// another.
class Audit : public ::testing::Test {
protected:
    libtest::LibraryKinds kinds;
    TempDir lib;

    // Writes silence of a chosen length. A 16-bit mono frame takes two bytes, so the default 100
    // frames give 200 bytes of sound data.
    fs::path wav(const std::string& name, uint32_t frames = 100)
    {
        const fs::path file = lib / name;
        libtest::writeBytes(file, wavFile(1, 22050, 16, std::string(frames * 2, '\0')));
        return file;
    }
};

TEST_F(Audit, GivesMetadataToWaveFilesThatLackItAndLeavesTheRest)
{
    wav("a-bare.wav");
    const fs::path picture = wav("b-picture-only.wav");
    // This file has a resource but none of the BLup texts, so having a sidecar must not be enough
    // to count as complete.
    platform::ResourceStore::addResource(picture, {"PICT", 15128, "Waveform Overview", {1}});
    const fs::path noRate = wav("c-no-rate.wav");
    // Text 134, the sample rate, is missing here. The pan of 300 is a marker: it turns to 0 below
    // if the texts are written anew rather than filled in.
    platform::ResourceStore::update(noRate, [](platform::ResourceFork& f) {
        f.addText("BLup", 133, "sampleSize", "16");
        f.addText("BLup", 136, "pan", "300");
    });
    const fs::path complete = wav("d-complete.wav");
    // Three texts with the sample rate among them are enough for the file to be left alone, so
    // both the count of 3 and the pan of 300 must survive.
    platform::ResourceStore::update(complete, [](platform::ResourceFork& f) {
        f.addText("BLup", 133, "sampleSize", "16");
        f.addText("BLup", 134, "sampleRate", "22050");
        f.addText("BLup", 136, "pan", "300");
    });
    // The header has a format chunk but no data chunk, so there is no sound to describe.
    libtest::writeBytes(lib / "e-damaged.wav", list("RIFF", "WAVE", chunk("fmt ", fmtFields(1, 1, 8000, 8))));
    fs::copy_file(libtest::fixture("s16.aiff"), lib / "f-other.aiff");
    // Opening a FIFO for reading normally blocks until a writer appears, so an audit that opened
    // it by its .wav name would hang the test.
    ASSERT_EQ(mkfifo((lib / "g-fifo.wav").c_str(), 0600), 0);
    wav("h-last.wav", 7);

    std::set<std::string> written;
    std::mutex m;
    LibraryAuditor::Listener listener;
    listener.fileWritten = [&](const fs::path& f) {
        // The lock keeps the set sound whichever thread calls back. It is read only after
        // auditFolder has returned.
        std::lock_guard lock(m);
        written.insert(f.filename().string());
    };
    const auto summary = LibraryAuditor::auditFolder(lib.path(), listener);

    EXPECT_EQ(written, (std::set<std::string>{"a-bare.wav", "b-picture-only.wav", "c-no-rate.wav", "h-last.wav"}));
    EXPECT_EQ(summary.skipped, 1); // the damaged file; the FIFO is never opened
    EXPECT_EQ(blupTexts(lib / "a-bare.wav").size(), 10u);
    EXPECT_EQ(blupTexts(lib / "a-bare.wav")[134], "22050");
    EXPECT_EQ(blupTexts(picture).size(), 10u);
    EXPECT_NE(platform::ResourceStore::open(picture)->find("PICT", 15128), nullptr);
    EXPECT_EQ(platform::ResourceStore::finderInfo(picture).creator, "zLGb");
    EXPECT_EQ(blupTexts(noRate)[136], "0"); // rewritten whole
    EXPECT_EQ(blupTexts(complete).size(), 3u);
    EXPECT_EQ(blupTexts(complete)[136], "300");
    EXPECT_TRUE(blupTexts(lib / "e-damaged.wav").empty());
    EXPECT_FALSE(fs::exists(platform::ResourceStore::sidecarPath(lib / "e-damaged.wav")));
    EXPECT_FALSE(fs::exists(platform::ResourceStore::sidecarPath(lib / "f-other.aiff")));
    // Text 132 follows the length of the file: 7 frames here, not the default 100.
    EXPECT_EQ(blupTexts(lib / "h-last.wav")[132], "7");

    // A second run finds nothing left to do.
    written.clear();
    const auto again = LibraryAuditor::auditFolder(lib.path(), listener);
    EXPECT_TRUE(written.empty());
    // Files completed by the first run no longer count as audited, which leaves just the damaged
    // one.
    EXPECT_EQ(again.audited, 1); // the damaged file is tried again, and skipped again
}

TEST_F(Audit, AFileThatVanishesDuringTheRunIsSkipped)
{
    wav("a.wav");
    wav("b.wav");
    wav("c.wav");
    LibraryAuditor::Listener listener;
    // Deleting inside the callback puts the loss in the middle of the run without any sleeping,
    // because the caller waits for the callback to return. The test relies on b.wav not having
    // been handled by the first report.
    listener.progress = [&](int done, int) {
        if (done == 1)
            fs::remove(lib / "b.wav");
    };
    const auto summary = LibraryAuditor::auditFolder(lib.path(), listener);
    EXPECT_EQ(blupTexts(lib / "a.wav").size(), 10u);
    EXPECT_EQ(blupTexts(lib / "c.wav").size(), 10u);
    EXPECT_FALSE(fs::exists(platform::ResourceStore::sidecarPath(lib / "b.wav")));
    EXPECT_EQ(summary.written, 2);
}

TEST_F(Audit, RequestsDuringARunMergeIntoOnePendingRun)
{
    wav("a.wav");
    wav("b.wav");
    std::promise<void> entered, release;
    auto released = release.get_future().share();
    std::atomic<bool> first{true};
    LibraryAuditor::Listener listener;
    listener.progress = [&](int, int) {
        // Only the first report of the first run blocks. Later reports, also those of later runs,
        // must pass, since setting the promise a second time would throw.
        if (first.exchange(false)) {
            entered.set_value();
            released.wait();
        }
    };
    // Declared after the promises and the flag, the auditor is destroyed before them, so its
    // callback never refers to dead objects.
    LibraryAuditor auditor(listener);
    auditor.AuditLibrary(lib.path());
    // The first run is now known to be under way and held, so the requests that follow surely
    // arrive during it.
    entered.get_future().wait();
    for (int i = 0; i < 5; ++i)
        auditor.AuditLibrary(lib.path());
    EXPECT_TRUE(auditor.busy());
    // This has to come before wait(), or the run would wait for the release and the test for the
    // run.
    release.set_value();
    auditor.wait();
    // Six requests give two runs: the one held, and one for the five that came meanwhile.
    EXPECT_EQ(auditor.runs(), 2);
    EXPECT_FALSE(auditor.busy());
    // Idle again: the next request starts a run of its own.
    auditor.AuditLibrary(lib.path());
    auditor.wait();
    EXPECT_EQ(auditor.runs(), 3);
    EXPECT_EQ(blupTexts(lib / "b.wav").size(), 10u);
}

TEST_F(Audit, NoFolderNoRun)
{
    // A path that does not exist and an empty path both give an empty summary instead of an
    // exception.
    EXPECT_EQ(LibraryAuditor::auditFolder(lib / "absent", {}).entries, 0);
    EXPECT_EQ(LibraryAuditor::auditFolder({}, {}).entries, 0);
}

} // namespace

namespace {

// Files that imports killed half-way left in the library (older than this process) go with the
// audit, even after a write into the folder has already looked there; a file of a write still
// going on stays.
TEST_F(Audit, RemovesTheDebrisOfKilledWrites)
{
    wav("a.wav");
    // This write comes before the debris is planted, so the debris can only be removed by
    // something later.
    ASSERT_TRUE(platform::ResourceStore::setKind(lib / "a.wav", "Zelvarachord Library File"));
    // Never committed, this write stays open until the test ends, so b.wav itself does not appear
    // in the final listing.
    platform::AtomicFile running(lib / "b.wav");
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // With the same age as the debris, the running write cannot be told apart by its time alone.
    fs::last_write_time(running.temporaryPath(), anHourAgo);
    // Three shapes of temporary name are covered: 16 hex digits with .part, 12 with .tmp, and the
    // .tmp of a sidecar.
    for (const char* name :
         {".Piano.wav.0123456789abcdef.part", ".Piano.wav.0123456789ab.tmp", ".Piano.wav.rsrc.0123456789ab.tmp"}) {
        libtest::writeBytes(lib / name, "half");
        fs::last_write_time(lib / name, anHourAgo);
    }

    LibraryAuditor::auditFolder(lib.path(), {});
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(lib.path()))
        left.insert(e.path().filename().string());
    // The finished sidecar of a.wav stays although it too is a dot file with .rsrc in its name.
    EXPECT_EQ(left, (std::set<std::string>{"a.wav", ".a.wav.rsrc", running.temporaryPath().filename().string()}));
}

}
