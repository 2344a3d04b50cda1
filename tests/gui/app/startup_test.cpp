// Start-up in its fixed order with its side effects, documents given at launch, the checks that
// stop the start-up, and the clean-up at quit.
#include "appfixture.h"
#include "engine/core/folders.h"
#include "engine/document/documentwriter.h"
#include "gui/app/documentkind.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

using namespace apptest;

namespace {

// Drives the App through Open, OpenDocument, activation and quitting, and judges it by what it
// leaves behind: action texts, alerts, windows made or opened by the provider, quit requests and
// files under the data folder. Open reads the preferences, audits the system, starts the log and
// then turns to the documents, so a check that fails early leaves neither log nor window. A
// document passed before Open is held until that document step. Tests that open windows close them
// through closeWindows() before they end or quit.
class StartupTest : public AppFixture {
protected:
    // Skips names that start with a dot and returns the first other entry, or an empty path when
    // there is none. Iterating throws if the Logs folder does not exist, so tests that expect no
    // log check for the folder instead.
    fs::path logFile() const
    {
        for (const auto& e : fs::directory_iterator(dataFolder() / "Logs"))
            if (e.path().filename().string()[0] != '.')
                return e.path();
        return {};
    }
    void closeWindows()
    {
        for (DocumentWindow* w : provider->made)
            w->widget()->close();
    }
    // The declaration comes first because documents are recognised by it; the rest is the smallest
    // content these tests need.
    fs::path xmlDocument(const std::string& name)
    {
        const fs::path p = home.root() / "docs" / name;
        writeFile(p, std::string(DocumentWriter::kDeclaration) + "\n<soundbank version=\"1.6\"/>\n");
        return p;
    }
};

// The positions of `wanted` in `texts`, in order; fails when one is missing.
std::vector<size_t> positions(const std::vector<std::string>& texts, const std::vector<std::string>& wanted)
{
    std::vector<size_t> out;
    for (const std::string& w : wanted) {
        // Each search starts from the beginning and finds the first occurrence, so the result is
        // in order only if the steps themselves were. A missing text is reported and yields the
        // end position, and the remaining ones are still looked up.
        const auto it = std::find(texts.begin(), texts.end(), w);
        EXPECT_NE(it, texts.end()) << w;
        out.push_back(static_cast<size_t>(it - texts.begin()));
    }
    return out;
}

TEST_F(StartupTest, FirstLaunchRunsEveryStepInOrder)
{
    // One source makes the set-up go as far as a ConnectSource line.
    midiSources = 1;
    auto app = makeApp();
    app->Open();

    const auto texts = actionTexts();
    const auto at =
        positions(texts, {"App Event: Open", "VNPrefsClass Method: VNPrefsClass", "VNPrefsClass Method: ReadPrefs",
                          "VNPrefsClass Method: InitDefaults", "App Method: VNAuditSystemRequirements",
                          "VNGlobals Method: VNSetupLogFile", "App Method: CreateNewDocument"});
    // The positions come in the order the texts were asked for, so sorted positions mean that the
    // steps ran in that order.
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));

    // Preferences defaults, no file written yet; the folders and the log's opening block.
    ASSERT_NE(app->thePrefs, nullptr);
    EXPECT_FALSE(app->thePrefs->prefsFileExists);
    EXPECT_FALSE(fs::exists(prefsFile()));
    EXPECT_TRUE(fs::is_directory(dataFolder() / "Library"));
    EXPECT_TRUE(fs::is_directory(dataFolder() / ".Preview"));
    const std::string log = readFile(logFile());
    EXPECT_EQ(log.rfind("Log opened at ", 0), 0u);
    // Four line ends are the opening block alone; an ordinary start adds nothing more to the log.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4);

    // Start-up action 1: one new document window, in front.
    ASSERT_EQ(provider->made.size(), 1u);
    EXPECT_EQ(app->FrontmostDocumentWindow, provider->made[0]);
    EXPECT_EQ(app->SFDocWindowCount(), 1);
    EXPECT_TRUE(app->appIsActive);
    EXPECT_TRUE(app->justLaunched);
    EXPECT_TRUE(app->oktoremove);

    // MIDI set-up last: the client, the port and the one source.
    EXPECT_EQ(midiLines, (std::vector<std::string>{"Device Count: 0", "---------------------------------------",
                                                   "CreateClient = 0", "CreateInputPort = 0", "ConnectSource(0) = 0",
                                                   "---------------------------------------"}));
    // An armed mailbox accepts messages, so MIDI input counts from the end of Open onwards.
    EXPECT_TRUE(platform::midiMailbox().armed());
    EXPECT_EQ(log.find(MidiSetup::kNoInput), std::string::npos);
    closeWindows();
}

