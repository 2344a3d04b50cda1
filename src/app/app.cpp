/*
 * Runs the application from start-up to quit. The constructor fills unset environment hooks with
 * platform defaults and wires up the menu, then Open() loads preferences, runs the start-up
 * checks, opens launch documents and starts MIDI. Menu commands go to the front window first and
 * to the application's own handlers second. Documents are opened through the document provider,
 * while docWindows, the activation order and the recent list record what is open. The shell window
 * stands in when no document window is open. Quitting closes the document windows first, and
 * Close() then does the final cleanup once.
 */
#include "app/app.h"

#include "app/documentkind.h"
#include "app/documentwindow.h"
#include "app/filetypes.h"
#include "app/menu.h"
#include "app/palettethemecolors.h"
#include "app/shellwindow.h"
#include "app/splashscreen.h"
#include "app/windowmenu.h"
#include "core/alerts.h"
#include "core/exceptions.h"
#include "core/folders.h"
#include "core/vnglobals.h"
#include "platform/midiinput.h"
#include "platform/services.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QStorageInfo>
#include <QVersionNumber>

#include <typeinfo>

extern "C" {
#include <libavformat/avformat.h>
}

namespace fs = std::filesystem;

namespace {

// Set by the constructor and cleared by the destructor, so instance() gives null outside that
// span; guarded() has a branch for that case.
App* g_app = nullptr;

// Resolves links and dots, which lets two spellings of one path compare equal. A file that does
// not exist gives nothing, since canonical() needs the whole path to be there.
std::optional<fs::path> canonicalFile(const fs::path& file)
{
    std::error_code ec;
    fs::path canon = fs::canonical(file, ec);
    if (ec)
        return std::nullopt;
    return canon;
}

// Unlike canonicalFile, this accepts a path whose last parts do not exist, and on an error it
// hands back the path as given, so callers have a path to work with either way.
fs::path weaklyCanonical(const fs::path& file)
{
    std::error_code ec;
    fs::path canon = fs::weakly_canonical(file, ec);
    return ec ? file : canon;
}

ScreenMetrics screenMetrics()
{
    ScreenMetrics m;
    // Without a primary screen the metrics keep their default values.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        m.screenWidth = screen->geometry().width();
        m.availableHeight = screen->availableGeometry().height();
        // The space above the available area is what the desktop's top panel takes.
        m.menuBarHeight = screen->availableGeometry().top() - screen->geometry().top();
    }
    return m;
}

std::optional<VersionTriple> qtRuntimeVersion()
{
    // qVersion() gives the version of the Qt library loaded at run time, which may differ from the
    // one the program was built against.
    const QVersionNumber v = QVersionNumber::fromString(QString::fromLatin1(qVersion()));
    if (v.isNull())
        return std::nullopt;
    return VersionTriple{v.majorVersion(), v.minorVersion(), v.microVersion()};
}

std::optional<VersionTriple> ffmpegRuntimeVersion()
{
    // The library packs its version into one integer, major above bit 16 and minor in bits 8 to
    // 15. For example 3870820 is 59 * 65536 + 16 * 256 + 100, which unpacks to 59.16.100.
    const unsigned v = avformat_version();
    return VersionTriple{int(v >> 16), int((v >> 8) & 0xff), int(v & 0xff)};
}

std::vector<MountedVolume> systemVolumes()
{
    std::vector<MountedVolume> volumes;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        QString name = info.name();
        // A volume without a label goes by the last part of its mount point, so /media/usb becomes
        // "usb". The root "/" has no such part and keeps an empty name.
        if (name.isEmpty())
            name = QFileInfo(info.rootPath()).fileName();
        volumes.push_back({name.toStdString(), fs::path(info.rootPath().toStdString())});
    }
    return volumes;
}

std::optional<fs::path> chooseDocumentWithDialog()
{
    QStringList patterns;
    // The patterns of both document types are joined by spaces inside one pair of brackets, the
    // form Qt expects for a single filter entry that matches several patterns.
    for (const std::string& p : FileTypes::filterPatterns("Zelvarachord Document;Zelvarachord XML Document"))
        patterns << QString::fromStdString(p);
    const QString filter = QObject::tr("Zelvarachord Documents (%1)").arg(patterns.join(' '));
    const QString file = QFileDialog::getOpenFileName(QApplication::activeWindow(), QObject::tr("Open"), QString(), filter);
    if (file.isEmpty())
        return std::nullopt;
    return fs::path(file.toStdString());
}

} // namespace

