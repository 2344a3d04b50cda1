// The two preview writers: the one-sample bank of the sample editor and the instrument bank of
// the instrument editor, written on the caller's thread and handed to the asking window.
#include <fluidsynth.h>
#include <gtest/gtest.h>

#include "engine/soundfont/soundfontthreadmulti.h"
#include "engine/soundfont/vnsfpreviewthread.h"
#include "sf2fixture.h"
#include "support/sf2readback.h"

namespace sf2test {
namespace {

using testsupport::hexBytes;
using testsupport::le16;
using testsupport::le32;
using testsupport::u32At;
using Progress = std::vector<std::pair<int32_t, std::string>>;

// A preview writer that also records its progress calls.
template <class Writer>
class Recording : public Writer {
public:
    // Value and text of each report() call, in the order the writer made them.
    Progress progress;

protected:
    // Hooks into the writer's own progress calls while it builds. The call is passed on to the
    // writer's version, so recording does not change what the build does.
    void report(int32_t v, const std::string& m) override
    {
        progress.emplace_back(v, m);
        Writer::report(v, m);
    }
};
using RecordingPreview = Recording<VNSFPreviewThread>;
using RecordingInstPreview = Recording<SoundFontThreadMulti>;

// Gives both preview writers their input. The two helpers fill a creator differently: the sample
// editor's has one file, a single settings record and an instrument name, the instrument editor's
// has parallel arrays of files and settings to which a test adds its instruments.
class SF2PreviewTest : public Sf2Test {
public:
    // A creator as the sample editor's audition fills it.
    std::shared_ptr<SF2Creator> sampleEditorCreator(const std::string& file, SampleSettingsPtr s)
    {
        auto c = std::make_shared<SF2Creator>();
        c->SetSoundFontBankName("MySynth123");
        c->SetSoundcard("EMU8000");
        c->SetInstrumentName("MyInst");
        c->SetBlibFileArray(file);
        // The single record, not the array currentSamplesSettings that the instrument bank reads.
        c->currentSampleSettings = std::move(s);
        c->caller = &target;
        return c;
    }
    // A creator as the instrument editor's audition fills it, over every sample of the document.
    std::shared_ptr<SF2Creator> instrumentCreator(const std::vector<std::string>& files)
    {
        auto c = std::make_shared<SF2Creator>();
        c->SetSoundFontBankName("MySynth77");
        // Each sample gets the next twelve keys: 30 to 41, 42 to 53, 54 to 65, 66 to 77, with base
        // keys 36, 48, 60 and 72. No two overlap, so the key that sounds tells which sample is
        // played.
        for (size_t i = 0; i < files.size(); ++i) {
            auto s = settings(int(30 + 12 * i), int(41 + 12 * i), int(36 + 12 * i));
            s->loopEnabled = 1;
            s->loopStart = 50;
            s->loopEnd = 400;
            addSample(*c, files[i], s);
        }
        c->caller = &target;
        return c;
    }

