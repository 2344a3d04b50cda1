#pragma once
// The application object: the one object that lives for the whole run. It receives the
// application-level events (Open, OpenDocument, Activate, Deactivate, EnableMenuItems, Close,
// UnhandledException), runs the application's menu handlers, and holds the state the rest of
// the program shares. Reached through App::instance().
#include "engine/core/instrumentsettings.h"
#include "gui/app/documentprovider.h"
#include "gui/app/helpviewer.h"
#include "gui/app/midisetup.h"
#include "gui/app/recentdocuments.h"
#include "gui/app/startupchecks.h"
#include "gui/app/vnprefsclass.h"
#include "gui/app/windowstack.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DocumentWindow;
class Menu;
class MenuCommandTarget;
class QWidget;
class ShellWindow;
class ThemeColorSource;

namespace platform {
class MidiInput;
}

class App : public QObject {
    Q_OBJECT
public:
    // Everything the application object takes from the system, so tests can give their own.
    // Members left empty take the real system's.
    struct Environment {
        std::function<std::filesystem::path()> prefsFile;
        std::shared_ptr<ThemeColorSource> theme;
        std::optional<ScreenMetrics> screen;
        std::function<std::unique_ptr<platform::MidiInput>()> makeMidi;
        MidiSetup::DisplayFn midiLog;
        std::shared_ptr<HelpViewer::Launcher> helpLauncher;
        std::function<std::vector<MountedVolume>()> mountedVolumes;
        std::optional<std::filesystem::path> executable;
        std::optional<std::filesystem::path> resourcesFolder;
        // The versions the audit tests; none: the platform can't tell.
        std::function<std::optional<VersionTriple>()> systemVersion;
        std::function<std::optional<VersionTriple>()> movieToolkitVersion;
        // The open dialog for sound-bank documents; none when cancelled.
        std::function<std::optional<std::filesystem::path>()> chooseDocument;
        // Ends the event loop (after the Close event has run).
        std::function<void()> quitEventLoop;
        // The address of the project's web site (video tutorials).
        std::string webSite;
    };

    explicit App(Environment environment = {}, QObject* parent = nullptr);
    ~App() override;
    static App* instance();

    // --- shared state -------------------------------------------------------------------
    DocumentWindow* FrontmostDocumentWindow = nullptr;
    bool AppendFileExtension = false;
    std::unique_ptr<VNPrefsClass> thePrefs;
    bool docOpenedFromFinder = false;
    std::optional<std::filesystem::path> thisSoundBankDocument;
    bool justLaunched = false;
    bool oktoremove = false;
    bool isPrefsWindowOpen = false;
    bool appIsActive = false;
    bool isSplashScreenShowing = false;
    bool isInvalidFileFormat = false;
    int32_t newDocCount = 0;
    int32_t currentPreset = 0;
    int32_t currentBank = 0;
    std::vector<InstrumentSettings> instrumentsToCopy;
    std::unique_ptr<platform::MidiInput> myMIDI;
    // The open document windows, oldest first (AddWindow and RemoveWindow change them).
    const QList<DocumentWindow*>& docWindows() const { return m_windows.documentWindows(); }
    // The recent documents, oldest first (HandleRecentMenuItems and Clear Menu change them).
    const std::vector<std::filesystem::path>& recentItems() const { return m_recent->items(); }
    // The row pictures of the document's lists.
    QPixmap unusedsample, usedsample, usedsampleselected;

    // --- what later layers install ------------------------------------------------------
    void setDocumentProvider(std::shared_ptr<DocumentProvider> provider);
    // The bodies of application handlers that belong to later layers. Each handler records its
    // "App Menu Handler: <item name>" line itself, then runs the hook (nothing when none is set).
    // Preferences (the EditPreferences and ApplePreferences items):
    std::function<void()> showPreferencesWindow;
    // Import Samples From Sound Bank:
    std::function<void()> importFromSoundBank;
    // A whole bank as a new document (FileOpenSoundfont) or into the front one
    // (FileImportSoundFont). No item of the bar carries these names.
    std::function<void()> openBankAsDocument;
    std::function<void()> importBankAsDocument;
    // Starts one run of the library audit; AuditLibrary records its line, then runs it.
    std::function<void()> startLibraryAudit;

