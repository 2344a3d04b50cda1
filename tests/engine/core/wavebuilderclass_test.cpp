/*
 * Cuts spans of sample points out of small made-up banks and checks the mono 16-bit WAV files that
 * come out, byte for byte. Each test writes a bank whose contents can be computed again, calls the
 * builder with a byte offset and a range of points, then compares the output with the same bytes
 * of the bank. Refused calls are checked for what they leave behind as well as for their status.
 * The last test does the same for files whose names the builder picks itself in a private
 * directory.
 */
#include "engine/core/audiofileclass.h"
#include "engine/core/privatetempdir.h"
#include "engine/core/wavebuilderclass.h"
#include "support/riffbytes.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace testsupport;
using Status = WaveBuilderClass::Status;

namespace {

// A stand-in bank: `offset` bytes of header, then sample points 0, 1, 2, ... (16-bit LE).
std::string bank(size_t offset, size_t points)
{
    // The header is filled with 'h', so a span starting too early brings visible foreign bytes
    // with it.
    std::string bytes(offset + 2 * points, 'h');
    for (size_t i = 0; i < points; ++i) {
        // Point i holds i * 3 + i / 65536, cut to 16 bits. The second term keeps long banks from
        // repeating: point 65536 holds 1 where point 0 holds 0.
        const auto v = uint16_t(i * 3 + i / 65536);
        bytes[offset + 2 * i] = char(v & 0xFF);
        bytes[offset + 2 * i + 1] = char(v >> 8);
    }
    return bytes;
}

// Reads a little-endian 32-bit number and needs four bytes from that position on. Each char goes
// through uint8_t first, as a negative one would otherwise fill the upper bits with ones.
uint32_t u32At(const std::string& s, size_t at)
{
    return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
           uint32_t(uint8_t(s[at + 3])) << 24;
}

} // namespace