// Each function hook, the theme and the help launcher get a default here when left empty, so later
// code calls them without a test. The screen, executable and resources folder stay optional and
// are tested where they are used.
App::App(Environment environment, QObject* parent) : QObject(parent), m_env(std::move(environment))
{
    g_app = this;
    if (!m_env.prefsFile)
        m_env.prefsFile = [] { return fiZLPreferencesFolder() / VNPrefsClass::kFileName; };
    if (!m_env.theme)
        m_env.theme = std::make_shared<PaletteThemeColors>();
    if (!m_env.makeMidi)
        m_env.makeMidi = [] { return std::make_unique<platform::AlsaMidiInput>(); };
    if (!m_env.midiLog)
        m_env.midiLog = [](const std::string& line) { qInfo().noquote() << QString::fromStdString(line); };
    if (!m_env.helpLauncher)
        m_env.helpLauncher = std::make_shared<HelpViewer::SystemLauncher>();
    if (!m_env.mountedVolumes)
        m_env.mountedVolumes = systemVolumes;
    if (!m_env.systemVersion)
        m_env.systemVersion = qtRuntimeVersion;
    if (!m_env.movieToolkitVersion)
        m_env.movieToolkitVersion = ffmpegRuntimeVersion;
    if (!m_env.chooseDocument)
        m_env.chooseDocument = chooseDocumentWithDialog;
    if (!m_env.quitEventLoop)
        m_env.quitEventLoop = [] { QCoreApplication::quit(); };

    FileTypes::_Initialize();
    m_menu = std::make_unique<Menu>();
    connect(m_menu.get(), &Menu::itemChosen, this, &App::dispatchMenuItem);
    // The enabling pass is wrapped in guarded() here because an exception must not travel back
    // through Qt's signal delivery; dispatchMenuItem does the same wrapping inside itself.
    connect(m_menu.get(), &Menu::enablingRequested, this, [this] { guarded([this] { updateMenus(); }); });
    bindMenuHandlers();

    // These hooks are static and capture this object, so the destructor has to clear them before
    // the object goes away.
    SplashScreen::onShowing = [this](bool showing) { isSplashScreenShowing = showing; };
    SplashScreen::updateMenus = [this] { updateMenus(); };

    // An App can exist without a Qt application object; it then gets no activation changes and no
    // filtered events.
    if (qApp) {
        qApp->installEventFilter(this);
        // Qt has several states besides active, such as inactive and hidden. Testing appIsActive
        // keeps a move between two of those from logging a second Deactivate.
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                Activate();
            else if (appIsActive)
                Deactivate();
        });
    }
}

App::~App()
{
    if (qApp)
        qApp->removeEventFilter(this);
    SplashScreen::onShowing = nullptr;
    SplashScreen::updateMenus = nullptr;
    // The shell window was built on the menu and calls back into this object, so it is destroyed
    // here, while both are still whole.
    m_shell.reset();
    myMIDI.reset();
    // Another App may have registered itself since; its registration is left alone.
    if (g_app == this)
        g_app = nullptr;
}

App* App::instance() { return g_app; }

void App::setDocumentProvider(std::shared_ptr<DocumentProvider> provider) { m_provider = std::move(provider); }

// ---------------------------------------------------------------------------------------------
// Events

void App::Activate()
{
    VNLogAction("App Event: Activate");
    appIsActive = true;
}

void App::Deactivate()
{
    VNLogAction("App Event: Deactivate");
    appIsActive = false;
}

// Rethrows the exception to sort it by type. The four kinds below get a name for the log; an empty
// string, for a null pointer or another type, tells callers there is nothing to log.
std::string App::fatalKindName(std::exception_ptr failure)
{
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_cast&) {
        return "IllegalCastException";
    } catch (const OutOfBoundsException&) {
        return "OutOfBoundsException";
    } catch (const TypeMismatchException&) {
        return "TypeMismatchException";
    } catch (const NilObjectException&) {
        return "NilObjectException";
    } catch (...) {
        return {};
    }
}

