// Building a SoundFont 2 bank on the worker thread: the bytes of the tables, the sample data and
// headers, the progress reports, cancelling, and every way a build is refused or fails.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include <future>

#include "engine/core/vnglobals.h"
#include "engine/soundfont/sf2writerevents.h"
#include "engine/soundfont/soundfontthreadmulti.h"
#include "sf2fixture.h"
#include "support/chooserfrontend.h"
#include "support/fluidoracle.h"
#include "support/instpatchoracle.h"
#include "support/sf2readback.h"

namespace sf2test {
namespace {

using testsupport::hexBytes;
using testsupport::le16;
using testsupport::le32;
using testsupport::u16At;
using testsupport::u32At;
using Outcome = BankBuildObserver::Outcome;

// Builds small SoundFont 2 banks and compares the result with tables worked out in the tests. A
// test fills an SF2Creator with instruments, library files and settings and starts the build,
// which hands the writing to a worker thread, while a RecordingObserver collects the progress and
// the outcome. Finished banks are taken apart chunk by chunk and also loaded by other readers.
// Refusals are checked before a worker starts, failures and cancels while it runs, and the output
// folder is then inspected for leftovers. The class supplies the two-instrument bank that several
// of the tests share.
class SF2BuildTest : public Sf2Test {
protected:
    // Two instruments as in the tables' worked example: "Piano" (bank 0, preset 0) with three
    // zones and "Strings" (bank 0, preset 48) with two, over three library files.
    std::shared_ptr<SF2Creator> twoInstruments()
    {
        auto c = buildCreator("Bank1");
        // The last argument lists zones by sample index, counted from 0 in the order of the
        // addSample calls below: {2, 0} gives Strings c.wav first and then a.wav.
        addInstrument(*c, "Piano", 0, 0, {0, 1, 2});
        addInstrument(*c, "Strings", 0, 48, {2, 0});
        // addWav takes frames while d1 to d3 count bytes; a 16-bit mono frame is 2 bytes, so 5000
        // bytes make 2500 frames.
        addWav("a.wav", d1 / 2, 440);
        addWav("b.wav", d2 / 2, 660);
        addWav("c.wav", d3 / 2, 220);
        auto a = settings(60, 72, 60);
        // Only b.wav gets unusual settings, each value different, so a value written to the wrong
        // generator shows up in the voice check of the byte-exact test.
        auto b = settings(73, 84, 78);
        b->outputPan = -500;
        b->outputReverb = 300;
        b->exclusive = 3;
        b->loopEnabled = 1;
        b->loopStart = 100;
        b->loopEnd = 20000;
        b->envVolumeAttack = -2400;
        // The fraction tests the conversion to a whole amount: the voice must later hold 1200, so
        // it is dropped and not rounded up to 1201.
        b->envVolumeDecay = 1200.7;
        b->envVolumeSustain = 150;
        b->envVolumeRelease = 600;
        b->envVibLFODelay = -6000;
        b->envVibLFOFrequency = 200;
        b->envVibLFOPitchRange = 50;
        b->envVibLFOVolume = 30;
        auto cc = settings(36, 59, 48);
        addSample(*c, "a.wav", a);
        addSample(*c, "b.wav", b);
        addSample(*c, "c.wav", cc);
        return c;
    }
    // Byte lengths. d1 is two whole 2048-byte blocks and a partial one of 904, 5000 in all, so the
    // copy must handle a short last block.
    const uint32_t d1 = 2 * 2048 + 904, d2 = 44100, d3 = 30000;
};

TEST_F(SF2BuildTest, TwoInstrumentBankIsByteExactAndPlays)
{
    auto c = twoInstruments();
    RecordingObserver observer;
    auto start = build(*c, observer, "Two.sf2");
    ASSERT_EQ(start.outcome, SF2Creator::BuildStart::Outcome::Started);
    ASSERT_EQ(observer.outcome, Outcome::Completed) << observer.message;
    EXPECT_EQ(observer.finishedCount, 1);
    const fs::path bank = output / "Two.sf2";
    EXPECT_EQ(observer.bank, bank);
    EXPECT_EQ(outputFiles(), std::vector<std::string>{"Two.sf2"}) << "no temporary file is left";

    const auto f = testsupport::readSf2(bank);
    ASSERT_TRUE(f.wellFormed) << f.problem;
    // Offsets point at a list's own header. The 12-byte RIFF header comes first, which leaves 100
    // bytes for the whole INFO list.
    EXPECT_EQ(f.listOffsets.at("sdta"), 112u) << "sample data follow the INFO list directly";
    // A list's size leaves out its 8-byte header, so this equality says that pdta reaches exactly
    // to the end of the file.
    EXPECT_EQ(f.listSizes.at("pdta"), f.bytes.size() - (f.listOffsets.at("pdta") + 8));

    // Sample data: each file's bytes unchanged, then 108 zero bytes.
    const uint32_t D = d1 + d2 + d3 + 3 * 108;
    // The extra 12 are the list's 4-byte type and the 8-byte header of smpl. D is 5000 + 44100 +
    // 30000 + 324 = 79424.
    EXPECT_EQ(f.listSizes.at("sdta"), D + 12);
    const std::string smpl = f.data("smpl");
    ASSERT_EQ(smpl.size(), D);
    EXPECT_EQ(smpl.substr(0, d1), sinePcm(d1 / 2, 440));
    EXPECT_EQ(smpl.substr(d1, 108), std::string(108, '\0'));
    EXPECT_EQ(smpl.substr(d1 + 108, d2), sinePcm(d2 / 2, 660));
    // These arrays count bytes and keep entry 0 at zero, with sample n at index n. The second
    // sample starts at 5000 + 108 = 5108 and the third at 49316; the sample headers further down
    // hold half of that, in frames.
    EXPECT_EQ(c->sampleStartArray, (std::vector<int32_t>{0, 0, int32_t(d1 + 108), int32_t(d1 + d2 + 216)}));
    EXPECT_EQ(c->sampleEndArray,
              (std::vector<int32_t>{0, int32_t(d1), int32_t(d1 + 108 + d2), int32_t(d1 + d2 + 216 + d3)}));
    EXPECT_EQ(c->sampleSampleRate, (std::vector<int32_t>{0, 44100, 44100, 44100}));

    const std::string name1 = storedName("Piano"), name2 = storedName("Strings");
    const std::string zeros12(12, '\0');
    // Each preset header is 38 bytes: a 20-byte name, preset number, bank, first pbag index and 12
    // zero bytes. The indices run 0, 1, 2, so the terminal record marks where the last preset's
    // zones end.
    EXPECT_EQ(f.data("phdr"), name1 + le16(0) + le16(0) + le16(0) + zeros12 + name2 + le16(48) + le16(0) + le16(1) +
                                  zeros12 + "EOP" + std::string(17, '\0') + le16(255) + le16(255) + le16(2) + zeros12);
    // Each record pairs a generator index with a modulator index. Both presets have one zone with
    // one generator, hence the steps of 1, and no modulators of their own.
    EXPECT_EQ(f.data("pbag"), le16(0) + le16(0) + le16(1) + le16(0) + le16(2) + le16(0));
    EXPECT_EQ(f.data("pmod"), le16(0) + le16(0) + le16(0) + le16(0) + le16(1));
    // Generator 41 names the instrument a preset zone plays, by its index in inst; the zero record
    // closes the table.
    EXPECT_EQ(f.data("pgen"), le16(41) + le16(0) + le16(41) + le16(1) + le16(0) + le16(0));
    // The number after each name is its first ibag entry: Piano's three zones are 0 to 2, Strings'
    // two are 3 and 4, and the terminal record points past them at 5.
    EXPECT_EQ(f.data("inst"), "Piano" + std::string(14, ' ') + '\0' + le16(0) + "Strings" + std::string(12, ' ') +
                                  '\0' + le16(3) + "EOI" + std::string(17, '\0') + le16(5));
    std::string ibag;
    // A zone writes 19 generators, so zone n begins at 19 * n; 95 = 5 * 19 is the terminal entry.
    for (int g : {0, 19, 38, 57, 76, 95})
        ibag += le16(uint16_t(g)) + le16(0);
    EXPECT_EQ(f.data("ibag"), ibag);
    EXPECT_EQ(f.data("imod"), le16(0) + le16(0) + le16(0) + le16(3682) + le16(0));

    const std::string igen = f.data("igen");
    // 19 generators of 4 bytes make 76 per zone; five zones and a terminal record make 384 bytes.
    // The assert guards the fixed offsets below.
    ASSERT_EQ(igen.size(), 76u * 5 + 4);
    EXPECT_EQ(igen.substr(0, 76),
              hexBytes("2B 00 3C 48 2C 00 00 7F 2F 00 7F 00 3A 00 3C 00 11 00 00 00 10 00 00 00 39 00 00 00 "
                       "36 00 00 00 21 00 20 D1 22 00 20 D1 23 00 20 D1 24 00 20 D1 25 00 00 00 26 00 20 D1 "
                       "15 00 20 D1 16 00 80 C1 05 00 00 00 0D 00 00 00 35 00 00 00"));
    // The fifth record of the second zone: 65536 - 500 = 65036 = 0xFE0C, stored low byte first.
    EXPECT_EQ(igen.substr(76 + 16, 4), hexBytes("11 00 0C FE")) << "pan -500 in two's complement";
    // Byte 72 starts the zone's 19th and last record. Sample indices count from 0, so 1 is b.wav.
    EXPECT_EQ(igen.substr(76 + 72, 4), hexBytes("35 00 01 00")) << "zone 2 plays sample index 1";
    // The fifth zone is the second one of Strings, which uses a.wav just as the first zone of
    // Piano does.
    EXPECT_EQ(igen.substr(size_t(4) * 76, 76), igen.substr(0, 76)) << "two zones of one sample write identical records";
    EXPECT_EQ(igen.substr(size_t(5) * 76), std::string(4, '\0'));

    const std::string shdr = f.data("shdr");
    ASSERT_EQ(shdr.size(), 46u * 4);
    EXPECT_EQ(shdr.substr(0, 20), "a.wav" + std::string(14, ' ') + '\0');
    // From byte 20 on come start, end, loop start, loop end and rate, 4 bytes each. Positions are
    // frames from the start of smpl, not bytes.
    EXPECT_EQ(u32At(shdr, 20), 0u);
    EXPECT_EQ(u32At(shdr, 24), d1 / 2);
    EXPECT_EQ(u32At(shdr, 28), 0u) << "an unlooped sample with the loop points 0 and 0 carries itself as its loop";
    EXPECT_EQ(u32At(shdr, 32), d1 / 2);
    EXPECT_EQ(u32At(shdr, 36), 44100u);
    EXPECT_EQ(shdr.substr(40, 6), std::string("\x3C\0\0\0\x01\0", 6));
    // 2500 + 54 = 2554, the same place as byte 5108 in sampleStartArray.
    const uint32_t start2 = d1 / 2 + 54;
    EXPECT_EQ(u32At(shdr, 46 + 20), start2) << "54 zero points after each sample";
    EXPECT_EQ(u32At(shdr, 46 + 24), start2 + d2 / 2);
    EXPECT_EQ(u32At(shdr, 46 + 28), start2 + 100) << "loop points are counted from the sample's start";
    EXPECT_EQ(u32At(shdr, 46 + 32), start2 + 20000);
    EXPECT_EQ(shdr.substr(138), "EOS" + std::string(43, '\0'));

    const uint32_t start3 = start2 + d2 / 2 + 54;
    // c.wav has no loop either, so its header must name the whole sample, 24658 to 39658, counted
    // from the start of smpl like the other positions.
    EXPECT_EQ(u32At(shdr, 92 + 28), start3);
    EXPECT_EQ(u32At(shdr, 92 + 32), start3 + d3 / 2);

    expectReadersAccept(bank);
    EXPECT_GT(noteRms(bank, 0, 64), 1e-3);
    EXPECT_GT(noteRms(bank, 48, 40), 1e-3);
    EXPECT_LT(noteRms(bank, 0, 30), 1e-6) << "no zone covers key 30";
    EXPECT_LT(noteRms(bank, 0, 100), 1e-6);

    // What FluidSynth's voice holds is what the zone of b.wav (keys 73..84) carries.
    const auto voices = testsupport::fluidVoiceGenerators(bank, 0, 0, 80, 100);
    // Key 80 falls in one zone only; two voices would mean overlapping key ranges.
    ASSERT_EQ(voices.generators.size(), 1u);
    const auto& g = voices.generators[0];
    EXPECT_EQ(g[GEN_OVERRIDEROOTKEY], 78);
    EXPECT_EQ(g[GEN_PAN], -500);
    EXPECT_EQ(g[GEN_REVERBSEND], 300);
    EXPECT_EQ(g[GEN_EXCLUSIVECLASS], 3);
    EXPECT_EQ(g[GEN_SAMPLEMODE], 1);
    // The zone fixes the velocity at 127, which wins over the 100 the note is played with.
    EXPECT_EQ(g[GEN_VELOCITY], 127);
    // twoInstruments leaves this delay alone; -12000 timecents are 2^-10 s, about 1 ms.
    EXPECT_EQ(g[GEN_VOLENVDELAY], -12000);
    EXPECT_EQ(g[GEN_VOLENVATTACK], -2400);
    EXPECT_EQ(g[GEN_VOLENVDECAY], 1200);
    EXPECT_EQ(g[GEN_VOLENVSUSTAIN], 150);
    EXPECT_EQ(g[GEN_VOLENVRELEASE], 600);
    // The four envVib settings land in the modulation LFO's generators, not in those of the
    // vibrato LFO, although their names suggest the latter.
    EXPECT_EQ(g[GEN_MODLFODELAY], -6000);
    EXPECT_EQ(g[GEN_MODLFOFREQ], 200);
    EXPECT_EQ(g[GEN_MODLFOTOPITCH], 50);
    EXPECT_EQ(g[GEN_MODLFOTOVOL], 30);
}

TEST_F(SF2BuildTest, ProgressReportsFollowTheRun)
{
    auto c = buildCreator();
    addInstrument(*c, "One", 0, 0, {0, 1});
    // 2000 whole blocks and a partial one: two reports inside the copy.
    addWav("big.wav", (2000 * 2048 + 904) / 2);
    // 1000 frames are 2000 bytes, less than one 2048-byte block, so this sample adds no report
    // from inside its copy.
    addWav("small.wav", 1000);
    addSample(*c, "big.wav", settings());
    addSample(*c, "small.wav", settings(73, 90));
    RecordingObserver observer;
    build(*c, observer, "Progress.sf2");
    ASSERT_EQ(observer.outcome, Outcome::Completed) << observer.message;
    // The whole list is compared, so order and repeats count too. The number falls back from 1 to
    // 0 during the block copy and rises again at the close, so a receiver must not expect it only
    // to grow.
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {1, "Writing Samples - msg 1"},
        {1, "Writing sample 1 of 2 . . ."},
        {0, "Writing sample # 1"},
        {0, "Writing sample # 1"},
        {1, "Closing file..."},
        {2, "Writing sample 2 of 2 . . ."},
        {2, "Closing file..."},
        {4, "Closing Samples #"},
        {10, "Creating Hydra"},
        {20, "Creating Hydra - ptda"},
        {30, "Creating Hydra - phdr"},
        {40, "Creating Hydra - pbag"},
        {50, "Creating Hydra - pmod"},
        {60, "Creating Hydra - pgen"},
        {70, "Creating Hydra - ibag"},
        {80, "Creating Hydra - imod"},
        {80, "Creating Hydra - igen 1"},
        {85, "Creating Hydra - igen 2"},
        {90, "Creating Hydra - shdr 1"},
        {90, "Creating Hydra - shdr 2"},
        {100, "Complete!"},
    };
    EXPECT_EQ(observer.progress, expected);
    expectReadersAccept(output / "Progress.sf2");
    EXPECT_GT(noteRms(output / "Progress.sf2", 0, 80), 1e-3);
    EXPECT_LT(noteRms(output / "Progress.sf2", 0, 20), 1e-6);
}

// The tables of a plan with nothing in it: only terminal records. (A build refuses such a bank,
// which no synthesizer loads; the writer itself still lays it out correctly.)
TEST_F(SF2BuildTest, EmptyPlanHasOnlyTerminalRecords)
{
    // Collects the writer's reports directly; no worker thread or observer takes part in this
    // test.
    struct Events : SF2WriterEvents {
        std::vector<std::pair<int32_t, std::string>> progress;
        void report(int32_t v, const std::string& m) override { progress.emplace_back(v, m); }
    } events;
    testsupport::TempDir dir;
    auto c = buildCreator();
    SF2BankPlan plan;
    // writeBank is given no path, so the file has to be opened here first.
    ASSERT_TRUE(c->beginBankFile(dir / "Empty.sf2"));
    c->writeBank(plan, events, nullptr);
    const auto f = testsupport::readSf2(dir / "Empty.sf2");
    ASSERT_TRUE(f.wellFormed) << f.problem;
    // Just the 4-byte list type and the 8-byte header of an empty smpl.
    EXPECT_EQ(f.listSizes.at("sdta"), 12u);
    EXPECT_EQ(f.data("smpl"), "");
    EXPECT_EQ(f.data("phdr"), "EOP" + std::string(17, '\0') + le16(255) + le16(255) + le16(0) + std::string(12, '\0'));
    EXPECT_EQ(f.data("pbag"), std::string(4, '\0'));
    EXPECT_EQ(f.data("inst"), "EOI" + std::string(19, '\0'));
    EXPECT_EQ(f.data("ibag"), std::string(4, '\0'));
    EXPECT_EQ(f.data("igen"), std::string(4, '\0'));
    EXPECT_EQ(f.data("shdr"), "EOS" + std::string(43, '\0'));
    ASSERT_GE(events.progress.size(), 2u);
    EXPECT_EQ(events.progress[0], (std::pair<int32_t, std::string>{1, "Writing Samples - msg 1"}));
    // The value depends on the plan: this same message carries 4 in the run with two samples.
    EXPECT_EQ(events.progress[1], (std::pair<int32_t, std::string>{1, "Closing Samples #"}));
}

// Loop points are never written outside their sample: a loop reaching past it is clamped, one
// left empty or reversed is written unlooped (zone and header), and the build's last message and
// the session log name the samples so corrected. An unlooped sample keeps its own points while
// they lie inside it, up to a loop that ends on its last frame.
TEST_F(SF2BuildTest, LoopsAreKeptInsideTheirSamples)
{
    // Set up before the build, since the corrected samples are later looked for in this log.
    VNSetupLogFile();
    ASSERT_TRUE(VNGlobals::instance().logFile());
    constexpr uint32_t kFrames = 4410;
    struct Case {
        const char* name;
        int32_t mode;
        double loopStart, loopEnd;
        // Wanted points are frames from the sample's own start; the test adds the start read from
        // the header.
        uint32_t wantStart, wantEnd;
        uint16_t wantMode;
        // True when the sample must be named in the messages. unlooped-past.wav is false although
        // its header falls back to 0 and 4410: it had no loop to lose. Its end, 4411, is one past
        // the largest allowed value.
        bool corrected;
    } cases[] = {
        {"inside.wav", 1, 441, 2000, 441, 2000, 1, false},
        {"pastend.wav", 1, 441, 99999, 441, kFrames, 1, true},
        {"reversed.wav", 1, 4000, 441, 0, kFrames, 0, true},
        {"zero.wav", 1, 0, 0, 0, kFrames, 0, true},
        {"held.wav", 3, 10, 20, 10, 20, 3, false},
        {"lastframe.wav", 0, 100, kFrames, 100, kFrames, 0, false},
        {"unlooped-past.wav", 0, 100, kFrames + 1, 0, kFrames, 0, false},
    };
    auto c = buildCreator("Loops");
    std::vector<int> zones;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& tc = cases[i];
        addWav(tc.name, kFrames);
        // Five keys per case, 40 to 44, then 45 to 49 and so on up to 74, so no two zones overlap.
        auto s = settings(int(40 + 5 * i), int(44 + 5 * i), 60);
        s->loopEnabled = tc.mode;
        s->loopStart = tc.loopStart;
        s->loopEnd = tc.loopEnd;
        addSample(*c, tc.name, s);
        // Zone i plays sample i, which lets one index address both the generators and the sample
        // headers below.
        zones.push_back(int(i));
    }
    addInstrument(*c, "Loops", 0, 0, zones);
    RecordingObserver observer;
    auto start = build(*c, observer, "Loops.sf2");
    ASSERT_EQ(observer.outcome, Outcome::Completed) << observer.message;

