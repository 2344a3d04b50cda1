// The document window's shell on a real window: splitter set-up, dragging and resizing, the menu
// pass through the enabling hook, the menu commands, the space bar, the close prompt's failures
// and the update check against a local server.
#include "docwindowfixture.h"

#include "engine/core/exceptions.h"
#include "engine/platform/services.h"
#include "gui/app/menu.h"
#include "gui/controls/gradientheader.h"
#include "gui/controls/vnsampleeditfield.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/docwindowshell.h"
#include "gui/docwindow/sampleeditorpage.h"
#include "gui/docwindow/smartsplitter.h"
#include "gui/docwindow/updatecheck.h"
#include "gui/docwindow/updatesocket.h"
#include "gui/docwindow/windowplace.h"

#include <QAction>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace docwindowtest {
namespace {

// Installs collaborator makers for one test.
class ScopedMakers {
public:
    // Copies the whole table by value before the test changes it. Declare this ahead of the first
    // assignment to makers(), or the changed entry is what gets saved and put back.
    ScopedMakers() : m_saved(DocWindowCollaborators::makers()) {}
    // Runs on an early return from a failed ASSERT too, so one test's makers cannot reach the next
    // test.
    ~ScopedMakers() { DocWindowCollaborators::makers() = m_saved; }

private:
    DocWindowCollaborators::Makers m_saved;
};

// Each test gets fresh fakes, so the alert events and opened links it reads are its own. Within
// one test they pile up, which is why the loops below look at the last event or at the count
// before a step.
class Shell : public DocWindowFixture {
protected:
    // Makers and fakes have to be in place before this call, since the window is built and opened
    // here. The event pass lets queued show and layout events arrive before a test reads any
    // geometry.
    std::unique_ptr<SFDocWindow> openWindow()
    {
        auto w = makeWindow();
        w->open();
        QCoreApplication::processEvents();
        return w;
    }
    // The cast is unchecked: it holds only while the window's shell handler really is a
    // DocWindowShell. A test that installs another shell through the makers must not call this.
    static DocWindowShell& shellOf(SFDocWindow& w) { return static_cast<DocWindowShell&>(*w.handlers.shell); }

    std::shared_ptr<platform::FakeAlertPresenter> alerts = std::make_shared<platform::FakeAlertPresenter>();
    std::shared_ptr<platform::FakeUrlOpener> urls = std::make_shared<platform::FakeUrlOpener>();
    std::shared_ptr<platform::FakeVersionInfo> versions = std::make_shared<platform::FakeVersionInfo>();
    // Must stay the last member. The lambda runs at once and reads the three fakes above, and
    // members are initialised in declaration order. The fakes are shared pointers, so the test and
    // the services look at the same objects.
    platform::ScopedServices services{[this] {
        platform::Services s;
        s.alertPresenter = alerts;
        s.urlOpener = urls;
        s.versionInfo = versions;
        return s;
    }()};
};

TEST_F(Shell, OpeningSetsUpBothSplitterBars)
{
    auto w = openWindow();
    // The opening width is 800, so a quarter of it gives 200, and the right bar's limit of 790 is
    // the width less 10.
    EXPECT_EQ(w->SmartSplitter2->MaxLimit, 200);
    EXPECT_EQ(w->SmartSplitter1->MaxLimit, 790);
    EXPECT_EQ(w->SmartSplitter1->handleCount, 3);
    EXPECT_TRUE(w->SmartSplitter1->handleDimple);
    EXPECT_NE(w->SmartSplitter2->attachedEntry(w->InstrumentsLBox), nullptr);
    EXPECT_NE(w->SmartSplitter1->attachedEntry(w->LibraryListbox), nullptr);
    // A control that was not attached to the bar gives null, so a bar moves only what was
    // registered with it at set-up.
    EXPECT_EQ(w->SmartSplitter1->attachedEntry(w->ImportButton), nullptr);
}

TEST_F(Shell, DraggingMovesTheListsAndResizingKeepsTheirPlaces)
{
    auto w = openWindow();
    // Opening snaps both bars: the left one onto its maximum of a quarter of the width, the
    // right one onto its minimum.
    SmartSplitter* bar = w->SmartSplitter2;
    EXPECT_EQ(bar->x(), 200);
    EXPECT_TRUE(bar->atMaxLimit());
    EXPECT_EQ(w->SmartSplitter1->x(), 600);
    // The list left of a bar is one wider than the bar's x (200 gives 201, 100 gives 101), and the
    // one right of it starts 11 further on (600 gives 611, 100 gives 111).
    EXPECT_EQ(w->InstrumentsLBox->width(), 201);
    EXPECT_EQ(w->LibraryListbox->x(), 611);
    // Points are in the bar's own coordinates: from 5 to -95 is 100 to the left, which takes the
    // bar from 200 to 100, well below its maximum.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(5, 100));
    QTest::mouseMove(bar, QPoint(-95, 100));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(-95, 100));
    EXPECT_EQ(bar->x(), 100);
    EXPECT_EQ(w->InstrumentsLBox->width(), 101);
    EXPECT_EQ(w->SamplesLBox->x(), 111);
    EXPECT_EQ(w->SamplesLBox->width(), 488); // 352, +49 and -13 at opening, +100 now
    EXPECT_EQ(w->Canvas111->x(), 111);

