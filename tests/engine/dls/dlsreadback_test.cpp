// Banks read back through libinstpatch's DLS reader match what was written, and sound through
// FluidSynth.
#include "dlsbankfixture.h"
#include "support/dlsreadback.h"

#include <gmock/gmock.h>

#include <limits>

using namespace dlstest;
using Outcome = BankBuildObserver::Outcome;
using testsupport::DlsConnection;

// Writes banks from one shared set of three samples and compares what comes back through
// libinstpatch with the settings that went in, at level 2 and level 1. One test also renders notes
// through FluidSynth to show that the regions sound. The expected keys, loops, frame counts and
// connection scales all derive from threeSamples(), so changing a value there means working out
// the expectations again. The tests stop at a failed build or load, because the later checks index
// into the result.
class DlsReadBack : public DlsBankTest {
protected:
    // The key ranges 0-59, 60-71 and 72-127 cover the keyboard without gap or overlap, so a key
    // picks exactly one region. Both loops end inside their sound: 2000 of 2205 frames and 40000
    // of 44100.
    std::vector<Sample> threeSamples()
    {
        wav("low.wav");
        wav("mid.wav", {.rate = 22050, .dataBytes = 4410});
        wav("high.wav", {.dataBytes = 88200});
        Sample low{"low.wav", 0, 59, 48};
        low.edit = [](SampleSettings& r) {
            r.velocityRangeBottom = 1;
            r.velocityRangeTop = 100;
            r.exclusive = 2;
            r.outputPan = 250;
            r.envVolumeAttack = -2400;
            r.envVolumeRelease = 600;
            r.envVolumeSustain = 60;
        };
        Sample mid{"mid.wav", 60, 71, 65, 1, 100, 2000};
        Sample high{"high.wav", 72, 127, 84, 1, 2000, 40000};
        high.edit = [](SampleSettings& r) {
            r.envVolumeDecay = 1200;
            r.outputReverb = 400;
        };
        return {low, mid, high};
    }
};