    const auto f = testsupport::readSf2(output / "Loops.sf2");
    const std::string shdr = f.data("shdr"), igen = f.data("igen");
    constexpr size_t kGenerators = 19, kModeAt = 7; // the build layout: sampleModes is 8th
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& tc = cases[i];
        SCOPED_TRACE(tc.name);
        const uint32_t first = u32At(shdr, 46 * i + 20);
        EXPECT_EQ(u32At(shdr, 46 * i + 24), first + kFrames);
        EXPECT_EQ(u32At(shdr, 46 * i + 28), first + tc.wantStart);
        EXPECT_EQ(u32At(shdr, 46 * i + 32), first + tc.wantEnd);
        // For i = 2 this is 4 * (19 * 2 + 7) = 180.
        const size_t gen = 4 * (kGenerators * i + kModeAt);
        // Checks that the record really is the loop mode before its amount is read, so a shifted
        // layout fails here and not with a puzzling value.
        ASSERT_EQ(u16At(igen, gen), 54u);
        EXPECT_EQ(u16At(igen, gen + 2), tc.wantMode);
        // Works both ways: a corrected sample must be named and any other must not. No case name
        // contains another, so the search cannot match the wrong sample.
        EXPECT_EQ(observer.message.find(tc.name) != std::string::npos, tc.corrected) << observer.message;
    }
    // The blank after the exclamation mark matters: a build without corrections ends with the bare
    // word and mark.
    EXPECT_EQ(observer.message.rfind("Complete! ", 0), 0u) << observer.message;
    EXPECT_EQ(observer.progress.back().second, observer.message);
    const std::string log = testsupport::readFile(*VNGlobals::instance().logFile());
    for (const char* name : {"pastend.wav", "reversed.wav", "zero.wav"})
        EXPECT_NE(log.find(name), std::string::npos) << name << " is not in the session log";
    expectReadersAccept(output / "Loops.sf2");
}

