// The report options window on real widgets: its built state, the soundbank and format rules,
// the colour menu, the document window's report commands, Export with its save dialog, and the
// window's end with its document. The written reports are read back by independent readers:
// Python's csv module and headless Chromium.
#include "gui/docwindow/docwindowfixture.h"

#include "engine/core/samplesettings.h"
#include "engine/platform/filechooser.h"
#include "engine/platform/services.h"
#include "engine/reports/reportcolors.h"
#include "gui/reports/reportcommands.h"
#include "gui/reports/reportwindow.h"
#include "support/testpaths.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <QUrl>

#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using docwindowtest::DocWindowFixture;

// Binary mode keeps carriage returns as written, which the prefix checks rely on. A file that
// can't be opened gives an empty string, so the caller's comparison fails rather than this helper.
std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs pending events, then the deleteLater() requests that a plain processEvents() leaves
// waiting, then anything those deletions posted. Tests call it before they check that a window is
// gone.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class ReportWindowTest : public DocWindowFixture {
protected:
    // Member initialisers run before this body, so savedMakers already holds the makers from
    // before install() and the destructor can put them back.
    ReportWindowTest()
    {
        ReportWindow::Environment env;
        env.fileChooser = chooser;
        env.webSite = "https://example.org/";
        ReportCommands::install(env);
    }
    // Closes and fully deletes a leftover window first, while the environment it was built with is
    // still in place, and then restores the global makers and empties the environment. Both are
    // shared by the whole process, so a skipped step would leak into later tests.
    ~ReportWindowTest() override
    {
        if (ReportWindow* w = ReportWindow::existing())
            w->close();
        settle();
        DocWindowCollaborators::makers() = savedMakers;
        ReportWindow::environment() = {};
    }

    // The caller owns the returned window, and destroying it is how a test ends the document.
    // Without an argument a null document goes to makeWindow().
    std::unique_ptr<SFDocWindow> openWindow(std::unique_ptr<Document> document = nullptr)
    {
        auto w = makeWindow(std::move(document));
        w->open();
        QCoreApplication::processEvents();
        return w;
    }

    // A document with a bank, two samples and an instrument holding both.
    static std::unique_ptr<Document> orchestra(const std::string& bankName = "Orchestra")
    {
        auto doc = documentWithSamples("Orchestra", 2);
        DocBuildSettings b = doc->buildSettings();
        b.docBuildFontBankName = bankName;
        b.docBankEngineer = "Ann";
        // The comma, the quotes and the line break each force quoting in a delimited report. The
        // csv test expects this text back unchanged.
        b.docBuildComments = "Strings, \"winds\"\nand brass";
        doc->setBuildSettings(b);
        // Groups and sample names are colon-joined lists in matching order: g0 goes with Sample
        // 0.wav and g1 with Sample 1.wav. The comma in the instrument's name is there for the
        // delimited formats.
        doc->CreateNewPresetFull("Strings, solo", 0, 48, "g0:g1", "Sample 0.wav:Sample 1.wav");
        // Edits a copy of the first sample's record and hands it back through changeRecord(). This
        // makes sample 0 the looped one, which the csv test sees as ON against OFF for sample 1.
        SampleSettings looped = *doc->SamplesSettings()[0];
        looped.loopEnabled = 1;
        doc->changeRecord(looped);
        return doc;
    }

    DocWindowCollaborators::Makers savedMakers = DocWindowCollaborators::makers();
    std::shared_ptr<platform::FakeFileChooser> chooser = std::make_shared<platform::FakeFileChooser>();
    std::shared_ptr<platform::FakeUrlOpener> urls = std::make_shared<platform::FakeUrlOpener>();
    std::shared_ptr<platform::FakeAlertPresenter> alerts = std::make_shared<platform::FakeAlertPresenter>();
    // The lambda reads urls and alerts through this, so both must be declared above this member.
    // Tests keep their own pointers to the fakes and can inspect what was opened or shown.
    platform::ScopedServices services{[this] {
        platform::Services s;
        s.urlOpener = urls;
        s.alertPresenter = alerts;
        return s;
    }()};
    testsupport::TempDir out;
};

