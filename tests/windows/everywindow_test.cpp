// Every window and sheet of the program, opened offscreen as the program opens it: no caption is
// cut by its control, no list heading by its column, and the window lies on the screen. A picture
// of each is left under build/test-artifacts/screens/ for a person to look at.
#include "gui/app/app.h"
#include "gui/app/menu.h"
#include "gui/app/shellwindow.h"
#include "gui/app/splashscreen.h"
#include "gui/audioimportsheets/drumautomationsheet.h"
#include "gui/audioimportsheets/sampleautomationsheet.h"
#include "gui/bankimport/dlsimportwindow.h"
#include "gui/bankimport/sf2importwindow.h"
#include "gui/bankimport/sf2massimportwindow.h"
#include "gui/build/buildwindow.h"
#include "gui/build/dls1verificationwindow.h"
#include "gui/controls/importprogresswindow.h"
#include "gui/controls/progresswindow.h"
#include "gui/docwindow/bankimportwindowhost.h"
#include "gui/docwindow/buildwindowhost.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/docwindowfixture.h"
#include "gui/docwindow/importsheetswindowhost.h"
#include "gui/docwindow/instrumentswindowhost.h"
#include "gui/instruments/newpresetsheet.h"
#include "gui/library/libraryexportdialog.h"
#include "gui/librarywindows/libnameconflictdialog.h"
#include "gui/librarywindows/newlibrarywindow.h"
#include "gui/platform/windowfit.h"
#include "gui/prefs/prefswindow.h"
#include "gui/reports/reportwindow.h"
#include "support/testpaths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <sstream>

namespace {

QString captionOf(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(w))
        return box->title();
    return {};
}

// Every control of `window` whose caption is cut, and every cut list heading, one line each.
std::string cutCaptions(const QWidget* window)
{
    std::ostringstream out;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window)
            continue;
        if (const int over = windowfit::overflow(w); over > 0)
            out << "  " << w->metaObject()->className() << " " << w->objectName().toStdString() << " \""
                << captionOf(w).toStdString() << "\" by " << over << " px\n";
        const auto* header = qobject_cast<const QHeaderView*>(w);
        if (!header || !header->isVisibleTo(window) || !header->model())
            continue;
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            const QString text = header->model()->headerData(i, header->orientation()).toString();
            const int needed = windowfit::headingWidth(header, i);
            if (needed > header->sectionSize(i))
                out << "  heading \"" << text.toStdString() << "\" of "
                    << header->parentWidget()->objectName().toStdString() << " by " << needed - header->sectionSize(i)
                    << " px\n";
        }
    }
    return out.str();
}

QRect screenArea(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen->availableGeometry();
}

class EveryWindow : public docwindowtest::DocWindowFixture {
protected:
    EveryWindow()
    {
        static const bool installed = [] {
            windowfit::installForEveryWindow(qApp);
            return true;
        }();
        (void)installed;
    }

    // Checks the shown window and keeps its picture as screens/<name>.png.
    void look(QWidget* window, const std::string& name)
    {
        ASSERT_TRUE(window);
        if (!window->isVisible())
            window->show();
        QCoreApplication::processEvents();
        const std::string cut = cutCaptions(window);
        EXPECT_TRUE(cut.empty()) << name << " cuts captions:\n" << cut;
        const QRect area = screenArea(window);
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << name << " at " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
            << window->frameGeometry().width() << "x" << window->frameGeometry().height() << " outside " << area.width()
            << "x" << area.height();
        const auto file = testsupport::artifactDir("screens") / (name + ".png");
        EXPECT_TRUE(window->grab().save(QString::fromStdString(file.string()))) << name;
    }

    std::unique_ptr<SFDocWindow> documentWindow()
    {
        auto doc = documentWithSamples("Every Window", 3);
        doc->CreateNewPresetFull("Piano", 0, 0, "g0:g1", "Sample 0.wav:Sample 1.wav");
        auto w = makeWindow(std::move(doc));
        w->open();
        return w;
    }
};

TEST_F(EveryWindow, TheDocumentWindowsPages)
{
    auto w = documentWindow();
    w->show();
    const char* pages[] = {"document-lists", "document-sample-editor", "document-instrument-editor"};
    for (int page = 0; page < 3; ++page) {
        w->TabPanel1->setCurrentIndex(page);
        look(w.get(), pages[page]);
    }
}