// The shortest sample and the extreme rates that are accepted load cleanly in both readers.
// Library files that streaming and multichannel-aware writers make: 16-bit mono PCM in an
// extensible format chunk, and a data chunk of unknown length (0xFFFFFFFF). Both carry their
// sound into the bank unchanged.
TEST_F(SF2BuildTest, ExtensibleAndUnknownLengthFilesCarryTheirSound)
{
    using namespace testsupport;
    const std::string pcm = sinePcm(3000);
    addRawWav("ext.wav", list("RIFF", "WAVE", chunk("fmt ", extensibleFmtFields(1, 44100, 16)) + chunk("data", pcm)));
    // With both sizes given as 0xFFFFFFFF, the sound's length has to come from where the file
    // ends.
    addRawWav("stream.wav", "RIFF" + le32(0xFFFFFFFFu) + "WAVE" + chunk("fmt ", fmtFields(1, 1, 44100, 16)) + "data" +
                                le32(0xFFFFFFFFu) + pcm);
    auto c = buildCreator("Odd");
    addSample(*c, "ext.wav", settings(40, 60));
    addSample(*c, "stream.wav", settings(61, 80));
    addInstrument(*c, "Odd", 0, 0, {0, 1});
    RecordingObserver observer;
    build(*c, observer, "Odd.sf2");
    ASSERT_EQ(observer.outcome, Outcome::Completed) << observer.message;
    const auto f = readSf2(output / "Odd.sf2");
    const std::string zeros(SF2BankPlan::kZeroBytesAfterSample, '\0');
    // Compared inside EXPECT_TRUE, so a mismatch prints this sentence and not thousands of bytes
    // of sound.
    EXPECT_TRUE(f.data("smpl") == pcm + zeros + pcm + zeros) << "the bank carries both files' PCM as it is";
    expectReadersAccept(output / "Odd.sf2");
}

