// The action list and the session log file: texts, layout, bounds, fatal errors, report mail.
#include "engine/core/vnglobals.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/folders.h"
#include "engine/platform/filetyperegistry.h"
#include "engine/platform/resourcestore.h"
#include "engine/platform/services.h"
#include "support/riffbytes.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;
using platform::AlertAnswer;

namespace {

using testsupport::readFile;

// Runs a VNGlobals against fakes for the clock, alerts, URL opener, quitting and version numbers,
// inside a private home folder. The fake clock stands still until a test sets it, which is why
// whole log lines can be compared as text.
class VNGlobalsTest : public ::testing::Test {
protected:
    VNGlobalsTest()
        : clock(std::make_shared<platform::FakeClock>(platform::Moment{"12/17/26", "9:05:03 AM", 1797500703})),
          alerts(std::make_shared<platform::FakeAlertPresenter>()),
          opener(std::make_shared<platform::FakeUrlOpener>()),
          lifecycle(std::make_shared<platform::FakeAppLifecycle>()),
          versions(std::make_shared<platform::FakeVersionInfo>()),
          scoped(makeServices())
    {
    }

    // The services share ownership of the fakes with the fixture, so a test can script an answer
    // or move the clock through its own pointer and the code under test sees it at once.
    platform::Services makeServices()
    {
        platform::Services s;
        s.clock = clock;
        s.alertPresenter = alerts;
        s.urlOpener = opener;
        s.appLifecycle = lifecycle;
        s.versionInfo = versions;
        return s;
    }

    // Takes the folder without checking that there is one, so it suits tests in which the data
    // folder can be found.
    fs::path logsFolder() { return *fiLogsFolder(); }

    // The services as they are, but with the data folder's lock held by another instance.
    static platform::ScopedServices withoutTheDataFolderLock()
    {
        // Starts from the services in force and replaces just the lock, so the fixture's fakes
        // stay in use. The returned object must be kept in a local variable: a discarded one would
        // end the override before setupLogFile() runs.
        auto lock = std::make_shared<platform::FakeDataFolderLock>();
        lock->held = false;
        platform::Services s = platform::currentServices();
        s.dataFolderLock = lock;
        return platform::ScopedServices(s);
    }

    // Member order matters here. Members are built from top to bottom and destroyed in reverse, so
    // the private home comes first and outlives everything that may touch files in it.
    testsupport::ScopedXdgHome home;
    std::shared_ptr<platform::FakeClock> clock;
    std::shared_ptr<platform::FakeAlertPresenter> alerts;
    std::shared_ptr<platform::FakeUrlOpener> opener;
    std::shared_ptr<platform::FakeAppLifecycle> lifecycle;
    std::shared_ptr<platform::FakeVersionInfo> versions;
    // Must come after the five fakes, because its initializer calls makeServices(), which copies
    // those pointers. Declared earlier, it would read pointers that are not yet constructed.
    platform::ScopedServices scoped;
    // Last, so that it is built with the fake services already in place and destroyed while they
    // still are.
    VNGlobals log;
};

}

TEST_F(VNGlobalsTest, ActionListKeepsTheLast15LinesAndCountsEveryCall)
{
    // One call more than the list holds: A1 falls out and A2 to A16 stay, while the count still
    // goes to 16.
    for (int i = 1; i <= 16; ++i)
        log.logAction("A" + std::to_string(i));
    std::string expected;
    for (int i = 2; i <= 16; ++i)
        expected += "Action: A" + std::to_string(i) + " | 12/17/26, 9:05:03 AM\n";
    EXPECT_EQ(log.actionList(), expected);
    EXPECT_EQ(log.actionCount(), 16);
}