// Logs an exception of a named kind and returns true in each case, so the program carries on. The
// log call sits inside the catch block because the pointer to the exception object is good only
// there.
bool App::UnhandledException(std::exception_ptr failure)
{
    const std::string kind = fatalKindName(failure);
    if (kind.empty())
        return true;
    const std::exception* object = nullptr;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        object = &e;
        VNLogError("UnhandledException", kind, true, object);
    } catch (...) {
        VNLogError("UnhandledException", kind, true, nullptr);
    }
    return true;
}

// The barrier between application code and Qt's event loop, through which exceptions must not
// pass. Menu commands, recent items and the enabling pass run through it. Whatever the body throws
// ends here, and work the body had left undone stays undone.
void App::guarded(const std::function<void()>& body)
{
    try {
        body();
    } catch (...) {
        if (App* app = instance()) {
            app->UnhandledException(std::current_exception());
        } else {
            const std::string kind = fatalKindName(std::current_exception());
            if (!kind.empty())
                VNLogError("UnhandledException", kind, true, nullptr);
        }
    }
}

void App::queueLaunchDocuments(const std::vector<fs::path>& files)
{
    m_launchDocuments.insert(m_launchDocuments.end(), files.begin(), files.end());
}

void App::Open()
{
    VNLogAction("App Event: Open");
    // Preferences come first: OPENApp reads the start-up action from them, and opening a document
    // needs them too.
    thePrefs = std::make_unique<VNPrefsClass>(m_env.prefsFile(), recentItems, m_env.theme.get(),
                                              m_env.screen ? *m_env.screen : screenMetrics());
    // When this check or the system audit returns false it has already called quitNow(), so
    // start-up just stops here.
    if (!CheckInstallationLocation())
        return;
    appIsActive = true;
    if (!VNAuditSystemRequirements())
        return;
    VNSetupLogFile();
    OPENApp();
    // The folders exist by now; the row pictures are loaded afresh.
    prepareFoldersAndIcons();
    ConstructOpenRecents();
    platform::midiMailbox().arm();
    InitMIDI();
    // Comes last, when launch documents and the start-up action have had their chance to open a
    // window; the shell appears if none did.
    showShellWindowIfIdle();
}

void App::prepareFoldersAndIcons()
{
    VNSetupLibraryRemoveMenuItem();
    justLaunched = true;
    // The folder functions create what is missing; no product folder at all is fatal.
    if (!fiLibraryFolder())
        throw NilObjectException("no library folder");
    if (!fiPreviewFolder())
        throw NilObjectException("no preview folder");
    LoadIcons();
}

void App::OPENApp()
{
    prepareFoldersAndIcons();
    // Must be set before the loop below. Until then OpenDocument puts a file back into
    // m_launchDocuments instead of opening it.
    m_openDone = true;
    // Documents given at launch arrive here; a file that is no sound-bank document gets its
    // alert and leaves the start-up action to run.
    const std::vector<fs::path> files = std::move(m_launchDocuments);
    // A moved-from vector has unspecified contents; clearing it gives a known empty list.
    m_launchDocuments.clear();
    for (const fs::path& file : files)
        OpenDocument(file);
    // The start-up action is 1 for a new document and 2 for the open dialog; other values open
    // nothing. It is skipped once a launch file was recognised as a sound-bank document, even if
    // no window came of it.
    if (!docOpenedFromFinder) {
        switch (thePrefs->docStartupAction) {
        case 1:
            CreateNewDocument();
            break;
        case 2:
            OpenSoundBankDocument();
            break;
        default:
            break;
        }
    }
    justLaunched = false;
    oktoremove = true;
}

void App::OpenDocument(const fs::path& file)
{
    if (!m_openDone) {
        // The document window needs the preferences: hold the file until the start-up opens it.
        m_launchDocuments.push_back(file);
        return;
    }
    VNLogAction("App Event: OpenDocument");
    if (DocumentKind::isSoundBankDocument(file)) {
        docOpenedFromFinder = true;
        thisSoundBankDocument = file;
        OpenSoundBankDocument(file);
        return;
    }
    VNAlert("Stop",
            "The file," + Quote() + file.filename().string() + Quote()
                + " is not a valid Zelvarachord Sound bank document.",
            "", "", "OK", "", true, false);
}