TEST_F(DlsReadBack, Level2RegionsLoopsAndConnections)
{
    // Bank 128 marks the drum kit. It shares sample 2 with the melodic instrument, yet the bank
    // must still hold three waves, not four.
    auto result = build(makeCreator(2, "Read Back", {{"Keys", 0, 4, {0, 1, 2}}, {"Kit", 128, 0, {2}}}, threeSamples()),
                        "readback2.dls");
    ASSERT_EQ(result->outcome, Outcome::Completed) << result->message;
    expectCleanLoad(result->bank);

    const auto bank = testsupport::readDlsWithInstpatch(result->bank);
    ASSERT_TRUE(bank.loaded) << bank.error;
    EXPECT_EQ(bank.name, "Read Back");
    EXPECT_EQ(bank.software, "Zelvarachord 1.8");
    ASSERT_EQ(bank.instruments.size(), 2u);
    ASSERT_EQ(bank.waves.size(), 3u);

    const auto& keys = bank.instruments[0];
    // The name comes back padded: "Keys" and 15 blanks. Cutting to 19 drops only the NUL that
    // presetName adds.
    EXPECT_EQ(keys.name, presetName("Keys").substr(0, 19));
    EXPECT_EQ(keys.program, 4);
    EXPECT_FALSE(keys.percussion);
    EXPECT_TRUE(bank.instruments[1].percussion);
    ASSERT_EQ(keys.regions.size(), 3u);
    const auto& r0 = keys.regions[0];
    EXPECT_EQ(r0.lowKey, 0);
    EXPECT_EQ(r0.highKey, 59);
    EXPECT_EQ(r0.lowVelocity, 1);
    EXPECT_EQ(r0.highVelocity, 100);
    EXPECT_EQ(r0.keyGroup, 2);
    EXPECT_EQ(r0.wave, 0);
    EXPECT_EQ(r0.info.rootNote, 48);
    EXPECT_EQ(r0.info.loopType, 0);
    const auto& r1 = keys.regions[1];
    EXPECT_EQ(r1.wave, 1);
    EXPECT_EQ(r1.info.rootNote, 65);
    EXPECT_EQ(r1.info.loopType, 1);
    EXPECT_EQ(r1.info.loopStart, 100u);
    // A DLS loop record holds a start and a length, here 100 and 1900, so reading back an end of
    // 2000 shows that the length was right.
    EXPECT_EQ(r1.info.loopEnd, 2000u);
    EXPECT_EQ(keys.regions[2].info.loopStart, 2000u);
    EXPECT_EQ(keys.regions[2].info.loopEnd, 40000u);
    EXPECT_EQ(bank.instruments[1].regions.at(0).wave, 2);

    // Waves: names, rates, lengths, loops and the very samples of the library files.
    EXPECT_EQ(bank.waves[0].name, "0001low.wav");
    // The wave name is the file name behind a four-digit number counted from 1, so wave 1 carries
    // 0002.
    EXPECT_EQ(bank.waves[1].name, "0002mid.wav");
    EXPECT_EQ(bank.waves[1].rate, 22050);
    // Frames are half the data bytes, since the sound is 16-bit mono: 4410 bytes of mid.wav make
    // 2205 frames.
    EXPECT_EQ(bank.waves[0].frames, 4410u);
    EXPECT_EQ(bank.waves[1].frames, 2205u);
    EXPECT_EQ(bank.waves[2].frames, 44100u);
    EXPECT_EQ(bank.waves[1].info.loopType, 1);
    EXPECT_EQ(bank.waves[1].info.loopStart, 100u);
    EXPECT_EQ(bank.waves[1].info.loopEnd, 2000u);
    // The local string hides the fixture's library path, hence the explicit this.
    const std::string library = readFile(this->library / "high.wav");
    ASSERT_EQ(bank.waves[2].pcm.size(), 44100u);
    // Every 997th frame is compared with the two bytes at 44 + 2 * i, just past the 44-byte WAV
    // header. The cast compares bit patterns, so negative samples match too.
    for (size_t i = 0; i < 44100; i += 997)
        EXPECT_EQ(uint16_t(bank.waves[2].pcm[i]), u16(library, 44 + 2 * i)) << "frame " << i;

    // Connections of the first region, as written.
    const int32_t noTime = std::numeric_limits<int32_t>::min();
    // The fields are source, control, destination, transform and scale, the scale being a value
    // times 65536. Attack -2400 and release 600 pass through unchanged, while a sustain of 60 is
    // written as 1000 - 60 = 940. Delay (523), hold (524) and decay (519) were left unset and come
    // back as the lowest 32-bit value.
    const std::vector<DlsConnection> expected = {
        {0, 0, 0, 0, DLSCreator::kArticulationMark},
        {2, 0, 1, 0x8400, -960 * 65536},
        {0, 0, 4, 0, 300 * 65536},
        {0, 0, 276, 0, -16000 * 65536},
        {0, 0, 277, 0, -12000 * 65536},
        {9, 0, 3, 0, 0},
        {0, 0, 523, 0, noTime},
        {0, 0, 518, 0, -2400 * 65536},
        {0, 0, 524, 0, noTime},
        {0, 0, 519, 0, noTime},
        {0, 0, 522, 0, 940 * 65536},
        {0, 0, 521, 0, 600 * 65536},
        {0, 0, 129, 0, 0},
    };
    // Order is free, but the match is exact: an extra or missing connection fails.
    EXPECT_THAT(r0.connections, ::testing::UnorderedElementsAreArray(expected));
    // At level 2 the articulation hangs on the regions, so the instrument has none of its own.
    EXPECT_TRUE(keys.connections.empty());
}

