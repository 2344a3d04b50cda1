// Probing a library WAV file's data chunk and streaming it into a bank.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <iterator>

#include "engine/core/riffwriter.h"
#include "engine/core/sampledatacopier.h"
#include "support/riffbytes.h"
#include "support/testpaths.h"

namespace {

namespace fs = std::filesystem;
using namespace testsupport;
using S = SampleDataCopier::Status;

// Fills n bytes where byte i is i * 7 + i / 251, cut to eight bits. The first term alone would
// repeat every 256 bytes; the second shifts it, so byte 0 is 0 while byte 256 is 1 (1792 + 1 =
// 1793, low byte 1). A block copied twice, skipped or swapped therefore shows up in a comparison.
std::string pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = char((i * 7 + i / 251) & 0xFF);
    return s;
}

// gtest builds a new fixture for each test, so each one starts with its own directory and fixed
// names such as "out.bin" can't clash between tests.
class SampleDataCopierTest : public ::testing::Test {
public:
    // Writes the bytes under the test's own directory and returns the path. Writing an existing
    // name again replaces its contents, which the table test and the changed-file test rely on.
    fs::path wav(const std::string& name, const std::string& bytes)
    {
        fs::path p = dir / name;
        writeFile(p, bytes);
        return p;
    }
    TempDir dir;
};

TEST_F(SampleDataCopierTest, ProbeReadsFormatAndDataHeader)
{
    const auto p = SampleDataCopier::probe(wav("a.wav", wavFile(1, 22050, 16, pattern(1000))));
    EXPECT_EQ(p.status, S::Ok);
    EXPECT_EQ(p.sampleRate, 22050);
    EXPECT_EQ(p.channels, 1);
    EXPECT_EQ(p.bitsPerSample, 16);
    // Position of the data chunk's header, not of its first sample byte: 12 bytes of RIFF header,
    // 8 of format chunk header and 16 of format fields make 36. The samples start 8 bytes later,
    // at 44.
    EXPECT_EQ(p.headerPosition, 36);
    EXPECT_EQ(p.declaredSize, 1000);
    EXPECT_EQ(p.availableBytes, 1000u);
    EXPECT_EQ(p.dataBytes, 1000u);
}