void App::EnableMenuItems()
{
    VNLogAction("App Event: EnableMenuItems");
    m_menu->setItemEnabled("EditPreferences", true);
    // Preferences stay available while the splash screen shows; the other three items wait until
    // it is gone. This adds to what the front window enabled, since updateMenus calls it after the
    // window's turn.
    if (!isSplashScreenShowing) {
        m_menu->setItemEnabled("AppleAboutZelvarachord", true);
        m_menu->setItemEnabled("FileNewSoundFont", true);
        m_menu->setItemEnabled("FileOpen", true);
    }
}

// Decides by name alone whether removePreviewFolder may delete a file. The bank name must be
// digits, '-' and '_', starting with a digit, before ".sf2". For example ".12-3.sf2.rsrc" is cut
// to "12-3.sf2", whose stem "12-3" passes, while "drums.sf2" and "-3.sf2" are refused.
bool App::isOwnPreviewFile(const fs::path& file)
{
    std::string name = file.filename().string();
    // A preview bank's sidecar: ".<bank name>.rsrc".
    const std::string sidecarSuffix = ".rsrc";
    if (name.size() > 1 + sidecarSuffix.size() && name[0] == '.'
        && name.compare(name.size() - sidecarSuffix.size(), sidecarSuffix.size(), sidecarSuffix) == 0)
        name = name.substr(1, name.size() - 1 - sidecarSuffix.size());
    const std::string ext = ".sf2";
    if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return false;
    const std::string stem = name.substr(0, name.size() - ext.size());
    if (stem.empty() || !std::isdigit(static_cast<unsigned char>(stem[0])))
        return false;
    for (char c : stem)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            return false;
    return true;
}

void App::removePreviewFolder(const fs::path& folder)
{
    std::error_code ec;
    // symlink_status looks at the entry itself and does not follow a link, so a link put in place
    // of the folder does not lead to deletions elsewhere.
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (ec || !fs::is_directory(status))
        return; // missing, or a link: nothing of ours to delete
    // The names are collected before the first deletion, because whether a directory iterator
    // notices entries removed during the walk is unspecified.
    std::vector<fs::path> items;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        items.push_back(it->path());
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // Each item has its own error code, so a file that cannot be deleted does not stop the
        // rest.
        std::error_code itemEc;
        if (fs::is_regular_file(fs::symlink_status(*it, itemEc)) && isOwnPreviewFile(*it))
            fs::remove(*it, itemEc);
    }
    fs::remove(folder, ec); // only when nothing else is left in it
}

void App::Close()
{
    // quitNow() calls this, and a second call must not repeat the cleanup or finish the log twice.
    if (m_closed)
        return;
    m_closed = true;
    VNLogAction("App Event: Close");
    std::optional<fs::path> preview;
    try {
        preview = fiPreviewFolder();
    } catch (const NilObjectException&) {
        // No product folder: there are no preview banks to delete.
    }
    if (preview)
        removePreviewFolder(*preview);
    VNFinishLogFile();
}

// ---------------------------------------------------------------------------------------------
// Start-up checks

std::string App::auditMessage(std::optional<VersionTriple> system, std::optional<VersionTriple> movie)
{
    // If either version is unknown there is nothing to compare, and the empty text counts as a
    // pass.
    if (!system || !movie)
        return {};
    std::string systemMessage, movieMessage;
    if (*system < kMinimumSystem)
        systemMessage = "Zelvarachord requires Qt 6.4 or higher.";
    if (*movie < kMinimumMovieToolkit)
        movieMessage = "Zelvarachord requires FFmpeg 5.0 (libavformat 59) or higher.";
    if (!systemMessage.empty() && !movieMessage.empty()) {
        const std::string product = "Zelvarachord";
        movieMessage.replace(movieMessage.find(product), product.size(), "and");
        return systemMessage + " " + movieMessage;
    }
    return systemMessage.empty() ? movieMessage : systemMessage;
}

bool App::VNAuditSystemRequirements()
{
    VNLogAction("App Method: VNAuditSystemRequirements");
    const auto system = m_env.systemVersion();
    // The movie toolkit is asked only when the system version is known, since auditMessage gives
    // no text without both.
    const auto movie = system ? m_env.movieToolkitVersion() : std::nullopt;
    const std::string text = auditMessage(system, movie);
    if (text.empty())
        return true;
    VNAlert("Stop", text, "", "", "OK", "", true, false);
    quitNow();
    return false;
}

