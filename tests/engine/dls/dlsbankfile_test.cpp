// The bytes of the banks the DLS writer produces: the file frame, the instrument list, the wave
// pool and the articulation bodies, checked against hand-worked layouts.
#include "dlsbankfixture.h"

#include "engine/core/riffwriter.h"
#include "engine/dls/dlsbankwriter.h"

using namespace dlstest;
using Outcome = BankBuildObserver::Outcome;

class DlsBankFile : public DlsBankTest {};

// The writer alone over a plan with no instruments and no waves, into build/test-artifacts/dls.
std::string writeEmptyPlan(const std::string& bankName, const std::string& file)
{
    DLSBankPlan plan;
    plan.bankName.text = bankName;
    const auto target = testsupport::artifactDir("dls") / file;
    RiffWriter out;
    EXPECT_TRUE(out.open(target));
    DLSBankWriter writer(out, plan, nullptr, nullptr);
    // The order of these calls is the order of the chunks in the file, and the whole-frame test
    // compares every byte, so swapping two of them breaks it.
    writer.writeHead();
    writer.writeInstruments();
    writer.writePoolTable();
    writer.writeWavePool();
    writer.writeInfo();
    writer.writeEnd();
    // Closed before the load check and the read below, which open the finished file by its path.
    EXPECT_TRUE(out.close());
    expectCleanLoad(target, Fluid::Skip); // FluidSynth drops a bank without instruments
    return readFile(target);
}

TEST_F(DlsBankFile, EmptyPlanIsTheWholeFrame)
{
    // The RIFF size leaves out its own 8 bytes: 4 for "DLS ", 12 for colh, 12 for lins, 16 for
    // ptbl, 12 for wvpl and 52 for the INFO list make 108. The 44 inside INFO counts the pad
    // bytes, 4 + 14 + 26, though the INAM and ISFT sizes do not.
    const std::string expected = std::string("RIFF") + le32(108) + "DLS " + "colh" + le32(4) + le32(0) + "LIST" +
                                 le32(4) + "lins" + "ptbl" + le32(8) + le32(8) + le32(0) + "LIST" + le32(4) + "wvpl" +
                                 "LIST" + le32(44) + "INFO" + "INAM" + le32(5) + std::string("Test\0\0", 6) + "ISFT" +
                                 le32(17) + std::string("Zelvarachord 1.8\0\0", 18);
    EXPECT_EQ(writeEmptyPlan("Test", "empty.dls"), expected);
}

TEST_F(DlsBankFile, BankWithoutSamplesIsRefused)
{
    wav("a.wav");
    const std::string reason = "The bank cannot be built: no instrument of the document has samples.";
    auto none = makeCreator(2, "Test", {}, {});
    EXPECT_EQ(refusal(*none), reason);
    // The document does have a sample here, but no instrument uses it, so the refusal depends on
    // the instruments' own lists.
    auto emptyInstruments = makeCreator(2, "Test", {{"A", 0, 0, {}}, {"B", 0, 1, {}}}, {{"a.wav"}});
    EXPECT_EQ(refusal(*emptyInstruments), reason);
}

TEST_F(DlsBankFile, BankNameIsZeroTerminatedAndPadded)
{
    struct Case {
        std::string name;
        uint32_t size;
        std::string bytes; // data and pad byte
    };
    // The size counts the closing zero but not the pad byte, which is added when that size is odd:
    // "abc" makes 4 bytes and no pad, "abcd" makes 5 and a pad.
    for (const Case& c : {Case{"", 1, std::string("\0\0", 2)}, Case{"abc", 4, std::string("abc\0", 4)},
                          Case{"abcd", 5, std::string("abcd\0\0", 6)}}) {
        const std::string bytes = writeEmptyPlan(c.name, "name.dls");
        const size_t inam = find(bytes, "INAM");
        EXPECT_EQ(u32(bytes, inam + 4), c.size) << "name '" << c.name << "'";
        EXPECT_EQ(bytes.substr(inam + 8, c.bytes.size()), c.bytes);
        // The outer size does include the pad byte, so it matches the file length less 8 for odd
        // and even names alike.
        EXPECT_EQ(u32(bytes, 4), bytes.size() - 8);
    }
}

TEST_F(DlsBankFile, InstrumentHeaderBankAndPreset)
{
    wav("a.wav");
    struct Case {
        int bank, preset;
        uint32_t ulBank, ulInstrument;
    };
    // Banks up to 127 are written as they are. From 128 the top bit is set and the bank less 128
    // goes in from bit 8 up: 128 gives 0x80000000 and 129 gives 0x80000100. A preset of 200 is
    // held to 127.
    const Case cases[] = {
        {0, 5, 0, 5}, {127, 0, 127, 0}, {128, 0, 0x80000000u, 0}, {129, 3, 0x80000100u, 3}, {0, 200, 0, 127}};
    std::vector<Instrument> instruments;
    for (const auto& c : cases)
        instruments.push_back({"I", c.bank, c.preset, {0}});
    auto result = build(makeCreator(2, "Banks", instruments, {{"a.wav"}}), "banks.dls");
    ASSERT_EQ(result->outcome, Outcome::Completed) << result->message;
    const std::string bytes = readFile(result->bank);
    // The instrument count, after the 12 bytes of the RIFF head and the 8-byte colh header.
    EXPECT_EQ(u32(bytes, 20), 5u); // colh
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Offsets count from the chunk name: size at 4, number of regions at 8, bank at 12 and
        // program at 16.
        const size_t insh = find(bytes, "insh", int(i));
        EXPECT_EQ(u32(bytes, insh + 4), 12u);
        EXPECT_EQ(u32(bytes, insh + 8), 1u);
        EXPECT_EQ(u32(bytes, insh + 12), cases[i].ulBank) << "bank " << cases[i].bank;
        EXPECT_EQ(u32(bytes, insh + 16), cases[i].ulInstrument) << "preset " << cases[i].preset;
    }
}