TEST_F(ReportWindowTest, ANewWindowShowsTheDesignState)
{
    ReportWindow& r = ReportWindow::shared();
    settle();
    EXPECT_EQ(r.windowTitle(), "Report Export Options");
    EXPECT_EQ(r.size(), QSize(591, 400));
    EXPECT_TRUE(r.isVisible());
    EXPECT_TRUE(r.isModal());
    ASSERT_EQ(r.TabPanel1->count(), 4);
    EXPECT_EQ(r.TabPanel1->tabText(3), "Samples");
    EXPECT_EQ(r.TabPanel1->currentIndex(), 0);
    EXPECT_TRUE(r.FormatRadio[0]->isChecked());
    EXPECT_EQ(r.BevelButton1->text(), "Gray");
    EXPECT_EQ(r.BevelButton2->text(), "Large");
    EXPECT_TRUE(r.BevelButton1->isEnabled() && r.BevelButton2->isEnabled());
    EXPECT_TRUE(r.CheckBox1->isChecked());
    // data() gives plain pointers, so one loop can serve both box arrays. It covers indexes 0 to 2
    // of each; the samples boxes are checked separately below.
    for (auto* boxes : {r.SoundbankCheckBox.data(), r.InstrumentCheckBox.data()})
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(boxes[i]->isChecked() && boxes[i]->isEnabled());
    for (QCheckBox* b : r.SamplesCheckBox)
        EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
    EXPECT_EQ(r.SamplesCheckBox[17]->text(), "Decay");
    EXPECT_EQ(r.SamplesCheckBox[22]->objectName(), "SamplesCheckBox_22");
    EXPECT_TRUE(r.PushButton1->isDefault());
    // Controls on a page stand at their design place in window coordinates.
    EXPECT_EQ(r.FormatRadio[1]->mapTo(&r, QPoint(0, 0)), QPoint(220, 146));
    // Each page as drawn, for a person to look at.
    const fs::path folder = testsupport::artifactDir("reports");
    for (int page = 0; page < r.TabPanel1->count(); ++page) {
        r.TabPanel1->setCurrentIndex(page);
        settle();
        r.grab().save(QString::fromStdString((folder / ("options-page-" + std::to_string(page) + ".png")).string()));
    }
    // The loop above ended on the last page, index 3, which is Samples. That page has therefore
    // been shown and laid out by the time its boxes are measured.
    EXPECT_EQ(r.SamplesCheckBox[1]->mapTo(&r, QPoint(0, 0)), QPoint(48, 114));
    EXPECT_EQ(r.SamplesCheckBox[1]->size(), QSize(120, 20));
    EXPECT_EQ(r.options().colourScheme, "Gray");
    // One window while it is open.
    EXPECT_EQ(&ReportWindow::shared(), &r);
}

TEST_F(ReportWindowTest, TabWalksTheButtonsThenThePageInDesignOrder)
{
    ReportWindow& r = ReportWindow::shared();
    r.TabPanel1->setCurrentIndex(3); // Samples
    settle();
    // The shown controls Tab reaches, from the tab bar round to it again.
    QStringList walk;
    QWidget* start = r.TabPanel1->tabBar();
    // The focus chain is circular, so the walk ends on coming back to the tab bar; the limit of
    // 200 stops it if that never happens. The chain also holds widgets of hidden pages, which
    // isVisibleTo() filters out.
    for (QWidget* w = start->nextInFocusChain(); w != start && walk.size() < 200; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&r) && w->window() == &r)
            walk << w->objectName();
    QStringList expected{"PushButton1", "PushButton2"};
    // All 23 boxes appear once, but not in index order: 21 comes between 10 and 11, 6 and 7 follow
    // 14, and 0 is next to last. Sorting this list would break the test.
    for (int i : {1, 2, 3, 4, 5, 8, 9, 10, 21, 11, 12, 13, 14, 6, 7, 15, 16, 17, 18, 19, 20, 0, 22})
        expected << QStringLiteral("SamplesCheckBox_%1").arg(i);
    expected << "TabPanel1";
    EXPECT_EQ(walk.join(' ').toStdString(), expected.join(' ').toStdString());
}

