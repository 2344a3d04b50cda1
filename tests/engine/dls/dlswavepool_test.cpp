// The wave pool: one wave list per sample with its format, wave sample chunk, data and name,
// the pool table's cues, and the loops of regions and waves.
#include "dlsbankfixture.h"
#include "support/dlsreadback.h"

using namespace dlstest;
using Outcome = BankBuildObserver::Outcome;

// The offsets in these tests count from the byte waveList returns: the list's size is at +4,
// "wave" at +8 and the fmt chunk at +12. The lookup searches for the four letters "wave", so that
// word in a bank, instrument or sample name would shift the count.
class DlsWavePool : public DlsBankTest {
protected:
    // The n-th wave list's first byte ("LIST").
    static size_t waveList(const std::string& bytes, int n) { return find(bytes, "wave", n) - 8; }
};

TEST_F(DlsWavePool, WaveListLayoutWithAndWithoutLoop)
{
    wav("abcdefgh.wav", {.rate = 48000});  // 12-byte name: INAM "0001abcdefgh.wav" + NUL
    // The prefix 0002, 13 characters and a NUL make 18 bytes, so this INAM needs no pad byte,
    // while the first name's 17 bytes need one.
    wav("abcdefghi.wav", {.rate = 96000}); // odd name length
    auto result = build(makeCreator(2, "Pool", {{"I", 0, 0, {0, 1}}},
                                    {{"abcdefgh.wav", 0, 60}, {"abcdefghi.wav", 61, 127, 72, 1, 10, 4000}}),
                        "pool.dls");
    ASSERT_EQ(result->outcome, Outcome::Completed) << result->message;
    const std::string bytes = readFile(result->bank);

    const size_t w1 = waveList(bytes, 0);
    // The fmt chunk holds 18 bytes, so the next chunk starts at 12 + 8 + 18 = 38. Its fields
    // follow in order: format tag, channels, rate, bytes per second (48000 * 2), block size, bits,
    // and an extra size of 0.
    EXPECT_EQ(bytes.substr(w1 + 12, 8), "fmt " + le32(18));
    EXPECT_EQ(u16(bytes, w1 + 20), 1);
    EXPECT_EQ(u16(bytes, w1 + 22), 1);
    EXPECT_EQ(u32(bytes, w1 + 24), 48000u);
    EXPECT_EQ(u32(bytes, w1 + 28), 96000u);
    EXPECT_EQ(u16(bytes, w1 + 32), 2);
    EXPECT_EQ(u16(bytes, w1 + 34), 16);
    EXPECT_EQ(u16(bytes, w1 + 36), 0);
    // Without a loop, wsmp is just its 20-byte header, so the data chunk starts at 38 + 8 + 20 =
    // 66. The loop count is the value at +62.
    EXPECT_EQ(bytes.substr(w1 + 38, 8), "wsmp" + le32(20));
    EXPECT_EQ(u32(bytes, w1 + 46), 20u);
    EXPECT_EQ(u16(bytes, w1 + 50), 60);
    EXPECT_EQ(u32(bytes, w1 + 58), 2u);
    EXPECT_EQ(u32(bytes, w1 + 62), 0u);
    EXPECT_EQ(bytes.substr(w1 + 66, 8), "data" + le32(8820));
    // The samples start at +74, and 8820 bytes are 4410 mono 16-bit frames. That is even, so the
    // INFO list follows without a pad byte.
    const size_t info1 = w1 + 74 + 8820;
    EXPECT_EQ(bytes.substr(info1, 4), "LIST");
    EXPECT_EQ(bytes.substr(info1 + 8, 8), "INFO" + std::string("INAM"));
    // The INAM size of 17 covers 16 characters and the NUL. The pad byte is in the file but not in
    // the size, which is why 18 bytes are compared below.
    EXPECT_EQ(u32(bytes, info1 + 16), 17u);
    EXPECT_EQ(bytes.substr(info1 + 20, 18), std::string("0001abcdefgh.wav\0\0", 18));

    const size_t w2 = waveList(bytes, 1);
    EXPECT_EQ(u32(bytes, w2 + 24), 96000u);
    EXPECT_EQ(u32(bytes, w2 + 28), 192000u);
    // One loop adds a 16-byte record, so the chunk grows from 20 to 36 bytes and the data chunk
    // moves from +66 to +82.
    EXPECT_EQ(u32(bytes, w2 + 42), 36u);
    EXPECT_EQ(u32(bytes, w2 + 62), 1u);
    EXPECT_EQ(u32(bytes, w2 + 66), 16u);
    EXPECT_EQ(u32(bytes, w2 + 70), 0u);
    EXPECT_EQ(u32(bytes, w2 + 74), 10u);
    // A loop is stored as start and length, not start and end: 4000 - 10 = 3990.
    EXPECT_EQ(u32(bytes, w2 + 78), 3990u);
    EXPECT_EQ(bytes.substr(w2 + 82, 4), "data");
    const size_t info2 = w2 + 90 + 8820;
    EXPECT_EQ(u32(bytes, info2 + 16), 18u);
    EXPECT_EQ(bytes.substr(info2 + 20, 18), std::string("0002abcdefghi.wav\0", 18));

    // Pool table: the first cue is 0, the second the first wave list's size plus 8.
    const size_t ptbl = find(bytes, "ptbl");
    // 4 bytes for the header size, 4 for the cue count and 4 for each of the two cues make 16.
    EXPECT_EQ(u32(bytes, ptbl + 4), 16u);
    EXPECT_EQ(u32(bytes, ptbl + 8), 8u);
    EXPECT_EQ(u32(bytes, ptbl + 12), 2u);
    EXPECT_EQ(u32(bytes, ptbl + 16), 0u);
    EXPECT_EQ(u32(bytes, ptbl + 20), u32(bytes, w1 + 4) + 8);
    const size_t wvpl = find(bytes, "wvpl");
    EXPECT_EQ(w1, wvpl + 4);
    // Cues are offsets from the first byte after the "wvpl" tag, not from the start of the file.
    EXPECT_EQ(w2 - (wvpl + 4), u32(bytes, ptbl + 20));
    // The wave lists have INFO lists of their own, so the bank's is searched for from the end. The
    // pool's size counts from the "wvpl" tag, without the 8 bytes before it.
    const size_t bankInfo = bytes.rfind("INFO") - 8;
    EXPECT_EQ(u32(bytes, wvpl - 4), bankInfo - wvpl);
    expectCleanLoad(result->bank);
}