TEST_F(VNGlobalsTest, ActionWithItsOwnLineEndCountsAsTwoLinesAndTheListStaysBounded)
{
    // Stored as "Action: first", a line end, then "second | " and the time stamp with another line
    // end. The list is bounded by line ends and not by calls, so this entry takes two of the 15
    // places and the 13 calls after it fill the rest.
    log.logAction("first\nsecond");
    for (int i = 0; i < 13; ++i)
        log.logAction("x");
    // 15 line ends now: the next call drops only the part up to the first one.
    EXPECT_EQ(log.actionList().rfind("Action: first\n", 0), 0u);
    log.logAction("y");
    // Only "Action: first" was dropped, so the list now begins with the second half of that entry.
    // Searching backwards from position 0 is a test for "starts with".
    EXPECT_EQ(log.actionList().rfind("second | ", 0), 0u);
    for (int i = 0; i < 40; ++i)
        log.logAction("z");
    const std::string list = log.actionList();
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 15);
    // 1 + 13 + 1 + 40 calls. The line end inside the first text doesn't add to the count of
    // actions.
    EXPECT_EQ(log.actionCount(), 55);
}

TEST_F(VNGlobalsTest, FreshLogHoldsTheFourOpeningLines)
{
    fs::create_directories(logsFolder());
    std::ofstream(logsFolder() / "old run") << "old";
    log.setupLogFile();
    ASSERT_TRUE(log.logFile());
    // The clock's date and time with each slash and colon turned into a dash, as a slash can't be
    // part of a file name.
    EXPECT_EQ(log.logFile()->filename(), "12-17-26 9-05-03 AM");
    EXPECT_FALSE(fs::exists(logsFolder() / "old run")) << "the Logs folder is emptied at start";
    EXPECT_EQ(readFile(*log.logFile()), "Log opened at 12/17/26, 9:05:03 AM.\n"
                                        "System Version: 1.0.3.9.\n"
                                        "QuickTime Version: 5.0.2.8.0.0.0.\n"
                                        "Application Version: 1.6.0.3.0\n");
    // Opening the log is itself logged as an action. It goes into the list and the count but not
    // into the file's opening lines, so the totals in later tests include this one.
    EXPECT_EQ(log.actionList(), "Action: VNGlobals Method: VNSetupLogFile | 12/17/26, 9:05:03 AM\n");
}

TEST_F(VNGlobalsTest, LinkedLogsFolderIsNeitherEmptiedNorUsed)
{
    // Lies outside the Logs folder and is reached through the link made below. Emptying Logs by
    // following that link would delete files that belong to someone else.
    const fs::path other = home.root() / "someone else's files";
    fs::create_directories(other);
    std::ofstream(other / "keep me") << "precious";
    fs::create_directories(*fiZLAppSupportFolder());
    fs::create_directory_symlink(other, *fiZLAppSupportFolder() / "Logs");
    log.setupLogFile();
    EXPECT_EQ(readFile(other / "keep me"), "precious");
    // Still a single entry, so no new log was written through the link either.
    EXPECT_EQ(std::distance(fs::directory_iterator(other), fs::directory_iterator()), 1);
    EXPECT_FALSE(log.logFile()) << "the run goes on without a log file";
}

TEST_F(VNGlobalsTest, WithoutTheDataFolderLockOldLogsStay)
{
    // Has to live until after setupLogFile(), which is where the lock decides whether old logs may
    // be deleted.
    platform::ScopedServices second = withoutTheDataFolderLock();
    fs::create_directories(logsFolder());
    std::ofstream(logsFolder() / "first instance's log") << "running";
    log.setupLogFile();
    EXPECT_EQ(readFile(logsFolder() / "first instance's log"), "running");
    ASSERT_TRUE(log.logFile()) << "the second instance still keeps a log of its own";
}

// Two instances started within one second: the second never overwrites the first one's log.
TEST_F(VNGlobalsTest, ALogOfTheSameNameIsNeverOverwritten)
{
    // The lock must be missing here: with it, setup would first empty the folder, the name would
    // be free again and the clash would not arise.
    platform::ScopedServices second = withoutTheDataFolderLock();
    fs::create_directories(logsFolder());
    std::ofstream(logsFolder() / "12-17-26 9-05-03 AM") << "the first instance's log";
    log.setupLogFile();
    ASSERT_TRUE(log.logFile());
    // The name is already taken, so a number is added to it. The clock stands still, so a later
    // time can't be what makes the names differ.
    EXPECT_EQ(log.logFile()->filename(), "12-17-26 9-05-03 AM 2");
    EXPECT_EQ(readFile(logsFolder() / "12-17-26 9-05-03 AM"), "the first instance's log");
}