TEST_F(SF2BuildTest, SamplesAtTheLimitsLoadCleanly)
{
    auto c = buildCreator("Limits");
    // 7 frames is the shortest sample accepted; 100 and 192000 Hz on the next lines are the lowest
    // and highest rates.
    addWav("seven.wav", 7);
    addWav("slow.wav", 4410, 440, 100);
    addWav("fast.wav", 4410, 440, 192000);
    for (const char* name : {"seven.wav", "slow.wav", "fast.wav"}) {
        auto s = settings(0, 127);
        s->loopEnabled = 1;
        // The loop from 1 to 6 fits even the 7-frame sample, so nothing is corrected and the last
        // message stays plain.
        s->loopStart = 1;
        s->loopEnd = 6;
        addSample(*c, name, s);
    }
    addInstrument(*c, "Limits", 0, 0, {0, 1, 2});
    RecordingObserver observer;
    build(*c, observer, "Limits.sf2");
    ASSERT_EQ(observer.outcome, Outcome::Completed) << observer.message;
    EXPECT_EQ(observer.message, "Complete!");
    expectReadersAccept(output / "Limits.sf2");
}

TEST_F(SF2BuildTest, CancelStopsTheWorkerWhichRemovesItsOwnFile)
{
    auto c = twoInstruments();
    testsupport::writeFile(output / "Two.sf2", "an older bank");
    std::promise<void> canceled;
    // The worker waits on this gate at its first report, before any sample is copied, which
    // removes the race between the cancel and the writing.
    auto gate = canceled.get_future().share();
    RecordingObserver observer;
    observer.onProgress = [&](int32_t, const std::string& m) {
        if (m == "Writing Samples - msg 1")
            gate.wait();
    };
    chooser.answers.push_back(output / "Two.sf2");
    SF2Creator::BuildRequest request;
    testsupport::ChooserFrontEnd frontEnd(chooser);
    request.frontEnd = &frontEnd;
    // The observer lives on the stack, so the shared pointer gets a deleter that does nothing. It
    // must outlive the worker.
    request.observer = std::shared_ptr<BankBuildObserver>(&observer, [](BankBuildObserver*) {});
    auto start = c->CreateASoundFont2FileWithThread(request);
    ASSERT_EQ(start.outcome, SF2Creator::BuildStart::Outcome::Started);
    // Cancel first and open the gate after: the other way round, the worker could run on and
    // finish before it sees the cancel.
    start.thread->ShutDown(); // the Cancel Build button
    canceled.set_value();
    ASSERT_TRUE(observer.waitFinished());
    // The worker may still be winding down when its finish report arrives, so the thread is also
    // waited for before the locals are destroyed.
    start.thread->wait();
    EXPECT_EQ(observer.outcome, Outcome::Canceled);
    EXPECT_EQ(observer.finishedCount, 1);
    EXPECT_EQ(observer.progress.back().second, "Writing Samples - msg 1") << "nothing is written after the cancel";
    EXPECT_EQ(outputFiles(), std::vector<std::string>{"Two.sf2"});
    EXPECT_EQ(testsupport::readFile(output / "Two.sf2"), "an older bank")
        << "a cancelled build leaves the file it would have replaced";
    fs::remove(output / "Two.sf2"); // no bank: keep it out of the artifacts
}

