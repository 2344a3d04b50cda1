// The WAVE and AIFF readers over SoX-made files, with sampler, cue, LIST, MARK and INST chunks
// added by hand, and over damaged files: what lands in the ten "BLup" resources, and that a file
// the readers can't make sense of gets none.
#include "engine/library/aifloopextractor.h"
#include "engine/library/extendedtodouble.h"
#include "engine/library/wavloopextractor.h"
#include "libraryfixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testsupport;
using libtest::blupTexts;
namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// The scan helpers build a new extractor for each call and read the texts back from the sidecar,
// so a result shows what reached the disk and not what a reader still holds in memory.
class Readers : public ::testing::Test {
protected:
    libtest::LibraryKinds kinds;
    TempDir dir;

    fs::path place(const std::string& name, const std::string& bytes)
    {
        const fs::path file = dir / name;
        libtest::writeBytes(file, bytes);
        return file;
    }
    // Scans `file` and writes its metadata into itself; the texts that landed.
    std::map<int, std::string> scanWave(const fs::path& file, int pan = 0)
    {
        WAVLoopExtractor x;
        if (x.ScanForLoops(file))
            x.WriteResources(file, pan);
        return blupTexts(file);
    }
    std::map<int, std::string> scanAiff(const fs::path& source, const fs::path& target, int pan = 0)
    {
        AIFLoopExtractor x;
        if (x.ScanForLoops(source))
            x.WriteResources(target, pan);
        return blupTexts(target);
    }
    fs::path target()
    {
        const fs::path file = dir / "target.wav";
        if (!fs::exists(file))
            libtest::writeBytes(file, wavFile(1, 44100, 16, std::string(200, '\0')));
        return file;
    }
};