// Matches the product name as a case-sensitive part of the volume name. With several matches the
// last one listed wins.
std::optional<MountedVolume> App::DiskImage() const
{
    std::optional<MountedVolume> candidate;
    for (const MountedVolume& v : m_env.mountedVolumes())
        if (v.name.find("Zelvarachord") != std::string::npos)
            candidate = v;
    return candidate;
}

// Returns false after warning and quitting when the program runs from the product's disk image.
// With no such volume, or one whose root is gone, start-up goes on.
bool App::CheckInstallationLocation()
{
    const auto volume = DiskImage();
    std::error_code ec;
    if (!volume || !fs::exists(volume->root, ec))
        return true;
    const fs::path root = weaklyCanonical(volume->root);
    fs::path item = m_env.executable ? *m_env.executable
                                     : fs::path(QCoreApplication::applicationFilePath().toStdString());
    bool onImage = false;
    // Climbs from the executable through its parent folders, comparing each with the volume root
    // after links are resolved. With a root of /media/Zelvarachord, the program
    // /media/Zelvarachord/bin/app matches on the third step. The root folder is its own parent,
    // which needs the explicit break; a relative path ends by becoming empty.
    while (!item.empty()) {
        if (fs::exists(item, ec) && weaklyCanonical(item) == root)
            onImage = true;
        if (item == item.parent_path())
            break;
        item = item.parent_path();
    }
    if (!onImage)
        return true;
    WarningBox("It is not advisable to run Zelvarachord from its original disk image.\n\n"
               "Please install Zelvarachord in the Applications folder.\n\n"
               "The application will now quit.");
    quitNow();
    return false;
}

fs::path App::resourcesFolder() const
{
    if (m_env.resourcesFolder)
        return *m_env.resourcesFolder;
    const fs::path exe = m_env.executable ? *m_env.executable
                                          : fs::path(QCoreApplication::applicationFilePath().toStdString());
    // Two steps up from the program file, then into share: /usr/bin/zelvarachord leads to
    // /usr/share/zelvarachord.
    return exe.parent_path().parent_path() / "share" / "zelvarachord";
}

void App::LoadIcons()
{
    const fs::path folder = resourcesFolder();
    // A picture that is missing or unreadable gives a null pixmap and no exception, so start-up
    // continues without it.
    auto load = [&](const char* name) { return QPixmap(QString::fromStdString((folder / name).string())); };
    unusedsample = load("unusedsample.png");
    usedsample = load("usedsample.png");
    usedsampleselected = load("usedsampleselected.png");
}

void App::AuditLibrary()
{
    VNLogAction("App Method: AuditLibrary");
    if (startLibraryAudit)
        startLibraryAudit();
}

void App::InitMIDI()
{
    myMIDI = m_env.makeMidi();
    // The factory may return null, in which case the application runs without MIDI input.
    if (myMIDI)
        MidiSetup::InitMIDI(*myMIDI, m_env.midiLog);
}

void App::OpenHelp() { HelpViewer::OpenHelp(resourcesFolder(), *m_env.helpLauncher); }

// ---------------------------------------------------------------------------------------------
// Quit

void App::quitNow()
{
    // Set before any window closes, so that showShellWindowIfIdle() does not bring the shell back
    // during the quit.
    m_quitting = true;
    if (SplashScreen::isOpen())
        SplashScreen::instance()->close();
    if (m_shell) {
        // The flag must be set before close(), which runs the window's close handling at once.
        m_shell->m_closingForQuit = true;
        m_shell->close();
    }
    Close();
    m_env.quitEventLoop();
}

// The quit that document windows can stop. It closes them front to back, and the first one that
// refuses ends the attempt with false; windows closed before it stay closed. Returns true when the
// application has quit or had already done so.
bool App::quitApplication()
{
    if (m_closed)
        return true;
    m_quitting = true;
    // The loop runs over a separate list, so a window that removes itself from docWindows while
    // closing does not disturb it.
    for (QWidget* w : documentWindowsFrontToBack()) {
        if (!w->close()) {
            m_quitting = false;
            return false;
        }
    }
    quitNow();
    return true;
}

