/*
 * Feeds SoundFont banks to SF2MassImportClass and checks the tables it fills. A two-instrument
 * bank is built in memory, written to a file whole or damaged, and read by a new reader object, so
 * no state passes from one read to the next. Damage is done either to the map of chunks before
 * assembly, which aims at one table, or to the finished bytes, which cuts the file or falsifies a
 * size. ImportFile still answers Read for these damaged banks; what was lost shows in the problems
 * list, the tables' sizes and each sample's usable flag.
 */
#include "engine/bankimport/sf2massimportclass.h"
#include "engine/core/latin1text.h"

#include "support/sf2readback.h"
#include "support/sf2testbank.h"
#include "support/testpaths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// The tests count on these numbers. Positions are worked out by hand from samples of 100, 50 and
// 10 points with 46 points of padding after each, so a change here has to be followed there.
TestBank twoInstrumentBank()
{
    TestBank bank;
    bank.bankName = "Caf\xE9 Bank"; // Latin-1
    // "Str:ings" has a colon for the reader to replace, and the third name fills its 20-byte field
    // to the last byte, so no NUL ends it.
    bank.samples = {{"Piano C4", std::vector<int16_t>(100, 1000), 44100, 60, 10, 90},
                    {"Str:ings", std::vector<int16_t>(50, -500), 22050, 67, 5, 45},
                    {"Twenty bytes long xx", std::vector<int16_t>(10, 7), 32000, 72, 0, 0}};
    bank.instruments = {{"Piano", {{0, 0, 63, 60, 1}, {1, 64, 127, -1000, 3}}}, {"Strings", {{-1, 36, 48}, {2}}}};
    bank.presets = {{"Grand \xC9lan", 0, 1, 0}, {"Strings", 8, 48, 1}};
    return bank;
}

fs::path writeBank(const std::string& name, const std::string& bytes)
{
    const fs::path file = artifactDir("bankreaders") / name;
    writeFile(file, bytes);
    return file;
}

} // namespace

TEST(SF2MassImportClass, ReadsTheTablesOfAWellFormedBank)
{
    const fs::path file = writeBank("well-formed.sf2", testBankBytes(twoInstrumentBank()));
    SF2MassImportClass reader;
    ASSERT_EQ(reader.ImportFile(file), SF2MassImportClass::Outcome::Read);
    EXPECT_TRUE(reader.problems.empty());

    EXPECT_EQ(reader.paramFontBankName, "Caf\xC3\xA9 Bank");
    // The count takes in the terminal header, and so do the bank and preset numbers below with
    // their closing 0. presetRows holds only the two real presets.
    EXPECT_EQ(reader.presetCount, 3);
    EXPECT_EQ(reader.presetRows, (std::vector<std::string>{"Grand \xC3\x89lan", "Strings"}));
    EXPECT_EQ(reader.pBank, (std::vector<int32_t>{0, 8, 0}));
    EXPECT_EQ(reader.pPreset, (std::vector<int32_t>{1, 48, 0}));
    EXPECT_EQ(reader.InstrumentsSettings.size(), 3u);
    EXPECT_EQ(reader.InstrumentsSettings[1].bank, 8);
    EXPECT_EQ(reader.pPGENIndex.size(), 3u); // two zones and the terminal bag

    // Each entry is an instrument's first bag, and the next entry is where it ends: the second
    // instrument has bags 2 and 3. The closing 4 comes from the terminal record.
    EXPECT_EQ(reader.instIndx, (std::vector<int32_t>{0, 2, 4}));
    EXPECT_EQ(reader.iIGENIndex.size(), 5u);
    EXPECT_EQ(reader.iIGENOpList.size(), reader.iIGENbyte1ValList.size());
    // The first zone's key range 0..63 in its two bytes.
    EXPECT_EQ(reader.iIGENOpList[0], 43);
    EXPECT_EQ(reader.iIGENbyte1ValList[0], 0);
    EXPECT_EQ(reader.iIGENbyte2ValList[0], 63);

    ASSERT_EQ(reader.sampleCount, 3);
    ASSERT_EQ(reader.samples.size(), 3u);
    EXPECT_EQ(reader.samples[1].name, "Str-ings");
    EXPECT_EQ(reader.samples[2].name, "Twenty bytes long xx");
    EXPECT_EQ(reader.samples[1].start, 146u); // 100 points and 46 of padding
    // Positions count from the start of all the sample data: the sample ends at 146 + 50, and its
    // loop start of 5 is read as 146 + 5.
    EXPECT_EQ(reader.samples[1].end, 196u);
    EXPECT_EQ(reader.samples[1].loopStart, 151u);
    EXPECT_EQ(reader.samples[1].sampleRate, 22050u);
    EXPECT_EQ(reader.samples[1].originalPitch, 67);
    for (const SF2BankSample& s : reader.samples)
        EXPECT_TRUE(s.usable) << s.name << ": " << s.problem;

    // The smpl data: the first point of sample 0 holds 1000.
    const std::string bytes = readFile(file);
    ASSERT_GT(reader.iSDTAPosition, 0);
    EXPECT_EQ(u16At(bytes, size_t(reader.iSDTAPosition)), 1000);
    EXPECT_EQ(reader.sampleDataPoints, 100u + 46 + 50 + 46 + 10 + 46);
}

