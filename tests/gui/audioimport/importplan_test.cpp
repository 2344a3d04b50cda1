// The decisions of one file's import: road, base name, split, rate, loop carried over, additions.
#include "gui/audioimport/importplan.h"

#include <gtest/gtest.h>

using namespace importplan;

namespace {

// The functions under test take codes, names, numbers and a bundle and return decisions, so tables
// of inputs and expected answers suffice and no audio file is opened. The kind found from the
// codes and the name is itself an input to the file split, the rate and the document's additions.
// A source given another kind would therefore get different answers from those as well.
TEST(ImportPlan, RoadByCodesThenByName)
{
    // Codes and extensions match in any case. The vUdi creator wins over an .aif name, while a
    // WAVE code without it loses to one. A bare "wav" has no extension and falls to Other.
    struct Case {
        const char* type;
        const char* creator;
        const char* name;
        SourceKind kind;
    } cases[] = {
        {"WAVE", "vUdi", "Old.wav", SourceKind::OldLibraryFile},
        {"wave", "VUDI", "Old.aif", SourceKind::OldLibraryFile},
        {"WAVE", "zLGb", "New.wav", SourceKind::Wav},
        {"trak", "", "Track 1.cdda", SourceKind::CDTrack},
        {"AIFF", "", "tone.wav", SourceKind::Aiff}, // the AIFF tests come first
        {"WAVE", "", "tone.aif", SourceKind::Aiff},
        {"", "", "LOOP.WAV", SourceKind::Wav},
        {"", "", "x.Wave", SourceKind::Wav},
        {"", "", "x.AIFC", SourceKind::Aiff},
        {"", "", "x.aiff", SourceKind::Aiff},
        {"", "", "DrumLoopNumber12.mp3", SourceKind::Other},
        {"", "", "wav", SourceKind::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kindOf(c.type, c.creator, c.name), c.kind) << c.type << " " << c.name;
}

TEST(ImportPlan, BaseNamesAndTheFilesASourceMakes)
{
    // The limit is 16 characters, or 15 with the flag set, which leaves room for an L or R.
    // "PianoMiddleC_Soft" has 17 and loses one; "DrumLoopNumber12" has 16 and loses its last digit
    // only because of the flag.
    EXPECT_EQ(baseName("PianoMiddleC_Soft.aif", false), "PianoMiddleC_Sof");
    EXPECT_EQ(baseName("StringsEnsembleLong.wav", true), "StringsEnsemble");
    EXPECT_EQ(baseName("DrumLoopNumber12.mp3", true), "DrumLoopNumber1");
    EXPECT_EQ(baseName(".wav", false), "");
    // Characters, not bytes: twenty "é" cut to sixteen of them.
    std::string accents;
    for (int i = 0; i < 20; ++i)
        accents += "\xc3\xa9";
    // Each "é" takes two bytes in UTF-8, so sixteen of them are 32 bytes; a cut at sixteen bytes
    // would keep only eight.
    EXPECT_EQ(baseName(accents + ".wav", false), accents.substr(0, 32));

    struct Case {
        SourceKind kind;
        bool stereo;
        std::vector<PlannedFile> files;
    } cases[] = {
        {SourceKind::Wav, false, {{"B.wav", 0, 0}}},
        {SourceKind::Wav, true, {{"BL.wav", -128, -500}, {"BR.wav", 128, 500}}},
        {SourceKind::Aiff, true, {{"BL.wav", -128, -500}, {"BR.wav", 128, 500}}},
        {SourceKind::Other, true, {{"B.wav", 0, 0}}}, // mixed to one file
    };
    for (const Case& c : cases) {
        const auto files = plannedFiles(c.kind, "B", c.stereo);
        // Stops here on a mismatch, since the loop below indexes the expected files by the actual
        // count.
        ASSERT_EQ(files.size(), c.files.size());
        for (size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(files[i].name, c.files[i].name);
            EXPECT_EQ(files[i].balance, c.files[i].balance);
            EXPECT_EQ(files[i].pan, c.files[i].pan);
        }
    }
}

TEST(ImportPlan, RatesAndLoopsOfTheConvertedFile)
{
    // AIFF keeps its rate, and a first rate of 0 falls back to the second. The other kinds tested
    // come out at 44100 whatever they are given.
    EXPECT_EQ(conversionRate(SourceKind::Aiff, 22050, 22050), 22050);
    EXPECT_EQ(conversionRate(SourceKind::Aiff, 0, 32000), 32000);
    EXPECT_EQ(conversionRate(SourceKind::Wav, 96000, 96000), 44100);
    EXPECT_EQ(conversionRate(SourceKind::Other, 0, 48000), 44100);

    // Loop points scale by to/from and round: 100 * 44100 / 48000 = 91.875 gives 92, and an end of
    // 44100 is held to the 44000 frames there are. From 96000 to 8000, 10 and 11 both round to 1,
    // which leaves an empty loop and so no value. A reversed loop or a source rate of 0 gives none
    // either.
    struct Case {
        Loop source;
        double from, to;
        int64_t frames;
        std::optional<Loop> moved;
    } cases[] = {
        {{1000, 2000}, 22050, 44100, 10000, Loop{2000, 4000}},
        {{4800, 9600}, 48000, 44100, 44100, Loop{4410, 8820}},
        {{0, 0}, 48000, 44100, 100, Loop{0, 0}},              // the whole sample stays the whole sample
        {{100, 48000}, 48000, 44100, 44000, Loop{92, 44000}}, // kept within the new frames
        {{10, 11}, 96000, 8000, 1000, std::nullopt},          // nothing of it is left
        {{5, 3}, 44100, 44100, 100, std::nullopt},
        {{5, 30}, 0, 44100, 100, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto moved = loopForConvertedFile(c.source, c.from, c.to, c.frames);
        ASSERT_EQ(moved.has_value(), c.moved.has_value()) << c.source.start;
        if (moved) {
            EXPECT_EQ(moved->start, c.moved->start);
            EXPECT_EQ(moved->end, c.moved->end);
        }
    }
}

TEST(ImportPlan, MissingSampleNamesAndAdditions)
{
    // The name is cut at its first full stop, not its last. A leading stop leaves nothing before
    // it, and the result is then empty rather than ".wav".
    EXPECT_EQ(missingSampleFileName("Piano.take.2.aif"), "Piano.wav");
    EXPECT_EQ(missingSampleFileName("Piano"), "Piano.wav");
    EXPECT_EQ(missingSampleFileName(".hidden.wav"), "");

    SampleAutomationBundle bundle;
    bundle.keyLow = 36;
    bundle.keyBase = 40;
    bundle.keyHigh = 41;
    bundle.loopVal = true;
    bundle.instrumentName = "Kit";
    EXPECT_FALSE(bundleAddition("a.wav", nullptr));
    const auto a = bundleAddition("a.wav", &bundle);
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->keysFromName);
    EXPECT_EQ(std::tie(a->low, a->base, a->high, a->loop), std::make_tuple(36, 40, 41, true));

    // The flag is set for WAV and AIFF whether or not the name holds a key range. Other kinds get
    // the fixed keys 60-60-72 and no loop.
    EXPECT_TRUE(documentAddition(SourceKind::Wav, "[36-48-60]x.wav").keysFromName);
    EXPECT_TRUE(documentAddition(SourceKind::Aiff, "x.wav").keysFromName);
    const Addition other = documentAddition(SourceKind::Other, "x.wav");
    EXPECT_FALSE(other.keysFromName);
    EXPECT_EQ(std::tie(other.low, other.base, other.high, other.loop), std::make_tuple(60, 60, 72, false));
}

}
