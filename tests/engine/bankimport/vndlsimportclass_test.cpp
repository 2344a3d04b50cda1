// The DLS wave reader: which waves it lists, where and under which names, on whole banks (ours,
// libinstpatch's, hand-made) and on damaged ones.
#include "dlstestbank.h"
#include "engine/bankimport/dlswaveextractor.h"
#include "engine/bankimport/vndlsimportclass.h"
#include "support/instpatchdlswriter.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

using namespace dlsbank;
using Status = VNDLSImportClass::Status;

namespace {

struct Read {
    Status status;
    std::vector<uint64_t> positions;
    std::vector<std::string> names;
    int64_t count;
};

Read readBank(const std::filesystem::path& file)
{
    VNDLSImportClass reader;
    reader.ImportFile(file);
    return {reader.status(), reader.smplBininPosition, reader.smplNames, reader.smplCount};
}

class DlsWaveReader : public ::testing::Test {
protected:
    // The default file name matters to the tests: a wave without a usable name is listed as its
    // number in the pool followed by this name.
    std::filesystem::path write(const std::string& bytes, const std::string& name = "Strings.dls")
    {
        const auto file = dir / name;
        testsupport::writeFile(file, bytes);
        return file;
    }
    testsupport::TempDir dir;
};

} // namespace

TEST_F(DlsWaveReader, ListsEveryWaveOfThePoolWithItsPositionAndName)
{
    // A title that stands behind another chunk in its INFO list is not picked up: this wave is
    // listed as 2Strings.dls, not as Hidden.
    const std::string icmtFirst = list("LIST", "wave",
                                       fmt(1, 44100, 16) + chunk("data", ramp(3)) +
                                           list("LIST", "INFO", chunk("ICMT", "x") + chunk("INAM", "Hidden")));
    // Of two INFO lists the first one wins. The lengths are given to std::string so that the
    // closing NUL gets into the bytes.
    const std::string twoNames = list("LIST", "wave",
                                      info(std::string("First\0", 6)) + fmt(1, 44100, 16) + chunk("data", ramp(4)) +
                                          info(std::string("Second\0", 7)));
    // The third wave's name is a lone NUL, which counts as no name and gives 3Strings.dls,
    // numbered from 1.
    const std::string bytes =
        bank({wave(ramp(5), std::string("Piano:Low\0", 10)), icmtFirst, wave(ramp(2), std::string("\0", 1)), twoNames});
    const auto file = write(bytes);

    const Read r = readBank(file);
    EXPECT_EQ(r.status, Status::Ok);
    EXPECT_EQ(r.count, 4);
    EXPECT_EQ(r.names, (std::vector<std::string>{"Piano:Low", "2Strings.dls", "3Strings.dls", "First"}));
    ASSERT_EQ(r.positions.size(), 4u);
    for (size_t k = 0; k < r.positions.size(); ++k) {
        // A position is that of the wave's LIST header: id at 0, size at 4, list type at 8.
        // DLSWaveExtractor::write takes positions in this form.
        EXPECT_EQ(bytes.substr(r.positions[k], 4), "LIST") << k;
        EXPECT_EQ(bytes.substr(r.positions[k] + 8, 4), "wave") << k;
    }
    EXPECT_LT(r.positions[0], r.positions[1]);
}