void App::showShellWindowIfIdle()
{
    // The shell is for a started application with no document window that is not on its way out.
    // It is made on first need and later reused, as AddWindow merely hides it.
    if (m_quitting || m_closed || !m_openDone || !docWindows.isEmpty() || !qApp)
        return;
    if (!m_shell)
        m_shell = std::make_unique<ShellWindow>(*m_menu, [this] { return quitApplication(); });
    m_shell->show();
}

// ---------------------------------------------------------------------------------------------
// Menus

void App::bindMenuHandlers()
{
    // The handlers that record "App Menu Handler: <item name>" before they act.
    const auto bindLogged = [this](const QString& name, std::function<void()> body) {
        m_handlers.insert(name, [name, body = std::move(body)] {
            VNLogAction("App Menu Handler: " + name.toStdString());
            body();
        });
    };
    // The hooks are read when the item is chosen, not when it is bound here, so one that is
    // assigned after construction still works. An empty hook makes the item do nothing beyond its
    // log entry.
    const auto runHook = [](const std::function<void()>& hook) {
        if (hook)
            hook();
    };
    bindLogged("AppleAboutZelvarachord", [] {
        SplashScreen* box = SplashScreen::instance();
        box->show();
        box->raise();
        box->activateWindow();
        box->EnableURL();
    });
    bindLogged("FileNewSoundFont", [this] { CreateNewDocument(); });
    bindLogged("EditPreferences", [this, runHook] { runHook(showPreferencesWindow); });
    bindLogged("FileOpen", [this] { OpenSoundBankDocument(); });
    bindLogged("ApplePreferences", [this, runHook] { runHook(showPreferencesWindow); });
    bindLogged("LibraryImportfromSoundBank", [this, runHook] { runHook(importFromSoundBank); });
    m_handlers.insert("HelpZelvarachordHelp", [this] { OpenHelp(); });
    bindLogged("FileOpenSoundfont", [this, runHook] { runHook(openBankAsDocument); });
    bindLogged("FileImportSoundFont", [this, runHook] { runHook(importBankAsDocument); });
    m_handlers.insert("HelpVideoTutorials", [this] {
        if (!m_env.webSite.empty())
            platform::urlOpener()->openUrl(m_env.webSite + "/video/");
    });
    m_handlers.insert("FileQuit", [this] { quitApplication(); });
}

// An active window that takes no menu commands, such as a plain dialog, gives null and does not
// pass the command on to the document behind it. The front document is used when no window of the
// application is active.
MenuCommandTarget* App::frontCommandTarget() const
{
    if (QWidget* active = QApplication::activeWindow())
        return dynamic_cast<MenuCommandTarget*>(active);
    return FrontmostDocumentWindow;
}

void App::dispatchMenuItem(const QString& name)
{
    guarded([&] {
        // The front window may claim a command by returning true, which keeps the application's
        // handler of the same name from running as well. A name nobody handles is ignored.
        if (MenuCommandTarget* front = frontCommandTarget(); front && front->runMenuHandler(name))
            return;
        const auto it = m_handlers.constFind(name);
        if (it != m_handlers.constEnd())
            (*it)();
    });
}

// The order matters: enabling is reset, then the front window and the application add their items,
// and finishEnabling() closes the pass. Enabling done before the reset would be lost.
void App::updateMenus()
{
    m_menu->resetEnabling();
    if (MenuCommandTarget* front = frontCommandTarget())
        front->enableMenuItems(*m_menu);
    EnableMenuItems();
    m_menu->finishEnabling();
    QWidget* front = QApplication::activeWindow();
    // Qt::Tool is made of several bits that it shares with dialogs and popups, so the masked type
    // is compared whole. An active tool window leaves the window menu with no front window.
    if (front && (front->windowFlags() & Qt::WindowType_Mask) == Qt::Tool)
        front = nullptr;
    m_menu->windowMenu().refresh(documentWindowsFrontToBack(), front);
}