    w->resize(w->width() + 200, w->height());
    QCoreApplication::processEvents();
    // An ASSERT, because the figures below are worked out from this width: 1000 less 10 is 990 for
    // the right bar's limit.
    ASSERT_EQ(w->TabPanel1->width(), 1000);
    EXPECT_EQ(w->SmartSplitter1->MaxLimit, 990);
    EXPECT_EQ(w->SmartSplitter2->MaxLimit, 200); // a quarter of the opening width
    EXPECT_EQ(w->InstrumentsLBox->width(), 101);
    // The library list takes all of the extra width: starting at 611, it fills the 1000 with 389,
    // where it had 189 before. The left list keeps its dragged 101.
    EXPECT_EQ(w->LibraryListbox->width(), 389);
}

TEST_F(Shell, TheMenuPassRunsThroughTheWindowsEnablingHook)
{
    auto w = openWindow();
    Menu bar;
    // Each pass starts from a reset, so an item enabled by an earlier pass cannot pass for a
    // result of this one.
    bar.resetEnabling();
    w->enableMenuItems(bar);
    EXPECT_FALSE(bar.isItemEnabled("FileSaveDocument"));
    EXPECT_TRUE(bar.isItemEnabled("FileSaveAs"));
    EXPECT_FALSE(w->isWindowModified());
    w->document().setDirty(true);
    // Clears the flag after the document was made dirty, so that the check at the end shows the
    // menu pass itself bringing the window's modified mark in line with the document.
    w->setWindowModified(false);
    bar.resetEnabling();
    w->enableMenuItems(bar);
    EXPECT_TRUE(bar.isItemEnabled("FileSaveDocument"));
    EXPECT_TRUE(w->isWindowModified());
    EXPECT_EQ(bar.caption("SampleAddSample"), "Add Sample To Instrument");
}

// Writes into a vector owned by the test. The pointer has no default, so the maker must set it
// before a command runs, and the vector has to outlive the window.
struct RecordingImport : ImportHandlers {
    std::vector<std::pair<bool, bool>>* calls;
    std::function<void()> body;
    void ImportSample(bool fromSampleMenu, bool automated) override
    {
        calls->push_back({fromSampleMenu, automated});
        if (body)
            body();
    }
};

TEST_F(Shell, ImportCommandsPassTheShiftState)
{
    ScopedMakers makers;
    std::vector<std::pair<bool, bool>> calls;
    // Installed before the window opens, so that the window is built with it. The window is
    // declared after the vector and is therefore destroyed first, while the vector still exists.
    DocWindowCollaborators::makers().import = [&](std::unique_ptr<ImportHost>) {
        auto h = std::make_unique<RecordingImport>();
        h->calls = &calls;
        return h;
    };
    auto w = openWindow();
    bool shift = false;
    // Replaces the keyboard query with a local flag, so the result does not depend on keys held on
    // the machine running the test.
    shellOf(*w).shiftDown = [&] { return shift; };
    EXPECT_TRUE(w->runMenuHandler("SampleImportSamples"));
    shift = true;
    w->runMenuHandler("SampleImportSamples");
    w->runMenuHandler("LibraryImport");
    shift = false;
    w->runMenuHandler("SampleImportSampleswithAutomation");
    // The window does not run this command: the answer is false and no fifth call is recorded
    // below.
    EXPECT_FALSE(w->runMenuHandler("FileQuit"));
    // The first flag tells the Sample menu from the Library menu. The second is set either by
    // Shift, as in the second and third calls, or by the automation command itself, as in the
    // fourth, where Shift is up again.
    const std::vector<std::pair<bool, bool>> expected{{true, false}, {true, true}, {false, true}, {true, true}};
    EXPECT_EQ(calls, expected);
}