TEST(WaveBuilder, WritesAMono16BitWavOfTheSpan)
{
    TempDir dir;
    const std::string source = bank(100, 1000);
    writeFile(dir / "bank.sf2", source);
    WaveBuilderClass builder;
    ASSERT_EQ(builder.CreateWaveFile(dir / "bank.sf2", dir / "out.wav", 44100, 100, 0, 100), Status::Ok);
    const std::string wav = readFile(dir / "out.wav");
    // 44 header bytes and 100 points of two bytes each. The RIFF size leaves out its own first 8
    // bytes, hence 236.
    ASSERT_EQ(wav.size(), 244u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(u32At(wav, 4), 236u);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(wav.substr(16, 20), le32(16) + fmtFields(1, 1, 44100, 16));
    // Bytes per second: 44100 points of two bytes in one channel.
    EXPECT_EQ(u32At(wav, 28), 88200u);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(u32At(wav, 40), 200u);
    EXPECT_EQ(wav.substr(44), source.substr(100, 200));

    // The library reader accepts it and finds the data chunk where the bank writers look.
    AudioFileClass reader;
    ASSERT_TRUE(reader.WAVParseFormatChunk(dir / "out.wav"));
    EXPECT_EQ(reader.wavSamplesPerSecond, 44100);
    EXPECT_EQ(wav.substr(size_t(reader.wavLastPosition), 4), "data");

    // A span from the middle; an empty span; a span of several copy blocks.
    ASSERT_EQ(builder.CreateWaveFile(dir / "bank.sf2", dir / "mid.wav", 22050, 100, 10, 13), Status::Ok);
    // The end point is excluded: 10 to 13 is three points, six bytes, starting at 100 + 2 * 10 =
    // 120 in the bank.
    EXPECT_EQ(readFile(dir / "mid.wav").substr(44), source.substr(120, 6));
    ASSERT_EQ(builder.CreateWaveFile(dir / "bank.sf2", dir / "empty.wav", 22050, 100, 7, 7), Status::Ok);
    EXPECT_EQ(readFile(dir / "empty.wav").size(), 44u);

    const std::string large = bank(46, 600000);
    writeFile(dir / "large.sf2", large);
    // 599996 points starting at byte 46 + 2 * 3. Neither edge of the span is an edge of the bank,
    // so an error of one point at either end shows.
    ASSERT_EQ(builder.CreateWaveFile(dir / "large.sf2", dir / "large.wav", 32000, 46, 3, 599999), Status::Ok);
    const std::string big = readFile(dir / "large.wav");
    EXPECT_EQ(u32At(big, 40), 2u * 599996u);
    EXPECT_TRUE(big.compare(44, std::string::npos, large, 46 + 6, 2 * 599996) == 0);
}

TEST(WaveBuilder, RefusesSpansOutsideTheSampleData)
{
    TempDir dir;
    writeFile(dir / "bank.sf2", bank(10, 50));
    // Already exists as the target of every refused call below, which shows that the range is
    // checked before the target is touched.
    writeFile(dir / "old.wav", "old contents");
    WaveBuilderClass builder;
    const struct {
        const char* what;
        int64_t offset, start, end;
        // An optional limit in points from the caller, tighter than the file's own size: the bank
        // has 50, but with a count of 40 an end of 41 is refused.
        std::optional<uint64_t> count;
    } cases[] = {
        {"end before start", 10, 20, 19, {}},
        {"end past the file", 10, 0, 51, {}},
        {"end past the caller's count", 10, 0, 41, 40},
        {"negative start", 10, -1, 5, {}},
        {"negative offset", -2, 0, 5, {}},
        {"offset past the file", 1000, 0, 0, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(builder.CreateWaveFile(dir / "bank.sf2", dir / "old.wav", 44100, c.offset, c.start, c.end, c.count),
                  Status::BadRange)
            << c.what;
        EXPECT_EQ(readFile(dir / "old.wav"), "old contents") << c.what;
    }
    // The largest ends still allowed, with and without a count; one point more is refused in the
    // table above.
    EXPECT_EQ(builder.CreateWaveFile(dir / "bank.sf2", dir / "ok.wav", 44100, 10, 0, 50), Status::Ok);
    EXPECT_EQ(builder.CreateWaveFile(dir / "bank.sf2", dir / "ok.wav", 44100, 10, 0, 40, 40), Status::Ok);

    EXPECT_EQ(builder.CreateWaveFile(dir / "none.sf2", dir / "x.wav", 44100, 0, 0, 0), Status::Missing);
    // An empty target path gives the same status as a bank that isn't there.
    EXPECT_EQ(builder.CreateWaveFile(dir / "bank.sf2", {}, 44100, 0, 0, 0), Status::Missing);
    EXPECT_EQ(builder.CreateWaveFile(dir / "bank.sf2", dir / "no/such/folder.wav", 44100, 10, 0, 1),
              Status::TargetError);
    EXPECT_EQ(builder.CreateWaveFile(dir / "bank.sf2", dir / "bank.sf2", 44100, 10, 0, 1), Status::TargetError);
    EXPECT_EQ(readFile(dir / "bank.sf2"), bank(10, 50)); // never overwritten by its own sample
    EXPECT_FALSE(std::filesystem::exists(dir / "x.wav"));
}

TEST(WaveBuilder, TemporaryFilesGetFreshPrivateNames)
{
    TempDir dir;
    writeFile(dir / "bank.sf2", bank(0, 10));
    PrivateTempDir temp;
    WaveBuilderClass builder;
    Status status;
    const auto a = builder.CreateWaveFileInTemp(dir / "bank.sf2", 44100, 0, 0, 5, std::nullopt, status, temp);
    ASSERT_EQ(status, Status::Ok);
    const auto b = builder.CreateWaveFileInTemp(dir / "bank.sf2", 44100, 0, 5, 10, std::nullopt, status, temp);
    ASSERT_EQ(status, Status::Ok);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.parent_path(), temp.path());
    EXPECT_EQ(a.extension(), ".wav");
    // The second span starts at point 5, so its data is the bank from byte 10 to the end.
    EXPECT_EQ(readFile(b).substr(44), bank(0, 10).substr(10));
    struct stat st {};
    ASSERT_EQ(::stat(a.c_str(), &st), 0);
    // No permission bits for group or others, so other ordinary users can't read the extracted
    // sample.
    EXPECT_EQ(st.st_mode & 0077, 0u);

    const auto none = builder.CreateWaveFileInTemp(dir / "bank.sf2", 44100, 0, 5, 11, std::nullopt, status, temp);
    EXPECT_EQ(status, Status::BadRange);
    EXPECT_TRUE(none.empty());
    // Just the two good files: the refused call must not leave an empty or partial one in the
    // directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 2); // nothing left behind
    EXPECT_FALSE(WaveBuilderClass::statusMessage(Status::BadRange).empty());
}