bool App::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The enabling pass runs before a shortcut of the bar fires (once per key press).
        static quint64 lastTimestamp = 0;
        static int lastKey = 0;
        auto* key = static_cast<QKeyEvent*>(event);
        // One key press can reach this filter several times, as Qt offers the event to the focus
        // widget and then its parents. Equal time and key mark a repeat. A timestamp of zero
        // identifies nothing, so such events are not taken for repeats.
        if (key->timestamp() == lastTimestamp && key->key() == lastKey && lastTimestamp != 0)
            break;
        if (m_menu->isItemShortcut(QKeySequence(key->keyCombination()))) {
            lastTimestamp = key->timestamp();
            lastKey = key->key();
            guarded([this] { updateMenus(); });
        }
        break;
    }
    case QEvent::WindowActivate:
        // Child widgets get this event along with their window, so anything that is not a
        // top-level window is passed over.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            noteActivated(static_cast<QWidget*>(watched));
        break;
    default:
        break;
    }
    // The filter just watches; the event still goes on to its receiver.
    return QObject::eventFilter(watched, event);
}

// Keeps m_stacking with the latest activated window first and one entry per window. Entries whose
// window has been destroyed are dropped on the way.
void App::noteActivated(QWidget* window)
{
    m_stacking.removeIf([window](const QPointer<QWidget>& w) { return w.isNull() || w == window; });
    m_stacking.prepend(window);
}

// ---------------------------------------------------------------------------------------------
// Document windows and recent documents

void App::AddWindow(DocumentWindow* window)
{
    if (!window)
        return;
    docWindows.append(window);
    if (m_shell && m_shell->isVisible())
        m_shell->hide();
}

void App::RemoveWindow(DocumentWindow* window)
{
    // Runs backwards so that a removal does not shift entries still to be checked.
    for (qsizetype i = docWindows.size() - 1; i >= 0; --i)
        if (docWindows[i] == window)
            docWindows.removeAt(i);
    // The pointer is dropped with the window, since frontCommandTarget() and the menus would
    // otherwise use a window that is gone.
    if (FrontmostDocumentWindow == window)
        FrontmostDocumentWindow = nullptr;
    showShellWindowIfIdle();
}

int32_t App::SFDocWindowCount() const { return static_cast<int32_t>(docWindows.size()); }

DocumentWindow* App::SFDocWindow(int32_t index) const
{
    if (index < 0 || index >= docWindows.size())
        return nullptr;
    return docWindows[index];
}

// Puts activated windows first, latest in front, then those not yet activated, newest first. With
// A, B and C opened in that order and just A activated, the result is A, C, B.
QList<QWidget*> App::documentWindowsFrontToBack() const
{
    QList<QWidget*> ordered;
    // m_stacking also holds top-level windows that are not documents, and may hold document
    // windows already taken off docWindows; both are filtered out.
    for (const QPointer<QWidget>& w : m_stacking)
        if (!w.isNull())
            if (auto* doc = dynamic_cast<DocumentWindow*>(w.data()); doc && docWindows.contains(doc))
                ordered << w.data();
    // Windows never activated yet: the newest counts as the frontmost of them.
    for (qsizetype i = docWindows.size() - 1; i >= 0; --i) {
        QWidget* w = docWindows[i]->widget();
        if (w && !ordered.contains(w))
            ordered << w;
    }
    return ordered;
}

// True tells the caller to open nothing. That covers a document already open, whose window is
// brought forward, and also a missing file, a path that is not a regular file, or no path. False
// means the file exists and no listed window holds it.
bool App::DocumentIsAlreadyOpened(const std::optional<fs::path>& file)
{
    if (!file)
        return true;
    const auto wanted = canonicalFile(*file);
    std::error_code ec;
    if (!wanted || !fs::is_regular_file(*wanted, ec))
        return true;
    const QList<QWidget*> windows = documentWindowsFrontToBack();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        auto* doc = dynamic_cast<DocumentWindow*>(*it);
        if (!doc)
            continue;
        // A document that has not been saved has no file to compare.
        const fs::path saved = doc->alreadySavedFolderItem();
        if (saved.empty())
            continue;
        // Both sides are resolved, so a path through a link still finds its window. A saved file
        // that has since been deleted resolves to nothing and cannot match.
        if (canonicalFile(saved) == wanted) {
            QWidget* w = *it;
            if (w->isMinimized())
                w->showNormal();
            w->show();
            w->raise();
            w->activateWindow();
            return true;
        }
    }
    return false;
}

int32_t App::NumberOfOpenRecentItems() const { return static_cast<int32_t>(recentItems.size()); }

std::optional<fs::path> App::GetOpenRecentFile(int32_t index) const
{
    if (index < 0 || index >= NumberOfOpenRecentItems())
        return std::nullopt;
    return recentItems[static_cast<size_t>(index)];
}

