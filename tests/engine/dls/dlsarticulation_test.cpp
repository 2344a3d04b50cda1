// Articulation bodies of Level 2 regions, Level 1 drum regions and Level 1 melodic instruments.
#include "dlsbankfixture.h"

#include <limits>

using namespace dlstest;
using Outcome = BankBuildObserver::Outcome;

namespace {

// scale is a fixed-point number with 16 fraction bits, which is why the expected values are
// written as a figure times 65536.
struct Conn {
    uint16_t source, destination, transform;
    int32_t scale;
};

// Builds the expected chunk body: the header size 8, the connection count, then 12 bytes per
// connection. The two zero bytes between source and destination are a field of their own, and
// numbers go low byte first, so 0x8400 becomes 00 84.
std::string body(const std::vector<Conn>& conns)
{
    std::string out = le32(8) + le32(uint32_t(conns.size()));
    for (const auto& c : conns) {
        out +=
            std::string{char(c.source),    char(c.source >> 8),   0, 0, char(c.destination), char(c.destination >> 8),
                        char(c.transform), char(c.transform >> 8)};
        out += le32(uint32_t(c.scale));
    }
    return out;
}

// Expected where an envelope time is -12000. It is a value of its own and no overflow: -12000 *
// 65536 is -786432000, which fits an int32_t.
constexpr int32_t kNoTime = std::numeric_limits<int32_t>::min();

void articulated(SampleSettings& r)
{
    r.outputPan = -30;
    r.outputReverb = 1000;
    r.envVolumeSustain = 250;
    r.envVolumeAttack = -12000;
    r.envVolumeDecay = 0;
    r.envVolumeRelease = -1200;
    r.envVolumeDelay = -12000;
    r.envVolumeHold = -12000;
    r.envVibLFOFrequency = -1000;
    r.envVibLFODelay = -12000;
    r.envVibLFOPitchRangeDLS = 50;
}

}

class DlsArticulation : public DlsBankTest {};

TEST_F(DlsArticulation, Level2BodyOfThirteenConnections)
{
    wav("a.wav");
    Sample s{"a.wav"};
    s.edit = articulated;
    // The instrument lists sample 0 twice, which gives two regions and so two art2 chunks to
    // compare.
    auto result = build(makeCreator(2, "Art", {{"I", 0, 0, {0, 0}}}, {s}), "art2.dls");
    ASSERT_EQ(result->outcome, Outcome::Completed) << result->message;
    const std::string bytes = readFile(result->bank);
    // The order of the connections is part of the check. Sustain is turned round, 1000 - 250 =
    // 750, and the pan of -30 comes out as -100, while the reverb of 1000 and the release of -1200
    // are just scaled.
    const std::string expected = body({
        {0, 0, 0, DLSCreator::kArticulationMark},
        {2, 1, 0x8400, -960 * 65536},
        {0, 4, 0, -100 * 65536},
        {0, 276, 0, -1000 * 65536},
        {0, 277, 0, -12000 * 65536}, // the vibrato delay is scaled even at -12000
        {9, 3, 0, 50 * 65536},
        {0, 523, 0, kNoTime},
        {0, 518, 0, kNoTime},
        {0, 524, 0, kNoTime},
        {0, 519, 0, 0},
        {0, 522, 0, 750 * 65536},
        {0, 521, 0, -1200 * 65536},
        {0, 129, 0, 1000 * 65536},
    });
    // 8 bytes of header plus 13 connections of 12 bytes make 164.
    ASSERT_EQ(expected.size(), 164u);
    const size_t art1 = find(bytes, "art2", 0), art2 = find(bytes, "art2", 1);
    EXPECT_EQ(u32(bytes, art1 + 4), 164u);
    EXPECT_EQ(bytes.substr(art1 + 8, 164), expected);
    // Literal bytes, checked without the help of body(). Offset 36 is the scale of the second
    // connection: 8 for the chunk header, 8 for the body header, 12 for the first connection and 8
    // into the second. Its high half, -960, is 0xFC40.
    EXPECT_EQ(bytes.substr(art1 + 36, 4), std::string("\x00\x00\x40\xFC", 4));
    EXPECT_EQ(bytes.substr(art1 + 48, 4), std::string("\x00\x00\x9C\xFF", 4));
    EXPECT_EQ(bytes.substr(art2 + 8, 164), expected); // two regions of one sample: same body
    expectCleanLoad(result->bank);
}

TEST_F(DlsArticulation, SustainAndTimeScales)
{
    struct Case {
        double sustain, attack;
        int32_t sustainScale, attackScale;
    };
    // The sustain scale is (1000 - sustain) * 65536 and the attack scale is attack * 65536, except
    // at -12000. Fractions survive the scaling: 100.5 gives 899.5 * 65536 = 58949632, and 1.5
    // gives 98304.
    const Case cases[] = {{0, 0, 1000 * 65536, 0},
                          {1000, -1200, 0, -1200 * 65536},
                          {250, -12000, 750 * 65536, kNoTime},
                          {100.5, 1.5, int32_t(899.5 * 65536), int32_t(1.5 * 65536)}};
    std::vector<Sample> samples;
    Instrument drum{"Drum", 128, 0, {}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = "s" + std::to_string(i) + ".wav";
        wav(name);
        // Each sample takes one key of its own, in rising order, so the art1 chunk number i
        // belongs to case i.
        Sample s{name, int(i), int(i)};
        s.edit = [c = cases[i]](SampleSettings& r) {
            r.envVolumeSustain = c.sustain;
            r.envVolumeAttack = c.attack;
        };
        samples.push_back(s);
        drum.samples.push_back(int(i));
    }
    auto result = build(makeCreator(1, "Scales", {drum}, samples), "scales.dls");
    ASSERT_EQ(result->outcome, Outcome::Completed) << result->message;
    const std::string bytes = readFile(result->bank);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Points at the body, past the chunk header. The first connection starts at +8 and the
        // third at +32 (8 + 2 * 12); within each, the destination is at +4 and the scale at +8.
        const size_t art = find(bytes, "art1", int(i)) + 8;
        EXPECT_EQ(u16(bytes, art + 8 + 4), 518);
        EXPECT_EQ(s32(bytes, art + 8 + 8), cases[i].attackScale) << i;
        EXPECT_EQ(u16(bytes, art + 32 + 4), 522);
        EXPECT_EQ(s32(bytes, art + 32 + 8), cases[i].sustainScale) << i;
    }
}

