// How a DLS build ends: complete, failed or cancelled, and what it leaves on disk; the build
// start with its save dialog; the build parameter setters.
#include "dlsbankfixture.h"

#include "engine/dls/dlssaverequest.h"
#include "engine/platform/filechooser.h"
#include "engine/platform/services.h"
#include "support/chooserfrontend.h"

using namespace dlstest;
using Outcome = BankBuildObserver::Outcome;

// Checks how a DLS build ends by comparing what its start returns or its observer hears with what
// is then on disk. The tests fill a creator with makeCreator and lay it out through refusal();
// most writer runs then call Event_Run on the test's own thread, so results can be read as soon as
// it returns. One test goes through CreateADLSFileWithThread to a real thread and has to wait for
// it. A writer needs a laid-out bank and its target path in the creator before it runs. Alerts and
// the save dialog are fakes that keep what they were asked to show.
class DlsBuildRun : public DlsBankTest {
protected:
    // Files beside `bank` other than the bank itself (temporary files a build left behind).
    static std::vector<std::string> strays(const std::filesystem::path& bank)
    {
        std::vector<std::string> out;
        // The prefix is a dot plus the bank's whole file name, so for keep.dls it matches
        // .keep.dls and .keep.dls.tmp but not keep.dls itself. Banks of other tests in the same
        // artifact folder stay out of the result as well.
        for (const auto& e : std::filesystem::directory_iterator(bank.parent_path()))
            if (e.path().filename().string().rfind("." + bank.filename().string(), 0) == 0)
                out.push_back(e.path().filename());
        return out;
    }
};