    // --- events ---------------------------------------------------------------------------
    void Open();
    void OpenDocument(const std::filesystem::path& file);
    void Activate();
    void Deactivate();
    void EnableMenuItems();
    void Close();
    // A failure no routine caught. Fatal kinds are logged and end the run; always answers true.
    bool UnhandledException(std::exception_ptr failure);
    // The kind a failure is recorded under, or empty for a kind that is not recorded.
    static std::string fatalKindName(std::exception_ptr failure);
    // Runs `body`, turning anything it throws into UnhandledException (event loop and every
    // thread entry go through here).
    static void guarded(const std::function<void()>& body);

    // Documents given at launch wait here until the start-up can open them.
    void queueLaunchDocuments(const std::vector<std::filesystem::path>& files);

    // --- menus ------------------------------------------------------------------------------
    Menu& menuBar() const { return *m_menu; }
    // The enabling pass: automatic flags, the front window's enabling, then the application's.
    void updateMenus();
    // Runs the handler bound to the item: the front window's first, then the application's.
    void dispatchMenuItem(const QString& name);
    bool hasMenuHandler(const QString& name) const { return m_handlers.contains(name); }
    // The window that takes commands: the active window when it takes menu commands.
    MenuCommandTarget* frontCommandTarget() const;

    // --- document windows and recent documents -----------------------------------------------
    void AddWindow(DocumentWindow* window);
    void RemoveWindow(DocumentWindow* window);
    int32_t SFDocWindowCount() const;
    DocumentWindow* SFDocWindow(int32_t index) const;
    bool DocumentIsAlreadyOpened(const std::optional<std::filesystem::path>& file);
    void ConstructOpenRecents();
    int32_t NumberOfOpenRecentItems() const;
    std::optional<std::filesystem::path> GetOpenRecentFile(int32_t index) const;
    void OpenFile(const std::filesystem::path& file);
    void HandleRecentMenuItems(const std::optional<std::filesystem::path>& file, DocumentWindow* window);
    // The document windows, frontmost first.
    QList<QWidget*> documentWindowsFrontToBack() const;

    // --- document commands --------------------------------------------------------------------
    void CreateNewDocument();
    void OpenSoundBankDocument();
    void OpenSoundBankDocument(const std::filesystem::path& file);
    void OpenSoundBankDocumentQVStyle(const std::filesystem::path& file);

    // --- start-up and quit -------------------------------------------------------------------
    void OPENApp();
    bool VNAuditSystemRequirements();
    bool CheckInstallationLocation();
    std::optional<MountedVolume> DiskImage() const { return m_checks.DiskImage(); }
    void LoadIcons();
    void AuditLibrary();
    void VNSetupLibraryRemoveMenuItem() {}
    void InitMIDI();
    void OpenHelp();
    std::filesystem::path resourcesFolder() const;
    // Closes every document window through its save prompt, then runs Close and ends the
    // loop. Stops (and stays running) when a window stays open.
    bool quitApplication();
    bool hasQuit() const { return m_closed; }
    // A quit is under way (its save prompts may be showing).
    bool isQuitting() const { return m_quitting; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindMenuHandlers();
    // The first steps of OPENApp, which Open repeats after it: the library and preview folders,
    // then the row pictures.
    void prepareFoldersAndIcons();
    void quitNow();
    void showShellWindowIfIdle();

    Environment m_env;
    StartupChecks m_checks;
    std::shared_ptr<RecentDocuments> m_recent = std::make_shared<RecentDocuments>();
    WindowStack m_windows;
    std::unique_ptr<Menu> m_menu;
    std::shared_ptr<DocumentProvider> m_provider;
    QHash<QString, std::function<void()>> m_handlers;
    std::vector<std::filesystem::path> m_launchDocuments;
    bool m_openDone = false;
    bool m_closed = false;
    bool m_quitting = false;
    std::unique_ptr<ShellWindow> m_shell;
};
