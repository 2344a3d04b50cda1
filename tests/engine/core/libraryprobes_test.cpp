// Probing many library files at once gives each file its own probe, in order.
#include <gtest/gtest.h>

#include "engine/core/libraryprobes.h"
#include "engine/core/usablecores.h"
#include "support/riffbytes.h"
#include "support/testpaths.h"

#include <sched.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace testsupport;

TEST(LibraryProbes, EveryFileGetsItsOwnProbeInOrder)
{
    TempDir dir;
    std::vector<fs::path> files;
    for (int i = 0; i < 300; ++i) { // enough to be probed on several threads
        files.push_back(dir / ("s" + std::to_string(i) + ".wav"));
        // Every seventh file, from index 3 on, is listed but not written. The others differ in
        // rate and length, so a probe in the wrong slot shows: file 10 must be Missing, and file
        // 11 must report 8011 Hz and 24 data bytes.
        if (i % 7 != 3)
            writeFile(files.back(), wavFile(1, uint32_t(8000 + i), 16, std::string(size_t(2 * (i + 1)), 'x')));
    }
    const auto probes = probeLibraryFiles(files);
    ASSERT_EQ(probes.size(), files.size());
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        if (i % 7 == 3) {
            EXPECT_EQ(probes[size_t(i)].status, SampleDataCopier::Status::Missing);
            continue;
        }
        EXPECT_TRUE(probes[size_t(i)].ok());
        EXPECT_EQ(probes[size_t(i)].sampleRate, 8000 + i);
        EXPECT_EQ(probes[size_t(i)].dataBytes, uint64_t(2 * (i + 1)));
    }
    EXPECT_TRUE(probeLibraryFiles({}).empty());
}

}

TEST(UsableCoresTest, CountsTheCpuMaskNotTheMachine)
{
    unsigned underMask = 0;
    int pinned = -1;
    // sched_setaffinity() with pid 0 changes only the calling thread, so the pinning happens on a
    // thread of its own and the test's thread keeps its mask. The join below must come before
    // underMask and pinned are read.
    std::thread pinnedThread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(0, &one);
        pinned = sched_setaffinity(0, sizeof one, &one);
        underMask = usableCoreCount();
    });
    pinnedThread.join();
    ASSERT_EQ(pinned, 0);
    EXPECT_EQ(underMask, 1u);
    EXPECT_GE(usableCoreCount(), 1u);
}
