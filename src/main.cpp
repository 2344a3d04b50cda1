// Program entry: the file-type table, the single-instance hand-over, the application object and
// its menu bar, then the event loop, which raises the application's Open event first.
#include "engine/core/vnglobals.h"
#include "engine/document/document.h"
#include "engine/platform/lazylibrary.h"
#include "engine/platform/previewsynth.h"
#include "engine/platform/services.h"
#include "gui/app/app.h"
#include "gui/app/filetypes.h"
#include "gui/app/singleinstance.h"
#include "gui/app/vnprefsclass.h"
#include "gui/audioimport/audioimportcontroller.h"
#include "gui/audioimportsheets/importsheetscontroller.h"
#include "gui/audioimportsheets/sampleautomationsheet.h"
#include "gui/audition/auditioncontroller.h"
#include "gui/bankimport/dlsimportwindow.h"
#include "gui/bankimport/importoverview.h"
#include "gui/bankimport/sf2importcommands.h"
#include "gui/bankimport/sf2importwindow.h"
#include "gui/build/buildcontroller.h"
#include "gui/controls/bundlepictures.h"
#include "gui/document/docfiles.h"
#include "gui/document/docfilesenvironment.h"
#include "gui/document/openeddocumenthost.h"
#include "gui/docwindow/docfileswindowhost.h"
#include "gui/docwindow/librarypreviewplayer.h"
#include "gui/docwindow/sfdocwindow.h"
#include "gui/instruments/instrumentscontroller.h"
#include "gui/library/librarycontroller.h"
#include "gui/librarywindows/librarywindowservices.h"
#include "gui/platform/qtservices.h"
#include "gui/platform/quitsignals.h"
#include "gui/platform/startupwarmup.h"
#include "gui/platform/windowfit.h"
#include "gui/prefs/prefswindow.h"
#include "gui/reports/reportcommands.h"
#include "gui/sampleeditor/sampleeditorcontroller.h"
#include "gui/samplelist/samplelistcontroller.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// Every event goes through here: a failure that no handler caught reaches the application
// object's UnhandledException instead of ending the program.
class ZelvarachordApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            if (App* app = App::instance())
                app->UnhandledException(std::current_exception());
            return true;
        }
    }
};

// The documents of the open document windows, for the library's removal check.
std::vector<const Document*> openDocuments()
{
    std::vector<const Document*> documents;
    if (App* app = App::instance())
        for (int32_t i = 0; i < app->SFDocWindowCount(); ++i)
            if (auto* window = dynamic_cast<SFDocWindow*>(app->SFDocWindow(i)))
                documents.push_back(&window->document());
    return documents;
}

void updateMenus()
{
    if (App* app = App::instance())
        app->updateMenus();
}