TEST_F(DlsReadBack, Level1MelodicAndDrumArticulation)
{
    auto result = build(makeCreator(1, "Level 1", {{"Keys", 0, 0, {0, 1, 2}}, {"Kit", 128, 0, {2, 0}}}, threeSamples()),
                        "readback1.dls");
    ASSERT_EQ(result->outcome, Outcome::Completed) << result->message;
    expectCleanLoad(result->bank);
    const auto bank = testsupport::readDlsWithInstpatch(result->bank);
    ASSERT_TRUE(bank.loaded) << bank.error;
    ASSERT_EQ(bank.instruments.size(), 2u);

    const auto& keys = bank.instruments[0];
    // At level 1 a melodic instrument carries a single list, and its values are those of its first
    // region's sample, low.wav.
    const std::vector<DlsConnection> first = {
        {0, 0, 518, 0, -2400 * 65536}, {0, 0, 519, 0, std::numeric_limits<int32_t>::min()},
        {0, 0, 522, 0, 940 * 65536},   {0, 0, 521, 0, 600 * 65536},
        {0, 0, 4, 0, 300 * 65536},
    };
    EXPECT_THAT(keys.connections, ::testing::UnorderedElementsAreArray(first));
    // low.wav asks for velocities 1 to 100, but at level 1 that range is not kept and the region
    // spans 0 to 127.
    for (const auto& region : keys.regions) {
        EXPECT_TRUE(region.connections.empty());
        EXPECT_EQ(region.lowVelocity, 0);
        EXPECT_EQ(region.highVelocity, 127);
    }
    const auto& kit = bank.instruments[1];
    EXPECT_TRUE(kit.connections.empty());
    ASSERT_EQ(kit.regions.size(), 2u);
    // A drum kit keeps articulation per region. Its first region plays high.wav, whose decay is
    // 1200; its second plays low.wav and so repeats the melodic list.
    EXPECT_THAT(kit.regions[0].connections, ::testing::Contains(DlsConnection{0, 0, 519, 0, 1200 * 65536}));
    EXPECT_THAT(kit.regions[1].connections, ::testing::UnorderedElementsAreArray(first));
}

TEST_F(DlsReadBack, BanksSoundThroughFluidSynth)
{
    for (int level : {2, 1}) {
        auto result = build(makeCreator(level, "Sound", {{"Keys", 0, 0, {0, 1, 2}}}, threeSamples()),
                            "sound" + std::to_string(level) + ".dls");
        ASSERT_EQ(result->outcome, Outcome::Completed) << result->message;
        // One key from each region: 40 for low.wav, 66 for mid.wav and 90 for high.wav.
        for (int key : {40, 66, 90}) {
            const auto render = testsupport::renderWithFluid(result->bank, {.key = key, .seconds = 0.2});
            ASSERT_TRUE(render.loaded);
            EXPECT_GT(testsupport::rms(render.left), 0.01) << "level " << level << " key " << key;
            EXPECT_GT(testsupport::rms(render.right), 0.01) << "level " << level << " key " << key;
        }
    }
}

TEST_F(DlsReadBack, SofterNotesAreQuieterAtLevel2)
{
    // FluidSynth ignores DLS articulation, so the velocity connection is read back instead: key
    // velocity to attenuation, concave on the inverted velocity (full velocity attenuates
    // nothing), up to 96 dB for the softest note.
    auto result = build(makeCreator(2, "Velocity", {{"Keys", 0, 0, {0, 1, 2}}}, threeSamples()), "velocity.dls");
    ASSERT_EQ(result->outcome, Outcome::Completed) << result->message;
    const auto bank = testsupport::readDlsWithInstpatch(result->bank);
    ASSERT_TRUE(bank.loaded) << bank.error;
    ASSERT_EQ(bank.instruments.size(), 1u);
    ASSERT_EQ(bank.instruments[0].regions.size(), 3u);
    // The velocity connection belongs to every region, whether or not its sample had any settings
    // edited.
    for (const auto& region : bank.instruments[0].regions) {
        std::vector<DlsConnection> velocity;
        for (const auto& c : region.connections)
            if (c.source == 2)
                velocity.push_back(c);
        // This has to stop the test on a mismatch, since the checks below read the first element.
        ASSERT_EQ(velocity.size(), 1u);
        EXPECT_EQ(velocity[0].destination, 1);
        // 0x8400 joins 0x8000, which inverts the source, with 0x0400, which selects the concave
        // curve.
        EXPECT_EQ(velocity[0].transform, 0x8400);
        // Gain is counted in tenths of a decibel, so 96 dB is 960, and times 65536 the stored
        // scale is -62914560.
        EXPECT_EQ(velocity[0].scale, -960 * 65536);
    }
}