// Each case is put through PlanBuild directly and then through the build start, and both have to
// give the same reason. A new rule about library files needs a row here with its full sentence,
// since the text is compared exactly.
TEST_F(DlsBuildRun, BadLibraryFilesRefuseTheBuildBeforeAnythingIsWritten)
{
    struct Case {
        const char* what;
        std::optional<WavSpec> bad; // none: the file is missing
        const char* reason;
    };
    // Lengths are judged in whole frames of two bytes: 1 byte makes 0 frames and reads like an
    // empty chunk, while 4 bytes make 2 frames and fall short of the 7 required. A rate of 192001
    // lies one above the upper limit.
    const Case cases[] = {
        {"missing", std::nullopt, "The file bad.wav could not be found."},
        {"chunk before data", WavSpec{.chunkBeforeData = "LIST" + le32(4) + "INFO"},
         "The file bad.wav is not formatted as expected and may be corrupt."},
        {"stereo", WavSpec{.channels = 2},
         "The file bad.wav does not hold 16-bit mono sound, the only kind this bank can carry."},
        {"8-bit", WavSpec{.bits = 8},
         "The file bad.wav does not hold 16-bit mono sound, the only kind this bank can carry."},
        {"empty data chunk", WavSpec{.dataBytes = 0}, "The file bad.wav holds no sound."},
        {"half a sample point", WavSpec{.dataBytes = 1}, "The file bad.wav holds no sound."},
        {"rate 0", WavSpec{.rate = 0},
         "The sample bad.wav has a sample rate of 0 Hz; a sound bank can hold rates from 100 to 192000 Hz."},
        {"rate past the readers", WavSpec{.rate = 192001},
         "The sample bad.wav has a sample rate of 192001 Hz; a sound bank can hold rates from 100 to 192000 Hz."},
        {"two frames", WavSpec{.dataBytes = 4}, "The sample bad.wav is 2 frames long; a sound bank needs at least 7."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The library folder lasts for the whole table, so without this removal a missing-file
        // case placed after another one would find the bad.wav of the pass before. Removing a file
        // that is not there is no error.
        std::filesystem::remove(library / "bad.wav");
        wav("good.wav");
        if (c.bad)
            wav("bad.wav", *c.bad);
        // The sound sample comes first and the two key ranges do not overlap, so a refusal can
        // only come from looking past good.wav to the second file.
        auto creator = makeCreator(2, "Bad", {{"I", 0, 0, {0, 1}}}, {{"good.wav", 0, 60}, {"bad.wav", 61, 127}});
        EXPECT_EQ(refusal(*creator), c.reason);

        // The build start refuses it before its dialog, with its Stop alert; no file is claimed.
        auto alerts = std::make_shared<platform::FakeAlertPresenter>();
        // Presenter, chooser and services are made anew in each pass, which is why exactly one
        // alert can be expected below.
        platform::ScopedServices scoped(platform::Services{.alertPresenter = alerts});
        platform::FakeFileChooser chooser;
        // An answer is ready although no dialog should open, so a start that got that far would
        // leave an entry in chooser.requests.
        chooser.answers = {testsupport::artifactDir("dls") / "bad.dls"};
        testsupport::ChooserFrontEnd frontEnd(chooser);
        // This creator has already been refused once by refusal(), so the start also shows that
        // planning again gives the same verdict.
        const auto start =
            creator->CreateADLSFileWithThread({&frontEnd, 0, true}, std::make_shared<RecordingObserver>());
        EXPECT_EQ(start.outcome, BankBuildStart::Outcome::Refused);
        EXPECT_EQ(start.thread, nullptr);
        // The start puts its own sentence before the planner's reason, and the alert must carry
        // the same text as the returned message.
        EXPECT_EQ(start.message, std::string("The DLS file could not be created. ") + c.reason);
        EXPECT_TRUE(chooser.requests.empty());
        ASSERT_EQ(alerts->alerts().size(), 1u);
        EXPECT_EQ(alerts->alerts()[0].icon, platform::AlertIcon::Stop);
        EXPECT_EQ(alerts->alerts()[0].message, start.message);
    }
}

// Settings the DLS fields would have to cut (a key is a 16-bit field, a key group 0..15) refuse
// the bank naming the sample, at either level.
TEST_F(DlsBuildRun, SettingsOutsideTheirRangesRefuseTheBuild)
{
    wav("good.wav");
    struct Case {
        const char* what;
        Sample sample;
        const char* reason;
    };
    // Samples are filled by position, so the three zeros after the root key (loop, loop start,
    // loop end) are there only to reach the edit function. The values 16, 501 and -1 each lie one
    // step outside the range their message names.
    const Case cases[] = {
        {"reversed keys", {"good.wav", 127, 0}, "The sample good.wav has its low key (127) above its high key (0)."},
        {"root key below 0",
         {"good.wav", 0, 127, -1},
         "The sample good.wav has a root key of -1; a sound bank can hold 0 to 127."},
        {"key group past 15",
         {"good.wav", 0, 127, 60, 0, 0, 0, [](SampleSettings& s) { s.exclusive = 16; }},
         "The sample good.wav has an exclusive class of 16; a sound bank can hold 0 to 15."},
        {"pan past the right",
         {"good.wav", 0, 127, 60, 0, 0, 0, [](SampleSettings& s) { s.outputPan = 501; }},
         "The sample good.wav has a pan of 501; a sound bank can hold -500 to 500."},
    };
    // Both levels must give the same sentence, so these checks may not depend on which
    // articulation a level writes.
    for (const auto& c : cases)
        for (const int level : {1, 2}) {
            SCOPED_TRACE(c.what + std::string(" at level ") + std::to_string(level));
            auto creator = makeCreator(level, "Bad", {{"I", 0, 0, {0}}}, {c.sample});
            EXPECT_EQ(refusal(*creator), c.reason);
        }
}

// The bank is planned while both files exist and loses one before the writer runs, so the failure
// comes from the writer and not from the plan.
TEST_F(DlsBuildRun, FileGoneDuringTheBuildKeepsTheBankItWasToReplace)
{
    wav("good.wav");
    wav("gone.wav", {.dataBytes = 40000}); // larger than the probe keeps: the writer reads the file
    auto creator = makeCreator(2, "Keep", {{"I", 0, 0, {0, 1}}}, {{"good.wav"}, {"gone.wav"}});
    ASSERT_EQ(refusal(*creator), "");
    std::filesystem::remove(library / "gone.wav");
    const auto target = testsupport::artifactDir("dls") / "keep.dls";
    {
        // The inner scope closes the stream, so the old content is on disk before the writer
        // starts.
        std::ofstream old(target, std::ios::binary | std::ios::trunc);
        old << "the old bank";
    }
    creator->sf2file = target;
    // An empty createdTarget says the build start did not make this file, so a failed build has to
    // leave it alone. run() and the cancel test set it to the target, and there the file must be
    // gone afterwards.
    creator->createdTarget.clear();
    auto observer = std::make_shared<RecordingObserver>();
    auto thread = std::make_shared<DLSThreadMulti>(creator, observer);
    thread->Event_Run();
    EXPECT_EQ(observer->outcome, Outcome::Failed);
    EXPECT_EQ(observer->message, "The DLS file could not be created. The file gone.wav could not be found.");
    // The old bank must survive byte for byte, and strays() checks that no temporary file stays
    // beside it.
    EXPECT_EQ(readFile(target), "the old bank");
    EXPECT_TRUE(strays(target).empty());
}

TEST_F(DlsBuildRun, InconsistentParametersAreRefusedAndNeverWritten)
{
    wav("a.wav");
    // Sample numbers count from 0 and the document has one sample, so 3 points past the end.
    auto outOfRange = makeCreator(2, "Bad", {{"I", 0, 0, {3}}}, {{"a.wav"}});
    EXPECT_NE(refusal(*outOfRange).find("names a sample that is not in the document"), std::string::npos);
    // A writer started over a bank that was never laid out writes nothing.
    auto result = run(outOfRange, "params.dls");
    EXPECT_EQ(result->outcome, Outcome::Failed);
    // run() first creates the target as an empty file and records it as created, so its absence
    // here means the failed writer took the claimed name back.
    EXPECT_FALSE(std::filesystem::exists(result->bank));

    // A name the library refuses gives no file entry, so the sample lists no longer match.
    auto unsafe = makeCreator(2, "Bad", {{"I", 0, 0, {0}}}, {{"../a.wav"}});
    // The list starts with one unused slot, so a size of 1 means the name was not added; an
    // accepted name would make it 2. The sample's settings were still appended, which leaves the
    // lists one apart for PlanBuild to notice.
    EXPECT_EQ(unsafe->blibFileArray.size(), 1u);
    EXPECT_EQ(refusal(*unsafe), "Not every sample of the build has a library file.");
}

TEST_F(DlsBuildRun, CancelDuringTheCopyRemovesThePartialBank)
{
    wav("long.wav", {.dataBytes = 6 * 1024 * 1024}); // three progress reports' worth
    auto creator = makeCreator(2, "Cancel", {{"I", 0, 0, {0}}}, {{"long.wav"}});
    ASSERT_EQ(refusal(*creator), "");
    const auto target = testsupport::artifactDir("dls") / "cancel.dls";
    std::filesystem::remove(target);
    std::ofstream(target).close();
    creator->sf2file = target;
    creator->createdTarget = target;
    auto observer = std::make_shared<RecordingObserver>();
    auto thread = std::make_shared<DLSThreadMulti>(creator, observer);
    // The callback fires inside Event_Run on this same thread, so the cancel arrives at a fixed
    // point of the copy and the test does not depend on timing. It has to be set before the run
    // starts.
    observer->onProgress = [&](int32_t, const std::string& m) {
        if (m.rfind("Writing sample # ", 0) == 0)
            thread->Cancel();
    };
    thread->Init(false);
    thread->Event_Run();
    EXPECT_EQ(observer->outcome, Outcome::Canceled);
    EXPECT_EQ(observer->message, "The build was cancelled.");
    ASSERT_FALSE(observer->progress.empty());
    // The number counts blocks from 0 and the text from 1, so the thousandth block reports 999
    // with "# 1000".
    EXPECT_EQ(observer->progress.front(), std::make_pair(int32_t(999), std::string("Writing sample # 1000")));
    // The file is long enough for reports at 1000, 2000 and 3000 blocks; a single entry shows the
    // copy stopped before the second, and that no closing message followed.
    EXPECT_EQ(observer->progress.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(strays(target).empty());
    EXPECT_FALSE(thread->killme);
}

TEST_F(DlsBuildRun, ProgressCountsBlocksAndSamples)
{
    // At 2048 bytes a block, 2048000 bytes are exactly 1000 blocks and give one report. The 2050
    // bytes of small.wav take one block and two bytes more, far too few for a report of their own.
    wav("exact.wav", {.dataBytes = 2048 * 1000});
    wav("small.wav", {.dataBytes = 2050});
    auto result =
        build(makeCreator(2, "Progress", {{"I", 0, 0, {0, 1}}}, {{"exact.wav", 0, 60}, {"small.wav", 61, 127}}),
              "progress.dls");
    ASSERT_EQ(result->outcome, Outcome::Completed) << result->message;
    // The numbers share no scale: 999 is a block, 1 and 2 count the finished samples, and 100
    // marks the end. A reader must not take them for a rising percentage.
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {999, "Writing sample # 1000"}, {1, "Closing file..."}, {2, "Closing file..."}, {100, "Complete!"}};
    EXPECT_EQ(result->progress, expected);
    expectCleanLoad(result->bank);
}

TEST_F(DlsBuildRun, BuildStartAsksForTheFileAndRunsOnItsOwnThread)
{
    wav("a.wav");
    const auto documents = samples.home() / "Documents";
    std::filesystem::create_directories(documents);
    auto folders = std::make_shared<platform::FakeSpecialFolders>();
    // The fake replaces all the special folders, so the real data path has to be copied in or the
    // creator would no longer find a.wav.
    folders->applicationDataPath = platform::XdgSpecialFolders().applicationData(); // the library
    folders->documentsPath = documents;
    folders->desktopPath = samples.home() / "Desktop"; // does not exist
    auto alerts = std::make_shared<platform::FakeAlertPresenter>();
    platform::Services services;
    services.specialFolders = folders;
    services.alertPresenter = alerts;
    platform::ScopedServices scoped(services);

    platform::FakeFileChooser chooser;
    const auto target = testsupport::artifactDir("dls") / "started.dls";
    std::filesystem::remove(target);
    // The answers are used in order: the first dialog is cancelled, the second returns the target.
    chooser.answers = {std::nullopt, target};

    auto creator = makeCreator(2, "My Bank", {{"I", 0, 0, {0}}}, {{"a.wav"}});
    // Slot 0 is unused, so the first sample sits at 1. Holding the pointer keeps the old object
    // alive, so a copy cannot land at its address and make the later comparison fail by chance.
    const auto document = creator->currentSamplesSettings[1];
    auto observer = std::make_shared<RecordingObserver>();
    testsupport::ChooserFrontEnd frontEnd(chooser);
    // Destination 3 opens the dialog in Documents, and without the extension flag the bank name is
    // suggested as it stands.
    DLSSaveRequest request{&frontEnd, 3, false};
    const auto cancelled = creator->CreateADLSFileWithThread(request, observer);
    EXPECT_EQ(cancelled.outcome, BankBuildStart::Outcome::DialogCancelled);
    EXPECT_EQ(cancelled.thread, nullptr);
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].title, "Build DLS");
    EXPECT_EQ(chooser.requests[0].suggestedName, "My Bank");
    EXPECT_EQ(chooser.requests[0].initialFolder, documents);
    EXPECT_FALSE(std::filesystem::exists(target));

    // The same creator and request are used again, so a cancelled dialog must leave the creator
    // fit to build.
    request.appendFileExtension = true;
    request.destinationIndex = 2; // the Desktop, which does not exist: the platform's default
    const auto start = creator->CreateADLSFileWithThread(request, observer);
    ASSERT_EQ(start.outcome, BankBuildStart::Outcome::Started);
    const auto thread = start.thread;
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(start.file, target);
    EXPECT_EQ(chooser.requests[1].suggestedName, "My Bank.dls");
    EXPECT_TRUE(chooser.requests[1].initialFolder.empty());
    EXPECT_NE(creator->currentSamplesSettings[1], document) << "the writer works on a copy";
    ASSERT_TRUE(observer->waitFinished());
    // The observer hears of the end while the thread may still be winding down, so it is joined
    // before its value and message are read.
    thread->wait();
    EXPECT_EQ(observer->outcome, Outcome::Completed) << observer->message;
    EXPECT_EQ(observer->bank, target);
    EXPECT_EQ(thread->currentvalue(), 100);
    EXPECT_EQ(thread->currentmsg(), "Complete!");
    expectCleanLoad(target);
    EXPECT_TRUE(alerts->events().empty()) << "the writer shows nothing";
}