TEST_F(DlsArticulation, Level1DrumRegionsCarryTheirOwnPan)
{
    // A pan past either side refuses the bank (DlsBuildRun.SettingsOutsideTheirRangesRefuseTheBuild).
    const std::pair<int, int16_t> pans[] = {{-500, -500}, {-450, -500}, {-30, -100}, {0, 0},
                                            {100, 100},   {101, 200},   {500, 500}};
    std::vector<Sample> samples;
    Instrument drum{"Kit", 128, 0, {}};
    for (size_t i = 0; i < std::size(pans); ++i) {
        const std::string name = "p" + std::to_string(i) + ".wav";
        wav(name);
        Sample s{name, 35 + int(i), 35 + int(i), 35 + int(i)};
        s.edit = [pan = pans[i].first](SampleSettings& r) { r.outputPan = pan; };
        samples.push_back(s);
        drum.samples.push_back(int(i));
    }
    auto result = build(makeCreator(1, "Pans", {drum}, samples), "drumpan.dls");
    ASSERT_EQ(result->outcome, Outcome::Completed) << result->message;
    const std::string bytes = readFile(result->bank);
    EXPECT_EQ(find(bytes, "rgn2"), std::string::npos);
    // Indexes count from 0, so this asks for one art1 more than there are regions.
    EXPECT_EQ(find(bytes, "art1", int(std::size(pans))), std::string::npos); // none at instrument level
    for (size_t i = 0; i < std::size(pans); ++i) {
        const size_t art = find(bytes, "art1", int(i));
        EXPECT_EQ(u32(bytes, art + 4), 68u);
        EXPECT_EQ(u32(bytes, art + 12), 5u);
        // Skips two 8-byte headers and four connections to reach the fifth and last; the body size
        // of 68 is 8 + 5 * 12.
        const size_t pan = art + 16 + 4 * 12;
        EXPECT_EQ(u16(bytes, pan + 4), 4);
        // The pan is a whole number in the upper 16 bits of the scale, which leaves the lower 16
        // at zero.
        EXPECT_EQ(u16(bytes, pan + 8), 0) << "low half";
        EXPECT_EQ(int16_t(u16(bytes, pan + 10)), pans[i].second) << "pan " << pans[i].first;
    }
    expectCleanLoad(result->bank);
}

TEST_F(DlsArticulation, Level1MelodicInstrumentTakesItsFirstRegionsSample)
{
    std::vector<Sample> samples;
    for (int i = 0; i < 7; ++i) {
        const std::string name = "m" + std::to_string(i) + ".wav";
        wav(name);
        Sample s{name, i * 10, i * 10 + 9};
        s.edit = [i](SampleSettings& r) {
            r.envVolumeRelease = -100 * i;
            r.velocityRangeBottom = 40; // Level 1 regions ignore velocity
        };
        samples.push_back(s);
    }
    // The regions use keys 60-69, 20-29 and 40-49 in that order. A release of -600 below shows
    // that the first listed sample is taken, not the one with the lowest keys, which would give
    // -200.
    auto result = build(makeCreator(1, "Melodic", {{"Mel", 0, 0, {6, 2, 4}}}, samples), "melodic.dls");
    ASSERT_EQ(result->outcome, Outcome::Completed) << result->message;
    const std::string bytes = readFile(result->bank);
    EXPECT_EQ(find(bytes, "rgn2"), std::string::npos);
    for (int n = 0; n < 3; ++n) {
        const size_t rgnh = find(bytes, "rgnh", n);
        EXPECT_EQ(bytes.substr(rgnh - 4, 4), "rgn ");
        EXPECT_EQ(u16(bytes, rgnh + 12), 0);
        EXPECT_EQ(u16(bytes, rgnh + 14), 127);
    }
    // One articulation, after the region list, built from sample 7 (release -600).
    EXPECT_EQ(find(bytes, "art1", 1), std::string::npos);
    const size_t art = find(bytes, "art1");
    EXPECT_GT(art, find(bytes, "rgnh", 2));
    // The list size of 80 is 4 for "lart", 8 for the art1 header and 68 for its body.
    EXPECT_EQ(bytes.substr(art - 12, 12), "LIST" + le32(80) + "lart");
    EXPECT_EQ(bytes.substr(art + 4, 4), le32(68));
    // The fourth connection, after two headers of 8 bytes and three connections of 12.
    EXPECT_EQ(u16(bytes, art + 16 + 36 + 4), 521);
    EXPECT_EQ(s32(bytes, art + 16 + 36 + 8), -600 * 65536);
    expectCleanLoad(result->bank);
}