// Keeps the host it is given, because the paste reaches the document through it. The paste answers
// false although it changed the document, so the test also shows that the editor's memory does not
// hang on that answer.
struct PastingSamples : SampleListHandlers {
    std::unique_ptr<SampleListHost> host;
    bool _EditPaste_Action() override
    {
        host->listedDocument().CreateNewPresetFull("Pasted", 0, 0, "", "");
        return false;
    }
};

TEST_F(Shell, APasteWhileAnEditorIsOpenSurvivesTheEditorsCancel)
{
    ScopedMakers makers;
    DocWindowCollaborators::makers().samples = [](std::unique_ptr<SampleListHost> host) {
        auto h = std::make_unique<PastingSamples>();
        h->host = std::move(host);
        return h;
    };
    auto w = openWindow();
    Document& doc = w->document();
    w->runMenuHandler("InstrumentEditInst"); // remembers the clean state
    EXPECT_FALSE(doc.dirtyPriorToEdit());
    // The current page decides what a paste does to the remembered state: with page 2 showing it
    // is updated, with page 0 it is not.
    w->TabPanel1->setCurrentIndex(2);
    w->runMenuHandler("EditPaste");
    // The editor's Cancel puts dirtyPriorToEdit back into dirty: it must now say modified.
    EXPECT_TRUE(doc.dirtyPriorToEdit());
    // On the lists page a paste leaves the editor's memory alone.
    w->TabPanel1->setCurrentIndex(0);
    // The first paste left this true, so it has to be cleared, or the second paste could not be
    // seen to leave it alone.
    doc.setDirtyPriorToEdit(false);
    w->runMenuHandler("EditPaste");
    EXPECT_FALSE(doc.dirtyPriorToEdit());
}

// Fails in one of two ways, so that both the framework's own nil exception and an ordinary
// standard exception go through the close prompt.
struct FailingSave : SavingHandlers {
    bool nil = true;
    bool SaveSoundBankDocument() override
    {
        if (nil)
            throw NilObjectException("save");
        throw std::runtime_error("disk gone");
    }
};

TEST_F(Shell, AFailureInTheClosePromptKeepsTheWindowOpen)
{
    for (bool nil : {true, false}) {
        ScopedMakers makers;
        // The flag is captured by value and handed on to the handler, so each round of the loop
        // has its own kind of failure.
        DocWindowCollaborators::makers().saving = [nil](std::shared_ptr<DocFilesHost>) {
            auto h = std::make_unique<FailingSave>();
            h->nil = nil;
            return h;
        };
        auto w = openWindow();
        w->document().setDirty(true);
        // The answer is queued first because the prompt is asked and answered inside the next
        // call, before it returns.
        alerts->script({platform::AlertAnswer::Default}); // "Save"
        // True means the close is called off. The exception must not leave this call, and the
        // document must stay dirty so that the unsaved changes are asked about again.
        EXPECT_TRUE(shellOf(*w).Event_CancelClose()) << nil;
        EXPECT_TRUE(w->document().dirty());
        const auto events = alerts->events();
        ASSERT_FALSE(events.empty());
        // The fake keeps the events of both rounds, and the prompt itself comes before the failure
        // message, so only the last event is compared.
        EXPECT_EQ(events.back().kind, "warning");
    }
}

TEST_F(Shell, ClosePromptAnswers)
{
    auto w = openWindow();
    DocWindowShell& shell = shellOf(*w);
    EXPECT_FALSE(shell.Event_CancelClose()); // clean: no prompt
    EXPECT_TRUE(alerts->alerts().empty());
    w->document().setTitle("Drums");
    w->document().setDirty(true);
    // Answers are used up in order: the first close gets Cancel and is called off, the second gets
    // Don't Save and goes ahead.
    alerts->script({platform::AlertAnswer::Cancel, platform::AlertAnswer::Alternate});
    EXPECT_TRUE(shell.Event_CancelClose());
    EXPECT_TRUE(w->document().dirty());
    EXPECT_FALSE(shell.Event_CancelClose()); // Don't Save
    // Don't Save also clears the dirty flag, and a clean document closes without a prompt, as the
    // start of this test shows.
    EXPECT_FALSE(w->document().dirty());
    ASSERT_EQ(alerts->alerts().size(), 2u);
    EXPECT_EQ(alerts->alerts()[0].message, "Save the document Drums before closing?");
    EXPECT_EQ(alerts->alerts()[0].alternateCaption, "Don't Save");
}