TEST_F(EveryWindow, TheSheetsOfTheDocumentWindow)
{
    auto w = documentWindow();
    w->show();
    InstrumentsWindowHost instruments(*w);
    auto* instrument = new NewPresetSheet(instruments, w.get());
    look(instrument, "new-instrument-sheet");
    instrument->GMRadio->click();
    look(instrument, "new-instrument-sheet-general-midi");
    instrument->close();
    ImportSheetsWindowHost sheets(*w);
    DrumAutomationSheet* drums = DrumAutomationSheet::instance(sheets);
    look(drums, "drum-automation-sheet");
    drums->close();
    SampleAutomationSheet* automation = SampleAutomationSheet::instance(sheets);
    look(automation, "sample-automation-sheet");
    automation->close();
}

TEST_F(EveryWindow, TheApplicationsWindows)
{
    App::Environment env;
    env.screen = ScreenMetrics{24, 1280, 776};
    env.resourcesFolder = resources.path();
    env.chooseDocument = [] { return std::optional<std::filesystem::path>(); };
    env.quitEventLoop = [] {};
    App app(env);
    app.thePrefs = std::make_unique<VNPrefsClass>(home.root() / "config" / "Zelvarachord 1.6 Preferences", nullptr,
                                                  nullptr, ScreenMetrics{24, 1280, 776});
    PrefsWindow::install(app);
    app.dispatchMenuItem("EditPreferences");
    PrefsWindow* prefs = PrefsWindow::existing();
    ASSERT_TRUE(prefs);
    for (int i = 0; i < 200 && !prefs->isFilled(); ++i)
        QTest::qWait(5);
    look(prefs, "preferences");
    prefs->close();
    PrefsWindow::environment() = {};

    Menu menu;
    ShellWindow shell(menu, [] { return true; });
    look(&shell, "shell");
}

TEST_F(EveryWindow, TheBankWindows)
{
    auto w = documentWindow();
    w->show();
    auto* build = new BuildWindow(std::make_shared<BuildWindowHost>(*w), nullptr);
    look(build, "build-sound-bank");
    look(DLS1VerificationWindow::showReport(build, "Instrument \"Piano\": too many regions for DLS Level 1."),
         "dls-level-1-verification");
    build->close();

    // Placed by the window manager with its buttons below the screen's edge: it comes up into view.
    const QPointer<SF2ImportWindow> sf2 = new SF2ImportWindow;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    sf2->move(area.left() + 90, area.bottom() - SF2ImportWindow::kHeight / 2);
    const int left = sf2->geometry().x();
    look(sf2, "soundfont-import");
    EXPECT_EQ(sf2->geometry().x(), left) << "moved only upwards";
    sf2->close();
    const QPointer<DLSImportWindow> dls = new DLSImportWindow;
    look(dls, "dls-import");
    dls->close();
    SF2MassImportWindow::Environment env;
    const QPointer<SF2MassImportWindow> mass =
        new SF2MassImportWindow(BankImportWindowHost::forWindow(w.get()), false, env);
    look(mass, "soundfont-mass-import");
    mass->close();
}

TEST_F(EveryWindow, TheSmallWindows)
{
    auto w = documentWindow();
    w->show();
    const QPointer<ImportProgressWindow> importing = ImportProgressWindow::open(w.get(), "Importing Samples…");
    look(importing, "import-progress");
    importing->close();
    look(ProgressWindow::current(), "progress");
    ProgressWindow::current()->close();
    LibraryExportDialog exporting("Sample 0.wav");
    look(&exporting, "library-export");
    LibNameConflictDialog conflict;
    look(&conflict, "library-name-conflict");
    NewLibraryWindow newLibrary;
    look(&newLibrary, "new-library");
    look(SplashScreen::instance(), "about");
    SplashScreen::instance()->close();
}

TEST_F(EveryWindow, TheReportWindow)
{
    ReportWindow& reports = ReportWindow::shared();
    const char* tabs[] = {"format", "soundbank", "instruments", "samples"};
    ASSERT_EQ(reports.TabPanel1->count(), 4);
    for (int tab = 0; tab < 4; ++tab) {
        reports.TabPanel1->setCurrentIndex(tab);
        look(&reports, std::string("reports-") + tabs[tab]);
    }
    reports.close();
}

}