TEST_F(DlsBuildRun, UncreatableFileShowsTheInUseMessage)
{
    auto alerts = std::make_shared<platform::FakeAlertPresenter>();
    platform::Services services;
    services.alertPresenter = alerts;
    platform::ScopedServices scoped(services);
    platform::FakeFileChooser chooser;
    // The parent folder does not exist, so the file cannot be created. That is reported as
    // FileInUse and not as Refused, and the message gives the file name without its path.
    chooser.answers = {samples.home() / "no such folder" / "x.dls"};
    wav("a.wav");
    auto creator = makeCreator(2, "X", {{"I", 0, 0, {0}}}, {{"a.wav"}});
    testsupport::ChooserFrontEnd frontEnd(chooser);
    const auto start = creator->CreateADLSFileWithThread({&frontEnd, 0, true}, std::make_shared<RecordingObserver>());
    EXPECT_EQ(start.outcome, BankBuildStart::Outcome::FileInUse) << "only the Close button comes back";
    EXPECT_EQ(start.thread, nullptr);
    ASSERT_EQ(alerts->events().size(), 1u);
    EXPECT_EQ(alerts->events()[0].text, "Error: The file 'x.dls' appears to be in use.");
}

TEST(DlsCreatorSetters, ValuesAsTheyAreStored)
{
    DLSCreator c;
    EXPECT_EQ(c.level, 2);
    // A stored name is 20 characters: at most 19 of text, then NULs. "Piano" gets 15 of them, and
    // the twentieth b is cut to make room for one.
    for (auto [in, out] : {std::pair<std::string, std::string>{"", std::string(20, '\0')},
                           {std::string(19, 'a'), std::string(19, 'a') + '\0'},
                           {std::string(20, 'b'), std::string(19, 'b') + '\0'},
                           {"Piano", "Piano" + std::string(15, '\0')}}) {
        c.SetInstrumentName(in);
        EXPECT_EQ(c.wPresetName, out);
    }
    for (int semitones : {0, 13, -1, 1, 9, 12})
        c.SetSamplePitchBendRange(semitones);
    // Only 1, 9 and 12 give a value other than 0. The steps are not exact multiples: nine times
    // 6662826.3 is 59965436.7, not the 59965370.6 stored, so these numbers cannot be recomputed by
    // multiplying.
    EXPECT_EQ(c.dlsSamplePitchBendRange, (std::vector<double>{0, 0, 0, 6662826.3, 59965370.6, 79953920}));
    c.SetSampleLoopEnd(1000.0);
    c.SetSampleLoopEnd(1000.9);
    // Two calls leave three entries because the list starts with an unused 0. Fractions are cut,
    // not rounded, so 1000.9 becomes 1000.
    EXPECT_EQ(c.sampleLoopEnd, (std::vector<int32_t>{0, 1000, 1000}));
    c.SetBankAndPreset(128, 7);
    EXPECT_EQ(c.bank, (std::vector<int32_t>{0, 128}));
    EXPECT_EQ(c.preset, (std::vector<int32_t>{0, 7}));
}