// No path at all and a path with no file behind it are told apart. The DLS file is well-formed
// RIFF under an .sf2 name, so it is the form type inside that gets it refused.
TEST(SF2MassImportClass, RefusesWhatIsNoSoundFontBank)
{
    SF2MassImportClass none;
    EXPECT_EQ(none.ImportFile({}), SF2MassImportClass::Outcome::NoFile);
    SF2MassImportClass missing;
    EXPECT_EQ(missing.ImportFile(artifactDir("bankreaders") / "no such bank.sf2"),
              SF2MassImportClass::Outcome::Invalid);
    SF2MassImportClass dls;
    EXPECT_EQ(dls.ImportFile(writeBank("dls.sf2", list("RIFF", "DLS ", chunk("colh", le32(0))))),
              SF2MassImportClass::Outcome::Invalid);
    EXPECT_TRUE(dls.samples.empty());
}

// Each case damages one table of the two-instrument bank; the reader must stay within the file,
// keep what can be read, and say what was wrong.
TEST(SF2MassImportClass, DamagedBanksAreReadAsFarAsTheyHold)
{
    struct Case {
        const char* name;
        std::function<void(std::map<std::string, std::string>&)> damage;
        std::function<void(const SF2MassImportClass&)> check;
    };
    // Offsets are record size times index plus field offset. A sample header takes 46 bytes, with
    // start at 20, end at 24 and rate at 36, so 46 + 24 is the second sample's end. An instrument
    // record takes 22, with its first bag at 20.
    const Case cases[] = {
        {"preset headers not whole records", [](auto& c) { c["phdr"] += "x"; },
         [](const SF2MassImportClass& r) {
             EXPECT_TRUE(r.presetRows.empty());
             EXPECT_TRUE(r.pPGENIndex.empty()); // no headers to count bags from
             EXPECT_EQ(r.samples.size(), 3u);   // later tables still read
             EXPECT_FALSE(r.problems.empty());
         }},
        {"sample header past the sample data", [](auto& c) { c["shdr"].replace(46 + 24, 4, le32(1'000'000)); },
         [](const SF2MassImportClass& r) {
             // The bad sample is kept and only marked, so the samples after it keep their indexes.
             ASSERT_EQ(r.samples.size(), 3u);
             EXPECT_TRUE(r.samples[0].usable);
             EXPECT_FALSE(r.samples[1].usable);
             EXPECT_TRUE(r.samples[2].usable);
         }},
        {"sample start after its end",
         [](auto& c) { c["shdr"].replace(20, 4, le32(99)), c["shdr"].replace(24, 4, le32(3)); },
         [](const SF2MassImportClass& r) { EXPECT_FALSE(r.samples.at(0).usable); }},
        {"sample rate zero", [](auto& c) { c["shdr"].replace(36, 4, le32(0)); },
         [](const SF2MassImportClass& r) { EXPECT_FALSE(r.samples.at(0).usable); }},
        {"instrument claims 60000 zones", [](auto& c) { c["inst"].replace(22 + 20, 2, le16(60000)); },
         [](const SF2MassImportClass& r) {
             EXPECT_LE(r.iIGENIndex.size(), 5u); // never more than the ibag chunk holds
             EXPECT_FALSE(r.problems.empty());
         }},
        {"generators not whole records", [](auto& c) { c["igen"] += "ab"; },
         [](const SF2MassImportClass& r) {
             EXPECT_TRUE(r.iIGENOpList.empty()); // refused, never read in part
             EXPECT_EQ(r.iIGENOpList.size(), r.iIGENbyte2ValList.size());
             EXPECT_EQ(r.problems,
                       std::vector<std::string>{"The bank's \"igen\" table is not a whole number of records."});
         }},
        {"preset bags not whole records", [](auto& c) { c["pbag"] += "ab"; },
         [](const SF2MassImportClass& r) {
             EXPECT_EQ(r.pPGENIndex.size(), 3u); // counted from the headers, as a whole bank's
             EXPECT_TRUE(r.problems.empty());
         }},
        {"no preset generators at all", [](auto& c) { c["pgen"].clear(); },
         [](const SF2MassImportClass& r) {
             EXPECT_TRUE(r.pPGENOpList.empty());
             EXPECT_EQ(r.problems, std::vector<std::string>{
                                       "The bank's \"pgen\" table holds no record, not even its terminal one."});
         }},
        {"no sample data", [](auto& c) { c["smpl"].clear(); },
         [](const SF2MassImportClass& r) {
             for (const SF2BankSample& s : r.samples)
                 EXPECT_FALSE(s.usable);
         }},
        {"empty sample headers", [](auto& c) { c["shdr"].clear(); },
         [](const SF2MassImportClass& r) {
             EXPECT_TRUE(r.samples.empty());
             EXPECT_EQ(r.presetRows.size(), 2u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built afresh in each round because the damage changes the map in place.
        auto chunks = testBankChunks(twoInstrumentBank());
        c.damage(chunks);
        SF2MassImportClass reader;
        ASSERT_EQ(reader.ImportFile(writeBank("damaged.sf2", assembleTestBank(chunks))),
                  SF2MassImportClass::Outcome::Read);
        c.check(reader);
    }
}

TEST(SF2MassImportClass, CutFilesAndWildSizesEndTheWalkWithinTheFile)
{
    const std::string whole = testBankBytes(twoInstrumentBank());
    // Even the 13-byte cut leaves the 12-byte RIFF header with its form type whole, which is
    // enough for the file to count as a bank. The last cut falls inside the sample headers.
    for (size_t cut : {size_t(13), size_t(60), whole.size() / 2, whole.size() - 30}) {
        SCOPED_TRACE(cut);
        SF2MassImportClass reader;
        EXPECT_EQ(reader.ImportFile(writeBank("cut.sf2", whole.substr(0, cut))), SF2MassImportClass::Outcome::Read);
        for (const SF2BankSample& s : reader.samples)
            EXPECT_LE(s.usable ? s.end : 0, reader.sampleDataPoints);
    }
    // A pdta list whose size claims 4 GB.
    std::string wild = whole;
    // A list's size stands in the 4 bytes before its type. 0xFFFFFFF0 is so near 2^32 that adding
    // 16 or more to it in 32 bits would wrap round to a small number and pass for an end within
    // the file.
    const size_t pdta = wild.find("pdta");
    wild.replace(pdta - 4, 4, le32(0xFFFFFFF0u));
    SF2MassImportClass reader;
    EXPECT_EQ(reader.ImportFile(writeBank("wild.sf2", wild)), SF2MassImportClass::Outcome::Read);
    EXPECT_FALSE(reader.problems.empty());
}

// The sample headers are the bank's last table: a file cut inside them loses them all, and says so.
TEST(SF2MassImportClass, ATableCutShortIsRefusedWhole)
{
    const std::string whole = testBankBytes(twoInstrumentBank());
    // Cutting 46 bytes removes exactly one record, so what is left still divides evenly and only
    // the chunk's stated size shows the loss. With 1 and 47 a record is broken as well.
    for (size_t cut : {size_t(1), size_t(46), size_t(47)}) {
        SCOPED_TRACE(cut);
        SF2MassImportClass reader;
        ASSERT_EQ(reader.ImportFile(writeBank("cut-headers.sf2", whole.substr(0, whole.size() - cut))),
                  SF2MassImportClass::Outcome::Read);
        EXPECT_TRUE(reader.samples.empty());
        EXPECT_EQ(reader.sampleCount, 0);
        EXPECT_EQ(reader.presetRows.size(), 2u); // the tables before it are whole
        EXPECT_THAT(reader.problems, ::testing::Contains("The bank's \"shdr\" table is cut short."));
    }
}

TEST(SF2MassImportClass, SampleDataIsTheSixteenBitChunkNotItsExtension)
{
    auto c = testBankChunks(twoInstrumentBank());
    // The sdta list with a 24-bit extension after "smpl".
    std::string bytes = assembleTestBank(c);
    const std::string smpl = chunk("smpl", c["smpl"]);
    const size_t at = bytes.find(smpl);
    ASSERT_NE(at, std::string::npos);
    // The extension has one byte per point: 298 bytes beside the 596 of 16-bit data. With its
    // 8-byte header the new chunk adds 306 bytes.
    bytes.insert(at + smpl.size(), chunk("sm24", std::string(c["smpl"].size() / 2, '\0')));
    // Grow the sdta list's and the form's sizes by what was inserted.
    const uint32_t added = uint32_t(8 + c["smpl"].size() / 2);
    // Both enclosing sizes need the same growth. Left as it was, the sdta list would end before
    // the new chunk does, and the next list would be looked for in the wrong place.
    const size_t sdta = bytes.find("sdta");
    bytes.replace(sdta - 4, 4, le32(u32At(bytes, sdta - 4) + added));
    bytes.replace(4, 4, le32(u32At(bytes, 4) + added));

    SF2MassImportClass reader;
    ASSERT_EQ(reader.ImportFile(writeBank("sm24.sf2", bytes)), SF2MassImportClass::Outcome::Read);
    EXPECT_EQ(int64_t(at + 8), reader.iSDTAPosition);
    EXPECT_EQ(reader.sampleDataPoints, c["smpl"].size() / 2);
}

TEST(SF2MassImportClass, Latin1TextsBecomeUtf8)
{
    // Bytes from 0x80 up become two: 0xFF gives C3 BF, and 0x80 gives C2 80, a control character
    // as in ISO 8859-1 and not the euro sign of Windows-1252.
    EXPECT_EQ(latin1ToUtf8("A\xFF\x80z"), "A\xC3\xBF\xC2\x80z");
    // The field ends at its first NUL, so the x behind it must not show. The expected text is
    // split in two because an e right after \xB6 would be read as one more hex digit.
    const uint8_t name[20] = {'O', 'b', 0xF6, 'e', 0, 'x'};
    EXPECT_EQ(SF2MassImportClass::nameField(name), "Ob\xC3\xB6"
                                                   "e");
}

// The third sample's header, changed one field at a time: its end against the last point of the
// sample data, and its pitch correction as a signed byte.
TEST(SF2MassImportClass, SampleEndsAndPitchCorrectionsAtTheirLimits)
{
    // The third record starts at 2 * 46 = 92, which puts its end field at 116 and its correction
    // byte at 133. kPoints comes to 298. An end is one past the last point, so 298 is still
    // allowed and 299 is not.
    constexpr size_t kThird = 2 * 46;
    constexpr uint32_t kPoints = 100 + 46 + 50 + 46 + 10 + 46;
    struct Case {
        const char* what;
        size_t at;
        std::string bytes;
        bool usable;
        int32_t correction;
    } cases[] = {
        {"ending at the last point", kThird + 24, le32(kPoints), true, 0},
        {"ending one point past the data", kThird + 24, le32(kPoints + 1), false, 0},
        {"correction +127", kThird + 41, std::string(1, '\x7F'), true, 127},
        {"correction -128", kThird + 41, std::string(1, '\x80'), true, -128},
        {"correction -1", kThird + 41, std::string(1, '\xFF'), true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto chunks = testBankChunks(twoInstrumentBank());
        chunks["shdr"].replace(c.at, c.bytes.size(), c.bytes);
        SF2MassImportClass reader;
        ASSERT_EQ(reader.ImportFile(writeBank("limits.sf2", assembleTestBank(chunks))),
                  SF2MassImportClass::Outcome::Read);
        // Ties kPoints to the bank as built: if the samples or their padding change, this fails
        // before the limit cases can mislead.
        ASSERT_EQ(reader.sampleDataPoints, kPoints);
        const SF2BankSample& s = reader.samples.at(2);
        EXPECT_EQ(s.usable, c.usable) << s.problem;
        EXPECT_EQ(s.pitchCorrection, c.correction);
    }
}