TEST_F(Readers, SoxWaveFilesGiveTheirFormatAndTheWholeSampleAsLoopEnd)
{
    struct Case {
        const char* file;
        const char* channels;
        const char* rate;
        const char* bits;
    } cases[] = {{"m8.wav", "1", "22050", "8"}, {"s16.wav", "2", "44100", "16"}, {"m24.wav", "1", "48000", "24"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = dir / c.file;
        // The sidecar is written beside the scanned file, so the committed fixture is copied out
        // of the source tree first.
        fs::copy_file(libtest::fixture(c.file), file);
        // Asking the map for an absent id with [] inserts an empty text, so a missing resource
        // shows up as a failed comparison.
        auto t = scanWave(file);
        EXPECT_EQ(t[131], c.channels);
        EXPECT_EQ(t[132], "100");
        EXPECT_EQ(t[133], c.bits);
        EXPECT_EQ(t[134], c.rate);
        EXPECT_EQ(t[128], "0");
        EXPECT_EQ(t[129], "100");
        EXPECT_EQ(t[130], "0");
        EXPECT_EQ(t[135], "hello");
        EXPECT_EQ(t[136], "0");
        EXPECT_EQ(t[137], "0");
        // Created under the library file kind: listed as a library file.
        EXPECT_EQ(platform::ResourceStore::finderInfo(file).creator, "zLGb");
    }
}

TEST_F(Readers, SamplerLoopsAsTheyLieInTheFile)
{
    const std::string s16 = libtest::readBytes(libtest::fixture("s16.wav"));
    const std::string fmt = chunk("fmt ", fmtFields(1, 1, 44100, 16));
    const std::string data = chunk("data", std::string(200, '\0')); // 100 frames
    struct Case {
        const char* what;
        // A sampler body with one loop has 60 bytes: 9 header fields and 6 loop fields of 4 bytes
        // each. The last row declares those 60 but holds only 20; it is joined by hand, so the
        // RIFF size isn't raised for it either.
        std::string bytes;
        const char* start;
        // A usable loop keeps its start and has its end cut to the 100 frames, so 30 to 5000 and
        // 30 to 101 both become 30 to 100. A loop that is reversed, starts past the frames or runs
        // from 50 to 50 falls back to 0 to 100 with the flag off. A loop from 0 to 0 differs: it
        // takes the whole sample and keeps the flag on.
        const char* end;
        const char* active;
    } cases[] = {
        {"after the data", libtest::appendChunks(s16, libtest::smpl(1, 10, 80), false), "10", "80", "1"},
        {"right after a 16-byte format chunk", list("RIFF", "WAVE", fmt + libtest::smpl(1, 7, 50) + data), "7", "50",
         "1"},
        {"after cue and an odd LIST chunk with its pad byte",
         list("RIFF", "WAVE",
              fmt + data + chunk("cue ", le32(0)) + list("LIST", "INFO", chunk("INAM", "odd")) + chunk("junk", "xyz") +
                  libtest::smpl(1, 20, 60)),
         "20", "60", "1"},
        {"declaring no loop", libtest::appendChunks(s16, libtest::smpl(0, 10, 80), false), "0", "100", "0"},
        {"from 0 to 0", libtest::appendChunks(s16, libtest::smpl(1, 0, 0), false), "0", "100", "1"},
        {"ending past the frames", libtest::appendChunks(s16, libtest::smpl(1, 30, 5000), false), "30", "100", "1"},
        {"ending one past the frames", libtest::appendChunks(s16, libtest::smpl(1, 30, 101), false), "30", "100", "1"},
        {"ending at the last frame", libtest::appendChunks(s16, libtest::smpl(1, 30, 100), false), "30", "100", "1"},
        {"of no length", libtest::appendChunks(s16, libtest::smpl(1, 50, 50), false), "0", "100", "0"},
        {"reversed", libtest::appendChunks(s16, libtest::smpl(1, 80, 10), false), "0", "100", "0"},
        {"starting past the frames", libtest::appendChunks(s16, libtest::smpl(1, 400, 500), false), "0", "100", "0"},
        {"cut short by the file's end", s16 + "smpl" + le32(60) + std::string(20, '\x01'), "0", "100", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = scanWave(place("loop.wav", c.bytes));
        EXPECT_EQ(t[128], c.start);
        EXPECT_EQ(t[129], c.end);
        EXPECT_EQ(t[137], c.active);
        EXPECT_EQ(t[132], "100");
        fs::remove(dir / "loop.wav");
        // The next row reuses the name, and a sidecar left behind would show this row's loop if
        // that scan wrote nothing.
        fs::remove(platform::ResourceStore::sidecarPath(dir / "loop.wav"));
    }
}

TEST_F(Readers, ChunkIdentifiersInEitherCaseAndTheLaterFormatChunk)
{
    const std::string first = chunk("fmt ", fmtFields(1, 1, 8000, 8));
    const std::string later = chunk("FMT ", fmtFields(1, 2, 11025, 16));
    auto t = scanWave(place("case.wav", list("RIFF", "WAVE", first + later + chunk("DATA", std::string(40, '\0')))));
    EXPECT_EQ(t[131], "2");
    EXPECT_EQ(t[134], "11025");
    // Frames of the later chunk, stereo with 16 bits, take 4 bytes, so 40 bytes are 10 frames.
    // With the first chunk's single byte a frame they would be 40.
    EXPECT_EQ(t[132], "10");
}

TEST_F(Readers, DamagedWaveFilesGetNoMetadata)
{
    using S = WAVLoopExtractor::Status;
    const std::string fmt = chunk("fmt ", fmtFields(1, 1, 44100, 16));
    std::string zeroAlign = fmtFields(1, 1, 44100, 16);
    // Bytes 12 and 13 of the format fields hold the block alignment, the bytes in one frame.
    // Counting frames means dividing by it, so 0 has to be refused.
    zeroAlign.replace(12, 2, le16(0));
    struct Case {
        const char* what;
        std::string bytes;
        // A format chunk too short for its fields counts as absent and gives NoFormat, while a
        // complete one with unusable values gives BadFormat. An empty file is NotWave; only the
        // absent one below is Unreadable.
        S status;
    } cases[] = {
        {"no format chunk", list("RIFF", "WAVE", chunk("data", std::string(8, '\0'))), S::NoFormat},
        {"no data chunk", list("RIFF", "WAVE", fmt), S::NoData},
        {"a short format chunk", list("RIFF", "WAVE", chunk("fmt ", std::string(10, '\1')) + chunk("data", "ab")),
         S::NoFormat},
        {"block alignment 0", list("RIFF", "WAVE", chunk("fmt ", zeroAlign) + chunk("data", "abcd")), S::BadFormat},
        {"no rate", list("RIFF", "WAVE", chunk("fmt ", fmtFields(1, 1, 0, 16)) + chunk("data", "ab")), S::BadFormat},
        {"not RIFF", std::string("FORM") + std::string(40, '\0'), S::NotWave},
        {"empty", std::string(), S::NotWave},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = place("bad.wav", c.bytes);
        WAVLoopExtractor x;
        EXPECT_FALSE(x.ScanForLoops(file));
        EXPECT_EQ(x.status(), c.status);
        EXPECT_FALSE(x.failureMessage().empty());
        // Writing after a failed scan must refuse and create no sidecar, even when the caller
        // ignores the scan's result.
        EXPECT_FALSE(x.WriteResources(file, 0));
        EXPECT_FALSE(fs::exists(platform::ResourceStore::sidecarPath(file)));
    }
    WAVLoopExtractor missing;
    EXPECT_FALSE(missing.ScanForLoops(dir / "absent.wav"));
    EXPECT_EQ(missing.status(), S::Unreadable);
}

TEST_F(Readers, DataChunkLongerThanTheFileCountsTheFramesItHolds)
{
    std::string bytes = wavFile(1, 44100, 16, std::string(400, '\0'));
    // Offset 40 lies behind 12 bytes of RIFF header, 24 bytes of format chunk and the 4 bytes of
    // the data identifier.
    bytes.replace(40, 4, le32(100000)); // the data chunk's size field
    // The 400 bytes present make 200 frames of 2 bytes; the declared 100000 would make 50000.
    EXPECT_EQ(scanWave(place("cut.wav", bytes))[132], "200");
}

TEST_F(Readers, WritingAgainReplacesTheTenResourcesAndKeepsOthers)
{
    const fs::path file = dir / "s16.wav";
    fs::copy_file(libtest::fixture("s16.wav"), file);
    ASSERT_TRUE(platform::ResourceStore::addResource(file, {"PICT", 15128, "Waveform Overview", {1, 2, 3}}));
    scanWave(file, 500);
    auto t = scanWave(file, -500);
    // Ids 128 to 137 make the ten. The count is taken before t[136] is read, because [] adds an
    // entry when the id is absent.
    EXPECT_EQ(t.size(), 10u);
    EXPECT_EQ(t[136], "-500");
    const auto fork = platform::ResourceStore::open(file);
    ASSERT_TRUE(fork);
    EXPECT_NE(fork->find("PICT", 15128), nullptr);
    EXPECT_EQ(fork->find("BLup", 128)->name, "loop start ");
    EXPECT_EQ(fork->find("BLup", 129)->name, "loop end ");
}

// AIFF chunks: markers (id, position, name) and an INST chunk with a sustain loop.
std::string markers(const std::vector<std::tuple<uint16_t, uint32_t, std::string>>& list)
{
    std::string body = be16(uint16_t(list.size()));
    for (const auto& [id, position, name] : list) {
        body += be16(id) + be32(position) + char(name.size()) + name;
        // The length byte and the name together must fill an even number of bytes. The name "st"
        // takes 1 + 2 = 3 and gets a pad byte, while "a" takes 2 and needs none.
        if (name.size() % 2 == 0)
            body += '\0';
    }
    return chunkBE("MARK", body);
}

std::string inst(uint16_t playMode, uint16_t begin, uint16_t end)
{
    // The explicit length of 6 keeps the zero bytes. Without it the string would end after its
    // first byte, and the fields behind it would sit 5 bytes too early.
    return chunkBE("INST", std::string("\x3C\x00\x00\x7F\x00\x7F", 6) + be16(0) + be16(playMode) + be16(begin) +
                               be16(end) + be16(0) + be16(0) + be16(0));
}

TEST_F(Readers, SoxAiffAndAiffcGiveTheirFormat)
{
    auto t = scanAiff(libtest::fixture("s16.aiff"), target());
    EXPECT_EQ(t[131], "2");
    EXPECT_EQ(t[132], "100");
    EXPECT_EQ(t[133], "16");
    EXPECT_EQ(t[134], "32000");
    // The 100 stereo 16-bit frames take 400 bytes, and an AIFF sound chunk counts 8 more for the
    // offset and block size ahead of its samples.
    EXPECT_EQ(t[130], "408");
    // The text is the name of the scanned source, not that of the target it is written to.
    EXPECT_EQ(t[135], "s16.aiff");
    EXPECT_EQ(t[128], "0");
    EXPECT_EQ(t[129], "100");
    EXPECT_EQ(t[137], "0");
    EXPECT_EQ(platform::ResourceStore::open(target())->find("BLup", 130)->name, "totalLen");

    auto c = scanAiff(libtest::fixture("m16.aifc"), target());
    EXPECT_EQ(c[131], "1");
    EXPECT_EQ(c[132], "100");
    EXPECT_EQ(c[134], "44100");
    EXPECT_EQ(c[135], "m16.aifc");
}

TEST_F(Readers, SustainLoopBetweenMarkers)
{
    const std::string aiff = libtest::readBytes(libtest::fixture("s16.aiff"));
    struct Case {
        const char* what;
        // INST names its markers by id, not by their place in MARK, and the two chunks may come in
        // either order. Of two markers with one id the later counts, so 25 is used and not 5. A
        // missing marker or play mode 0 leaves 0 to 100 with the flag off, and an end of 900 is
        // cut to the 100 frames.
        std::string chunks;
        const char* start;
        const char* end;
        const char* active;
    } cases[] = {
        {"markers 1 and 2", markers({{1, 10, "a"}, {2, 80, "b"}}) + inst(1, 1, 2), "10", "80", "1"},
        {"even-length names with their pad byte", markers({{1, 15, "st"}, {2, 70, "endx"}}) + inst(2, 1, 2), "15", "70",
         "1"},
        {"the later of two markers of one id", markers({{1, 5, ""}, {1, 25, ""}, {2, 90, ""}}) + inst(1, 1, 2), "25",
         "90", "1"},
        {"markers that do not exist", markers({{3, 10, ""}}) + inst(1, 1, 2), "0", "100", "0"},
        {"only the begin marker", markers({{1, 10, ""}}) + inst(1, 1, 2), "0", "100", "0"},
        {"play mode 0 (no looping)", markers({{1, 10, ""}, {2, 80, ""}}) + inst(0, 1, 2), "0", "100", "0"},
        {"an end past the frames", markers({{1, 10, ""}, {2, 900, ""}}) + inst(1, 1, 2), "10", "100", "1"},
        {"MARK counting more markers than it holds",
         chunkBE("MARK", be16(40) + be16(1) + be32(12) + "\0\0"s) + inst(1, 1, 1), "0", "100", "0"},
        {"INST before MARK", inst(1, 1, 2) + markers({{1, 33, "x"}, {2, 66, "y"}}), "33", "66", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path source = place("loop.aiff", libtest::appendChunks(aiff, c.chunks, true));
        auto t = scanAiff(source, target());
        EXPECT_EQ(t[128], c.start);
        EXPECT_EQ(t[129], c.end);
        EXPECT_EQ(t[137], c.active);
    }
}

TEST_F(Readers, LeftAndRightFilesOfOneSourceDifferOnlyInPan)
{
    const fs::path left = dir / "left.wav", right = dir / "right.wav";
    libtest::writeBytes(left, wavFile(1, 32000, 16, std::string(200, '\0')));
    libtest::writeBytes(right, wavFile(1, 32000, 16, std::string(200, '\0')));
    AIFLoopExtractor x;
    // One scan serves both writes, so WriteResources must leave the scanned values as they are.
    ASSERT_TRUE(x.ScanForLoops(libtest::fixture("s16.aiff")));
    ASSERT_TRUE(x.WriteResources(left, -500));
    ASSERT_TRUE(x.WriteResources(right, 500));
    auto l = blupTexts(left), r = blupTexts(right);
    EXPECT_EQ(l[136], "-500");
    EXPECT_EQ(r[136], "500");
    // With the pan taken out the whole maps must match, including id 135, which holds the source's
    // name and not left.wav or right.wav.
    l.erase(136);
    r.erase(136);
    EXPECT_EQ(l, r);
}

TEST_F(Readers, DamagedAiffFilesGetNoMetadata)
{
    using S = AIFLoopExtractor::Status;
    // These 8 bytes are the channels, frames and sample size. Alone they lack the 10-byte rate and
    // count as no COMM chunk; with an infinite or zero rate appended the chunk is complete but its
    // format is refused.
    const std::string comm = be16(1) + be32(100) + be16(16);
    struct Case {
        const char* what;
        std::string bytes;
        S status;
    } cases[] = {
        {"no COMM", chunkBE("FORM", "AIFF" + chunkBE("SSND", std::string(16, '\0'))), S::NoCommon},
        {"a short COMM", chunkBE("FORM", "AIFF" + chunkBE("COMM", comm)), S::NoCommon},
        {"an infinite rate", chunkBE("FORM", "AIFF" + chunkBE("COMM", comm + "\x7F\xFF" + std::string(8, '\0'))),
         S::BadFormat},
        {"a zero rate", chunkBE("FORM", "AIFF" + chunkBE("COMM", comm + std::string(10, '\0'))), S::BadFormat},
        {"not FORM", chunk("RIFF", "WAVE"), S::NotAiff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AIFLoopExtractor x;
        EXPECT_FALSE(x.ScanForLoops(place("bad.aiff", c.bytes)));
        EXPECT_EQ(x.status(), c.status);
        EXPECT_FALSE(x.WriteResources(target(), 0));
        // The target is a plain WAV file with no metadata of its own, so an empty map shows that
        // the refused write left nothing.
        EXPECT_TRUE(blupTexts(target()).empty());
    }
}

TEST(ExtendedToDouble, AiffRates)
{
    using CoreMIDIModule::ExtendedToDouble;
    // The exponent 0x400E less the bias 0x3FFF is 15. The mantissa is 0xAC44 followed by 48 zero
    // bits, and scaling it by 2 to the power 15 - 63 removes those 48 bits, which leaves 0xAC44,
    // or 44100.
    EXPECT_EQ(ExtendedToDouble("400EAC44000000000000"), 44100.0);
    EXPECT_EQ(ExtendedToDouble("400DFA00000000000000"), 32000.0);
    // The top bit of the first pair is the sign: 0xC00E is 0x400E with that bit set.
    EXPECT_EQ(ExtendedToDouble("C00EAC44000000000000"), -44100.0);
    EXPECT_EQ(ExtendedToDouble("00000000000000000000"), 0.0);
    EXPECT_EQ(ExtendedToDouble("7FFF8000000000000000"), 0.0); // infinity
    EXPECT_EQ(ExtendedToDouble("400EAC44"), 44100.0);         // missing pairs count as 0
    // The pair that is no hex number counts as 0 but keeps its place, so 0x44 stays in the second
    // mantissa byte and the value is 68.
    EXPECT_EQ(ExtendedToDouble("400EZZ44000000000000"), std::ldexp(double(0x0044000000000000ULL), 15 - 63));
}

} // namespace