TEST_F(DlsWavePool, OddDataIsPaddedAndUpperCaseDataIdAccepted)
{
    wav("odd.wav", {.dataBytes = 8821});
    wav("upper.wav", {.dataId = "DATA"});
    auto result =
        build(makeCreator(2, "Odd", {{"I", 0, 0, {0, 1}}}, {{"odd.wav", 0, 60}, {"upper.wav", 61, 127}}), "odd.dls");
    ASSERT_EQ(result->outcome, Outcome::Completed) << result->message;
    const std::string bytes = readFile(result->bank);
    const size_t w1 = waveList(bytes, 0);
    // The data size stays the true 8821, so a reader has to round it up to find the next chunk.
    EXPECT_EQ(u32(bytes, w1 + 70), 8821u);
    EXPECT_EQ(bytes[w1 + 74 + 8821], '\0');             // the pad byte
    EXPECT_EQ(bytes.substr(w1 + 74 + 8822, 4), "LIST"); // INFO follows it
    EXPECT_EQ(u32(bytes, w1 + 4) % 2, 0u);              // and the wave list counts it
    // The cue has to follow the padded size; with the unpadded one the second wave would be looked
    // up one byte too early.
    EXPECT_EQ(u32(bytes, find(bytes, "ptbl") + 20), u32(bytes, w1 + 4) + 8);
    const size_t w2 = waveList(bytes, 1);
    EXPECT_EQ(bytes.substr(w2 + 66, 8), "data" + le32(8820)); // written in the standard case
    expectCleanLoad(result->bank);
}