// The set-up's lines go to the system's log, never to the terminal; what the terminal and the
// session log get is one plain line.
TEST_F(StartupTest, WithoutASequencerTheStartSaysOncePlainlyThatNoMidiInputIsAvailable)
{
    midiClientStatus = -2;
    App::Environment env = environment();
    // Without a receiver of its own the set-up takes its normal way out, and that is what this
    // test looks at. The App is built directly because the environment has been changed.
    env.midiLog = nullptr;
    App app(env);
    app.setDocumentProvider(provider);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    app.Open();
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, std::string(MidiSetup::kNoInput) + "\n");
    const std::string log = readFile(logFile());
    const auto note = log.find("Note: " + std::string(MidiSetup::kNoInput) + " | ");
    EXPECT_NE(note, std::string::npos) << log;
    // Searches again from just past the first hit. "Note: " is 6 characters long, so the text
    // itself begins at note + 6, and starting one further finds only a second copy.
    EXPECT_EQ(log.find(MidiSetup::kNoInput, note + 7), std::string::npos) << log;
    EXPECT_EQ(log.find("CreateClient"), std::string::npos) << log;
    closeWindows();
}

TEST_F(StartupTest, StartupActions)
{
    // Action 2 shows a dialog. The undefined 7 behaves like 0: no window and no dialog.
    for (int action : {0, 2, 7}) {
        SCOPED_TRACE(action);
        // The file has to be in place before Open, which reads the preferences and then acts on
        // them.
        writeFile(prefsFile(), "DocumentStartupAction:" + std::to_string(action) + "\n");
        // All three rounds share one fixture, so what the previous round recorded is cleared
        // first.
        provider->made.clear();
        dialogsShown = 0;
        auto app = makeApp();
        app->Open();
        EXPECT_TRUE(provider->made.empty());
        EXPECT_EQ(dialogsShown, action == 2 ? 1 : 0);
    }
}

TEST_F(StartupTest, LaunchDocumentsWaitForThePreferencesAndReplaceTheStartupAction)
{
    const fs::path doc = xmlDocument("Strings");
    auto app = makeApp();
    app->OpenDocument(doc); // arrives before Open
    EXPECT_TRUE(provider->opened.empty());
    app->Open();
    ASSERT_EQ(provider->opened.size(), 1u);
    EXPECT_EQ(provider->opened[0].first, doc);
    // The opened document takes the place of the new window that start-up action 1 would have
    // made.
    EXPECT_EQ(provider->made.size(), 1u); // no new document besides
    EXPECT_TRUE(app->docOpenedFromFinder);
    EXPECT_EQ(app->NumberOfOpenRecentItems(), 1);

    // Later arrivals open at once; another kind of file gets the Stop alert.
    const fs::path notes = home.root() / "docs" / "notes.txt";
    writeFile(notes, "hello");
    app->OpenDocument(notes);
    const auto shown = alerts->alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, platform::AlertIcon::Stop);
    EXPECT_EQ(shown[0].message, "The file,notes.txt is not a valid Zelvarachord Sound bank document.");
    EXPECT_EQ(provider->opened.size(), 1u);

    // The older chunked kind is told by its marker and goes to its own reader.
    const fs::path old = home.root() / "docs" / "Old Bank";
    // The explicit lengths keep the NUL bytes; a string built from the bare literal would end at
    // its first byte.
    writeFile(old, std::string("\0\0\0\x10", 4) + "bdocccnt" + std::string(8, '\0'));
    app->OpenDocument(old);
    ASSERT_EQ(provider->opened.size(), 2u);
    EXPECT_EQ(provider->opened[1].second, DocumentProvider::Format::Chunked);
    closeWindows();
}