TEST_F(VNGlobalsTest, MissingVersionsLeaveEmptyLines)
{
    // The fake's version values are optional. Without a value the whole line goes, label included,
    // but its line end stays, so the application version is still on the fourth line.
    versions->system.reset();
    versions->movie.reset();
    log.setupLogFile();
    EXPECT_EQ(readFile(*log.logFile()), "Log opened at 12/17/26, 9:05:03 AM.\n\n\nApplication Version: 1.6.0.3.0\n");
}

TEST_F(VNGlobalsTest, LogFileTakesTheLogFileKindWhenRegistered)
{
    // The registry is shared by the whole process, so it is cleared before the test for a known
    // start and again at the end, to keep this kind from reaching later tests.
    platform::FileTypeRegistry::instance().clear();
    platform::FileTypeRegistry::instance().registerKind({"LogFile", ".txt", "TEXT", "R*ch"});
    log.setupLogFile();
    auto info = platform::ResourceStore::finderInfo(*log.logFile());
    EXPECT_EQ(info.type, "TEXT");
    EXPECT_EQ(info.creator, "R*ch");
    // Type and creator are kept in a file beside the log. The listing must hide it, or one log
    // would count as two entries.
    EXPECT_EQ(platform::ResourceStore::list(logsFolder()).size(), 1u) << "the sidecar is not listed";
    platform::FileTypeRegistry::instance().clear();
}

TEST(VNGlobalsNames, LogFileNameIsValidOnLinux)
{
    EXPECT_EQ(VNGlobals::logFileName("12/17/26", "9:05:03 AM"), "12-17-26 9-05-03 AM");
    EXPECT_EQ(VNGlobals::logFileName("2026-12-17", "09:05:03"), "2026-12-17 09-05-03");
    // The explicit length of 3 keeps the zero byte in the string; built from the literal alone it
    // would stop after "a". Control characters such as this one and the line end become dashes, as
    // slashes and colons do.
    EXPECT_EQ(VNGlobals::logFileName(std::string("a\0b", 3), "c\n"), "a-b c-");
}

TEST(VNGlobalsNames, DottedHexPutsAPointAfterEveryDigit)
{
    // Digits run from the highest that isn't zero, each followed by a point, the last one
    // included. Zero still gives one digit, and letters come out in upper case.
    EXPECT_EQ(VNGlobals::dottedHex(0x1039), "1.0.3.9.");
    EXPECT_EQ(VNGlobals::dottedHex(0), "0.");
    EXPECT_EQ(VNGlobals::dottedHex(0xA2F), "A.2.F.");
}

TEST_F(VNGlobalsTest, NonFatalErrorsAppendRecordsAndShowNothing)
{
    log.setupLogFile();
    log.logAction("SFDocWindow Method: LoadTheInstPlayer");
    // Holds two lines, the one from opening the log and the one just added. The comparison below
    // shows that logging an error doesn't add to the list.
    const std::string listBefore = log.actionList();
    log.logError("SFDocWindow.LoadThePlayer", "first", false);
    log.logError("SFDocWindow.LoadThePlayer", "second", false);
    EXPECT_EQ(log.actionList(), listBefore);
    EXPECT_TRUE(alerts->events().empty());
    const std::string text = readFile(*log.logFile());
    // A record is the action list as it stood, the error line and an empty line. Searching for
    // both records joined shows that nothing was written between them and that the second repeats
    // the full list.
    const std::string record1 = listBefore + "Error: first | 12/17/26, 9:05:03 AM\n\n";
    const std::string record2 = listBefore + "Error: second | 12/17/26, 9:05:03 AM\n\n";
    EXPECT_NE(text.find(record1 + record2), std::string::npos) << text;
}

