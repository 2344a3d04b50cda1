// The build parameter holder: its head (RIFF header and INFO list), its text rules and setters.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/builddestination.h"
#include "engine/soundfont/sf2bankplan.h"
#include "sf2fixture.h"
#include "support/riffbytes.h"

namespace sf2test {
namespace {

using testsupport::le16;
using testsupport::le32;

using testsupport::readFile;

// Adds nothing to the base but a suite name of its own, which the base puts into the output
// folder's name, as in "SF2CreatorTest.ArraysStartWithOnePlaceholderAndSettersAppend". Tests that
// need neither a library nor an output folder use plain TEST instead.
class SF2CreatorTest : public Sf2Test {};

TEST_F(SF2CreatorTest, HeadOfTheWorkedExampleIsByteExact)
{
    auto c = buildCreator("Bank1");
    // 12 bytes of RIFF header, 12 of list header with "INFO", then ifil 12, isng 16, INAM 14, IENG
    // 10, ICMT 10 and ISFT 26 make 112.
    EXPECT_EQ(c->headBytes(), 112u);
    testsupport::TempDir dir; // a head alone is no bank: kept out of the artifacts
    const fs::path file = dir / "head.sf2";
    RiffWriter out;
    ASSERT_TRUE(out.open(file));
    c->FileBegin(out);
    c->CreateChunkBeginInfo(out);
    EXPECT_EQ(out.position(), 112u) << "the sample data list begins at 112";
    c->FileEnd(out);
    ASSERT_TRUE(out.close());

    // A RIFF size leaves out its own tag and size field: 112 - 8 = 104 for the file, 112 - 20 = 92
    // for the list that starts at byte 12. Texts that hold a NUL are built with an explicit
    // length, because a plain literal would end at the first NUL.
    const std::string expected = "RIFF" + le32(104) + "sfbk" + "LIST" + le32(92) + "INFO" + "ifil" + le32(4) + le16(2) +
                                 le16(1) + "isng" + le32(8) + std::string("EMU8000\0", 8) + "INAM" + le32(6) +
                                 std::string("Bank1\0", 6) + "IENG" + le32(2) + std::string(2, '\0') + "ICMT" +
                                 le32(2) + std::string(2, '\0') + "ISFT" + le32(18) +
                                 std::string("Zelvarachord     \0", 18);
    EXPECT_EQ(readFile(file), expected);
    EXPECT_EQ(c->pRIFFStart, 4);
    EXPECT_EQ(c->pTotalLength, 104);
    // The padded texts replace the stored ones.
    EXPECT_EQ(c->wSoundFontBankName, std::string("Bank1\0", 6));
}

// A text gets at least one NUL and then an even length: "ab" needs 3 bytes and takes 4, while 253
// bytes need 254 and take just that. The cut leaves 254 text bytes, which with the NUL and the
// padding gives 256.
TEST(SF2CreatorText, InfoTextRuleCountsBytes)
{
    struct Case {
        std::string text;
        size_t padded;
    } cases[] = {{"", 2},
                 {"a", 2},
                 {"ab", 4},
                 {std::string(253, 'c'), 254},
                 {std::string(254, 'c'), 256},
                 {std::string(300, 'c'), 256},
                 // 253 ASCII bytes and a two-byte character: cut before the character, not inside it.
                 {std::string(253, 'c') + "\xC3\xA9", 254}};
    for (const auto& c : cases) {
        const std::string p = SF2Creator::padInfoText(c.text);
        EXPECT_EQ(p.size(), c.padded) << c.text.size();
        EXPECT_EQ(p.back(), '\0');
        // 253 bytes is the longest start that all cases must keep, since the last one loses its
        // whole two-byte character from byte 253 on.
        EXPECT_EQ(p.substr(0, std::min<size_t>(c.text.size(), 253)),
                  c.text.substr(0, std::min<size_t>(c.text.size(), 253)));
    }
}

// The field holds up to 19 text bytes and ends in a NUL, filled up with NULs rather than blanks.
// In the last case the two-byte character would take bytes 18 and 19, so the text stops at 18; the
// "yy" behind it does not move up into the gap.
TEST(SF2CreatorText, InstrumentNameIsAlwaysTwentyBytes)
{
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", std::string(20, '\0')},
        {"MyInst", "MyInst" + std::string(14, '\0')},
        {std::string(19, 'x'), std::string(19, 'x') + '\0'},
        {std::string(20, 'x'), std::string(19, 'x') + '\0'},
        {std::string(25, 'x'), std::string(19, 'x') + '\0'},
        // A character that would straddle byte 19 is left out whole.
        {std::string(18, 'x') + "\xC3\xA9" + "yy", std::string(18, 'x') + std::string(2, '\0')},
    };
    for (const auto& c : cases) {
        auto creator = std::make_shared<SF2Creator>();
        creator->SetInstrumentName(c.in);
        EXPECT_EQ(creator->wPresetName, c.out) << c.in;
    }
}

// Same limit of 19 bytes plus a NUL, but the caller chooses the fill: blanks for names, NULs for
// the terminal record "EOP". "10000uper Cool Inst" is exactly 19 bytes and gets no blank. The
// three-byte character after 17 letters would end at byte 20, so it is dropped and two blanks take
// its place.
TEST(SF2CreatorText, NameFieldsCutPadAndEndInNul)
{
    struct Case {
        std::string in;
        char fill;
        std::string out;
    } cases[] = {
        {"Piano", ' ', "Piano" + std::string(14, ' ') + '\0'},
        {"123456789.wav", ' ', "123456789.wav" + std::string(6, ' ') + '\0'},
        {std::string(19, 'n'), ' ', std::string(19, 'n') + '\0'},
        {std::string(30, 'n'), ' ', std::string(19, 'n') + '\0'},
        {"1uper Cool Inst", ' ', "1uper Cool Inst    " + std::string(1, '\0')},
        {"10uper Cool Inst", ' ', "10uper Cool Inst   " + std::string(1, '\0')},
        {"100uper Cool Inst", ' ', "100uper Cool Inst  " + std::string(1, '\0')},
        {"1000uper Cool Inst", ' ', "1000uper Cool Inst " + std::string(1, '\0')},
        {"10000uper Cool Inst", ' ', "10000uper Cool Ins" + std::string("t") + '\0'},
        {"EOP", '\0', "EOP" + std::string(17, '\0')},
        {std::string(17, 'a') + "\xE2\x82\xAC", ' ', std::string(17, 'a') + "  " + '\0'},
    };
    for (const auto& c : cases) {
        const std::string f = SF2BankPlan::nameField(c.in, c.fill);
        EXPECT_EQ(f.size(), 20u);
        EXPECT_EQ(f, c.out) << c.in;
    }
}

TEST(SF2CreatorGenerators, AmountsKeepTheirLowBitsAndDoublesLoseTheirFraction)
{
    // An amount is 16 bits wide, so -500 is stored as 65536 - 500 = 0xFE0C and 65539 as 3. A range
    // puts the low key in the low byte: 60 and 72 give 0x3C and 0x48, together 0x483C.
    EXPECT_EQ(SF2BankPlan::amount(SF2Generator::Pan, -500).amount, 0xFE0C);
    EXPECT_EQ(SF2BankPlan::amount(SF2Generator::ExclusiveClass, 65536 + 3).amount, 3);
    EXPECT_EQ(SF2BankPlan::range(SF2Generator::KeyRange, 60, 72).amount, 0x483C);
    EXPECT_EQ(SF2BankPlan::range(SF2Generator::KeyRange, 256 + 1, 127).amount, 0x7F01);
    EXPECT_EQ(SF2BankPlan::real(SF2Generator::DelayVolEnv, -12000).amount, 0xD120);
    EXPECT_EQ(SF2BankPlan::real(SF2Generator::FreqModLfo, -16000).amount, 0xC180);
    EXPECT_EQ(SF2BankPlan::real(SF2Generator::AttackVolEnv, 1200.9).amount, 1200);
    // Dropping the fraction goes towards zero: -1200.9 becomes -1200, where rounding down would
    // give -1201.
    EXPECT_EQ(SF2BankPlan::real(SF2Generator::AttackVolEnv, -1200.9).amount, uint16_t(-1200));
}

TEST_F(SF2CreatorTest, ArraysStartWithOnePlaceholderAndSettersAppend)
{
    auto c = std::make_shared<SF2Creator>();
    // ubound gives the highest index, not the count, so 0 means that just the placeholder is there
    // and the first real entry goes to index 1.
    EXPECT_EQ(SF2Creator::ubound(c->blibFileArray), 0);
    EXPECT_EQ(SF2Creator::ubound(c->PresetNameArray), 0);
    EXPECT_EQ(SF2Creator::ubound(c->currentSamplesSettings), 0);
    EXPECT_EQ(c->wPitchNumberBase, 60);
    c->SetBankAndPreset(0, 5);
    c->SetBankAndPreset(128, 0);
    EXPECT_EQ(c->instrumentBank, (std::vector<int32_t>{0, 0, 128}));
    EXPECT_EQ(c->instrumentPreset, (std::vector<int32_t>{0, 5, 0}));

    // The file has to exist before its name is set: the setter checks the library at once and puts
    // a name it cannot use into missingLibraryFiles instead of the array.
    addWav("here.wav", 100);
    c->SetBlibFileArray("here.wav");
    c->SetBlibFileArray("gone.wav");
    c->SetBlibFileArray("../escape.wav");
    ASSERT_EQ(SF2Creator::ubound(c->blibFileArray), 1);
    EXPECT_EQ(c->blibFileArray[1], library / "here.wav");
    // Names that could not be used are kept, so no bank is written with its samples shifted.
    EXPECT_EQ(c->missingLibraryFiles, (std::vector<std::string>{"gone.wav", "../escape.wav"}));
}

TEST_F(SF2CreatorTest, DestinationFoldersFollowThePopup)
{
    const fs::path user = fiSoundBankFolder();
    const fs::path desktop = fiDesktopFolder();
    const fs::path documents = fiDocumentsFolder();
    const fs::path logic = *platform::specialFolders()->applicationData() / "Logic" / "Sampler Instruments";
    // All four folders must exist first, because folder() answers with an empty path for one that
    // does not, as the last check shows.
    for (const auto& f : {user, desktop, documents, logic})
        fs::create_directories(f);
    EXPECT_EQ(BuildDestination::folder(0), user);
    EXPECT_EQ(BuildDestination::folder(4), user);
    EXPECT_EQ(BuildDestination::folder(6), user);
    EXPECT_EQ(BuildDestination::folder(2), desktop);
    EXPECT_EQ(BuildDestination::folder(3), documents);
    EXPECT_EQ(BuildDestination::folder(8), logic);
    // Values without a folder of their own, below the range or beyond it, fall back to the
    // desktop.
    EXPECT_EQ(BuildDestination::folder(-1), desktop);
    EXPECT_EQ(BuildDestination::folder(10), desktop);
    fs::remove_all(documents);
    EXPECT_EQ(BuildDestination::folder(3), fs::path()) << "a folder that does not exist is no initial folder";
}

}
}