TEST_F(StartupTest, ALaunchFileThatIsNoDocumentGetsItsAlertAndTheStartupActionStillRuns)
{
    const fs::path notes = home.root() / "docs" / "notes.txt";
    writeFile(notes, "hello");
    auto app = makeApp();
    app->OpenDocument(notes);
    EXPECT_TRUE(alerts->alerts().empty()); // held until the start-up reaches its document step
    app->Open();
    ASSERT_EQ(alerts->alerts().size(), 1u);
    EXPECT_EQ(alerts->alerts()[0].message, "The file,notes.txt is not a valid Zelvarachord Sound bank document.");
    EXPECT_FALSE(app->docOpenedFromFinder);
    // A refused file does not count as a launch document, so it does not suppress the start-up
    // action.
    EXPECT_EQ(provider->made.size(), 1u); // start-up action 1: a new document
    closeWindows();
}

TEST_F(StartupTest, RunningFromTheDiskImageWarnsAndQuitsBeforeTheAudit)
{
    const fs::path image = home.root() / "opt" / "zelvarachord";
    fs::create_directories(image);
    // "Backup" also contains the program's folder, but it does not carry the application's name,
    // so only the first volume can cause the warning.
    volumes = {{"Zelvarachord 1.6", image}, {"Backup", home.root()}};
    auto app = makeApp();
    app->Open();
    const auto events = alerts->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, "warning");
    EXPECT_EQ(events[0].text, "It is not advisable to run Zelvarachord from its original disk image.\n\n"
                              "Please install Zelvarachord in the Applications folder.\n\n"
                              "The application will now quit.");
    EXPECT_EQ(loopQuits, 1);
    // A missing Logs folder and no windows show that Open really stopped at this check, and did
    // not merely ask to quit and carry on.
    EXPECT_FALSE(fs::exists(dataFolder() / "Logs"));
    EXPECT_TRUE(provider->made.empty());
}

TEST_F(StartupTest, OnlyTheLastImageLikeVolumeCountsAndOnlyWhenWeRunFromIt)
{
    const fs::path elsewhere = home.root() / "media" / "Zelvarachord";
    const fs::path image = home.root() / "opt";
    fs::create_directories(elsewhere);
    fs::create_directories(image);
    // Both names look like an image, and the later one wins. That is the volume under "media",
    // which the program does not run from, so there is no warning although the first volume's
    // folder would have matched.
    volumes = {{"Zelvarachord old", image}, {"Zelvarachord", elsewhere}};
    auto app = makeApp();
    app->Open();
    EXPECT_TRUE(alerts->events().empty());
    EXPECT_EQ(loopQuits, 0);
    closeWindows();
}

TEST_F(StartupTest, AuditTexts)
{
    // Versions are compared part by part from the left: 6.3.9 is below 6.4.0 despite its 9, and
    // 58.76.100 is below 59.0.0.
    const VersionTriple ok{6, 4, 0}, oldQt{6, 3, 9}, okAv{59, 0, 0}, oldAv{58, 76, 100};
    EXPECT_EQ(StartupChecks::auditMessage(ok, okAv), "");
    EXPECT_EQ(StartupChecks::auditMessage(VersionTriple{7, 0, 0}, VersionTriple{61, 1, 100}), "");
    EXPECT_EQ(StartupChecks::auditMessage(oldQt, okAv), "Zelvarachord requires Qt 6.4 or higher.");
    EXPECT_EQ(StartupChecks::auditMessage(ok, oldAv), "Zelvarachord requires FFmpeg 5.0 (libavformat 59) or higher.");
    EXPECT_EQ(StartupChecks::auditMessage(oldQt, oldAv),
              "Zelvarachord requires Qt 6.4 or higher. and requires FFmpeg 5.0 (libavformat 59) or higher.");
    // Without a known system version the whole audit is skipped, even the FFmpeg part that would
    // have failed here.
    EXPECT_EQ(StartupChecks::auditMessage(std::nullopt, oldAv), "");
}

TEST_F(StartupTest, AFailedAuditShowsTheStopAlertAndQuitsBeforeTheLog)
{
    systemVersion = VersionTriple{6, 2, 4};
    auto app = makeApp();
    app->Open();
    const auto shown = alerts->alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, "Zelvarachord requires Qt 6.4 or higher.");
    EXPECT_EQ(loopQuits, 1);
    EXPECT_FALSE(fs::exists(dataFolder() / "Logs"));

    // No version known: nothing is tested.
    systemVersion.reset();
    loopQuits = 0;
    auto second = makeApp();
    second->Open();
    EXPECT_EQ(loopQuits, 0);
    closeWindows();
}

