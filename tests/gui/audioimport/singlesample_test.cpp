// The import of one audio file through a document window: the library files it makes (checked
// by ffprobe and sox), their metadata, the samples the document gets, the name prompt, and the
// failures that must leave nothing behind.
#include "importfixture.h"

#include "engine/library/blupmetadata.h"
#include "engine/library/wavloopextractor.h"

#include <gtest/gtest.h>

using namespace importtest;
using namespace testsupport;

namespace {

class SingleSample : public ImportFixture {};

TEST_F(SingleSample, AStereoWavSplitsIntoALeftAndARightFileWithTheLoopInTheirFrames)
{
    // Half a second at 48 kHz, 440 Hz on the left, 1500 Hz on the right, looped 4800-9600.
    fs::path file = source("StringsEnsembleLong.wav", 0.5, 48000, 440, 1500);
    libtest::writeBytes(file, libtest::appendChunks(libtest::readBytes(file), libtest::smpl(1, 4800, 9600), false));
    chosen = {file};
    auto w = openWindow();
    w->handlers.import->ImportSample(true, false);
    settle();

    EXPECT_EQ(libraryNames(), (std::vector<std::string>{"StringsEnsembleL.wav", "StringsEnsembleR.wav"}));
    struct Expect {
        const char* name;
        double hz, otherHz;
        const char* pan;
    } expects[] = {{"StringsEnsembleL.wav", 440, 1500, "-500"}, {"StringsEnsembleR.wav", 1500, 440, "500"}};
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.name);
        const fs::path made = libraryFolder / e.name;
        const ProbedAudio probed = probeAudio(made);
        EXPECT_EQ(probed.codec, "pcm_s16le");
        EXPECT_EQ(probed.channels, 1);
        EXPECT_EQ(probed.rate, 44100);
        EXPECT_GT(bandLevel(made, e.hz), 0.3);
        EXPECT_LT(bandLevel(made, e.otherHz), 0.02);
        auto texts = libtest::blupTexts(made);
        EXPECT_EQ(texts[blup::kPan], e.pan);
        // The metadata describes the new file: its frames, its rate, one channel of 16 bits, and
        // the source's loop moved from 48 kHz frames to 44.1 kHz frames.
        EXPECT_EQ(texts[blup::kFrames], std::to_string(probed.frames));
        EXPECT_EQ(texts[blup::kRate], "44100");
        EXPECT_EQ(texts[blup::kChannels], "1");
        EXPECT_EQ(texts[blup::kSampleSize], "16");
        EXPECT_EQ(texts[blup::kLoopStart], "4410");
        EXPECT_EQ(texts[blup::kLoopEnd], "8820");
        EXPECT_EQ(texts[blup::kLoopActive], "1");
        // The waveform overview is kept with the file.
        const auto fork = platform::ResourceStore::open(made);
        ASSERT_TRUE(fork);
        EXPECT_TRUE(fork->find("PICT", 15128));
        EXPECT_EQ(fork->finderType, "WAVE");
    }

    // Both halves are samples of the document, their pans from the metadata, and are the files
    // the automated sheet would select; the sheet showed while they were added and is closed.
    EXPECT_EQ(sampleNames(*w), (std::vector<std::string>{"StringsEnsembleL.wav", "StringsEnsembleR.wav"}));
    EXPECT_EQ(w->document().recordForRow(0)->outputPan, -500);
    EXPECT_EQ(w->document().recordForRow(1)->outputPan, 500);
    EXPECT_EQ(w->document().recordForRow(0)->numSampleFrames,
              probeAudio(libraryFolder / "StringsEnsembleL.wav").frames);
    EXPECT_TRUE(w->document().dirty());
    EXPECT_EQ(w->state.samplesToSelect.size(), 2u);
    ASSERT_EQ(recorded.added.size(), 2u);
    EXPECT_TRUE(recorded.added[0].keysFromName && recorded.added[0].sheetVisible);
    EXPECT_TRUE(sheetGone(*w));
    EXPECT_TRUE(alertMessages().empty());
}