TEST_F(ReportWindowTest, SoundbankMasterEnablesItsDetailsAndKeepsTheirTicks)
{
    ReportWindow& r = ReportWindow::shared();
    // Unticking one detail first gives the boxes a mixed pattern, so a master that ticked or
    // cleared all its details would be noticed.
    r.SoundbankCheckBox[2]->setChecked(false);
    // click() acts as a user's press and flips the tick, so this one switches the master off and
    // the second click below switches it on again.
    r.SoundbankCheckBox[0]->click();
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(r.SoundbankCheckBox[size_t(i)]->isEnabled()) << i;
    EXPECT_TRUE(r.SoundbankCheckBox[1]->isChecked());
    EXPECT_FALSE(r.SoundbankCheckBox[2]->isChecked());
    // A disabled box still counts with its tick.
    EXPECT_TRUE(r.options().soundbank[1]);
    r.SoundbankCheckBox[0]->click();
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(r.SoundbankCheckBox[size_t(i)]->isEnabled()) << i;
    EXPECT_FALSE(r.SoundbankCheckBox[2]->isChecked());
    // The other include boxes have no such rule.
    r.InstrumentCheckBox[0]->click();
    r.SamplesCheckBox[0]->click();
    EXPECT_TRUE(r.InstrumentCheckBox[1]->isEnabled());
    EXPECT_TRUE(r.SamplesCheckBox[5]->isEnabled());
}

TEST_F(ReportWindowTest, TextFormatsDisableTheMenuButtonsAndKeepTheirChoices)
{
    ReportWindow& r = ReportWindow::shared();
    r.BevelButton1->menu()->actions().at(9)->trigger(); // Pink
    r.BevelButton2->menu()->actions().at(2)->trigger(); // Small
    EXPECT_EQ(r.BevelButton1->text(), "Pink");
    EXPECT_EQ(r.sizeMenuValue(), 2);
    // Goes through the three text formats in turn without returning to HTML between them, so the
    // buttons must also stay disabled when one text format replaces another.
    for (int f : {1, 2, 3}) {
        r.FormatRadio[size_t(f)]->click();
        EXPECT_FALSE(r.BevelButton1->isEnabled()) << f;
        EXPECT_FALSE(r.BevelButton2->isEnabled()) << f;
    }
    r.FormatRadio[0]->click();
    EXPECT_TRUE(r.BevelButton1->isEnabled() && r.BevelButton2->isEnabled());
    EXPECT_EQ(r.BevelButton1->text(), "Pink");
    EXPECT_EQ(r.options().sizeVariant, 2);
    // The swatch: pink's dark half, its light half, the black frame and the open last column.
    const QImage swatch = r.swatch();
    ASSERT_EQ(swatch.size(), QSize(45, 16));
    // pixel() returns alpha in the top byte, and the mask leaves the 24-bit colour. Of the 45
    // columns, x = 5 lies in the dark half and x = 30 in the light half.
    EXPECT_EQ(swatch.pixel(5, 5) & 0xFFFFFF, 0xE3007Bu);
    EXPECT_EQ(swatch.pixel(30, 5) & 0xFFFFFF, 0xF3CBD8u);
    EXPECT_EQ(swatch.pixel(0, 0) & 0xFFFFFF, 0u);
    // The top row is framed in black at x = 0, yet x = 44, the last column, still shows the light
    // colour because the frame stops short of it.
    EXPECT_EQ(swatch.pixel(44, 0) & 0xFFFFFF, 0xF3CBD8u);
}