TEST_F(Shell, SpaceBarStopsThePlayerOutsideTheLibrary)
{
    auto w = openWindow();
    DocWindowShell& shell = shellOf(*w);
    EXPECT_FALSE(shell.Event_KeyDown("a"));
    EXPECT_TRUE(shell.Event_KeyDown(" "));
    // Sets the window's own record of where the focus is, without moving the real focus. The same
    // key is then left unhandled instead of stopping the player.
    w->state.libraryHasFocus = true;
    EXPECT_FALSE(shell.Event_KeyDown(" ")); // no library file selected
}

TEST_F(Shell, FocusMovesToTheFieldAfterTheEditedOne)
{
    auto w = openWindow();
    w->TabPanel1->setCurrentIndex(1);
    SampleEditorPage* page = w->sampleEditorPage;
    // As after a preview has loaded: the fields are usable again.
    page->loopStartField->setEnabled(true);
    // Qt does not give the focus to a disabled widget, so both target fields must be enabled
    // before the timer action runs.
    page->ADSRField[1]->setEnabled(true);
    QCoreApplication::processEvents();
    struct Case {
        // The order of the cases matters. Field 5 leads to the loop start and field 0 to the next
        // ADSR field, while -1 means nothing was edited and must leave the focus where the case
        // before put it.
        int lastField;
        QWidget* focus;
    } cases[] = {{5, page->loopStartField}, {0, page->ADSRField[1]}, {-1, page->ADSRField[1]}};
    for (const Case& c : cases) {
        w->state.lastField = c.lastField;
        shellOf(*w).ADSRFocusTimer_Action();
        EXPECT_EQ(w->state.lastField, -1);
        // Asks the window for its own focus child, which works even when the desktop has not made
        // the window active.
        EXPECT_EQ(w->focusWidget(), c.focus) << c.lastField;
    }
}