TEST_F(SingleSample, EachKindGetsItsNameRateAndKeys)
{
    struct Case {
        const char* source;
        int rate;
        bool stereo;
        const char* made;
        int madeRate;
        bool keysFromName;
    } cases[] = {
        {"PianoMiddleC_Soft.aif", 22050, false, "PianoMiddleC_Sof.wav", 22050, true}, // AIFF keeps its rate
        {"Mono Flute.wav", 32000, false, "Mono Flute.wav", 44100, true},
        {"DrumLoopNumber12.flac", 48000, true, "DrumLoopNumber1.wav", 44100, false}, // mixed, keys 60-60-72
    };
    auto w = openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        recorded.added.clear();
        const fs::path file = source(c.source, 0.25, c.rate, 440, c.stereo ? 440 : 0);
        w->handlers.import->ImportSingleSample(file, true, true, nullptr, false);
        settle();
        const fs::path made = libraryFolder / c.made;
        const ProbedAudio probed = probeAudio(made);
        EXPECT_EQ(probed.channels, 1);
        EXPECT_EQ(probed.rate, c.madeRate);
        EXPECT_EQ(libtest::blupTexts(made)[blup::kFrames], std::to_string(probed.frames));
        EXPECT_EQ(libtest::blupTexts(made)[blup::kPan], "0");
        ASSERT_EQ(recorded.added.size(), 1u);
        EXPECT_EQ(recorded.added[0].name, c.made);
        EXPECT_EQ(recorded.added[0].keysFromName, c.keysFromName);
        if (!c.keysFromName)
            EXPECT_EQ(std::tie(recorded.added[0].low, recorded.added[0].base, recorded.added[0].high),
                      std::make_tuple(60, 60, 72));
    }
    EXPECT_EQ(w->document().sampleRowCount(), 3);
}

TEST_F(SingleSample, ABundleAddsEachHalfWithItsKeysAndNothingElse)
{
    auto bundle = std::make_shared<SampleAutomationBundle>();
    bundle->keyLow = 36;
    bundle->keyBase = 38;
    bundle->keyHigh = 40;
    auto w = openWindow();
    w->handlers.import->ImportSingleSample(source("Pad.wav", 0.2, 44100, 440, 880), false, true, bundle, true);
    settle();
    ASSERT_EQ(recorded.added.size(), 2u);
    for (const Added& a : recorded.added) {
        EXPECT_FALSE(a.keysFromName);
        EXPECT_EQ(std::tie(a.low, a.base, a.high), std::make_tuple(36, 38, 40));
    }
    EXPECT_EQ(recorded.added[0].name, "PadL.wav");
    EXPECT_EQ(recorded.added[1].name, "PadR.wav");
}

TEST_F(SingleSample, ATakenNameIsAskedAboutAndNeverReplaced)
{
    libtest::writeBytes(libraryFolder / "Piano.wav", "the library's own Piano");
    libtest::writeBytes(libraryFolder / "ChoirL.wav", "the library's own left Choir");
    auto w = openWindow();

    // Rename gives the typed name; Skip imports nothing.
    names->answers = {std::string("Piano 2"), std::nullopt};
    w->handlers.import->ImportSingleSample(source("Piano.wav", 0.1, 44100, 440), true, true, nullptr, false);
    w->handlers.import->ImportSingleSample(source("Piano.aif", 0.1, 44100, 440), true, true, nullptr, false);
    settle();
    // A stereo source whose left name is taken: renamed, the right half keeps its own name.
    names->answers = {std::string("Choir Left")};
    w->handlers.import->ImportSingleSample(source("Choir.wav", 0.1, 44100, 440, 880), true, true, nullptr, false);
    settle();

    ASSERT_EQ(names->calls.size(), 3u);
    EXPECT_EQ(names->calls[0].proposed, "Piano");
    EXPECT_EQ(names->calls[1].proposed, "Piano");
    EXPECT_EQ(names->calls[2].proposed, "ChoirL");
    EXPECT_EQ(libtest::readBytes(libraryFolder / "Piano.wav"), "the library's own Piano");
    EXPECT_EQ(libtest::readBytes(libraryFolder / "ChoirL.wav"), "the library's own left Choir");
    EXPECT_EQ(sampleNames(*w), (std::vector<std::string>{"Piano 2.wav", "Choir Left.wav", "ChoirR.wav"}));

    // A Skip on the right half imports neither half.
    names->answers = {std::nullopt};
    w->handlers.import->ImportSingleSample(source("Choir.wav", 0.1, 44100, 440, 880), true, true, nullptr, false);
    settle();
    EXPECT_EQ(w->document().sampleRowCount(), 3);
}

