// The WAV header reader over small byte fixtures, its options, and the 16-bit mono header writer
// read back by it.
#include "engine/core/mono16wavwriter.h"
#include "engine/core/riffwriter.h"
#include "engine/core/wavheader.h"
#include "support/riffbytes.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <string>

using namespace testsupport;
using S = WavHeaderStatus;

namespace {

// Parses the bytes in memory, so most cases need no file. The reader is local and the fixtures are
// often temporaries, so what the tests check afterwards has to be held in the header itself.
WavHeaderResult readBytes(const std::string& bytes, WavHeader& out, const WavHeaderOptions& options = {})
{
    RiffReader reader;
    reader.openMemory(bytes.data(), bytes.size());
    return readWavHeader(reader, out, options);
}

// Twelve bytes divide evenly by all the frame sizes in the table: 12 frames of one byte, 6 of two,
// 4 of three, 3 of four and 2 of six.
const std::string kData(12, '\x01');
const std::string kFmt = fmtFields(1, 1, 44100, 16);

} // namespace

TEST(WavHeader, ReadsTheFormatFactsOrSaysWhyNot)
{
    // The fields after the status default to 0, so a refused file lists just what was read before
    // the refusal, often the format tag alone.
    struct Case {
        const char* name;
        std::string bytes;
        S status;
        uint16_t tag = 0, subFormat = 0, channels = 0, bits = 0;
        uint32_t rate = 0;
        uint64_t dataOffset = 0, dataSize = 0, frames = 0;
    };
    const std::string odd = chunk("LIST", "abc"); // three bytes and a pad byte
    const std::string ext24 = extensibleFmtFields(2, 48000, 24);
    std::string badGuid = extensibleFmtFields(1, 44100, 16);
    // Changes the last byte of the sub-format GUID and leaves the number at its front alone. The
    // whole GUID has to match, so the sub-format is reported as 0 and not as PCM.
    badGuid.back() = 'x';
    // The data offsets add up from the chunks in front: 12 + 8 + 16 + 8 = 44 for a plain file, 68
    // with the 40-byte extensible format, 20 when the data comes first, and 56 after a 3-byte LIST
    // chunk, which takes 12 bytes with its header and pad byte.
    const Case cases[] = {
        {"plain", wavFile(1, 44100, 16, kData), S::Ok, 1, 1, 1, 16, 44100, 44, 12, 6},
        {"lower-case ids", "riff" + le32(48) + "wave" + chunk("FMT ", kFmt) + chunk("DATA", kData), S::Ok, 1, 1, 1, 16,
         44100, 44, 12, 6},
        {"fmt after data", list("RIFF", "WAVE", chunk("data", kData) + chunk("fmt ", kFmt)), S::Ok, 1, 1, 1, 16, 44100,
         20, 12, 6},
        {"odd chunk pad before fmt", list("RIFF", "WAVE", odd + chunk("fmt ", kFmt) + chunk("data", kData)), S::Ok, 1,
         1, 1, 16, 44100, 56, 12, 6},
        {"8-bit", wavFile(1, 22050, 8, kData), S::Ok, 1, 1, 1, 8, 22050, 44, 12, 12},
        {"24-bit", wavFile(1, 96000, 24, kData), S::Ok, 1, 1, 1, 24, 96000, 44, 12, 4},
        {"stereo", wavFile(2, 44100, 16, kData), S::Ok, 1, 1, 2, 16, 44100, 44, 12, 3},
        {"extensible PCM", list("RIFF", "WAVE", chunk("fmt ", ext24) + chunk("data", kData)), S::Ok, 0xFFFE, 1, 2, 24,
         48000, 68, 12, 2},
        {"extensible float",
         list("RIFF", "WAVE", chunk("fmt ", extensibleFmtFields(1, 44100, 32, 3)) + chunk("data", kData)), S::Ok,
         0xFFFE, 3, 1, 32, 44100, 68, 12, 3},
        {"extensible, unknown sub-format", list("RIFF", "WAVE", chunk("fmt ", badGuid) + chunk("data", kData)), S::Ok,
         0xFFFE, 0, 1, 16, 44100, 68, 12, 6},
        // The data chunk declares 1000 bytes; the file ends after 12 of them.
        {"data size past end", "RIFF" + le32(2000) + "WAVE" + chunk("fmt ", kFmt) + "data" + le32(1000) + kData, S::Ok,
         1, 1, 1, 16, 44100, 44, 12, 6},
        // A streaming writer's RIFF size of 0: the chunks are walked to the end of the file.
        {"RIFF size 0", "RIFF" + le32(0) + "WAVE" + chunk("fmt ", kFmt) + chunk("data", kData), S::Ok, 1, 1, 1, 16,
         44100, 44, 12, 6},
        {"rate 0", wavFile(1, 0, 16, kData), S::NoSound, 1},
        {"no channels", list("RIFF", "WAVE", chunk("fmt ", fmtFields(1, 0, 44100, 16)) + chunk("data", kData)),
         S::NoSound, 1},
        {"fmt declares 12 bytes", list("RIFF", "WAVE", chunk("fmt ", kFmt.substr(0, 12)) + chunk("data", kData)),
         S::FormatCutShort, 1},
        {"file ends inside fmt", "RIFF" + le32(36) + "WAVE" + "fmt " + le32(16) + kFmt.substr(0, 10), S::FormatCutShort,
         1},
        {"no fmt", list("RIFF", "WAVE", chunk("data", kData)), S::NoFormat},
        {"no data", list("RIFF", "WAVE", chunk("fmt ", kFmt)), S::NoData, 1, 1, 1, 16, 44100},
        {"not RIFF", "RIFX" + le32(4) + "WAVE", S::NotRiff},
        {"too short", "RIF", S::NotRiff},
        {"not WAVE", list("RIFF", "AVI ", chunk("fmt ", kFmt) + chunk("data", kData)), S::NotWave},
    };
    for (const Case& c : cases) {
        // A new header for each case, so values from the case before can't pass for freshly read
        // ones.
        WavHeader h;
        const WavHeaderResult r = readBytes(c.bytes, h);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(bool(r), c.status == S::Ok) << c.name;
        EXPECT_EQ(r.message.empty(), c.status == S::Ok) << c.name;
        // Checked for refused files too: the tag is already filled in when the rate is 0 or the
        // format chunk is cut short, and stays 0 if no format chunk was reached.
        EXPECT_EQ(h.formatTag, c.tag) << c.name;
        // Other failures promise nothing beyond the tag. A file without data still has a complete
        // format, so its fields are compared as well.
        if (c.status != S::Ok && c.status != S::NoData)
            continue;
        EXPECT_EQ(h.subFormat, c.subFormat) << c.name;
        EXPECT_EQ(h.isPcm(), c.subFormat == 1) << c.name;
        EXPECT_EQ(h.channels, c.channels) << c.name;
        EXPECT_EQ(h.bitsPerSample, c.bits) << c.name;
        EXPECT_EQ(h.sampleRate, c.rate) << c.name;
        // Bits are rounded up to whole bytes per channel: 24-bit stereo gives 2 * ((24 + 7) / 8) =
        // 6.
        EXPECT_EQ(h.blockAlign, c.channels * ((c.bits + 7) / 8)) << c.name;
        EXPECT_EQ(h.dataOffset(), c.dataOffset) << c.name;
        EXPECT_EQ(h.dataSize(), c.dataSize) << c.name;
        EXPECT_EQ(h.frames(), c.frames) << c.name;
    }
}