TEST_F(SF2BuildTest, DroppingTheThreadCancelsAndWaitsForIt)
{
    auto c = twoInstruments();
    RecordingObserver observer;
    chooser.answers.push_back(output / "Dropped.sf2");
    SF2Creator::BuildRequest request;
    testsupport::ChooserFrontEnd frontEnd(chooser);
    request.frontEnd = &frontEnd;
    request.observer = std::shared_ptr<BankBuildObserver>(&observer, [](BankBuildObserver*) {});
    auto start = c->CreateASoundFont2FileWithThread(request);
    start.thread.reset();
    // Read without waiting for the observer, because dropping the thread returns only once the
    // worker has ended.
    EXPECT_EQ(observer.finishedCount, 1);
    // No gate holds this worker, so it may finish before the cancel arrives. Both endings are
    // right; a failure is not.
    EXPECT_TRUE(observer.outcome == Outcome::Canceled || observer.outcome == Outcome::Completed);
    if (observer.outcome == Outcome::Canceled)
        EXPECT_TRUE(outputFiles().empty());
    else
        expectReadersAccept(output / "Dropped.sf2");
}

// Something going wrong while the worker writes: the build ends with a message naming the cause,
// and no bank (partial or temporary) is left.
TEST_F(SF2BuildTest, FailuresWhileWritingLeaveNoBank)
{
    struct Case {
        const char* what;
        std::function<void(Sf2Test&)> act; // runs on the worker before sample 1 is copied
        std::string message;
    } cases[] = {
        {"library file deleted", [](Sf2Test& t) { fs::remove(t.library / "b.wav"); },
         "The file b.wav could not be found."},
        {"library file changed", [](Sf2Test& t) { t.addWav("b.wav", 10); },
         "The file b.wav changed while the bank was being written."},
        {"failure inside the worker", [](Sf2Test&) { throw std::runtime_error("boom"); },
         "The bank could not be built: boom"},
    };
    // Each pass calls twoInstruments again, which writes b.wav anew with its 22050 frames and so
    // undoes the damage of the pass before.
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        auto c = twoInstruments();
        RecordingObserver observer;
        // The first report comes after the checks made up front, so each act hits a build that was
        // already accepted. What the third case throws here surfaces in the worker, which turns it
        // into the failure message.
        observer.onProgress = [&](int32_t, const std::string& m) {
            if (m == "Writing Samples - msg 1")
                tc.act(*this);
        };
        auto start = build(*c, observer, "Fails.sf2");
        ASSERT_EQ(start.outcome, SF2Creator::BuildStart::Outcome::Started);
        EXPECT_EQ(observer.outcome, Outcome::Failed);
        EXPECT_EQ(observer.message, tc.message);
        EXPECT_EQ(observer.finishedCount, 1);
        EXPECT_TRUE(outputFiles().empty());
    }
}