TEST_F(SingleSample, AnOldLibraryFileIsCopiedAsItStandsAndAsksBeforeReplacing)
{
    const fs::path old = source("Old Strings.wav", 0.1, 22050, 440);
    platform::ResourceFork fork;
    fork.finderType = "WAVE";
    fork.finderCreator = "vUdi";
    ASSERT_TRUE(platform::ResourceStore::save(old, fork));
    auto w = openWindow();
    w->handlers.import->ImportSingleSample(old, true, true, nullptr, false);
    settle();
    // Copied under its full name, not converted, not added to the document.
    EXPECT_EQ(libtest::readBytes(libraryFolder / "Old Strings.wav"), libtest::readBytes(old));
    EXPECT_EQ(w->document().sampleRowCount(), 0);
    EXPECT_TRUE(names->calls.empty());

    // The same name again: asked, and Skip leaves the library's file alone.
    libtest::writeBytes(libraryFolder / "Old Strings.wav", "changed in the library");
    w->handlers.import->ImportSingleSample(old, true, true, nullptr, false);
    ASSERT_EQ(names->calls.size(), 1u);
    EXPECT_EQ(libtest::readBytes(libraryFolder / "Old Strings.wav"), "changed in the library");
}

TEST_F(SingleSample, FailuresLeaveNoFileAddNothingAndAreNamedOnce)
{
    // A WAV file with a format and an empty data chunk opens, but holds no sound; a text file
    // holds no audio at all.
    const fs::path empty = outside / "Empty.wav";
    libtest::writeBytes(empty, wavFile(1, 44100, 16, ""));
    const fs::path text = outside / "Notes.mp3";
    libtest::writeBytes(text, "not audio");
    auto w = openWindow();
    w->handlers.import->ImportFilesIntoLibrary({empty, text});
    settle();
    EXPECT_TRUE(libraryNames().empty());
    EXPECT_EQ(w->document().sampleRowCount(), 0);
    EXPECT_TRUE(sheetGone(*w));
    ASSERT_EQ(alertMessages(), std::vector<std::string>{AudioImportController::failureMessage()});
    const std::string listed = alerts->events().back().request.explanation;
    EXPECT_NE(listed.find("Empty.wav"), std::string::npos);
    EXPECT_NE(listed.find("Notes.mp3"), std::string::npos);
}

TEST_F(SingleSample, TheProgressSheetClosesWhenAFailureEndsTheImport)
{
    chosen = {source("A.wav", 0.1, 44100, 440)};
    auto w = openWindow();
    recorded.throwOnAdd = true;
    w->handlers.import->ImportSample(true, false);
    settle();
    EXPECT_TRUE(sheetGone(*w));
    EXPECT_FALSE(importing(*w));
}

}

TEST_F(SingleSample, ATrackOfAnAudioCDGoesToTheCDImportWhateverItsData)
{
    auto w = openWindow();
    const fs::path track = source("Track 1.wav", 0.25, 44100, 440, 440);
    w->handlers.import->ImportSingleSample(track, true, true, nullptr, false);
    settle();
    ASSERT_EQ(recorded.cdTracks.size(), 1u);
    EXPECT_EQ(recorded.cdTracks[0], track);
    EXPECT_TRUE(recorded.added.empty());
    EXPECT_FALSE(fs::exists(libraryFolder / "Track 1L.wav"));
    EXPECT_EQ(w->document().sampleRowCount(), 0);
}