TEST_F(VNGlobalsTest, FatalErrorWithLogOffersTheMailThenQuits)
{
    log.setupLogFile();
    // The answer has to be queued before the error, because logError() asks its question and acts
    // on the reply within the same call.
    alerts->script({AlertAnswer::Default});
    log.logError("UnhandledException", "NilObjectException", true);
    auto shown = alerts->alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, platform::AlertIcon::Caution);
    EXPECT_EQ(shown[0].message, "Zelvarachord has encountered an error and must shutdown.");
    // The place of the error appears in the parentheses. The error text itself,
    // "NilObjectException", isn't part of the alert.
    EXPECT_EQ(shown[0].explanation, "Would you like to email the log to Varnholt? (UnhandledException)");
    EXPECT_EQ(shown[0].defaultCaption, "Email Report");
    EXPECT_EQ(shown[0].alternateCaption, "Don't Email Report");
    // An empty caption stands for no such button: the user can choose whether to mail, but can't
    // call off the shutdown.
    EXPECT_EQ(shown[0].cancelCaption, "");
    EXPECT_EQ(opener->opened().size(), 1u);
    EXPECT_TRUE(log.shutdownRequested());
    EXPECT_EQ(lifecycle->quitRequests, 1);
}

TEST_F(VNGlobalsTest, DontEmailStillQuitsWithoutMail)
{
    log.setupLogFile();
    alerts->script({AlertAnswer::Alternate});
    log.logError("UnhandledException", "x", true);
    EXPECT_TRUE(opener->opened().empty());
    EXPECT_TRUE(log.shutdownRequested());
    EXPECT_EQ(lifecycle->quitRequests, 1);
}

TEST_F(VNGlobalsTest, FatalErrorWithoutLogSaysItCouldNotBeLogged)
{
    // No log was set up, so there is nothing to mail. The alert drops that offer and has a single
    // button, yet the shutdown is requested all the same.
    log.logError("UnhandledException", "x", true);
    auto shown = alerts->alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].explanation, "The error could not be logged. (UnhandledException)");
    EXPECT_EQ(shown[0].defaultCaption, "OK");
    EXPECT_EQ(shown[0].alternateCaption, "");
    EXPECT_TRUE(log.shutdownRequested());
}

TEST_F(VNGlobalsTest, DeletedLogFileCountsAsNotWritten)
{
    log.setupLogFile();
    // The file vanishes after setup while logFile() still returns its path. Writing the error must
    // notice this and not create the file again, so the alert falls back to the one without a mail
    // offer.
    fs::remove(*log.logFile());
    log.logError("P", "x", true);
    EXPECT_EQ(alerts->alerts().at(0).defaultCaption, "OK");
    log.finishLogFile(); // nothing to close, nothing created
    EXPECT_FALSE(fs::exists(*log.logFile()));
}

TEST_F(VNGlobalsTest, ClosingWithoutErrorsEndsWithTheLogId)
{
    // Counts although no file is open yet. With the action that setup adds and the close event
    // below, the session total is 3.
    log.logAction("before the log");
    log.setupLogFile();
    log.logAction("App Event: Close");
    // Moves on before closing, so the closing line and the ID can be told apart from the opening
    // time: both must come from the clock at the end.
    clock->set({"12/17/26", "9:10:00 AM", 1797501000});
    log.finishLogFile();
    const std::string text = readFile(*log.logFile());
    const std::string tail = "Actions during session: 3\n"
                             "No errors were logged during this session.\n"
                             "Log closed at 12/17/26, 9:10:00 AM.\n"
                             "Log ID - ETS: 1797501000";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(VNGlobalsTest, ClosingAfterAnErrorEndsWithTheClosedLine)
{
    log.setupLogFile();
    log.logError("P", "bad", false);
    log.finishLogFile();
    const std::string text = readFile(*log.logFile());
    // The total is 1, from opening the log: errors aren't counted as actions. After an error the
    // file ends at the closing line, without the sentence about no errors, the ID or a last line
    // end.
    const std::string tail = "Actions during session: 1\nLog closed at 12/17/26, 9:05:03 AM.";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(text.find("Log ID"), std::string::npos);
}

TEST_F(VNGlobalsTest, SecondStartDeletesTheFirstRunsLog)
{
    log.setupLogFile();
    fs::path first = *log.logFile();
    VNGlobals second;
    // A different time gives the second log another name. With the same one, the new file would
    // sit at the old path and the check that the first is gone would fail.
    clock->set({"12/18/26", "8:00:00 AM", 1797580800});
    second.setupLogFile();
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::exists(*second.logFile()));
}