TEST_F(DlsBuildRun, WaveProbeOfTheThread)
{
    using S = SampleDataCopier::Status;
    // The thread gets neither creator nor observer, so the probe has to work from the path alone.
    DLSThreadMulti thread(nullptr, nullptr);
    EXPECT_EQ(thread.DoTheWaveShuffle(library / "absent.wav").status, S::Missing);
    const auto probe = thread.DoTheWaveShuffle(wav("probe.wav", {.rate = 48000}));
    EXPECT_EQ(probe.status, S::Ok);
    // The data chunk begins at 36: 12 bytes of RIFF header, 8 of chunk header and 16 of format.
    // The sound itself follows at 44.
    EXPECT_EQ(probe.headerPosition, 36);
    // The probe leaves the format in the thread's members, so they are checked before the next
    // file is probed.
    EXPECT_EQ(thread.thisSampleRate, 48000);
    EXPECT_EQ(thread.wavNumOfChannels, 1);
    EXPECT_EQ(thread.wavBitsPerSample, 16);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // probe opens it.
    std::ofstream(library / "text.wav") << "not a wave file at all";
    const auto text = thread.DoTheWaveShuffle(library / "text.wav");
    EXPECT_EQ(text.status, S::BadFormat);
    EXPECT_FALSE(text.formatRead());
}