TEST(WindowPlace, APlaceOnNoScreenMovesOntoTheFirst)
{
    // Two screens side by side, the second covering x from 1280 to 3199. So 2000 is kept and 4000
    // is not. At y -300 a 600 high window still reaches 300 rows into the first screen, yet it is
    // moved: overlapping a screen is not enough.
    const QList<QRect> screens{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
    EXPECT_EQ(windowplace::onScreen({100, 80}, {800, 600}, screens), QPoint(100, 80));
    EXPECT_EQ(windowplace::onScreen({2000, 80}, {800, 600}, screens), QPoint(2000, 80));
    EXPECT_EQ(windowplace::onScreen({4000, 80}, {800, 600}, screens), QPoint(0, 0));
    EXPECT_EQ(windowplace::onScreen({100, -300}, {800, 600}, screens), QPoint(0, 0));
}

// ---------------------------------------------------------------------------------------------
// The update check

TEST(UpdateCheck, ReadsExactlyThreeNumbers)
{
    // One line ending, LF or CRLF, is allowed after the third number; a second one, a leading
    // space, an empty part or a fourth number is refused. 9999999999 does not fit a 32-bit integer
    // and must fail rather than wrap round.
    struct Case {
        const char* body;
        bool ok;
        int major, minor, revision;
    } cases[] = {
        {"1.6.0", true, 1, 6, 0},     {"2.10.33\n", true, 2, 10, 33},
        {"1.7.1\r\n", true, 1, 7, 1}, {"1.6", false, 0, 0, 0},
        {"1.6.0.1", false, 0, 0, 0},  {"<html>404</html>", false, 0, 0, 0},
        {"", false, 0, 0, 0},         {"1.6.x", false, 0, 0, 0},
        {"1..0", false, 0, 0, 0},     {"9999999999.0.0", false, 0, 0, 0},
        {" 1.6.0", false, 0, 0, 0},   {"1.6.0\n\n", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto v = updatecheck::parseVersion(c.body);
        EXPECT_EQ(v.has_value(), c.ok) << c.body;
        if (v && c.ok)
            EXPECT_TRUE(v->major == c.major && v->minor == c.minor && v->revision == c.revision) << c.body;
    }
}

TEST(UpdateCheck, ComparesMajorThenMinorThenRevision)
{
    using O = updatecheck::Outcome;
    // Against 1.6.3, a lower minor number within the same major (1.5.9) counts as a pre-release. A
    // lower revision (1.6.2) or a lower major (0.9.9) is simply up to date.
    const updatecheck::Version app{1, 6, 3};
    struct Case {
        updatecheck::Version remote;
        O outcome;
    } cases[] = {
        {{1, 6, 3}, O::UpToDate},     {{1, 6, 4}, O::NewerVersion}, {{1, 6, 2}, O::UpToDate},
        {{1, 7, 0}, O::NewerVersion}, {{1, 5, 9}, O::PreRelease},   {{0, 9, 9}, O::UpToDate},
        {{2, 0, 0}, O::NewerVersion},
    };
    for (const Case& c : cases)
        EXPECT_EQ(updatecheck::compare(app, c.remote), c.outcome)
            << c.remote.major << "." << c.remote.minor << "." << c.remote.revision;
}

// Answers every request with one canned HTTP reply.
class LocalServer : public QObject {
public:
    explicit LocalServer(QByteArray reply) : m_reply(std::move(reply))
    {
        // Port 0 lets the system pick a free port, so address() is only meaningful after this
        // call.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // A request may arrive in pieces. They are gathered until the blank line that
                    // ends the HTTP headers. The buffer is never cleared, so use one server for
                    // each request under test.
                    m_request += s->readAll();
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    s->write(m_reply);
                    // Qt sends what is still waiting to be written before it closes the
                    // connection, so the reply is not cut short.
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(m_server.serverPort()); }
    QByteArray request() const { return m_request; }

private:
    QTcpServer m_server;
    QByteArray m_reply;
    QByteArray m_request;
};

// The length is counted from the body, so "1.6.0" with its newline announces 6. Any status other
// than 200 gets the words Not Found.
QByteArray httpReply(int status, const QByteArray& body)
{
    return "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Not Found") +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

TEST_F(Shell, UpdateCheckAgainstALocalServer)
{
    // With the application at 1.6.0, the replies 1.6.0, 1.5.9 and 1.7.0 give up to date,
    // pre-release and newer. The rest fail by their status or because they are not exactly three
    // numbers.
    versions->app.major = 1;
    versions->app.minor = 6;
    versions->app.bugFix = 0;
    struct Case {
        int status;
        QByteArray body;
        const char* warning; // nullptr: the Update dialog
    } cases[] = {
        {200, "1.6.0\n", updatecheck::kUpToDateMessage},
        {200, "1.5.9", updatecheck::kPreReleaseMessage},
        {200, "1.7.0", nullptr},
        {404, "<html>Not found</html>", updatecheck::kConnectionErrorMessage},
        {200, "1.6", updatecheck::kConnectionErrorMessage},
        {200, "https://elsewhere.example/evil 9.9.9", updatecheck::kConnectionErrorMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        // Declared before the window, so it is still there when the window and its socket are
        // destroyed.
        LocalServer server(httpReply(c.status, c.body));
        auto w = openWindow();
        // The local server speaks plain HTTP, which the socket turns down unless this is set; the
        // next test covers that refusal.
        w->TCPSocket1->allowLoopbackHttp = true;
        shellOf(*w).updateServer = server.address();
        const size_t before = alerts->events().size();
        alerts->script({platform::AlertAnswer::Default});
        EXPECT_TRUE(w->runMenuHandler("HelpCheckforUpdates"));
        // The command returns before the reply is in. This wait runs the event loop, which the
        // server in this same thread needs as well: a blocking wait would keep it from ever
        // answering.
        QTRY_VERIFY_WITH_TIMEOUT(alerts->events().size() > before, 10000);
        EXPECT_TRUE(server.request().startsWith("GET /zlversion.txt "));
        const auto event = alerts->events().back();
        if (c.warning) {
            EXPECT_EQ(event.kind, "warning");
            EXPECT_EQ(event.text, c.warning);
        } else {
            EXPECT_EQ(event.kind, "alert");
            EXPECT_EQ(event.request.message, updatecheck::kNewerMessage);
            EXPECT_EQ(event.request.defaultCaption, "Update");
            ASSERT_FALSE(urls->opened().empty());
            // The page opened is built from the program's own constant; the reply supplies nothing
            // but the version number.
            EXPECT_EQ(urls->opened().back(), std::string(ZL_WEB_SITE) + "/download.php");
        }
    }
}

TEST_F(Shell, UpdateCheckWithoutAServerOrOverPlainHttpFails)
{
    auto w = openWindow();
    for (bool loopbackAllowed : {true, false}) {
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        const quint16 port = closed.serverPort();
        // Listening and closing again yields a port that was free a moment ago, so a connection to
        // it finds no server.
        closed.close();
        // The first round fails at the connection, the second because plain HTTP is not allowed.
        // The user sees the same message for both.
        w->TCPSocket1->allowLoopbackHttp = loopbackAllowed;
        shellOf(*w).updateServer = "http://127.0.0.1:" + std::to_string(port);
        const size_t before = alerts->events().size();
        w->runMenuHandler("HelpCheckforUpdates");
        QTRY_VERIFY_WITH_TIMEOUT(alerts->events().size() > before, 10000);
        EXPECT_EQ(alerts->events().back().text, updatecheck::kConnectionErrorMessage);
    }
}

}
}