TEST_F(DlsBankFile, Level2RegionChunks)
{
    wav("plain.wav");
    wav("looped.wav");
    // Keys 50 to 70, unity note 62, and a loop from 100 to 4000.
    auto looped = Sample{"looped.wav", 50, 70, 62, 1, 100, 4000};
    looped.edit = [](SampleSettings& r) {
        r.velocityRangeBottom = 20;
        r.velocityRangeTop = 90;
        r.exclusive = 3;
    };
    auto result =
        build(makeCreator(2, "L2", {{"Inst", 0, 0, {0, 1}}}, {{"plain.wav", 0, 49, 40}, looped}), "level2.dls");
    ASSERT_EQ(result->outcome, Outcome::Completed) << result->message;
    const std::string bytes = readFile(result->bank);
    EXPECT_EQ(find(bytes, "rgn "), std::string::npos);

    // Region 1: no loop, 20-byte wsmp.
    size_t rgnh = find(bytes, "rgnh", 0);
    // The list type stands directly before the first chunk of the list, so the 4 bytes ahead of
    // rgnh tell which kind of region this is.
    EXPECT_EQ(bytes.substr(rgnh - 4, 4), "rgn2");
    EXPECT_EQ(u32(bytes, rgnh + 4), 12u);
    EXPECT_EQ(u16(bytes, rgnh + 8), 0);
    EXPECT_EQ(u16(bytes, rgnh + 10), 49);
    EXPECT_EQ(u16(bytes, rgnh + 12), 0);
    EXPECT_EQ(u16(bytes, rgnh + 14), 127);
    // The rgnh chunk takes 20 bytes, 8 of header and 12 of data.
    size_t wsmp = rgnh + 20;
    ASSERT_EQ(bytes.substr(wsmp, 4), "wsmp");
    EXPECT_EQ(u32(bytes, wsmp + 4), 20u);
    EXPECT_EQ(u16(bytes, wsmp + 12), 40); // unity note
    EXPECT_EQ(u32(bytes, wsmp + 20), 3u); // options
    EXPECT_EQ(u32(bytes, wsmp + 24), 0u); // no loop
    // Without a loop wsmp is 8 + 20 bytes long; the 16-byte loop record of region 2 moves wlnk to
    // wsmp + 44.
    size_t wlnk = wsmp + 28;
    ASSERT_EQ(bytes.substr(wlnk, 4), "wlnk");
    EXPECT_EQ(u32(bytes, wlnk + 4), 12u);
    EXPECT_EQ(u32(bytes, wlnk + 12), 0u); // channel
    EXPECT_EQ(u32(bytes, wlnk + 16), 0u); // table index
    // 176 is 4 for "lar2", 8 for the art2 header and 164 for its body.
    EXPECT_EQ(bytes.substr(wlnk + 20, 12), "LIST" + le32(176) + "lar2");
    EXPECT_EQ(bytes.substr(wlnk + 32, 8), "art2" + le32(164));

    // Region 2: velocity range, key group and a loop record with the sample's loop.
    rgnh = find(bytes, "rgnh", 1);
    EXPECT_EQ(u16(bytes, rgnh + 8), 50);
    EXPECT_EQ(u16(bytes, rgnh + 10), 70);
    EXPECT_EQ(u16(bytes, rgnh + 12), 20);
    EXPECT_EQ(u16(bytes, rgnh + 14), 90);
    EXPECT_EQ(u16(bytes, rgnh + 18), 3);
    wsmp = rgnh + 20;
    EXPECT_EQ(u32(bytes, wsmp + 4), 36u);
    EXPECT_EQ(u16(bytes, wsmp + 12), 62);
    EXPECT_EQ(u32(bytes, wsmp + 24), 1u);
    EXPECT_EQ(u32(bytes, wsmp + 28), 16u);
    EXPECT_EQ(u32(bytes, wsmp + 32), 0u);
    EXPECT_EQ(u32(bytes, wsmp + 36), 100u);
    // The loop is stored as start and length, not start and end: 4000 - 100 = 3900.
    EXPECT_EQ(u32(bytes, wsmp + 40), 3900u);
    // Index 1 is the second entry of the wave pool, as this region plays the second sample.
    EXPECT_EQ(u32(bytes, wsmp + 44 + 16), 1u); // wlnk table index
    expectCleanLoad(result->bank);
}