TEST(WavHeader, FailuresSayWhereAndDataFactsTellWhatIsThere)
{
    WavHeader h;
    // Byte 8 is where the form type stands, after "RIFF" and the size, so the failure points at
    // the field that was wrong.
    EXPECT_EQ(readBytes(list("RIFF", "AVI ", ""), h).offset, 8);
    // The rate field of the format chunk that gives 0.
    EXPECT_EQ(readBytes(wavFile(1, 0, 16, kData), h).offset, 24);

    ASSERT_TRUE(readBytes("RIFF" + le32(2000) + "WAVE" + chunk("fmt ", kFmt) + "data" + le32(1000) + kData, h));
    EXPECT_TRUE(h.dataCutShort());
    // The chunk keeps its declared size of 1000, while dataSize() gives the bytes really present.
    // dataCutShort() tells that the two differ.
    EXPECT_EQ(h.data.size, 1000u);
    EXPECT_FALSE(h.dataBeforeFormat());
    ASSERT_TRUE(readBytes(list("RIFF", "WAVE", chunk("data", kData) + chunk("fmt ", kFmt)), h));
    EXPECT_TRUE(h.dataBeforeFormat());

    // A block alignment of 0 counts no frames rather than dividing by it.
    ASSERT_TRUE(readBytes(
        list("RIFF", "WAVE",
             chunk("fmt ", le16(1) + le16(1) + le32(8000) + le32(0) + le16(0) + le16(16)) + chunk("data", kData)),
        h));
    EXPECT_EQ(h.frames(), 0u);

    TempDir dir;
    // The overload taking a path opens the file itself and reports one it can't open by status, as
    // it does a bad header.
    EXPECT_EQ(readWavHeader(dir / "absent.wav", h).status, S::Unreadable);
    writeFile(dir / "a.wav", wavFile(1, 32000, 16, kData));
    ASSERT_TRUE(readWavHeader(dir / "a.wav", h));
    EXPECT_EQ(h.sampleRate, 32000u);
}