// A bank that can't be written correctly is refused before the save dialog: no file is made.
TEST_F(SF2BuildTest, BanksThatCannotBeWrittenAreRefusedUpFront)
{
    // fill prepares the library and the creator for one case; message is the exact text expected
    // both in the result and in the alert.
    struct Case {
        const char* what;
        std::function<void(Sf2Test&, SF2Creator&)> fill;
        std::string message;
    } cases[] = {
        {"nothing to build", [](Sf2Test&, SF2Creator&) {},
         "The bank cannot be built: no instrument of the document has samples."},
        {"missing library file",
         [](Sf2Test& t, SF2Creator& c) {
             addInstrument(c, "I", 0, 0, {0, 1});
             addSample(c, "nothere.wav", settings());
             t.addWav("there.wav", 100);
             addSample(c, "there.wav", settings());
         },
         "The file nothere.wav could not be found."},
        {"chunk between fmt and data",
         [](Sf2Test& t, SF2Creator& c) {
             using namespace testsupport;
             // The LIST chunk is well formed but sits between fmt and data, and the build wants
             // data directly after fmt.
             t.addRawWav("odd.wav", list("RIFF", "WAVE",
                                         chunk("fmt ", fmtFields(1, 1, 44100, 16)) + chunk("LIST", "INFOxxxx") +
                                             chunk("data", sinePcm(100))));
             addInstrument(c, "I", 0, 0, {0});
             addSample(c, "odd.wav", settings());
         },
         "The file odd.wav is not formatted as expected and may be corrupt."},
        {"stereo library file",
         [](Sf2Test& t, SF2Creator& c) {
             t.addRawWav("st.wav", testsupport::wavFile(2, 44100, 16, sinePcm(200)));
             addInstrument(c, "I", 0, 0, {0});
             addSample(c, "st.wav", settings());
         },
         "The file st.wav does not hold 16-bit mono sound, the only kind a SoundFont 2 bank can carry."},
        {"library file without sound",
         [](Sf2Test& t, SF2Creator& c) {
             // One byte is less than a 2-byte frame, so the file counts as empty though its data
             // chunk is not.
             t.addRawWav("silent.wav", testsupport::wavFile(1, 44100, 16, "x"));
             addInstrument(c, "I", 0, 0, {0});
             addSample(c, "silent.wav", settings());
         },
         "The file silent.wav holds no sound."},
        {"zone naming a sample the bank lacks",
         [](Sf2Test& t, SF2Creator& c) {
             t.addWav("one.wav", 100);
             // Zone index 1 has no sample, as only index 0 is added below.
             addInstrument(c, "Lead", 0, 0, {0, 1});
             addSample(c, "one.wav", settings());
         },
         "The bank cannot be built: a zone of the instrument Lead uses a sample that the bank does not have."},
        {"rate of 0",
         [](Sf2Test& t, SF2Creator& c) {
             t.addWav("norate.wav", 100, 440, 0);
             addInstrument(c, "I", 0, 0, {0});
             addSample(c, "norate.wav", settings());
         },
         "The sample norate.wav has a sample rate of 0 Hz; a sound bank can hold rates from 100 to 192000 Hz."},
        {"too short for the readers",
         [](Sf2Test& t, SF2Creator& c) {
             t.addWav("short.wav", 2);
             addInstrument(c, "I", 0, 0, {0});
             addSample(c, "short.wav", settings());
         },
         "The sample short.wav is 2 frames long; a sound bank needs at least 7."},
        // Settings a document reader brought into range can still disagree, and a value the
        // bank would have to change is refused, never written changed.
        {"key range reversed",
         [](Sf2Test& t, SF2Creator& c) {
             t.addWav("keys.wav", 100);
             addInstrument(c, "I", 0, 0, {0});
             addSample(c, "keys.wav", settings(127, 0));
         },
         "The sample keys.wav has its low key (127) above its high key (0)."},
        {"key past 127",
         [](Sf2Test& t, SF2Creator& c) {
             t.addWav("keys.wav", 100);
             addInstrument(c, "I", 0, 0, {0});
             addSample(c, "keys.wav", settings(60, 300));
         },
         "The sample keys.wav has a high key of 300; a sound bank can hold 0 to 127."},
        {"velocity range reversed",
         [](Sf2Test& t, SF2Creator& c) {
             t.addWav("vel.wav", 100);
             addInstrument(c, "I", 0, 0, {0});
             auto s = settings();
             // Once a sample has a name, the message uses it instead of the file name vel.wav.
             s->sampleName = "Soft Horn";
             s->velocityRangeBottom = 100;
             s->velocityRangeTop = 20;
             addSample(c, "vel.wav", s);
         },
         "The sample Soft Horn has its lowest velocity (100) above its highest velocity (20)."},
        {"loop mode no bank knows",
         [](Sf2Test& t, SF2Creator& c) {
             t.addWav("mode.wav", 100);
             addInstrument(c, "I", 0, 0, {0});
             auto s = settings();
             // Modes 0, 1 and 3 are accepted in the loop test above; 2 is the gap between them.
             s->loopEnabled = 2;
             addSample(c, "mode.wav", s);
         },
         "The sample mode.wav has the loop mode 2, which a sound bank does not know."},
        {"envelope time beyond a generator amount",
         [](Sf2Test& t, SF2Creator& c) {
             t.addWav("env.wav", 100);
             addInstrument(c, "I", 0, 0, {0});
             auto s = settings();
             // A generator amount here is a signed 16-bit number, at most 32767.
             s->envVolumeDecay = 40000;
             addSample(c, "env.wav", s);
         },
         "The sample env.wav has a volume envelope decay of 40000, more than a SoundFont 2 bank can hold."},
        {"more zones than 16-bit generator indices allow",
         [](Sf2Test& t, SF2Creator& c) {
             t.addWav("one.wav", 100);
             // All 3450 zones share sample 0, so one short file is enough. 3450 * 19 = 65550
             // exceeds 65535, while 3449 * 19 = 65531 fits.
             addInstrument(c, "Huge", 0, 0, std::vector<int>(3450, 0));
             addSample(c, "one.wav", settings());
         },
         "The bank has 3450 instrument zones, but a SoundFont 2 bank can hold at most 3449."},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        // Alerts and dialogs pile up over the cases, so each case compares with the counts taken
        // before it.
        const size_t alertsBefore = alerts->alerts().size();
        const size_t dialogsBefore = chooser.requests.size();
        auto c = buildCreator();
        tc.fill(*this, *c);
        RecordingObserver observer;
        auto start = build(*c, observer, "Refused.sf2");
        EXPECT_EQ(start.outcome, SF2Creator::BuildStart::Outcome::Refused);
        EXPECT_EQ(start.message, tc.message);
        EXPECT_EQ(start.thread, nullptr);
        ASSERT_EQ(alerts->alerts().size(), alertsBefore + 1);
        EXPECT_EQ(alerts->alerts().back().message, tc.message);
        EXPECT_EQ(alerts->alerts().back().icon, platform::AlertIcon::Stop);
        EXPECT_EQ(chooser.requests.size(), dialogsBefore);
        EXPECT_TRUE(outputFiles().empty());
        // An answer queued for a dialog that never opened would otherwise be taken by the next
        // case.
        chooser.answers.clear();
    }
}