TEST_F(DlsWavePool, RegionAndWaveLoopsComeFromTheirOwnSamples)
{
    for (const char* name : {"w1.wav", "w2.wav", "w3.wav"})
        wav(name);
    // Region loops: only the second region's sample (w3) is looped. Wave loops: waves 1 and 3.
    auto result = build(makeCreator(2, "Loops", {{"A", 0, 0, {1}}, {"B", 0, 1, {2}}, {"C", 0, 2, {0}}},
                                    {{"w1.wav", 0, 127, 60, 1, 11, 111},
                                     {"w2.wav", 0, 127, 60, 0, 22, 222},
                                     {"w3.wav", 0, 127, 60, 1, 33, 333}}),
                        "loops.dls");
    ASSERT_EQ(result->outcome, Outcome::Completed) << result->message;
    const std::string bytes = readFile(result->bank);
    // Regions in order: A uses w2 (no loop), B uses w3, C uses w1.
    EXPECT_EQ(u32(bytes, find(bytes, "wsmp", 0) + 4), 20u);
    // Regions come before the wave pool in the file, so wsmp 0 to 2 belong to A, B and C. Inside a
    // wsmp chunk the loop start is at +36 and the length at +40; in a wave list, where wsmp begins
    // at +38, these are +74 and +78.
    const size_t b = find(bytes, "wsmp", 1);
    EXPECT_EQ(u32(bytes, b + 36), 33u);
    // 333 - 33 = 300. B is the second region but plays the third sample, and the loop points
    // differ per sample, so a loop picked by region position instead of sample index fails here.
    EXPECT_EQ(u32(bytes, b + 40), 300u);
    const size_t c = find(bytes, "wsmp", 2);
    EXPECT_EQ(u32(bytes, c + 36), 11u);
    EXPECT_EQ(u32(bytes, c + 40), 100u);
    // Waves.
    EXPECT_EQ(u32(bytes, waveList(bytes, 0) + 74), 11u);
    EXPECT_EQ(u32(bytes, waveList(bytes, 0) + 78), 100u);
    // w2 has the points 22 and 222, but its loop mode is 0, so no loop is written.
    EXPECT_EQ(u32(bytes, waveList(bytes, 1) + 62), 0u);
    EXPECT_EQ(u32(bytes, waveList(bytes, 2) + 74), 33u);
    EXPECT_EQ(u32(bytes, waveList(bytes, 2) + 78), 300u);
    expectCleanLoad(result->bank);
}

TEST_F(DlsWavePool, SameLoopedSampleInTwoInstruments)
{
    wav("shared.wav");
    auto creator =
        makeCreator(2, "Shared", {{"A", 0, 0, {0}}, {"B", 0, 1, {0}}}, {{"shared.wav", 0, 127, 60, 1, 5, 50}});
    auto result = build(creator, "shared.dls");
    ASSERT_EQ(result->outcome, Outcome::Completed) << result->message;
    // Two regions give three entries. Slots 1 and 2 both hold 1 for the shared sample, so samples
    // count from 1 here, while the instruments' lists above count from 0.
    ASSERT_EQ(creator->whichindices.size(), 3u);
    EXPECT_EQ(creator->whichindices[1], 1);
    EXPECT_EQ(creator->whichindices[2], 1);
    EXPECT_EQ(creator->sampleLoopOffsetStart.size(), 3u);
    const std::string bytes = readFile(result->bank);
    // These are the wsmp chunks of the two regions. Both carry the whole loop, 50 - 5 = 45 frames,
    // although they share one wave.
    for (int n : {0, 1}) {
        const size_t wsmp = find(bytes, "wsmp", n);
        EXPECT_EQ(u32(bytes, wsmp + 36), 5u);
        EXPECT_EQ(u32(bytes, wsmp + 40), 45u);
    }
}

TEST_F(DlsWavePool, LoopsAreKeptInsideTheirSamples)
{
    // 4410 frames each. Region and wave carry the same corrected loop.
    struct Case {
        const char* what;
        double start, end;
        bool looped;
        // The length is the corrected end minus the start: an end of 99999 is cut to 4410, and
        // 4410 - 441 = 3969.
        uint32_t loopStart, loopLength;
    } cases[] = {
        {"inside", 100, 2000, true, 100, 1900},
        {"end past the sample", 441, 99999, true, 441, 3969},
        {"reversed", 4000, 441, false, 0, 0},
        {"0 and 0", 0, 0, false, 0, 0},
    };
    std::vector<Sample> samples;
    Instrument inst{"I", 0, 0, {}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = "l" + std::to_string(i) + ".wav";
        wav(name);
        // Samples get ten keys each (0 to 9, 10 to 19 and so on) and loop mode 1 throughout, so a
        // case that ends up without a loop does so because of its points, not its mode.
        samples.push_back({name, int(i) * 10, int(i) * 10 + 9, 60, 1, cases[i].start, cases[i].end});
        inst.samples.push_back(int(i));
    }
    auto creator = makeCreator(2, "Loops", {inst}, samples);
    auto result = build(creator, "clamped.dls");
    ASSERT_EQ(result->outcome, Outcome::Completed) << result->message;
    // l0 is not named because its loop was already valid. Corrections are reported on a build that
    // still completes; they don't fail it.
    EXPECT_EQ(result->message,
              "Complete! Loops were corrected:"
              " The loop of the sample l1.wav reached outside the sample and was moved inside it."
              " The loop of the sample l2.wav is empty or reversed, so the sample is written without a loop."
              " The loop of the sample l3.wav is empty or reversed, so the sample is written without a loop.");
    // The last progress text stays short; the list of corrections appears in the result's message.
    EXPECT_EQ(result->progress.back().second, "Complete!");
    const std::string bytes = readFile(result->bank);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        // Region i plays sample i and the regions' chunks come first, so the same index finds the
        // region and its wave.
        const size_t region = find(bytes, "wsmp", int(i));
        const size_t wave = waveList(bytes, int(i)) + 38; // its "wsmp"
        for (size_t wsmp : {region, wave}) {
            ASSERT_EQ(bytes.substr(wsmp, 4), "wsmp");
            EXPECT_EQ(u32(bytes, wsmp + 24), cases[i].looped ? 1u : 0u);
            if (cases[i].looped) {
                EXPECT_EQ(u32(bytes, wsmp + 36), cases[i].loopStart);
                EXPECT_EQ(u32(bytes, wsmp + 40), cases[i].loopLength);
            }
        }
    }
    expectCleanLoad(result->bank);
}