TEST_F(SampleDataCopierTest, ProbeStatusForEachKindOfFile)
{
    const std::string fmt = chunk("fmt ", fmtFields(1, 1, 44100, 16));
    // The same format with a two-byte extension size of 0 after it. The chunk grows from 16 to 18
    // bytes, the data header moves from 36 to 38, and the probe is expected to report no data
    // chunk there.
    const std::string fmt18 = chunk("fmt ", fmtFields(1, 1, 44100, 16) + le16(0));
    // One file and what the probe must say of it. The rows cover the spelling of the chunk id,
    // declared sizes that disagree with the file, format chunks of several lengths, and files that
    // are refused.
    struct Case {
        const char* what;
        std::string bytes; // empty: no file
        S status;
        // Bytes that are really there to copy, which can be fewer than declared: a chunk declaring
        // 1000 with 600 present gives 600. Refused files give 0.
        uint64_t dataBytes;
    } cases[] = {
        {"lower-case id", list("RIFF", "WAVE", fmt + chunk("data", "abcd")), S::Ok, 4},
        {"upper-case id", list("RIFF", "WAVE", fmt + chunk("DATA", "abcd")), S::Ok, 4},
        {"mixed-case id", list("RIFF", "WAVE", fmt + chunk("Data", "abcd")), S::Ok, 4},
        {"empty data", list("RIFF", "WAVE", fmt + chunk("data", "")), S::Ok, 0},
        {"data cut short", "RIFF" + le32(36 + 1000) + "WAVE" + fmt + "data" + le32(1000) + pattern(600), S::Ok, 600},
        {"declares more than the file holds", "RIFF" + le32(44) + "WAVE" + fmt + "data" + le32(0x80000000u) + "abcd",
         S::Ok, 4},
        {"length unknown", "RIFF" + le32(0xFFFFFFFFu) + "WAVE" + fmt + "data" + le32(0xFFFFFFFFu) + pattern(6000),
         S::Ok, 6000},
        {"extensible PCM",
         list("RIFF", "WAVE", chunk("fmt ", extensibleFmtFields(1, 44100, 16)) + chunk("data", "abcdef")), S::Ok, 6},
        {"extensible float",
         list("RIFF", "WAVE", chunk("fmt ", extensibleFmtFields(1, 44100, 32, 3)) + chunk("data", "abcd")),
         S::BadFormat, 0},
        {"extensible, short format chunk",
         list("RIFF", "WAVE", chunk("fmt ", fmtFields(0xFFFE, 1, 44100, 16)) + chunk("data", "ab")), S::BadFormat, 0},
        {"another chunk first", list("RIFF", "WAVE", fmt + chunk("fact", "abcd") + chunk("data", "ab")), S::NoDataChunk,
         0},
        {"18-byte format chunk", list("RIFF", "WAVE", fmt18 + chunk("data", "ab")), S::NoDataChunk, 0},
        {"header ends early", list("RIFF", "WAVE", fmt) + "dat", S::NoDataChunk, 0},
        {"not PCM", list("RIFF", "WAVE", chunk("fmt ", fmtFields(3, 1, 44100, 32)) + chunk("data", "abcd")),
         S::BadFormat, 0},
        {"not RIFF", "plain text, not a sound", S::BadFormat, 0},
        // The probe's one read: a file that just fills it, and one a byte longer.
        {"length unknown, as long as one read",
         "RIFF" + le32(0xFFFFFFFFu) + "WAVE" + fmt + "data" + le32(0xFFFFFFFFu) +
             pattern(SampleDataCopier::kHeldBytes - 44),
         S::Ok, SampleDataCopier::kHeldBytes - 44},
        {"length unknown, a byte past one read",
         "RIFF" + le32(0xFFFFFFFFu) + "WAVE" + fmt + "data" + le32(0xFFFFFFFFu) +
             pattern(SampleDataCopier::kHeldBytes - 43),
         S::Ok, SampleDataCopier::kHeldBytes - 43},
        {"missing", "", S::Missing, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The row without bytes gets a name that was not written. The other rows reuse t.wav,
        // rewritten each round, so a probe must not depend on an earlier one of the same path.
        const fs::path file = c.bytes.empty() ? dir / "none.wav" : wav("t.wav", c.bytes);
        const auto p = SampleDataCopier::probe(file);
        EXPECT_EQ(p.status, c.status);
        EXPECT_EQ(p.dataBytes, c.dataBytes);
        // The size counts as taken from the file just when the probe succeeded and the declared
        // size differs from the bytes found: true for 600 of 1000, false for an empty chunk
        // declaring 0, false for any failed probe.
        EXPECT_EQ(p.sizeTakenFromFile(), p.ok() && c.dataBytes != p.declaredSize);
    }
}

TEST_F(SampleDataCopierTest, OnlyARegularFileIsALibraryFile)
{
    fs::create_directory(dir / "folder.wav");
    // A plain blocking open of a FIFO for reading waits until a writer appears, and none does
    // here. A probe that opened it that way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "fifo.wav").c_str(), 0600), 0);
    for (const char* name : {"folder.wav", "fifo.wav"}) {
        const auto p = SampleDataCopier::probe(dir / name);
        EXPECT_EQ(p.status, S::Missing) << name;
        // Beyond the status, the result must say that no format was read, so callers have a way to
        // tell that its rate and channel fields mean nothing.
        EXPECT_FALSE(p.formatRead()) << name;
    }
}

TEST_F(SampleDataCopierTest, ExtensiblePCMIsCopiedFromAfterItsLongerFormatChunk)
{
    const std::string data = pattern(3000);
    const fs::path file =
        wav("x.wav", list("RIFF", "WAVE", chunk("fmt ", extensibleFmtFields(1, 48000, 16)) + chunk("data", data)));
    const auto p = SampleDataCopier::probe(file);
    ASSERT_EQ(p.status, S::Ok);
    // The extensible format chunk has 40 bytes of fields, so the data header sits at 12 + 8 + 40 =
    // 60 instead of 36. The copy has to start from this probed position.
    EXPECT_EQ(p.headerPosition, 60);
    EXPECT_EQ(p.sampleRate, 48000);
    EXPECT_EQ(p.channels, 1);
    EXPECT_EQ(p.bitsPerSample, 16);
    RiffWriter out;
    ASSERT_TRUE(out.open(dir / "out.bin"));
    SampleDataCopier copier;
    ASSERT_EQ(copier.open(file, p), S::Ok);
    // The limit is far above the 3000 bytes present. The return value is the count actually
    // copied, not the limit.
    EXPECT_EQ(copier.copyTo(out, 1 << 20), data.size());
    ASSERT_TRUE(out.close());
    EXPECT_EQ(readFile(dir / "out.bin"), data);
}

TEST_F(SampleDataCopierTest, CopiesTheDataUnchangedAcrossBlocks)
{
    // Two full blocks and three bytes, so one large copy has to loop and then finish with a
    // partial block.
    const std::string data = pattern(SampleDataCopier::kBlockSize * 2 + 3);
    const fs::path file = wav("big.wav", wavFile(1, 44100, 16, data));
    const auto probe = SampleDataCopier::probe(file);
    ASSERT_EQ(probe.status, S::Ok);
    // Pieces smaller than a block, one byte larger than a block, and far larger than the data. The
    // last, 1 << 40, has its low 32 bits all zero, so a limit narrowed to 32 bits would copy
    // nothing.
    for (uint64_t piece : {uint64_t(2048), uint64_t(SampleDataCopier::kBlockSize + 1), uint64_t(1) << 40}) {
        RiffWriter out;
        ASSERT_TRUE(out.open(dir / "out.bin"));
        SampleDataCopier copier;
        ASSERT_EQ(copier.open(file, probe), S::Ok);
        uint64_t total = 0;
        while (copier.remaining() > 0) {
            // The final piece is usually shorter than asked for. Computing the expected count
            // first also checks that remaining() goes down by exactly what each call returned.
            const uint64_t want = std::min(piece, copier.remaining());
            ASSERT_EQ(copier.copyTo(out, piece), want);
            total += want;
        }
        EXPECT_EQ(copier.copyTo(out, 10), 0u) << "never past the data";
        EXPECT_EQ(total, data.size());
        EXPECT_EQ(copier.copied(), data.size());
        ASSERT_TRUE(out.close());
        EXPECT_EQ(readFile(dir / "out.bin"), data);
    }
}

TEST_F(SampleDataCopierTest, ReportsChangedShrunkAndCancelled)
{
    // Larger than what the probe holds, so the copy reads the file itself.
    const fs::path file = wav("s.wav", wavFile(1, 44100, 16, pattern(20000)));
    // This one probe serves all the copiers below while the file is changed underneath it, so the
    // steps have to stay in this order.
    const auto probe = SampleDataCopier::probe(file);
    RiffWriter out;
    ASSERT_TRUE(out.open(dir / "out.bin"));

    SampleDataCopier canceled;
    ASSERT_EQ(canceled.open(file, probe), S::Ok);
    // Set before the copy begins, so the flag must be looked at before the first block is written:
    // 0 bytes copied, not one block.
    std::atomic<bool> stop{true};
    EXPECT_EQ(canceled.copyTo(out, 20000, &stop), 0u);
    EXPECT_EQ(canceled.status(), S::Canceled);

    // Cut short after the probe: the copy stops at the file's end and says so.
    fs::resize_file(file, 44 + 1200);
    SampleDataCopier shrunk;
    // A file that merely got shorter still opens, since its header matches the probe. The loss
    // shows during the copy: 1244 bytes remain, 44 of them header, so 1200 are copied before the
    // read error.
    ASSERT_EQ(shrunk.open(file, probe), S::Ok);
    EXPECT_EQ(shrunk.copyTo(out, 20000), 1200u);
    EXPECT_EQ(shrunk.status(), S::ReadError);
    EXPECT_EQ(shrunk.copied(), 1200u);

    // Replaced with other data after the probe: not copied at all.
    wav("s.wav", wavFile(1, 44100, 16, pattern(19000)));
    // The new header declares 19000 bytes where the probe saw 20000, so open() refuses it. A
    // copier whose open failed must also copy nothing when asked to.
    SampleDataCopier changed;
    EXPECT_EQ(changed.open(file, probe), S::Changed);
    EXPECT_EQ(changed.copyTo(out, 20000), 0u);

    fs::remove(file);
    SampleDataCopier gone;
    EXPECT_EQ(gone.open(file, probe), S::Missing);
}

}

