// The DLS Level 1 verification sheet, and the hand-over of a DLS build's reports to the GUI
// thread.
#include "engine/platform/services.h"
#include "gui/build/bankbuildrelay.h"
#include "gui/build/dls1verificationwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Checks two halves of a DLS build's feedback: the sheet that lists the errors, and the relay that
// carries reports from a worker thread. The sheet tests share a fixture that supplies the parent
// window and destroys the sheet after each test, since the class hands out one shared instance.
// The relay test reports from a plain thread, then runs the event loop so that the signals and the
// alert appear on the GUI thread.
const QString kReport = QStringLiteral(
    "Region Count Error\n\nThe melodic instrument named Piano has more than the 16 samples, the maximum permtited by "
    "DLS Level 1.\n\n");

struct SheetTest : ::testing::Test {
    void SetUp() override
    {
        buildWindow.resize(700, 600);
        buildWindow.show();
    }
    void TearDown() override
    {
        // Called without a parent, this fetches the current sheet, if there is one, so a test that
        // has already closed its own needs no special handling.
        if (auto* w = DLS1VerificationWindow::instance())
            w->close();
        // Closing merely schedules the deletion, and no event loop runs between tests. Delivering
        // the deferred deletes here destroys the sheet while its parent window still exists, and
        // keeps it from being handed to the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QWidget buildWindow;
};

}

TEST_F(SheetTest, DesignTexts)
{
    DLS1VerificationWindow* w = DLS1VerificationWindow::showReport(&buildWindow, kReport);
    EXPECT_EQ(w->windowTitle(), "DLS Level 1 Verification");
    EXPECT_EQ(w->size(), QSize(651, 535));
    EXPECT_EQ(w->windowModality(), Qt::WindowModal);
    EXPECT_EQ(w->parentWidget(), &buildWindow);
    EXPECT_EQ(w->TabPanel1->count(), 2);
    EXPECT_EQ(w->TabPanel1->tabText(0), "Existing Errors");
    EXPECT_EQ(w->TabPanel1->tabText(1), "Rules");
    EXPECT_EQ(w->TabPanel1->currentIndex(), 0);
    EXPECT_EQ(w->PushButton1->text(), "Close");
    EXPECT_TRUE(w->PushButton1->isDefault());
    EXPECT_EQ(w->PushButton2->text(), "Copy Errors and Rules to Clipboard");
    EXPECT_TRUE(w->TextArea1->isReadOnly());
    EXPECT_EQ(w->TextArea1->toPlainText(), kReport);

    // The design texts separate their lines with carriage returns (character 13), not line feeds,
    // so they are split on that character.
    const QStringList explanation = DLS1VerificationWindow::kExplanation.split(QChar(13));
    ASSERT_EQ(explanation.size(), 4);
    EXPECT_EQ(explanation[0], "DLS Level 1 banks have limitations that DLS Level 2 and SoundFont banks do not. ");
    EXPECT_TRUE(explanation[2].isEmpty());
    EXPECT_TRUE(w->StaticText1->text().startsWith("DLS Level 1 banks have limitations"));

    const QStringList rules = DLS1VerificationWindow::kRules.split(QChar(13));
    ASSERT_EQ(rules.size(), 18);
    for (int line : {3, 15})
        EXPECT_TRUE(rules[line - 1].startsWith("      Drum instruments")) << line;
    for (int line : {1, 3, 9, 13, 15})
        EXPECT_TRUE(rules[line - 1].endsWith(" ")) << line;
    for (int line : {2, 4, 5, 7, 8, 11, 12, 14, 16, 17})
        EXPECT_TRUE(rules[line - 1].isEmpty()) << line;
    EXPECT_EQ(rules[9], "DLS Level 1 permits \"splits\", but not \"layers\".");
    EXPECT_EQ(rules[17], "(5) Pan settings are ignored.");
    // The text area gives its lines back separated by line feeds, so the comparison is made on the
    // split lists rather than on the raw strings.
    EXPECT_EQ(w->TextArea2->toPlainText().split('\n'), rules);
}

TEST_F(SheetTest, CopyPutsReportAndRulesOnTheClipboard)
{
    DLS1VerificationWindow* w = DLS1VerificationWindow::showReport(&buildWindow, kReport);
    // Known old content makes sure that the text read back was put there by the click.
    QApplication::clipboard()->setText("old");
    QTest::mouseClick(w->PushButton2, Qt::LeftButton);
    const QString copied = QApplication::clipboard()->text();
    // The report already ends in two line feeds and the copy adds two more, which makes the four
    // looked for below. The rules keep their carriage returns.
    EXPECT_EQ(copied, kReport + "\n\n" + DLS1VerificationWindow::kRules);
    // Three empty lines between the report's last line and the first rule; nothing after the last.
    EXPECT_TRUE(copied.contains("DLS Level 1.\n\n\n\n(1) Melodic"));
    EXPECT_TRUE(copied.endsWith("(5) Pan settings are ignored."));
    EXPECT_TRUE(w->isVisible()) << "copying does not close the sheet";
}