TEST_F(DlsWavePool, LoopModeThreePlaysOutAfterReleaseAtLevel2Only)
{
    wav("held.wav");
    // The loop type depends on the bank's level, so the same content is built at both, each into a
    // file of its own.
    for (int level : {2, 1}) {
        SCOPED_TRACE(level);
        auto result =
            build(makeCreator(level, "Held", {{"Kit", 128, 0, {0}}}, {{"held.wav", 0, 127, 60, 3, 100, 2000}}),
                  "held" + std::to_string(level) + ".dls");
        ASSERT_EQ(result->outcome, Outcome::Completed) << result->message;
        const std::string bytes = readFile(result->bank);
        const uint32_t type = level == 2 ? 1u : 0u; // loop and release; Level 1 has only the plain loop
        EXPECT_EQ(u32(bytes, find(bytes, "wsmp", 0) + 32), type) << "region";
        EXPECT_EQ(u32(bytes, find(bytes, "wsmp", 1) + 32), type) << "wave";
        expectCleanLoad(result->bank);
        const auto bank = testsupport::readDlsWithInstpatch(result->bank);
        ASSERT_TRUE(bank.loaded) << bank.error;
        EXPECT_EQ(bank.waves.at(0).info.loopStart, 100u);
        // The file holds start 100 and length 1900; this reader gives the end, 100 + 1900.
        EXPECT_EQ(bank.waves.at(0).info.loopEnd, 2000u);
    }
}

TEST_F(DlsWavePool, DataOfUnknownLengthAndExtensiblePCMAreWritten)
{
    const std::string pcm = testsupport::sinePcm(4410);
    // Both sizes are 0xFFFFFFFF, as left by a writer that can't go back to fill them in. The 4410
    // frames expected below have to come from the bytes that are really there.
    testsupport::writeFile(library / "stream.wav",
                           "RIFF" + le32(0xFFFFFFFFu) + "WAVE" +
                               testsupport::chunk("fmt ", testsupport::fmtFields(1, 1, 44100, 16)) + "data" +
                               le32(0xFFFFFFFFu) + pcm);
    testsupport::writeFile(
        library / "ext.wav",
        testsupport::list("RIFF", "WAVE",
                          testsupport::chunk("fmt ", testsupport::extensibleFmtFields(1, 22050, 16)) +
                              testsupport::chunk("data", pcm)));
    auto result =
        build(makeCreator(2, "Odd Heads", {{"I", 0, 0, {0, 1}}}, {{"stream.wav", 0, 60}, {"ext.wav", 61, 127}}),
              "oddheads.dls");
    ASSERT_EQ(result->outcome, Outcome::Completed) << result->message;
    expectCleanLoad(result->bank);
    const auto bank = testsupport::readDlsWithInstpatch(result->bank);
    ASSERT_TRUE(bank.loaded) << bank.error;
    ASSERT_EQ(bank.waves.size(), 2u);
    EXPECT_EQ(bank.waves[0].frames, 4410u);
    EXPECT_EQ(bank.waves[1].frames, 4410u);
    EXPECT_EQ(bank.waves[1].rate, 22050);
    // Frame 7 of 16-bit mono data starts at byte 14. Comparing a value catches a wrong data start,
    // which the frame count alone might not; the cast compares the bit patterns.
    EXPECT_EQ(uint16_t(bank.waves[1].pcm.at(7)), u16(pcm, 14));
}