TEST(WavHeader, OptionsNarrowTheRuleForTheSitesThatAskForIt)
{
    const std::string dataFirst = list("RIFF", "WAVE", chunk("data", kData) + chunk("fmt ", kFmt));
    // Two format and two data chunks with different values, so the result shows which of each pair
    // was used.
    const std::string twoOfEach = list("RIFF", "WAVE",
                                       chunk("fmt ", fmtFields(1, 1, 11025, 16)) + chunk("data", kData) +
                                           chunk("fmt ", fmtFields(1, 1, 22050, 16)) + chunk("data", kData + kData));
    WavHeader h;
    WavHeaderOptions first;
    // Requires the format chunk directly after the form type. A file with no chunks at all fails
    // with this same status and not with NoFormat.
    first.formatFirst = true;
    EXPECT_EQ(readBytes(dataFirst, h, first).status, S::FormatNotFirst);
    EXPECT_EQ(readBytes(list("RIFF", "WAVE", ""), h, first).status, S::FormatNotFirst);
    EXPECT_TRUE(readBytes(wavFile(1, 44100, 16, kData), h, first));
    // 12 + 8 + 16: the position right after the format fields, where the next chunk's header
    // starts in this file.
    EXPECT_EQ(h.formatFieldsEnd(), 36u);

    WavHeaderOptions noData;
    // Accepts a file that has a format but no data; hasData then tells the caller that the data
    // fields don't apply.
    noData.needData = false;
    ASSERT_TRUE(readBytes(list("RIFF", "WAVE", chunk("fmt ", kFmt)), h, noData));
    EXPECT_FALSE(h.hasData);

    // By default the first chunk of each kind counts, here 11025 and 12 bytes. With lastChunkWins
    // the later pair replaces both, giving 22050 and 24 bytes.
    ASSERT_TRUE(readBytes(twoOfEach, h));
    EXPECT_EQ(h.sampleRate, 11025u);
    EXPECT_EQ(h.dataSize(), 12u);
    WavHeaderOptions last;
    last.lastChunkWins = true;
    ASSERT_TRUE(readBytes(twoOfEach, h, last));
    EXPECT_EQ(h.sampleRate, 22050u);
    EXPECT_EQ(h.dataSize(), 24u);

    WavHeaderOptions anyForm;
    // Skips the check of the form type, so the same chunks are read from a RIFF file that isn't
    // WAVE.
    anyForm.anyFormType = true;
    EXPECT_TRUE(readBytes(list("RIFF", "AVI ", chunk("fmt ", kFmt) + chunk("data", kData)), h, anyForm));

    WavHeaderOptions asStored;
    // Hands over a rate of 0 as stored instead of refusing it, so a caller using this option must
    // check the rate before dividing by it.
    asStored.refuseNoSound = false;
    ASSERT_TRUE(readBytes(wavFile(1, 0, 16, kData), h, asStored));
    EXPECT_EQ(h.sampleRate, 0u);
}