TEST_F(ReportWindowTest, CommandsSelectTheirFormatAndAimTheOneWindowAtTheirDocument)
{
    auto a = openWindow();
    auto b = openWindow();
    // The command is run by its handler name, so no real menu is needed. That also lets window b
    // issue commands later while the modal options window is open.
    a->runMenuHandler("ExportTabDelimited");
    ReportWindow* r = ReportWindow::existing();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isVisible());
    EXPECT_TRUE(r->FormatRadio[1]->isChecked());
    EXPECT_FALSE(r->FormatRadio[0]->isChecked());
    EXPECT_FALSE(r->BevelButton1->isEnabled());
    EXPECT_EQ(r->caller()->reportingWindow(), a.get());

    // A choice changed by hand marks this window. If it is still unticked after b's command, the
    // window was aimed anew and not rebuilt or reset.
    r->InstrumentCheckBox[2]->setChecked(false);
    b->runMenuHandler("ExportPlainText");
    EXPECT_EQ(ReportWindow::existing(), r);
    EXPECT_TRUE(r->FormatRadio[3]->isChecked());
    EXPECT_EQ(r->caller()->reportingWindow(), b.get());
    EXPECT_FALSE(r->InstrumentCheckBox[2]->isChecked());

    b->runMenuHandler("ExportHTML");
    EXPECT_TRUE(r->FormatRadio[0]->isChecked() && r->BevelButton1->isEnabled());

    // Closed, the next command builds a window with the design choices.
    r->PushButton2->click();
    settle();
    EXPECT_FALSE(ReportWindow::existing());
    a->runMenuHandler("ExportCommaDelimited");
    ReportWindow* fresh = ReportWindow::existing();
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->FormatRadio[2]->isChecked());
    // The box unticked in the earlier window is ticked again, so choices last as long as the
    // window and no longer.
    EXPECT_TRUE(fresh->InstrumentCheckBox[2]->isChecked());
}

TEST_F(ReportWindowTest, ACancelledSaveDialogKeepsTheWindowAndItsChoices)
{
    auto w = openWindow(orchestra());
    w->runMenuHandler("ExportPlainText");
    ReportWindow* r = ReportWindow::existing();
    r->SamplesCheckBox[4]->setChecked(false);
    // No answer is queued in the chooser, which stands for the user cancelling the dialog. The
    // request is still recorded, so the suggested name can be checked.
    r->PushButton1->click();
    settle();
    ASSERT_EQ(chooser->requests.size(), 1u);
    EXPECT_EQ(chooser->requests[0].suggestedName, "Orchestra.txt");
    EXPECT_EQ(ReportWindow::existing(), r);
    EXPECT_FALSE(r->SamplesCheckBox[4]->isChecked());
    EXPECT_TRUE(urls->opened().empty());
    // Escape does nothing; Return presses Export.
    QTest::keyClick(r, Qt::Key_Escape);
    settle();
    EXPECT_EQ(ReportWindow::existing(), r);
    QTest::keyClick(r, Qt::Key_Return);
    settle();
    // The count rises from 1 to 2: Return asked for a file again, while Escape before it left the
    // window open.
    EXPECT_EQ(chooser->requests.size(), 2u);
}

TEST_F(ReportWindowTest, ExportWritesOpensAndCloses)
{
    auto w = openWindow(orchestra());
    w->runMenuHandler("ExportHTML");
    const fs::path target = out / "report.html";
    chooser->answers.push_back(target);
    ReportWindow::existing()->PushButton1->click();
    settle();
    EXPECT_FALSE(ReportWindow::existing());
    EXPECT_EQ(chooser->requests.at(0).suggestedName, "Orchestra.html");
    // Compares just the 14 characters of the doctype's start, so the test doesn't depend on the
    // rest of the page.
    EXPECT_EQ(readAll(target).substr(0, 14), "<!DOCTYPE HTML");
    ASSERT_EQ(urls->opened().size(), 1u);
    // The target is an absolute path with its own leading slash, so the expected address begins
    // with three slashes.
    EXPECT_EQ(urls->opened()[0], "file://" + target.string());

    // Not opened when "Open File on Export" is off.
    w->runMenuHandler("ExportPlainText");
    // existing() is asked again for each step because the first export closed its window; the
    // command above built a new one with the box ticked.
    ReportWindow::existing()->CheckBox1->setChecked(false);
    chooser->answers.push_back(out / "report.txt");
    ReportWindow::existing()->PushButton1->click();
    settle();
    EXPECT_EQ(readAll(out / "report.txt").substr(0, 21), "Soundbank: Orchestra\r");
    // Still the one opening from the HTML export, since the fake opener's list isn't cleared
    // between the two exports.
    EXPECT_EQ(urls->opened().size(), 1u);
    EXPECT_FALSE(ReportWindow::existing());
}