    // Creators and writers hold a plain pointer to it, so it must outlive them; as a member of the
    // fixture it outlives what a test body creates.
    RecordingTarget target;
};

TEST_F(SF2PreviewTest, OneSampleBankIsByteExactPlaysAndGoesToTheAskingWindow)
{
    addWav("Flute.wav", 1000);
    auto s = settings(60, 72, 60);
    s->loopEnabled = 1;
    s->loopStart = 100;
    s->loopEnd = 900;
    s->velocity = 90;
    auto c = sampleEditorCreator("Flute.wav", s);
    const fs::path file = output / "1234.sf2";

    // The steps are taken by hand instead of through CreateASoundFontPreview, so that the
    // recording writer can be used. The plan comes first, then the file is begun, and then the
    // build writes into it.
    RecordingPreview preview;
    preview.sf2 = c;
    preview.currentSampleSettings = s;
    preview.Init(false);
    ASSERT_TRUE(preview.preparePlan());
    ASSERT_TRUE(c->beginBankFile(file));
    c->sf2file = file;
    preview.BuildSampleEditorPreview();

    // The values jump from 60 to 90: this writer reports nothing for the instrument tables, unlike
    // the instrument bank's writer.
    const Progress expected = {
        {1, "Closing file..."},        {3, "Closing Samples #"},      {10, "Creating Hydra"},
        {20, "Creating Hydra - ptda"}, {30, "Creating Hydra - phdr"}, {40, "Creating Hydra - pbag"},
        {50, "Creating Hydra - pmod"}, {60, "Creating Hydra - pgen"}, {90, "Creating Hydra - shdr 1"}};
    EXPECT_EQ(preview.progress, expected);
    // The last reported value is 90, so the closing 95 and its text are set without a report()
    // call.
    EXPECT_EQ(preview.currentvalue, 95);
    EXPECT_EQ(preview.currentmsg, "Initializing Note Channel...");
    EXPECT_FALSE(preview.killme);

    const auto f = testsupport::readSf2(file);
    ASSERT_TRUE(f.wellFormed) << f.problem;
    // 8 bytes of list header and 74 that do not depend on the texts, then the padded texts:
    // "EMU8000" 8, "MySynth123" 12, and 2 each for the empty engineer and comment.
    const uint64_t info = 8 + 74 + 8 + 12 + 2 + 2;
    // The sample list has 20 bytes of headers, 1000 frames of 2 bytes, and 108 bytes that follow
    // the sample, which are 54 more frames. The articulation list is its 412 bytes plus an 8-byte
    // header.
    EXPECT_EQ(f.bytes.size(), 12 + info + (20 + 2000 + 108) + 420);
    EXPECT_EQ(f.listSizes.at("pdta"), 412u);
    EXPECT_EQ(f.data("phdr"), "MyInst" + std::string(14, '\0') + std::string(18, '\0') + "EOP" + std::string(17, '\0') +
                                  le16(255) + le16(255) + le16(1) + std::string(12, '\0'));
    // The terminal bag points one past the last generator, so a reader finds where zone 0 ends:
    // generators 0 up to 1. The ibag table does the same with 19.
    EXPECT_EQ(f.data("pbag"), le16(0) + le16(0) + le16(1) + le16(0));
    EXPECT_EQ(f.data("pgen"), le16(41) + le16(0) + le16(0) + le16(0));
    EXPECT_EQ(f.data("inst"),
              "Super Cool Inst    " + std::string(1, '\0') + le16(0) + "EOI" + std::string(17, '\0') + le16(1));
    EXPECT_EQ(f.data("ibag"), le16(0) + le16(0) + le16(19) + le16(0));
    EXPECT_EQ(f.data("imod"), le16(0) + le16(0) + le16(0) + le16(3682) + le16(0));
    // Four bytes each, operator first, low byte first. The zone opens with the key range 3C 48 (60
    // to 72) and the velocity range, and closes with the sample index (35), the order the
    // SoundFont format asks for. 2F 00 5A 00 is the velocity 90 from the settings. The all-zero
    // record is the terminal one and is not counted in the 19.
    EXPECT_EQ(f.data("igen"),
              hexBytes("2B 00 3C 48 2C 00 00 7F 3A 00 3C 00 11 00 00 00 10 00 00 00 39 00 00 00 36 00 01 00 "
                       "21 00 20 D1 22 00 20 D1 23 00 20 D1 24 00 20 D1 25 00 00 00 26 00 20 D1 15 00 20 D1 "
                       "16 00 80 C1 05 00 00 00 0D 00 00 00 2F 00 5A 00 35 00 00 00 00 00 00 00"));
    const std::string shdr = f.data("shdr");
    ASSERT_EQ(shdr.size(), 92u);
    // The sample's number, counted from 1, stands before its file name, and blanks fill it up to
    // 19 bytes.
    EXPECT_EQ(shdr.substr(0, 20), "1Flute.wav" + std::string(9, ' ') + '\0');
    // Start, end, loop start and loop end are counted in frames, not bytes: 1000 frames give an
    // end of 1000 although they take 2000 bytes.
    EXPECT_EQ(u32At(shdr, 20), 0u);
    EXPECT_EQ(u32At(shdr, 24), 1000u);
    EXPECT_EQ(u32At(shdr, 28), 100u);
    EXPECT_EQ(u32At(shdr, 32), 900u);
    EXPECT_EQ(u32At(shdr, 36), 44100u);
    EXPECT_EQ(shdr.substr(46), "EOS" + std::string(43, '\0'));

    // Order matters here: the old player is unloaded before the new bank is loaded.
    ASSERT_EQ(target.calls.size(), 2u);
    EXPECT_EQ(target.calls[0].what, "UnloadTheInstPlayer");
    EXPECT_EQ(target.calls[1].what, "LoadThePlayer");
    EXPECT_EQ(target.calls[1].instrumentName, "MyInst");
    EXPECT_EQ(target.calls[1].file, file);

    expectReadersAccept(file);
    // Key 66 lies within 60 to 72 and sounds; key 40 lies outside and must stay silent.
    EXPECT_GT(noteRms(file, 0, 66), 1e-3);
    EXPECT_LT(noteRms(file, 0, 40), 1e-6);
    const auto voices = testsupport::fluidVoiceGenerators(file, 0, 0, 66, 100);
    ASSERT_EQ(voices.generators.size(), 1u);
    EXPECT_EQ(voices.generators[0][GEN_VELOCITY], 90) << "the record's own velocity";
    EXPECT_EQ(voices.generators[0][GEN_SAMPLEMODE], 1);
    EXPECT_EQ(voices.generators[0][GEN_MODLFOFREQ], -16000);
}

TEST_F(SF2PreviewTest, OneSampleEntryWritesThroughTheCreator)
{
    addWav("Oboe.wav", 3000);
    auto s = settings();
    auto c = sampleEditorCreator("Oboe.wav", s);
    const fs::path file = output / "5678.sf2";
    // The single entry point does planning, writing and hand-over itself, so the test just looks
    // at the results.
    c->CreateASoundFontPreview(file);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(testsupport::readSf2(file).data("smpl").size(), 6000u + 108);
    // Index 0 is the placeholder. The end is kept in bytes here, 3000 frames of 2 bytes, and
    // without the 108 bytes behind the sample.
    EXPECT_EQ(c->sampleEndArray, (std::vector<int32_t>{0, 6000}));
    ASSERT_EQ(target.calls.size(), 2u);
    EXPECT_TRUE(alerts->alerts().empty());
    expectReadersAccept(file);
}

// A library file the preview cannot use gives the writer's alert and no bank at all.
TEST_F(SF2PreviewTest, OneSampleProblemsGiveTheAlertAndNoBank)
{
    using namespace testsupport;
    // A case may expect several alerts, in order: the float file gets one from the format check
    // and a second that names the file.
    struct Case {
        const char* what;
        std::string name;
        std::string bytes; // empty: no such file
        std::vector<std::string> alertTexts;
    } cases[] = {
        {"missing", "gone.wav", "", {"The file gone.wav could not be found."}},
        {"chunk between fmt and data",
         "odd.wav",
         list("RIFF", "WAVE", chunk("fmt ", fmtFields(1, 1, 44100, 16)) + chunk("fact", "abcd") + chunk("data", "xx")),
         {"This file is not formatted as expected and may be corrupt"}},
        {"not PCM",
         "float.wav",
         list("RIFF", "WAVE", chunk("fmt ", fmtFields(3, 1, 44100, 32)) + chunk("data", "xxxx")),
         {"This file is not a PCM WAVE file and cannot be opened.",
          "An error has occurred while parsing the format chunk of float.wav.'"}},
        {"no sound", "empty.wav", wavFile(1, 44100, 16, ""), {"The file empty.wav holds no sound."}},
        {"not a WAVE file",
         "text.wav",
         "just some text, no RIFF header",
         {"An error has occurred while parsing the format chunk of text.wav.'"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        if (!tc.bytes.empty())
            addRawWav(tc.name, tc.bytes);
        // The presenter collects alerts over all cases, so each case counts from where the last
        // one ended; the target's calls are cleared for the same reason.
        const size_t before = alerts->alerts().size();
        target.calls.clear();
        auto c = sampleEditorCreator(tc.name, settings());
        c->CreateASoundFontPreview(output / "p.sf2");
        const auto all = alerts->alerts();
        ASSERT_EQ(all.size(), before + tc.alertTexts.size());
        for (size_t i = 0; i < tc.alertTexts.size(); ++i) {
            EXPECT_EQ(all[before + i].message, tc.alertTexts[i]);
            EXPECT_EQ(all[before + i].icon, platform::AlertIcon::Stop);
            EXPECT_EQ(all[before + i].defaultCaption, "OK");
        }
        // Looks at the whole folder, so a partial or temporary file left behind would fail the
        // case too.
        EXPECT_TRUE(outputFiles().empty());
        EXPECT_TRUE(target.calls.empty());
    }
    // No library file named at all: nothing to audition, nothing to say.
    auto c = std::make_shared<SF2Creator>();
    c->currentSampleSettings = settings();
    c->caller = &target;
    const size_t before = alerts->alerts().size();
    c->CreateASoundFontPreview(output / "q.sf2");
    EXPECT_EQ(alerts->alerts().size(), before);
    EXPECT_TRUE(outputFiles().empty());
}

TEST_F(SF2PreviewTest, InstrumentBankIsByteExactPlaysAndGoesToTheAskingWindow)
{
    for (const char* n : {"a.wav", "b.wav", "c.wav", "d.wav"})
        addWav(n, 1000);
    auto c = instrumentCreator({"a.wav", "b.wav", "c.wav", "d.wav"});
    // Two zones, for sample index 3 and then 0. Zone indices count from 0, while the creator's
    // file and settings arrays have their placeholder at 0, so index 3 means "d.wav" in slot 4.
    c->SetPresetArray(storedName("Lead"));
    c->SetPresetInstCountArray(2);
    c->SetPresetIndexArray(3);
    c->SetPresetIndexArray(0);
    const fs::path file = output / "900.sf2";

    RecordingInstPreview preview;
    preview.sf2 = c;
    preview.caller = &target;
    preview.PreviewInstOnly = true;
    preview.Init(false);
    // The plan is made and stored on the writer before the file is begun; BuildInstPreview then
    // writes from it.
    preview.plan = preview.planInstPreview();
    c->sf2file = file;
    ASSERT_TRUE(c->beginBankFile(file));
    preview.BuildInstPreview();

    // All four samples of the document are written, not just the two the instrument uses, so the
    // zones can keep the document's sample indices.
    Progress expected = {{1, "Writing Samples - msg 1"}};
    for (int i = 1; i <= 4; ++i) {
        expected.push_back({i, "Writing sample " + std::to_string(i) + " of 4 . . ."});
        expected.push_back({i, "Closing file..."});
    }
    // Progress does not just rise: the generator table starts again at 20 after the 80 of the
    // modulators.
    Progress hydra = {{6, "Closing Samples #"},        {10, "Creating Hydra"},         {20, "Creating Hydra - ptda"},
                      {30, "Creating Hydra - phdr"},   {40, "Creating Hydra - pbag"},  {50, "Creating Hydra - pmod"},
                      {60, "Creating Hydra - pgen"},   {70, "Creating Hydra - ibag"},  {80, "Creating Hydra - imod"},
                      {20, "Creating Hydra - igen 2"}, {40, "Creating Hydra - igen 4"}};
    expected.insert(expected.end(), hydra.begin(), hydra.end());
    for (int i = 1; i <= 4; ++i)
        expected.push_back({90, "Creating Hydra - shdr " + std::to_string(i)});
    EXPECT_EQ(preview.progress, expected);
    EXPECT_EQ(preview.currentvalue, 100);
    EXPECT_EQ(preview.currentmsg(), "Complete!");

    const auto f = testsupport::readSf2(file);
    ASSERT_TRUE(f.wellFormed) << f.problem;
    EXPECT_EQ(f.data("phdr"), storedName("Lead") + std::string(18, '\0') + "EOP" + std::string(17, '\0') + le16(255) +
                                  le16(255) + le16(1) + std::string(12, '\0'));
    EXPECT_EQ(f.data("inst"),
              "1uper Cool Inst    " + std::string(1, '\0') + le16(0) + "EOI" + std::string(17, '\0') + le16(2));
    // 18 generators per zone, so the zones start at 0 and 18 and the terminal bag points to 36.
    // That is one fewer than in the sample editor's bank.
    EXPECT_EQ(f.data("ibag"), le16(0) + le16(0) + le16(18) + le16(0) + le16(36) + le16(0));
    const std::string igen = f.data("igen");
    // Two zones of 18 generators and the terminal record, 37 in all, at 4 bytes each.
    ASSERT_EQ(igen.size(), 4u * (18 * 2 + 1));
    EXPECT_EQ(igen.substr(0, 4), hexBytes("2B 00 42 4D")) << "the zone of sample index 3: keys 66..77";
    // Byte 68 is the zone's 18th and last generator (17 * 4), its sample index. The second zone
    // starts at 72 and has its own at 140.
    EXPECT_EQ(igen.substr(68, 4), hexBytes("35 00 03 00"));
    EXPECT_EQ(igen.substr(72, 4), hexBytes("2B 00 1E 29"));
    EXPECT_EQ(igen.substr(140, 4), hexBytes("35 00 00 00"));
    const std::string shdr = f.data("shdr");
    ASSERT_EQ(shdr.size(), 46u * 5);
    EXPECT_EQ(shdr.substr(46, 20), "2b.wav" + std::string(13, ' ') + '\0');
    // Sample 2 starts behind the 1000 frames of sample 1 and the 54 that follow them.
    EXPECT_EQ(u32At(shdr, 46 + 20), 1054u);
    EXPECT_EQ(u32At(shdr, 46 + 28), 1054u + 50) << "loop points counted from the sample's start";
    EXPECT_EQ(u32At(shdr, 46 + 32), 1054u + 400);

    // One call here: unlike the sample editor's preview, this one sends no unload before it.
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].what, "LoadTheInstPlayer");
    EXPECT_EQ(target.calls[0].instrumentName, storedName("Lead"));
    EXPECT_EQ(target.calls[0].file, file);

    expectReadersAccept(file);
    EXPECT_GT(noteRms(file, 0, 70), 1e-3);
    EXPECT_GT(noteRms(file, 0, 35), 1e-3);
    EXPECT_LT(noteRms(file, 0, 50), 1e-6) << "samples b and c belong to no zone";
    const auto voices = testsupport::fluidVoiceGenerators(file, 0, 0, 70, 100);
    ASSERT_EQ(voices.generators.size(), 1u);
    // 36 + 12 * 3 = 72, the base key of the sample with index 3.
    EXPECT_EQ(voices.generators[0][GEN_OVERRIDEROOTKEY], 72);
    EXPECT_EQ(voices.generators[0][GEN_SAMPLEMODE], 1);
    EXPECT_EQ(voices.generators[0][GEN_VELOCITY], -1) << "no velocity generator in this bank";
}

TEST_F(SF2PreviewTest, InstrumentBankWithEmptyAndSeveralInstruments)
{
    addWav("a.wav", 500);
    addWav("b.wav", 500);
    auto c = instrumentCreator({"a.wav", "b.wav"});
    // Two zones, none, and three of which two play the same sample; a repeated index is not merged
    // but gets a zone each time.
    const std::vector<std::vector<int>> zones = {{0, 1}, {}, {1, 0, 1}};
    for (size_t i = 0; i < zones.size(); ++i) {
        c->SetPresetArray(storedName("I" + std::to_string(i)));
        // The indices go into one running list without naming their instrument, so the count must
        // match the number of calls that follow it: 2, 0 and 3 share out 0, 1, 1, 0, 1.
        c->SetPresetInstCountArray(int32_t(zones[i].size()));
        for (int z : zones[i])
            c->SetPresetIndexArray(z);
    }
    const fs::path file = output / "901.sf2";
    c->CreateASoundFontInstPreview(file);
    const auto f = testsupport::readSf2(file);
    ASSERT_TRUE(f.wellFormed) << f.problem;
    EXPECT_EQ(f.data("inst").size(), 88u);
    // First bag of each instrument, at byte 20 of its 22-byte record. The empty instrument starts
    // at 2 and so does the next, which leaves it no bags; the terminal record's 5 is the total.
    EXPECT_EQ(testsupport::u16At(f.data("inst"), 20), 0);
    EXPECT_EQ(testsupport::u16At(f.data("inst"), 42), 2);
    EXPECT_EQ(testsupport::u16At(f.data("inst"), 64), 2);
    EXPECT_EQ(testsupport::u16At(f.data("inst"), 86), 5);
    std::string ibag;
    for (int g : {0, 18, 36, 54, 72, 90})
        ibag += le16(uint16_t(g)) + le16(0);
    EXPECT_EQ(f.data("ibag"), ibag);
    EXPECT_EQ(f.data("igen").size(), 364u);
    // Each preset has one zone with one generator, 41, that names the instrument of the same
    // number, the empty one included.
    EXPECT_EQ(f.data("pgen"), le16(41) + le16(0) + le16(41) + le16(1) + le16(41) + le16(2) + le16(0) + le16(0));
    EXPECT_EQ(testsupport::u16At(f.data("phdr"), 38 * 2 + 20), 2) << "presets are numbered 0, 1, 2";
    expectReadersAccept(file);
    EXPECT_GT(noteRms(file, 0, 35), 1e-3);
    EXPECT_GT(noteRms(file, 2, 45), 1e-3);
    EXPECT_LT(noteRms(file, 1, 45), 1e-6) << "an instrument without zones is silent";
    ASSERT_EQ(target.calls.size(), 1u);
}

TEST_F(SF2PreviewTest, InstrumentPreviewWithoutInstrumentOrWithAMissingFile)
{
    addWav("a.wav", 500);
    // An instrument without samples: the audition road names no preset. No bank, no message.
    auto empty = instrumentCreator({"a.wav"});
    empty->CreateASoundFontInstPreview(output / "902.sf2");
    EXPECT_TRUE(outputFiles().empty());
    EXPECT_TRUE(alerts->alerts().empty());
    EXPECT_TRUE(target.calls.empty());

    // A sample of the document whose library file is gone: the bank would shift every later
    // sample against its zones, so none is written.
    addWav("c.wav", 500);
    // Setting the missing name adds a settings record but no file, so "c.wav" would be in file
    // slot 2 and its settings in slot 3. The instrument does not even use "b.wav", yet its absence
    // still stops the bank.
    auto c = instrumentCreator({"a.wav", "b.wav", "c.wav"});
    c->SetPresetArray(storedName("Lead"));
    c->SetPresetInstCountArray(1);
    c->SetPresetIndexArray(2);
    c->CreateASoundFontInstPreview(output / "903.sf2");
    EXPECT_TRUE(outputFiles().empty());
    ASSERT_EQ(alerts->alerts().size(), 1u);
    EXPECT_EQ(alerts->alerts()[0].message, "The file b.wav could not be found.");
    EXPECT_TRUE(target.calls.empty());
}

}
}