TEST_F(SampleDataCopierTest, SmallFilesAreCopiedAsProbed)
{
    // The probe's one read holds all of a small file: the copy writes what was probed, even
    // when the file has gone since, and never opens it again.
    const std::string data = pattern(3000);
    const fs::path file = wav("small.wav", wavFile(1, 44100, 16, data));
    const auto probe = SampleDataCopier::probe(file);
    ASSERT_EQ(probe.status, S::Ok);
    // Precondition for the rest of the test: without held data, the open after the removal would
    // have to report the file as missing.
    ASSERT_TRUE(probe.heldData);
    fs::remove(file);
    RiffWriter out;
    ASSERT_TRUE(out.open(dir / "out.bin"));
    SampleDataCopier copier;
    ASSERT_EQ(copier.open(file, probe), S::Ok);
    // Two calls draw on the held data in turn, 1000 bytes and then the remaining 2000, so the
    // copier keeps its place in memory as it does in a file.
    EXPECT_EQ(copier.copyTo(out, 1000), 1000u);
    EXPECT_EQ(copier.copyTo(out, 1 << 20), 2000u);
    EXPECT_EQ(copier.remaining(), 0u);
    ASSERT_TRUE(out.close());
    EXPECT_EQ(readFile(dir / "out.bin"), data);
}