TEST_F(StartupTest, QuitDeletesOnlyOurPreviewFilesAndClosesTheLog)
{
    auto app = makeApp();
    app->Open();
    const fs::path preview = dataFolder() / ".Preview";
    // These three have the forms that are deleted: a number with .sf2, the hidden .rsrc file
    // beside it, and a number with a counter such as _2.
    writeFile(preview / "1797500703.sf2", "bank");
    writeFile(preview / ".1797500703.sf2.rsrc", "<fork/>");
    writeFile(preview / "1797500704_2.sf2", "bank");
    writeFile(preview / "keep me.txt", "user's");
    const fs::path outside = home.root() / "precious.sf2";
    writeFile(outside, "not ours");
    // The name fits the pattern, but this is a link. It must stay, and the file it points to must
    // keep its content.
    fs::create_symlink(outside, preview / "1797500705.sf2");

    closeWindows();
    app->quitApplication();
    EXPECT_EQ(loopQuits, 1);
    EXPECT_FALSE(fs::exists(preview / "1797500703.sf2"));
    EXPECT_FALSE(fs::exists(preview / ".1797500703.sf2.rsrc"));
    EXPECT_FALSE(fs::exists(preview / "1797500704_2.sf2"));
    EXPECT_TRUE(fs::exists(preview / "keep me.txt"));
    // is_symlink looks at the link itself, whereas exists would follow it and answer for the
    // target.
    EXPECT_TRUE(fs::is_symlink(preview / "1797500705.sf2"));
    EXPECT_EQ(readFile(outside), "not ours");
    const std::string log = readFile(logFile());
    EXPECT_NE(log.find("Actions during session: "), std::string::npos);
    EXPECT_NE(log.find("Log ID - ETS: "), std::string::npos);
}

TEST_F(StartupTest, QuitRemovesTheEmptiedPreviewFolder)
{
    auto app = makeApp();
    app->Open();
    // The only file here is one that quitting deletes. The folder is then empty and goes too,
    // unlike in the test above, where other files remain in it.
    writeFile(dataFolder() / ".Preview" / "1797500703.sf2", "bank");
    closeWindows();
    app->Close();
    EXPECT_FALSE(fs::exists(dataFolder() / ".Preview"));
    const auto texts = actionTexts();
    EXPECT_EQ(texts.back(), "App Event: Close");
}

TEST_F(StartupTest, AnInstanceWithoutTheDataFolderLockLeavesThePreviewBanks)
{
    auto lock = std::make_shared<platform::FakeDataFolderLock>();
    // Plays the case where another running instance holds the data folder.
    lock->held = false;
    platform::Services s = platform::currentServices();
    s.dataFolderLock = lock;
    // The replaced services must be in place before the App is made. Only the lock differs from
    // the fixture's own set.
    platform::ScopedServices second(s);
    auto app = makeApp();
    app->Open();
    writeFile(dataFolder() / ".Preview" / "1797500703.sf2", "the first instance's bank");
    closeWindows();
    app->Close();
    // The bank may still be in use by the instance that holds the lock, so quitting must leave it
    // alone although its name fits the pattern.
    EXPECT_TRUE(fs::exists(dataFolder() / ".Preview" / "1797500703.sf2"));
}

TEST_F(StartupTest, ANewObjectStartsEmptyAndFollowsActivation)
{
    auto app = makeApp();
    EXPECT_TRUE(app->docWindows().isEmpty());
    EXPECT_TRUE(app->recentItems().empty());
    EXPECT_TRUE(app->instrumentsToCopy.empty());
    for (bool flag : {app->AppendFileExtension, app->docOpenedFromFinder, app->justLaunched, app->oktoremove,
                      app->isPrefsWindowOpen, app->appIsActive, app->isSplashScreenShowing, app->isInvalidFileFormat})
        EXPECT_FALSE(flag);
    // The preferences object is made by Open and not by the constructor, so it must not be used
    // before then.
    EXPECT_EQ(app->thePrefs, nullptr);
    EXPECT_EQ(app->FrontmostDocumentWindow, nullptr);
    EXPECT_EQ(app->newDocCount, 0);
    app->Activate();
    EXPECT_TRUE(app->appIsActive);
    app->Deactivate();
    EXPECT_FALSE(app->appIsActive);
    const auto texts = actionTexts();
    ASSERT_GE(texts.size(), 2u);
    // The last two entries are read from the end, because making the App may already have recorded
    // actions of its own.
    EXPECT_EQ(texts[texts.size() - 2], "App Event: Activate");
    EXPECT_EQ(texts.back(), "App Event: Deactivate");
}

}