namespace sf2test {
namespace {

// Both preview banks keep loops inside their samples as the build does: the sample editor's
// loop past the end is clamped, and an instrument sample's reversed loop is played unlooped.
TEST_F(SF2PreviewTest, PreviewLoopsAreKeptInsideTheirSamples)
{
    // The loop end of 5000 lies beyond the 1000 frames and is pulled back to 1000; the start of
    // 100 is valid and stays.
    addWav("Long.wav", 1000);
    auto s = settings(60, 72, 60);
    s->loopEnabled = 1;
    s->loopStart = 100;
    s->loopEnd = 5000;
    sampleEditorCreator("Long.wav", s)->CreateASoundFontPreview(output / "1.sf2");
    const auto one = testsupport::readSf2(output / "1.sf2");
    EXPECT_EQ(u32At(one.data("shdr"), 28), 100u);
    EXPECT_EQ(u32At(one.data("shdr"), 32), 1000u);
    expectReadersAccept(output / "1.sf2");

    addWav("a.wav", 500);
    auto c = instrumentCreator({"a.wav"});
    // Slot 0 is the placeholder, so the first sample's settings are at 1.
    c->currentSamplesSettings[1]->loopStart = 400;
    c->currentSamplesSettings[1]->loopEnd = 50;
    c->SetPresetArray(storedName("Lead"));
    c->SetPresetInstCountArray(1);
    c->SetPresetIndexArray(0);
    c->CreateASoundFontInstPreview(output / "2.sf2");
    const auto two = testsupport::readSf2(output / "2.sf2");
    // With the start behind the end there is no part of the loop to keep, so the header spans the
    // whole sample, 0 to 500, and looping is switched off in the zone.
    EXPECT_EQ(u32At(two.data("shdr"), 28), 0u);
    EXPECT_EQ(u32At(two.data("shdr"), 32), 500u);
    const std::string igen = two.data("igen");
    // Without this flag the loop would also pass if the table held no sample mode generator (54)
    // at all.
    bool sawModes = false;
    for (size_t at = 0; at + 4 <= igen.size(); at += 4)
        if (testsupport::u16At(igen, at) == 54) {
            sawModes = true;
            EXPECT_EQ(testsupport::u16At(igen, at + 2), 0u) << "the zone plays its sample unlooped";
        }
    EXPECT_TRUE(sawModes);
    expectReadersAccept(output / "2.sf2");
    // Both loops are put right silently; a bad loop is no reason for an alert.
    EXPECT_TRUE(alerts->alerts().empty());
}

}
}