// A fatal error asks for the quit from any thread; the quit runs on the GUI thread and gives
// every document window its save prompt.
class QuitThroughApp final : public platform::AppLifecycle {
public:
    void requestQuit() override
    {
        QMetaObject::invokeMethod(
            qApp,
            [] {
                App::guarded([] {
                    if (App* app = App::instance())
                        app->quitApplication();
                });
            },
            Qt::QueuedConnection);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // What the first window waits for is prepared on helper threads meanwhile: the font
    // configuration while the application object connects to the display; the session bus and the
    // window artwork while the window is built. Those two are finished before the application
    // object goes.
    platformqt::BackgroundStep fontConfiguration(platformqt::readFontConfiguration);
    ZelvarachordApplication qapp(argc, argv);
    fontConfiguration.finish();
    const platformqt::BackgroundStep sessionBus(platformqt::connectSessionBus);
    const platformqt::BackgroundStep artwork(drawWindowArtwork);
    QApplication::setApplicationName("Zelvarachord");
    QApplication::setOrganizationName("Zelvarachord");
    QApplication::setDesktopFileName("zelvarachord");
    QApplication::setQuitOnLastWindowClosed(false);
    windowfit::installForEveryWindow(&qapp);

    FileTypes::_Initialize();

    QStringList documents = QApplication::arguments().mid(1);

    SingleInstance single(SingleInstance::defaultFolder());
    if (!single.claim()) {
        if (single.handOver(documents))
            return 0;
        std::fprintf(stderr, "Zelvarachord is already running but does not answer.\n");
        return 1;
    }

    platformqt::installQtServices();
    platform::Services services = platform::currentServices();
    librarywindows::addLibraryWindows(services);
    services.appLifecycle = std::make_shared<QuitThroughApp>();
    platform::installServices(services);

    // Every document window auditions through the one synthesizer, opened with the first preview.
    // So do the library previews: one audio output for the program.
    AuditionController::Environment audition;
    audition.synth = []() -> platform::PreviewSynth& {
        static platform::PreviewSynth& synth = []() -> platform::PreviewSynth& {
            platform::PreviewSynth& s = platform::PreviewSynth::shared();
            if (const std::string& problem = platform::libfluidsynth().problem(); !problem.empty())
                VNLogNote(problem);
            VNLogNote("Preview synthesizer audio driver: " + s.driverName());
            return s;
        }();
        return synth;
    };
    LibraryPreviewPlayer::defaultSource() = [synth = audition.synth] { return &synth(); };
    LibraryController::Environment library;
    library.openDocuments = openDocuments;
    library.updateMenus = updateMenus;
    library.removalWarning = [] {
        App* app = App::instance();
        return !app || !app->thePrefs || app->thePrefs->removalWarning;
    };
    LibraryController::install(library);
    InstrumentsController::Environment instruments;
    instruments.removalWarning = library.removalWarning;
    instruments.updateMenus = updateMenus;
    InstrumentsController::install(instruments);
    AudioImportController::Environment audioImport;
    audioImport.updateMenus = updateMenus;
    audioImport.checkForExistingSampleFiles = [](QWidget& window, Document& document,
                                                 const std::function<void()>& then) {
        if (auto* docWindow = dynamic_cast<SFDocWindow*>(&window))
            OpenedDocumentHost(std::make_shared<DocFilesWindowHost>(*docWindow))
                .checkForExistingSampleFilesThen(document, then);
        else if (then)
            then();
    };
    AudioImportController::install(audioImport);

    ReportWindow::Environment reports;
    reports.webSite = ZL_WEB_SITE;
    ReportCommands::install(reports);
    SampleEditorController::Environment sampleEditor;
    sampleEditor.updateMenus = updateMenus;
    SampleEditorController::install(sampleEditor);
    ImportSheetsController::install({});
    SampleAutomationSheet::octaveLabelSource() = [] {
        App* app = App::instance();
        return app && app->thePrefs ? app->thePrefs->octaveLabel : 0;
    };

    App::Environment environment;
    environment.webSite = ZL_WEB_SITE;
    App app(environment);
    BuildController::Environment build;
    build.defaultEngineer = [&app] { return app.thePrefs ? app.thePrefs->defaultEngineer : std::string(); };
    build.appendFileExtension = [&app](bool append) { app.AppendFileExtension = append; };
    BuildController::install(build);
    SampleListController::install(SampleListController::environmentFor(app));
    audition.octaveLabel = [&app]() -> std::optional<int> {
        if (!app.thePrefs)
            return std::nullopt;
        return app.thePrefs->octaveLabel;
    };
    AuditionController::install(audition);
    DocFilesEnvironment files;
    files.importIntoLibrary = AudioImportController::importIntoLibrary;
    files.openSF2Import = [](const std::filesystem::path& f) { SF2ImportWindow::openBank(f); };
    files.openDLSImport = [](const std::filesystem::path& bank) { DLSImportWindow::open(bank); };
    docfiles::install(app, std::move(files));
    PrefsWindow::install(app);
    sf2importcommands::Environment sf2Import;
    sf2Import.openDLSImport = [](const std::filesystem::path& bank) {
        if (const auto& open = DocFilesEnvironment::current().openDLSImport)
            open(bank);
    };
    sf2importcommands::install(app, sf2Import);
    importoverview::frontWindow() = [&app] {
        return app.FrontmostDocumentWindow ? app.FrontmostDocumentWindow->widget() : nullptr;
    };
    std::vector<std::filesystem::path> launchDocuments;
    for (const QString& d : documents)
        launchDocuments.emplace_back(d.toStdString());
    app.queueLaunchDocuments(launchDocuments);

    QObject::connect(&single, &SingleInstance::documentsReceived, &app, [&app](const QStringList& paths) {
        App::guarded([&] {
            for (const QString& p : paths)
                app.OpenDocument(std::filesystem::path(p.toStdString()));
            if (paths.isEmpty())
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w->isWindow() && !w->isMinimized()) {
                        w->raise();
                        w->activateWindow();
                        break;
                    }
        });
    });
    QObject::connect(&qapp, &QCoreApplication::aboutToQuit, &app, [&app] { App::guarded([&] { app.Close(); }); });

    // Being asked to end (logout, kill, Ctrl+C in a terminal) quits the way the Quit item does.
    platformqt::QuitSignals quitSignals;
    QObject::connect(&quitSignals, &platformqt::QuitSignals::quitRequested, &app, [&app] {
        App::guarded([&] {
            if (!app.isQuitting())
                app.quitApplication();
        });
    });

    QTimer::singleShot(0, &app, [&app] { App::guarded([&] { app.Open(); }); });
    return qapp.exec();
}