TEST_F(VNGlobalsTest, ReportMailIsEncodedAndPutsTimeBeforeDate)
{
    log.setSupportAddress("help@example.org");
    log.setupLogFile();
    // Carries the characters that would break the link if left as they are: in a mailto URL a raw
    // & starts the next field, which would cut the body off there.
    log.logError("P", "a & b?", false);
    log.emailReport();
    ASSERT_EQ(opener->opened().size(), 1u);
    const std::string url = opener->opened()[0];
    // The subject names the time first and then the date, the reverse of the log lines, and is
    // encoded too: colon, comma, space and slash all become percent codes.
    const std::string head =
        "mailto:help@example.org?Subject=Bug%20Report%20generated%20at%209%3A05%3A03%20AM%2C%2012%2F17%2F26&Body=";
    ASSERT_EQ(url.rfind(head, 0), 0u) << url;
    EXPECT_NE(url.find("Log%20opened%20at%2012%2F17%2F26"), std::string::npos);
    EXPECT_NE(url.find("Error%3A%20a%20%26%20b%3F"), std::string::npos) << "no raw & or ? may reach the URL";
    EXPECT_EQ(url.find(' '), std::string::npos);
    EXPECT_EQ(url.find('\n'), std::string::npos);
}

TEST_F(VNGlobalsTest, LongLogsMailOnlyTheirNewestPartAndSaySo)
{
    log.setupLogFile();
    // Each record repeats the action list before its error, so 4000 of them go far beyond what one
    // mail may carry.
    for (int i = 0; i < 4000; ++i)
        log.logError("P", "line " + std::to_string(i) + " with some words & signs", false);
    log.emailReport();
    ASSERT_EQ(opener->opened().size(), 1u);
    const std::string url = opener->opened()[0];
    // Skips the six characters of "&Body=" and keeps the encoded text, since the limit applies to
    // the encoded length.
    const std::string body = url.substr(url.find("&Body=") + 6);
    EXPECT_LE(body.size(), VNGlobals::kMaxEncodedMailBody);
    // The note about shortening stands at the very start and counts towards the limit checked
    // above.
    EXPECT_EQ(body.rfind(VNGlobals::percentEncode(VNGlobals::kShortenedMailNote), 0), 0u);
    EXPECT_NE(body.find(VNGlobals::percentEncode("line 3999 with")), std::string::npos) << "the newest part stays";
    EXPECT_EQ(body.find(VNGlobals::percentEncode("Log opened at")), std::string::npos);

    EXPECT_EQ(VNGlobals::mailBody("short"), "short") << "a log that fits is sent whole";
    std::string accents;
    // A third of the limit in characters, at six encoded bytes each, makes twice the limit, so the
    // text has to be cut. Adding "&" makes it three encoded bytes longer, half a character, which
    // moves the cut by the same amount.
    for (std::size_t i = 0; i < VNGlobals::kMaxEncodedMailBody / 3; ++i)
        accents += "\xC3\xA9";                                 // é, six bytes encoded
    for (const std::string& text : {accents, accents + "&"}) { // one of them meets the cut mid-character
        const std::string cut = VNGlobals::mailBody(text);
        // The first byte after the note's line must be 0xC3, which begins the character. A cut in
        // the middle would leave 0xA9 there, a continuation byte that isn't valid UTF-8 by itself.
        EXPECT_EQ(static_cast<unsigned char>(cut[cut.find('\n') + 1]), 0xC3u) << "no split character";
    }
}