TEST(WavHeader, ReadsTheChunksOfAWaveInsideAList)
{
    // A DLS wave: "LIST wave" holding its own format and data among other chunks.
    const std::string wave =
        list("LIST", "wave",
             chunk("wsmp", std::string(20, '\0')) + chunk("data", kData) + chunk("fmt ", fmtFields(1, 1, 22050, 16)));
    // The data chunk after the list is a decoy of 24 bytes, twice the wave's own. A walk that ran
    // past the end of the list would meet it.
    const std::string bank = list("RIFF", "DLS ", chunk("colh", le32(0)) + wave + chunk("data", kData + kData));
    RiffReader reader;
    reader.openMemory(bank.data(), bank.size());
    // 12 bytes of RIFF header and 12 of the colh chunk put the list at 24. From here on the
    // variable hides the helper function list(), so the fixtures have to be built before this
    // line.
    const auto list = reader.chunkAt(24);
    ASSERT_TRUE(list && list->is("LIST", "wave"));
    WavHeader h;
    ASSERT_TRUE(readWaveChunks(reader, *list, h));
    EXPECT_EQ(h.sampleRate, 22050u);
    // The wave's own data, not the chunk that follows the list.
    EXPECT_EQ(h.dataSize(), 12u);
    // The list's start, its 12-byte header, the wsmp chunk of 8 + 20 bytes and the data chunk's
    // own header: 72, counted from the start of the bank and not of the list.
    EXPECT_EQ(h.dataOffset(), 24u + 12 + 28 + 8);
}

TEST(Mono16WavWriter, WritesTheCanonicalHeaderWithSizesPatchedOrGiven)
{
    TempDir dir;
    // Three samples, 1, -1 and 0x1234. The last has two different bytes, so a swapped byte order
    // would show.
    const std::string words = le16(1) + le16(0xFFFF) + le16(0x1234);
    // Both ways of writing must give the same file: with the data size passed at the start, or
    // with it left out and the size fields filled in once the samples are written.
    for (const bool sizesGiven : {false, true}) {
        const auto file = dir / (sizesGiven ? "given.wav" : "patched.wav");
        RiffWriter out;
        ASSERT_TRUE(out.open(file));
        if (sizesGiven)
            beginMono16Wave(out, 22050, uint32_t(words.size()));
        else
            beginMono16Wave(out, 22050);
        out.writeBytes(words.data(), words.size());
        // Comes after the last sample and before close(), since without a given size the data's
        // length is known only now and the file must still be open to take it.
        endMono16Wave(out);
        ASSERT_TRUE(out.close());
        // Compares the complete file with one built independently by the test helper, so a wrong
        // size field or a stray byte fails even if the reader would accept it.
        EXPECT_EQ(readFile(file), wavFile(1, 22050, 16, words)) << sizesGiven;
        WavHeader h;
        ASSERT_TRUE(readWavHeader(file, h));
        EXPECT_EQ(h.frames(), 3u);
        EXPECT_EQ(h.dataOffset(), 44u);
    }
}