TEST_F(ReportWindowTest, AFileThatCannotBeWrittenIsReportedAndTheWindowStays)
{
    auto w = openWindow(orchestra());
    w->runMenuHandler("ExportTabDelimited");
    // A directory at the target path can't be opened for writing, even by an administrator.
    // Removing write permission would not be as dependable.
    fs::create_directory(out / "a folder");
    chooser->answers.push_back(out / "a folder");
    ReportWindow::existing()->PushButton1->click();
    settle();
    ASSERT_TRUE(ReportWindow::existing());
    ASSERT_EQ(alerts->events().size(), 1u);
    EXPECT_EQ(alerts->events()[0].request.icon, platform::AlertIcon::Stop);
    EXPECT_NE(alerts->events()[0].request.message.find("could not be saved"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(out / "a folder"));
    EXPECT_TRUE(urls->opened().empty());
}

TEST_F(ReportWindowTest, TheWindowClosesWithItsDocumentAndWritesNothingForIt)
{
    auto w = openWindow(orchestra());
    w->runMenuHandler("ExportCommaDelimited");
    QPointer<ReportWindow> r = ReportWindow::existing();
    // Destroying the document window is the event under test. The options window may go by
    // deferred deletion, so settle() must run before the QPointer is checked.
    w.reset();
    settle();
    EXPECT_FALSE(r);
    EXPECT_FALSE(ReportWindow::existing());

    // A window never aimed at a document writes nothing either.
    ReportWindow& lone = ReportWindow::shared();
    // The answer is ready in case a dialog does open. The empty request list then shows that
    // Export stopped before asking, not merely that no file was written.
    chooser->answers.push_back(out / "never.txt");
    lone.PushButton1->click();
    settle();
    EXPECT_TRUE(chooser->requests.empty());
    EXPECT_FALSE(fs::exists(out / "never.txt"));
}

// Python's csv module reads the comma-delimited report back field for field.
TEST_F(ReportWindowTest, CommaDelimitedReportReadsBackThroughPythonCsv)
{
    const QString python = QStandardPaths::findExecutable("python3");
    ASSERT_FALSE(python.isEmpty()) << "python3 is needed to read the report back";
    auto doc = orchestra("Bank, \"quoted\"");
    // Gives the second sample a name with a comma and a CR LF pair inside, so a reader that split
    // on line ends would count too many rows.
    SampleSettings odd = *doc->SamplesSettings()[1];
    odd.sampleName = "Odd,\r\nname.wav";
    doc->changeRecord(odd);
    auto w = openWindow(std::move(doc));
    w->runMenuHandler("ExportCommaDelimited");
    ReportWindow* r = ReportWindow::existing();
    // Cuts the sample rows down to a few fields. The last box is cleared here and the loop clears
    // index 2 up to the one before it; box 8 is then ticked again, leaving 0, 1 and 8.
    r->SamplesCheckBox.back()->setChecked(false);
    for (size_t i = 2; i < r->SamplesCheckBox.size() - 1; ++i)
        r->SamplesCheckBox[i]->setChecked(false);
    r->SamplesCheckBox[8]->setChecked(true);
    const fs::path target = testsupport::artifactDir("reports") / "orchestra.csv";
    chooser->answers.push_back(target);
    r->PushButton1->click();
    settle();

    QProcess p;
    // The script gets the report's path and the delimiter as arguments. ZL_SOURCE_DIR must name
    // the source tree; when it is unset, the script's path is relative to the working directory.
    p.start(
        python,
        {QString::fromStdString(
             (fs::path(qgetenv("ZL_SOURCE_DIR").toStdString()) / "tests" / "gui" / "reports" / "readcsv.py").string()),
         QString::fromStdString(target.string()), ","});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    // The instrument row still names Sample 1.wav although that sample was renamed above, because
    // the row carries the names given when the instrument was created. The empty field before them
    // must survive as a field of its own.
    const std::vector<std::vector<QString>> expected = {
        {"Soundbank", "Bank, \"quoted\"", "Ann", "1.6.0.Z", "Strings, \"winds\"\nand brass"},
        {"Instrument", "Strings, solo", "0", "48", "", "Sample 0.wav:Sample 1.wav"},
        {"Sample", "Sample 0.wav", "44100", "ON"},
        {"Sample", "Odd,\r\nname.wav", "44100", "OFF"},
    };
    // The row count, and each row's length below, are asserted before indexing, so a short result
    // stops the test with a message instead of comparing missing values.
    ASSERT_EQ(rows.size(), qsizetype(expected.size())) << QJsonDocument(rows).toJson().toStdString();
    for (size_t i = 0; i < expected.size(); ++i) {
        const QJsonArray row = rows[qsizetype(i)].toArray();
        ASSERT_EQ(row.size(), qsizetype(expected[i].size())) << i;
        for (size_t j = 0; j < expected[i].size(); ++j)
            EXPECT_EQ(row[qsizetype(j)].toString(), expected[i][j]) << i << "," << j;
    }
}

// Headless Chromium renders the page; the screenshot shows the chosen scheme's two colours.
TEST_F(ReportWindowTest, HtmlReportRendersInChromium)
{
    const QString chromium = QStandardPaths::findExecutable("chromium");
    ASSERT_FALSE(chromium.isEmpty()) << "chromium (scripts/install-deps) renders the report";
    // The bank name mixes a two-byte UTF-8 letter with characters that are special in HTML. The
    // screenshot check below looks at colours and says nothing about how this text appears.
    auto doc = orchestra("Caf\xC3\xA9 & <Co>");
    auto w = openWindow(std::move(doc));
    w->runMenuHandler("ExportHTML");
    ReportWindow* r = ReportWindow::existing();
    r->BevelButton1->menu()->actions().at(9)->trigger(); // Pink
    const fs::path folder = testsupport::artifactDir("reports");
    const fs::path page = folder / "orchestra.html";
    const fs::path shot = folder / "orchestra.png";
    // The artifact folder is not a fresh temporary one, so an image from an earlier run could
    // otherwise be loaded and pass for this run's result.
    fs::remove(shot);
    chooser->answers.push_back(page);
    r->PushButton1->click();
    settle();
    ASSERT_TRUE(fs::exists(page));

    // Chromium's sandbox needs user namespaces or its setuid helper, which containers and many
    // machines don't offer; the page is our own local file, so it renders without one.
    testsupport::TempDir profile;
    // The separate profile folder keeps the run away from any browser profile already on the
    // machine. The page's path goes through QUrl so that special characters in it are encoded.
    QStringList args{"--headless",
                     "--no-sandbox",
                     "--disable-gpu",
                     "--hide-scrollbars",
                     "--window-size=900,1400",
                     "--user-data-dir=" + QString::fromStdString(profile.path().string()),
                     "--screenshot=" + QString::fromStdString(shot.string()),
                     QUrl::fromLocalFile(QString::fromStdString(page.string())).toString()};
    QProcess p;
    p.start(chromium, args);
    ASSERT_TRUE(p.waitForFinished(90000));
    const QImage image(QString::fromStdString(shot.string()));
    // The image serves as the proof of success: a screenshot that was not written loads as a null
    // image, and Chromium's own error output is then shown.
    ASSERT_FALSE(image.isNull()) << p.readAllStandardError().toStdString();
    int dark = 0, light = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y) & 0xFFFFFF;
            // The comparison yields 0 or 1, so each sum counts the pixels that match exactly.
            // Blended pixels at the edges of text match neither colour and are left out.
            dark += c == 0xE3007B;
            light += c == 0xF3CBD8;
        }
    // The soundbank box in the dark shade, the instruments box in the light one: whole boxes.
    EXPECT_GT(dark, 10000);
    EXPECT_GT(light, 10000);
}

}
