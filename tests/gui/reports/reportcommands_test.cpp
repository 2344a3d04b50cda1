// The report commands over a stand-in for the document window: no window, no application object.
#include "engine/platform/filechooser.h"
#include "engine/platform/services.h"
#include "gui/docwindow/reporthost.h"
#include "gui/reports/reportcommands.h"
#include "gui/reports/reportwindow.h"
#include "support/documentbuilder.h"
#include "support/testpaths.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Stands in for a document window by owning a document and a plain QWidget. reportingWindow()
// hands out a raw pointer, which becomes null once a test resets the window member, while the
// document stays valid.
class FakeReportHost final : public ReportHost {
public:
    explicit FakeReportHost(std::unique_ptr<Document> doc) : document(std::move(doc)) {}
    const Document& reportedDocument() const override { return *document; }
    QWidget* reportingWindow() override { return window.get(); }

    std::unique_ptr<Document> document;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
};

// processEvents() called outside a running event loop leaves deleteLater() requests pending, so
// the middle call delivers them explicitly. The last pass handles whatever those deletions posted.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class ReportCommandsTest : public ::testing::Test {
protected:
    ReportCommandsTest()
    {
        ReportWindow::Environment env;
        env.fileChooser = chooser;
        ReportWindow::environment() = env;
    }
    ~ReportCommandsTest() override
    {
        // The window has to be gone before the environment is cleared, and settle() completes any
        // deletion that closing only scheduled. Otherwise the static window could carry over into
        // the next test.
        if (ReportWindow* w = ReportWindow::existing())
            w->close();
        settle();
        ReportWindow::environment() = {};
    }

    std::shared_ptr<platform::FakeFileChooser> chooser = std::make_shared<platform::FakeFileChooser>();
    platform::ScopedServices services{[] {
        platform::Services s;
        s.urlOpener = std::make_shared<platform::FakeUrlOpener>();
        s.alertPresenter = std::make_shared<platform::FakeAlertPresenter>();
        return s;
    }()};
    testsupport::TempDir out;
};

TEST_F(ReportCommandsTest, ACommandReportsItsHostsDocumentAndTheWindowEndsWithTheHost)
{
    auto doc = testsupport::DocumentBuilder("Brass").sample("g1", "Horn.wav").instrument("Horns", 0, 60, "g1").build();
    DocBuildSettings bank = doc->buildSettings();
    bank.docBuildFontBankName = "Brass";
    doc->setBuildSettings(bank);
    auto host = std::make_shared<FakeReportHost>(std::move(doc));
    ReportCommands commands(host);
    commands.showReportWindow(3);
    ReportWindow* r = ReportWindow::existing();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->FormatRadio[3]->isChecked());
    EXPECT_EQ(r->caller(), host.get());

    // Queued before the click, because the fake chooser takes its answer from this list when
    // Export asks for a file name.
    chooser->answers.push_back(out / "brass.txt");
    r->PushButton1->click();
    settle();
    std::ifstream in(out / "brass.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The 17 characters are "Soundbank: " (11), "Brass" (5) and the carriage return. The stream is
    // opened in binary mode so that the line ending arrives unchanged.
    EXPECT_EQ(text.str().substr(0, 17), "Soundbank: Brass\r");
    EXPECT_NE(text.str().find("Horns"), std::string::npos);

    // Aimed at the host again, the window goes when the host's window does.
    commands.showReportWindow(0);
    // A QPointer turns null when its object is destroyed, so the check after the host's window is
    // reset is well defined where a raw pointer would dangle.
    QPointer<ReportWindow> again = ReportWindow::existing();
    ASSERT_TRUE(again);
    host->window.reset();
    settle();
    EXPECT_FALSE(again);
    EXPECT_EQ(ReportWindow::existing(), nullptr);
}

TEST_F(ReportCommandsTest, AFormatOutsideTheFourIsRefused)
{
    auto host = std::make_shared<FakeReportHost>(testsupport::DocumentBuilder("A").build());
    ReportCommands commands(host);
    // Formats index the four radio buttons, 0 to 3, so 4 and -1 are the nearest values outside on
    // either side.
    EXPECT_ANY_THROW(commands.showReportWindow(4));
    EXPECT_ANY_THROW(commands.showReportWindow(-1));
}

}