TEST_F(SheetTest, OneSheetAtATimeAndHowItCloses)
{
    DLS1VerificationWindow* w = DLS1VerificationWindow::instance(&buildWindow);
    EXPECT_EQ(DLS1VerificationWindow::instance(&buildWindow), w);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible()) << "Escape presses neither button";
    // The guarded pointer turns null when the sheet is destroyed, which tells deletion apart from
    // mere hiding.
    QPointer<DLS1VerificationWindow> closed = w;
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_FALSE(w->isVisible()) << "Return presses Close";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    // With the old sheet deleted, asking again has to build a new one instead of returning a
    // dangling pointer.
    DLS1VerificationWindow* fresh = DLS1VerificationWindow::showReport(&buildWindow, "second");
    EXPECT_EQ(fresh->TextArea1->toPlainText(), "second");
}

TEST_F(SheetTest, ResizingFollowsTheAnchors)
{
    DLS1VerificationWindow* w = DLS1VerificationWindow::instance(&buildWindow);
    const QRect tabs = w->TabPanel1->geometry(), area = w->TextArea1->geometry(), text = w->StaticText1->geometry();
    const QPoint close = w->PushButton1->pos(), copy = w->PushButton2->pos(), icon = w->Canvas1->pos();
    // The sheet starts at 651 by 535, so this grows it by 100 across and 50 down, the offsets
    // expected below.
    w->resize(751, 585);
    QCoreApplication::processEvents();
    // Adjusting just the right and bottom edges means the top left corner stays put and the panel
    // stretches. The Close button moves with the sheet's bottom right corner, while the copy
    // button and the icon stay where they were.
    EXPECT_EQ(w->TabPanel1->geometry(), tabs.adjusted(0, 0, 100, 50));
    EXPECT_EQ(w->TextArea1->size(), area.size() + QSize(100, 50));
    EXPECT_EQ(w->StaticText1->geometry(), text.adjusted(0, 0, 100, 50));
    EXPECT_EQ(w->PushButton1->pos(), close + QPoint(100, 50));
    EXPECT_EQ(w->PushButton2->pos(), copy);
    EXPECT_EQ(w->Canvas1->pos(), icon);
}

namespace {

// Records on which thread each alert is asked for.
class ThreadRecordingPresenter final : public platform::AlertPresenter {
public:
    // Answers at once, so no modal dialog holds up the test.
    platform::AlertAnswer showAlert(const platform::AlertRequest& request) override
    {
        threads.push_back(QThread::currentThread());
        requests.push_back(request);
        return platform::AlertAnswer::Default;
    }
    void showWarning(const std::string&, platform::WindowHandle) override
    {
        threads.push_back(QThread::currentThread());
    }
    void beep() override {}
    // Warnings add a thread but no request, so the two lists match index by index only as long as
    // no warning was shown.
    std::vector<QThread*> threads;
    std::vector<platform::AlertRequest> requests;
};

}

TEST(BankBuildRelay, ReportsReachTheGuiThreadAndFailuresAlertThere)
{
    auto presenter = std::make_shared<ThreadRecordingPresenter>();
    platform::Services services;
    services.alertPresenter = presenter;
    platform::ScopedServices scoped(services);

    BankBuildRelay relay;
    // The spies are connected before the worker starts, so no report can slip past them.
    QSignalSpy progress(&relay, &BankBuildRelay::progress);
    QSignalSpy finished(&relay, &BankBuildRelay::finished);
    auto observer = relay.observer();
    // The observer is captured by value, giving the worker its own handle to report through.
    std::thread worker([observer] {
        observer->buildProgress(999, "Writing sample # 1000");
        observer->buildFinished(BankBuildObserver::Outcome::Failed,
                                "The DLS file could not be created. The library file \"a.wav\" is missing.", "/x.dls");
    });
    // Joining before the event loop runs works only because the reports don't wait for the GUI
    // thread; a blocking hand-over would deadlock here.
    worker.join();
    // Waiting succeeds only if the signal arrives during the wait, so this also shows that the
    // report was queued, not delivered from the worker. Progress was reported first and has
    // arrived by then.
    ASSERT_TRUE(finished.wait(2000));
    ASSERT_EQ(progress.count(), 1);
    EXPECT_EQ(progress[0][0].toInt(), 999);
    EXPECT_EQ(finished[0][0].toInt(), int(BankBuildObserver::Outcome::Failed));
    EXPECT_EQ(finished[0][2].toString(), "/x.dls");
    ASSERT_EQ(presenter->requests.size(), 1u);
    EXPECT_EQ(presenter->requests[0].icon, platform::AlertIcon::Stop);
    EXPECT_EQ(presenter->requests[0].message,
              "The DLS file could not be created. The library file \"a.wav\" is missing.");
    // The presenter was called on the application's thread although the failure was reported on
    // the worker's.
    EXPECT_EQ(presenter->threads[0], QCoreApplication::instance()->thread());

    // A completed build alerts nothing; a relay that is gone drops late reports.
    observer->buildFinished(BankBuildObserver::Outcome::Completed, "Complete!", "/x.dls");
    // This report comes from the GUI thread itself, yet it still arrives during the wait rather
    // than inside the call.
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_EQ(presenter->requests.size(), 1u);
    {
        // The block ends the relay's life while the observer lives on, as happens when a build
        // outlasts its window.
        BankBuildRelay gone;
        observer = gone.observer();
    }
    observer->buildFinished(BankBuildObserver::Outcome::Failed, "late", "/y.dls");
    // Gives a wrongly queued report the chance to show up before the count is checked; it must
    // still be 1.
    QCoreApplication::processEvents();
    EXPECT_EQ(presenter->requests.size(), 1u);
}