TEST_F(VNGlobalsTest, AMailThatCannotBeOpenedIsReported)
{
    // Makes the fake opener report failure, which is how emailReport() learns that no mail program
    // took the link.
    opener->answer = false;
    log.setupLogFile();
    log.logError("P", "x", false);
    log.emailReport();
    ASSERT_EQ(alerts->events().size(), 1u);
    EXPECT_EQ(alerts->events()[0].request.message, "The report could not be handed to a mail program.");
    // The alert names the Logs folder, so the user can still find the report and send it by hand.
    EXPECT_NE(alerts->events()[0].request.explanation.find(logsFolder().string()), std::string::npos);
}

TEST_F(VNGlobalsTest, NoticesBeforeTheLogOpensFollowItsOpeningBlock)
{
    // There is no file yet, so the notice has to be kept until setup has written its opening
    // lines; it must neither be lost nor come before them.
    log.logNotice("early");
    log.setupLogFile();
    log.logNotice("late");
    const std::string text = readFile(*log.logFile());
    EXPECT_NE(text.find("Application Version: 1.6.0.3.0\nNotice: early | 12/17/26, 9:05:03 AM\n"
                        "Notice: late | 12/17/26, 9:05:03 AM\n"),
              std::string::npos)
        << text;
}

TEST_F(VNGlobalsTest, NoMailWhenTheLogsFolderHoldsNoText)
{
    fiLogsFolder();
    log.emailReport();
    EXPECT_TRUE(opener->opened().empty());

    // Several files that are all empty: still nothing to send.
    std::ofstream(logsFolder() / "a").close();
    // With two files, having found a log is not enough: it is the missing text that must stop the
    // mail.
    std::ofstream(logsFolder() / "b").close();
    log.emailReport();
    EXPECT_TRUE(opener->opened().empty());
}

TEST_F(VNGlobalsTest, NoProductFolderMeansNoLogAndNoFailure)
{
    platform::Services s = makeServices();
    auto folders = std::make_shared<platform::FakeSpecialFolders>(); // no data folder at all
    s.specialFolders = folders;
    // Laid over the fixture's services until the end of the test. With no folder to be found,
    // setup and closing must both return quietly, since a failure to log must not stop the
    // program.
    platform::ScopedServices noFolders(s);
    EXPECT_NO_THROW(log.setupLogFile());
    EXPECT_FALSE(log.logFile());
    EXPECT_NO_THROW(log.finishLogFile());
}

TEST_F(VNGlobalsTest, ThreadsShareTheListSafely)
{
    log.setupLogFile();
    std::vector<std::thread> threads;
    threads.reserve(4);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // Each thread logs an error at i = 0, 100, 200, 300 and 400, so four threads give 20
            // records among 2000 actions.
            for (int i = 0; i < 500; ++i) {
                log.logAction("worker");
                if (i % 100 == 0)
                    log.logError("worker", "e", false);
            }
        });
    // All threads must have ended before the list and the file are read, or the counts would
    // depend on timing.
    for (auto& t : threads)
        t.join();
    // 4 * 500 worker actions and the one from opening the log. An unguarded counter could lose
    // some of them.
    EXPECT_EQ(log.actionCount(), 2001);
    const std::string list = log.actionList();
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 15);
    // Every error record arrived whole: 20 of them, each followed by its empty line.
    const std::string text = readFile(*log.logFile());
    size_t records = 0;
    // The search text includes the empty line that ends a record, so a record with another
    // thread's text inside its last lines would not be counted.
    for (size_t p = text.find("Error: e | 12/17/26, 9:05:03 AM\n\n"); p != std::string::npos;
         p = text.find("Error: e | 12/17/26, 9:05:03 AM\n\n", p + 1))
        ++records;
    EXPECT_EQ(records, 20u);
}