// Rebuilds the submenu from recentItems, so it must run again after a change to that list.
void App::ConstructOpenRecents()
{
    QMenu* submenu = m_menu->menu("FileOpenRecent");
    if (!m_menu->menu("FileMenu") || !submenu)
        return;
    const QList<QAction*> old = submenu->actions();
    for (auto it = old.crbegin(); it != old.crend(); ++it) {
        // The action is taken out at once but destroyed later, because this can run from the
        // triggered signal of one of these very actions, as with Clear Menu.
        submenu->removeAction(*it);
        (*it)->deleteLater();
    }
    const int32_t n = NumberOfOpenRecentItems();
    // recentItems keeps the newest entry last; counting down puts it at the top of the menu.
    for (int32_t i = n - 1; i >= 0; --i) {
        const auto file = GetOpenRecentFile(i);
        if (!file)
            continue;
        QAction* item = submenu->addAction(QString::fromStdString(file->filename().string()));
        item->setObjectName("OpenRecentMenuItem");
        item->setToolTip(QString::fromStdString(file->string()));
        const fs::path& mFile = *file; // the lambda keeps its own copy
        connect(item, &QAction::triggered, this, [this, mFile] { guarded([&] { OpenFile(mFile); }); });
    }
    if (n > 0) {
        submenu->addSeparator()->setObjectName("LineMenuItem");
        QAction* clear = submenu->addAction(tr("Clear Menu"));
        clear->setObjectName("ClearRecentMenuItem");
        connect(clear, &QAction::triggered, this, [this] {
            guarded([this] {
                recentItems.clear();
                ConstructOpenRecents();
            });
        });
    }
}

void App::OpenFile(const fs::path& file) { OpenSoundBankDocumentQVStyle(file); }

void App::HandleRecentMenuItems(const std::optional<fs::path>& file, DocumentWindow* window)
{
    if (!file)
        return;
    // Resolving the path first lets a file reached through a link replace its earlier entry
    // instead of adding a second.
    const fs::path entry = weaklyCanonical(*file);
    // An entry already listed moves to the newest place: with a, b, c in the list, reopening a
    // gives b, c, a. Beyond the limit, entries leave from the front, the oldest first.
    std::erase(recentItems, entry);
    recentItems.push_back(entry);
    while (recentItems.size() > static_cast<size_t>(VNPrefsClass::kMaxRecentItems))
        recentItems.erase(recentItems.begin());
    ConstructOpenRecents();
    if (window)
        window->addedToRecentItemsMenu = true;
}

// ---------------------------------------------------------------------------------------------
// Document commands

void App::CreateNewDocument()
{
    VNLogAction("App Method: CreateNewDocument");
    // Counted before the provider is called, so the count already includes this document while its
    // window is being made.
    ++newDocCount;
    if (!m_provider)
        return;
    // If the provider returns no window, the previous front document keeps its place.
    if (DocumentWindow* window = m_provider->newDocument(*this))
        FrontmostDocumentWindow = window;
}

void App::OpenSoundBankDocument()
{
    VNLogAction("App Method: OpenSoundBankDocument");
    if (const auto file = m_env.chooseDocument())
        OpenSoundBankDocument(*file);
}

void App::OpenSoundBankDocument(const fs::path& file)
{
    // XML documents take the other route, which also records them as recent; other types are
    // opened in the chunked format.
    if (DocumentKind::macType(file) == DocumentKind::kXmlType) {
        OpenSoundBankDocumentQVStyle(file);
        return;
    }
    // The check for an open document comes first, so its window is brought forward even when there
    // is no provider to open new ones.
    if (DocumentIsAlreadyOpened(file) || !m_provider)
        return;
    if (DocumentWindow* window = m_provider->openDocument(*this, file, DocumentProvider::Format::Chunked))
        FrontmostDocumentWindow = window;
}

void App::OpenSoundBankDocumentQVStyle(const fs::path& file)
{
    if (DocumentIsAlreadyOpened(file) || !m_provider)
        return;
    // The file joins the recent list only after a window was made, so a failed open leaves the
    // list as it was.
    if (DocumentWindow* window = m_provider->openDocument(*this, file, DocumentProvider::Format::Xml)) {
        FrontmostDocumentWindow = window;
        HandleRecentMenuItems(file, window);
    }
}