TEST_F(SF2BuildTest, IndexLimitsAreTheLargestThatFit)
{
    SF2BankPlan plan;
    plan.presets.resize(1);
    plan.instruments.resize(1);
    SF2BankPlan::Zone zone{1, std::vector<SF2BankPlan::Generator>(19)};
    // The plan is filled by hand, so no library files are needed. This is the last count that
    // fits; the zone pushed two lines below takes the generator total from 65531 to 65550.
    plan.instruments[0].zones.assign(3449, zone);
    EXPECT_EQ(plan.limitProblem(112), "");
    plan.instruments[0].zones.push_back(zone);
    EXPECT_NE(plan.limitProblem(112), "");
    // Only the local zone shrinks; the plan holds copies and is refilled on the next line.
    zone.generators.resize(18); // the instrument preview's zones
    // The limit follows the number of generators per zone: 3640 * 18 = 65520 fits and 3641 * 18 =
    // 65538 does not.
    plan.instruments[0].zones.assign(3640, zone);
    EXPECT_EQ(plan.limitProblem(112), "");
    plan.instruments[0].zones.push_back(zone);
    EXPECT_EQ(plan.limitProblem(112),
              "The bank has 3641 instrument zones, but a SoundFont 2 bank can hold at most 3640.");
}

TEST_F(SF2BuildTest, SaveDialogAndFileInUse)
{
    fs::create_directories(fiSoundBankFolder());
    addWav("one.wav", 100);
    auto oneSample = [&](const std::string& bankName) {
        auto c = buildCreator(bankName);
        addInstrument(*c, "I", 0, 0, {0});
        addSample(*c, "one.wav", settings());
        return c;
    };
    for (bool append : {false, true}) {
        auto c = oneSample("My Bank");
        SF2Creator::BuildRequest request;
        testsupport::ChooserFrontEnd frontEnd(chooser);
        request.frontEnd = &frontEnd;
        request.appendFileExtension = append;
        // With this index the dialog is expected to open in fiSoundBankFolder().
        request.destinationIndex = 4;
        auto start = c->CreateASoundFont2FileWithThread(request); // the fake answers Cancel
        EXPECT_EQ(start.outcome, SF2Creator::BuildStart::Outcome::DialogCancelled);
        ASSERT_FALSE(chooser.requests.empty());
        EXPECT_EQ(chooser.requests.back().title, "Build SoundFont");
        EXPECT_EQ(chooser.requests.back().suggestedName, append ? "My Bank.sf2" : "My Bank");
        EXPECT_EQ(chooser.requests.back().initialFolder, fiSoundBankFolder());
    }
    EXPECT_TRUE(outputFiles().empty());

    auto c = oneSample("Bank1");
    // The missing folder makes the file impossible to open, which is reported with the in-use
    // warning and not with the Stop alert of a refused bank.
    chooser.answers.push_back(output / "no such folder" / "x.sf2");
    SF2Creator::BuildRequest request;
    testsupport::ChooserFrontEnd frontEnd(chooser);
    request.frontEnd = &frontEnd;
    auto start = c->CreateASoundFont2FileWithThread(request);
    EXPECT_EQ(start.outcome, SF2Creator::BuildStart::Outcome::FileInUse);
    const auto events = alerts->events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, "warning");
    EXPECT_EQ(events.back().text, "Error: The file 'x.sf2' appears to be in use.");
}

TEST_F(SF2BuildTest, DoTheWaveShuffleFindsTheDataChunkHeader)
{
    SoundFontThreadMulti t;
    // The result is the offset of the data chunk's header, not of the sound: 12 bytes of RIFF
    // header plus 24 of fmt chunk give 36.
    EXPECT_EQ(t.DoTheWaveShuffle(addWav("ok.wav", 10, 440, 22050)), 36);
    // The call above fills these members while it looks for the data chunk, so it has to come
    // first.
    EXPECT_EQ(t.thisSampleRate, 22050);
    EXPECT_EQ(t.wavNumOfChannels, 1);
    EXPECT_EQ(t.wavBitsPerSample, 16);
    EXPECT_EQ(t.DoTheWaveShuffle(library / "missing.wav"), -1);
    EXPECT_EQ(t.DoTheWaveShuffle(addRawWav("text.wav", "not a wave file at all")), -1);
    EXPECT_TRUE(alerts->alerts().empty()) << "the build's reader shows no message of its own";
}

}
}