TEST_F(DlsWaveReader, NamesAreTextUpToTheirFirstNulAndLatin1WhenNotUtf8)
{
    struct Case {
        std::string stored, listed;
    };
    // 0xF6 followed by a plain t is not valid UTF-8, so that text is taken as Latin-1 and its 0xF6
    // becomes C3 B6. The same letter stored as C3 B6 is valid already and must not be converted a
    // second time.
    const std::vector<Case> cases = {
        {std::string("Violin\0", 7), "Violin"},
        {std::string("Violin\0\0", 8), "Violin"},
        {"Violin", "Violin"},
        {std::string("Fl\xF6te\0", 6), "Fl\xC3\xB6te"},     // Latin-1 ö
        {std::string("Fl\xC3\xB6te\0", 7), "Fl\xC3\xB6te"}, // already UTF-8
        {std::string("A\0junk", 6), "A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VNDLSImportClass::decodeName(c.stored), c.listed) << c.listed;

    // A name longer than the reader takes is cut, never read whole.
    const std::string longName(5000, 'n');
    const Read r = readBank(write(bank({wave(ramp(1), longName)})));
    ASSERT_EQ(r.names.size(), 1u);
    EXPECT_EQ(r.names[0].size(), VNDLSImportClass::kMaxNameBytes);
}

TEST_F(DlsWaveReader, ListsOnlyWavesThatStandInThePool)
{
    const std::vector<std::string> three = {wave(ramp(1), "A"), wave(ramp(1), "B"), wave(ramp(1), "C")};
    struct Case {
        const char* what;
        std::string bytes;
        Status status;
        std::vector<std::string> names;
    };
    // The pool table is whole here: its header size of 8, a count of 3, and three 4-byte cues in
    // 12 bytes. Only the pool they point into is left out.
    const std::string noPool =
        list("RIFF", "DLS ", chunk("colh", le32(0)) + chunk("ptbl", le32(8) + le32(3) + std::string(12, '\0')));
    // The number after the waves is the cue count, which caps the listing but can't add waves. In
    // the row with passed-over chunks the count is 3 and B stands fourth in the pool, so B is
    // listed only because the CAT list and the junk chunk are not counted.
    const std::vector<Case> cases = {
        {"fewer cues than waves: the first ones", bank(three, 2), Status::Ok, {"A", "B"}},
        {"more cues than waves: only the waves", bank(three, 40000000), Status::Ok, {"A", "B", "C"}},
        {"no pool table: none", bank(three, std::nullopt, false), Status::NoPoolTable, {}},
        {"a pool table but no pool: none", noPool, Status::NoWavePool, {}},
        {"no cues", bank(three, 0), Status::Ok, {}},
        {"chunks that are no wave lists are passed over",
         bank({three[0], list("CAT ", "wave", ""), chunk("junk", "xy"), three[1]}, 3),
         Status::Ok,
         {"A", "B"}},
        {"not a DLS bank", list("RIFF", "sfbk", list("LIST", "wvpl", three[0])), Status::NotDLS, {}},
    };
    for (const Case& c : cases) {
        const Read r = readBank(write(c.bytes));
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.names, c.names) << c.what;
        EXPECT_EQ(r.positions.size(), r.names.size()) << c.what;
    }
    EXPECT_EQ(readBank(dir / "absent.dls").status, Status::Missing);
}

// Byte-level damage: the reader lists the waves before the damage (never one that isn't there),
// says the bank is damaged, and every position it gives lies on a list header inside the file.
TEST_F(DlsWaveReader, DamagedBanksListTheWavesBeforeTheDamage)
{
    const std::string whole =
        bank({wave(ramp(100), "One"), wave(ramp(101), "Two"), wave(ramp(99), "Three")}); // odd sizes padded
    // Each wave is found by the name of the one before it: the next LIST after that name is taken
    // as the next wave's header. This holds as long as the name sits in the last list of its wave.
    const size_t second = whole.find("LIST", whole.find("One"));
    const size_t third = whole.find("LIST", whole.find("Two"));
    auto patched = [&](size_t at, uint32_t value) {
        std::string b = whole;
        b.replace(at, 4, le32(value));
        return b;
    };
    // "wvpl" is a list type, 8 bytes into its header, so going back 8 gives the LIST id; "ptbl" is
    // itself a chunk id. From either position the size stands 4 bytes on.
    const size_t wvpl = whole.find("wvpl") - 8;
    const size_t ptbl = whole.find("ptbl");
    struct Case {
        const char* what;
        std::string bytes;
        Status status;
        std::vector<std::string> names;
    };
    // A wave whose header is there is listed even when its size is wrong, but the walk can't get
    // past it, so Three is missing once Two's size is spoilt. In the first cut the second wave's
    // name is lost with its end, hence 2Strings.dls. With 2 bytes of pool table the cue count
    // can't be read, and nothing is listed.
    const std::vector<Case> cases = {
        {"cut inside the second wave", whole.substr(0, second + 60), Status::Damaged, {"One", "2Strings.dls"}},
        {"cut right after the first wave", whole.substr(0, second), Status::Damaged, {"One"}},
        {"cut inside the header", whole.substr(0, 10), Status::NotDLS, {}},
        {"second wave's size past the pool", patched(second + 4, 0x7FFFFFF0), Status::Damaged, {"One", "Two"}},
        {"third wave's size past the file", patched(third + 4, 0xFFFFFFFF), Status::Damaged, {"One", "Two", "Three"}},
        {"pool's size past the file", patched(wvpl + 4, 0xFFFFFFF0), Status::Damaged, {"One", "Two", "Three"}},
        {"pool table cut short", patched(ptbl + 4, 2), Status::Damaged, {}},
        {"RIFF size past the file", patched(4, 0xFFFFFFFF), Status::Damaged, {"One", "Two", "Three"}},
    };
    for (const Case& c : cases) {
        const auto file = write(c.bytes);
        const Read r = readBank(file);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.names, c.names) << c.what;
        ASSERT_EQ(r.positions.size(), r.names.size()) << c.what;
        for (uint64_t p : r.positions) {
            // The whole 12-byte list header has to lie inside the file, not just its first byte.
            ASSERT_LT(p + 12, c.bytes.size()) << c.what;
            EXPECT_EQ(c.bytes.substr(p, 4), "LIST") << c.what;
        }
        if (c.status != Status::Ok)
            EXPECT_FALSE(VNDLSImportClass::statusMessage(c.status).empty());
    }
}

TEST_F(DlsWaveReader, ReadsABankWrittenByLibinstpatch)
{
    std::vector<testsupport::InstpatchWave> waves = {
        {"Marimba C4", {}},
        {"Bass", {}},
    };
    // One ramp rises and the other falls, so swapped waves would be noticed. The last values,
    // 14950 and -8970, fit in 16 bits.
    for (int i = 0; i < 300; ++i) {
        waves[0].pcm.push_back(int16_t(i * 50));
        waves[1].pcm.push_back(int16_t(-i * 30));
    }
    const auto file = dir / "instpatch.dls";
    std::string error;
    ASSERT_TRUE(testsupport::writeDlsWithInstpatch(file, waves, &error)) << error;

    const Read r = readBank(file);
    EXPECT_EQ(r.status, Status::Ok);
    ASSERT_EQ(r.names, (std::vector<std::string>{"Marimba C4", "Bass"}));

    // Each wave comes back as the samples it was given.
    for (size_t k = 0; k < waves.size(); ++k) {
        const auto wav = dir / ("w" + std::to_string(k) + ".wav");
        ASSERT_EQ(DLSWaveExtractor::write(file, r.positions[k], wav), DLSWaveExtractor::Status::Ok);
        // The samples are taken as they lie in memory, 600 bytes for 300 points. This matches the
        // WAV's little-endian order only on a little-endian machine.
        const std::string pcm(reinterpret_cast<const char*>(waves[k].pcm.data()), waves[k].pcm.size() * 2);
        EXPECT_EQ(testsupport::readFile(wav),
                  list("RIFF", "WAVE", chunk("fmt ", testsupport::fmtFields(1, 1, 44100, 16)) + chunk("data", pcm)))
            << waves[k].name;
    }
}
