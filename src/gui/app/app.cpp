/*
 * Takes the application from start-up through menu commands and document windows to quitting. The
 * constructor fills in the environment and connects the events, Open makes the preferences and
 * runs the checks, and OPENApp opens waiting documents or performs the start-up action. A menu
 * choice goes to the front window first and then to the handler table, inside guarded, which
 * catches what the commands throw. The flags m_openDone, m_quitting and m_closed record the stage
 * reached and decide whether files are queued, the shell window may appear and closing work still
 * has to run.
 */
#include "gui/app/app.h"

#include "gui/app/rowpicture.h"

#include "engine/core/alerts.h"
#include "engine/core/exceptions.h"
#include "engine/core/folders.h"
#include "engine/core/previewfiles.h"
#include "engine/core/vnglobals.h"
#include "engine/platform/midiinput.h"
#include "engine/platform/services.h"
#include "engine/platform/systemlog.h"
#include "gui/app/documentkind.h"
#include "gui/app/documentwindow.h"
#include "gui/app/filetypes.h"
#include "gui/app/menu.h"
#include "gui/app/shellwindow.h"
#include "gui/app/splashscreen.h"
#include "gui/app/windowmenu.h"
#include "gui/controls/controlspreferences.h"
#include "gui/controls/palettethemecolors.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>

#include <typeinfo>

namespace fs = std::filesystem;

namespace {

// The destructor clears this only while it still points at the object being destroyed, so a newer
// App keeps its registration.
App* g_app = nullptr;

// Resolves links and dot segments even when the end of the path does not exist; on an error the
// path is used as given.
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

std::optional<fs::path> chooseDocumentWithDialog()
{
    const QString filter = QString::fromStdString(
        FileTypes::dialogFilter("Zelvarachord Documents", "Zelvarachord Document;Zelvarachord XML Document"));
    const QString file =
        QFileDialog::getOpenFileName(QApplication::activeWindow(), QObject::tr("Open"), QString(), filter);
    // Qt returns an empty name when the user cancels the dialog.
    if (file.isEmpty())
        return std::nullopt;
    return fs::path(file.toStdString());
}

// What the controls read of the preferences record.
ControlsPreferences controlsPreferencesOf(const VNPrefsClass& prefs)
{
    ControlsPreferences out;
    out.blackKeySelColor = toQColor(prefs.blackKeySelColor);
    out.whiteKeySelColor = toQColor(prefs.whiteKeySelColor);
    out.baseKeyColor = toQColor(prefs.baseKeyColor);
    out.octaveLabel = prefs.octaveLabel;
    return out;
}

} // namespace

// m_checks reads m_env, not the moved-from parameter, so m_env has to be declared before it in the
// class.
App::App(Environment environment, QObject* parent)
    : QObject(parent),
      m_env(std::move(environment)),
      m_checks({m_env.mountedVolumes, m_env.executable, m_env.systemVersion, m_env.movieToolkitVersion})
{
    g_app = this;
    // From here on each hook gets a default only if the caller left it empty, and later code calls
    // these hooks without testing them. The screen, resources folder and web site get no default
    // and are tested where they are used.
    if (!m_env.prefsFile)
        m_env.prefsFile = [] { return fiZLPreferencesFolder() / VNPrefsClass::kFileName; };
    if (!m_env.theme)
        m_env.theme = std::make_shared<PaletteThemeColors>();
    if (!m_env.makeMidi)
        m_env.makeMidi = [] { return std::make_unique<platform::AlsaMidiInput>(); };
    if (!m_env.midiLog)
        m_env.midiLog = platform::writeSystemLog;
    if (!m_env.helpLauncher)
        m_env.helpLauncher = std::make_shared<HelpViewer::SystemLauncher>();
    if (!m_env.chooseDocument)
        m_env.chooseDocument = chooseDocumentWithDialog;
    if (!m_env.quitEventLoop)
        m_env.quitEventLoop = [] { QCoreApplication::quit(); };

    FileTypes::_Initialize();
    m_menu = std::make_unique<Menu>();
    connect(m_menu.get(), &Menu::itemChosen, this, &App::dispatchMenuItem);
    // The pass is started by a signal, so it is guarded: an exception must not travel back through
    // Qt's signal delivery.
    connect(m_menu.get(), &Menu::enablingRequested, this, [this] { guarded([this] { updateMenus(); }); });
    bindMenuHandlers();

    // The controls see the preferences once the Open event has made the record.
    controlspreferences::setSource([this]() -> std::optional<ControlsPreferences> {
        if (!thePrefs)
            return std::nullopt;
        return controlsPreferencesOf(*thePrefs);
    });

    SplashScreen::onShowing = [this](bool showing) { isSplashScreenShowing = showing; };
    SplashScreen::updateMenus = [this] { updateMenus(); };

    if (qApp) {
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            // Leaving the active state can take several steps, such as inactive and then hidden.
            // Testing appIsActive makes Deactivate run once for them.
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
    // These static callbacks and the preferences source capture this object, so they are cleared
    // before its members go.
    SplashScreen::onShowing = nullptr;
    SplashScreen::updateMenus = nullptr;
    controlspreferences::setSource({});
    // The shell window was given a reference to the menu, so it is destroyed while the menu still
    // exists.
    m_shell.reset();
    myMIDI.reset();
    if (g_app == this)
        g_app = nullptr;
}

App* App::instance()
{
    return g_app;
}

void App::setDocumentProvider(std::shared_ptr<DocumentProvider> provider)
{
    m_provider = std::move(provider);
}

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

std::string App::fatalKindName(std::exception_ptr failure)
{
    if (!failure)
        return {};
    // Rethrowing is the way to learn the type held by an exception_ptr. The types named here count
    // as fatal; others, such as a plain std::runtime_error, give an empty name, as does a null
    // pointer.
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

bool App::UnhandledException(std::exception_ptr failure)
{
    const std::string kind = fatalKindName(failure);
    // Failures without a fatal name end here with no log entry. The answer is true on every path.
    if (kind.empty())
        return true;
    const std::exception* object = nullptr;
    // The second rethrow gets at the exception object for the log. The log call is made inside the
    // handler, where the object is certain to be alive.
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

void App::guarded(const std::function<void()>& body)
{
    try {
        body();
    } catch (...) {
        // Without an App the failure is still logged by its kind, but without the exception
        // object.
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
    // Appended, so files from several calls are opened in the order they came.
    m_launchDocuments.insert(m_launchDocuments.end(), files.begin(), files.end());
}

void App::Open()
{
    VNLogAction("App Event: Open");
    // The record comes first because the later steps read it: OPENApp takes the start-up action
    // from it, and document windows need it. Metrics supplied by the environment replace the
    // measured ones.
    thePrefs = std::make_unique<VNPrefsClass>(m_env.prefsFile(), m_recent, m_env.theme.get(),
                                              m_env.screen ? *m_env.screen : screenMetrics());
    // A check that fails has already called quitNow, so returning is enough; no log file, document
    // or MIDI input is set up.
    if (!CheckInstallationLocation())
        return;
    appIsActive = true;
    if (!VNAuditSystemRequirements())
        return;
    VNSetupLogFile();
    OPENApp();
    // The folders exist by now; the row pictures are loaded afresh.
    prepareFoldersAndIcons();
    // Needed even though opening an XML document rebuilds this menu, because start-up may have
    // opened none and the stored entries must still show.
    ConstructOpenRecents();
    // Armed ahead of InitMIDI, so the mailbox is ready before an input exists.
    platform::midiMailbox().arm();
    InitMIDI();
    // Comes after the start-up documents, so the shell window appears only when none of them
    // produced a window.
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
    // Must be set before the loop below: while it is false, OpenDocument puts files back in the
    // queue instead of opening them.
    m_openDone = true;
    // Documents given at launch arrive here; a file that is no sound-bank document gets its
    // alert and leaves the start-up action to run.
    const std::vector<fs::path> files = std::move(m_launchDocuments);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. The loop works
    // on the local list, which later additions to the queue can't disturb.
    m_launchDocuments.clear();
    for (const fs::path& file : files)
        OpenDocument(file);
    // OpenDocument sets this flag as soon as a file proves to be of the right kind, before opening
    // it, so such a file suppresses the start-up action whether or not a window results.
    if (!docOpenedFromFinder) {
        // Action 1 makes a new document and 2 asks for a file; with any other value no document is
        // opened, and Open goes on to show the shell window.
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
        // Both members are set before the call, so code that runs during the opening can already
        // read them.
        docOpenedFromFinder = true;
        thisSoundBankDocument = file;
        OpenSoundBankDocument(file);
        return;
    }
    VNAlert("Stop",
            "The file," + Quote() + file.filename().string() + Quote() +
                " is not a valid Zelvarachord Sound bank document.",
            "", "", "OK", "", true, false);
}

void App::EnableMenuItems()
{
    VNLogAction("App Event: EnableMenuItems");
    m_menu->setItemEnabled("EditPreferences", true);
    // While the splash screen shows, this pass enables nothing beyond EditPreferences.
    if (!isSplashScreenShowing) {
        m_menu->setItemEnabled("AppleAboutZelvarachord", true);
        m_menu->setItemEnabled("FileNewSoundFont", true);
        m_menu->setItemEnabled("FileOpen", true);
    }
}

void App::Close()
{
    // Makes a second call harmless: the preview folder is removed and the log finished once.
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
    // A second instance running beside the first leaves the first one's preview banks alone.
    if (preview && mayDeleteInDataFolders())
        removePreviewFolder(*preview);
    // Comes last, so the steps above can still write to the log.
    VNFinishLogFile();
}

// ---------------------------------------------------------------------------------------------
// Start-up checks

bool App::VNAuditSystemRequirements()
{
    VNLogAction("App Method: VNAuditSystemRequirements");
    // An empty message means that the requirements are met. Otherwise the user sees the text
    // before the application quits.
    const std::string text = m_checks.systemAuditMessage();
    if (text.empty())
        return true;
    VNAlert("Stop", text, "", "", "OK", "", true, false);
    quitNow();
    return false;
}

bool App::CheckInstallationLocation()
{
    if (!m_checks.runsFromDiskImage())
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
    // An executable at /usr/bin/zelvarachord gives /usr/share/zelvarachord.
    return m_checks.executable().parent_path().parent_path() / "share" / "zelvarachord";
}

void App::LoadIcons()
{
    const fs::path folder = resourcesFolder();
    // Without an application object the pictures are loaded for a ratio of 1.0.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    auto load = [&](const char* name) { return loadRowPicture(folder, name, ratio); };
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
    // When set-up fails, the note goes to both the log and the console, and the input object is
    // kept. A null object from makeMidi is passed over without a note.
    if (myMIDI && !MidiSetup::InitMIDI(*myMIDI, m_env.midiLog)) {
        VNLogNote(MidiSetup::kNoInput);
        qInfo().noquote() << MidiSetup::kNoInput;
    }
}

void App::OpenHelp()
{
    HelpViewer::OpenHelp(resourcesFolder(), *m_env.helpLauncher);
}

// ---------------------------------------------------------------------------------------------
// Quit

void App::quitNow()
{
    // Set before any window closes, because showShellWindowIfIdle tests it and would otherwise
    // bring up the shell window in the middle of quitting.
    m_quitting = true;
    if (SplashScreen::isOpen())
        SplashScreen::instance()->close();
    if (m_shell) {
        // The shell window holds a callback to quitApplication, and m_closed is not yet set at
        // this point to stop a second pass. The flag therefore has to be in place before close is
        // called.
        m_shell->m_closingForQuit = true;
        m_shell->close();
    }
    // The closing work is done before the event loop is told to end.
    Close();
    m_env.quitEventLoop();
}

bool App::quitApplication()
{
    if (m_closed)
        return true;
    m_quitting = true;
    // The list is a copy, so windows may leave m_windows as they close. If the second of three
    // refuses, the first stays closed, the third is not asked, and clearing m_quitting lets the
    // application carry on.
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
    // The shell window stands in for document windows, so it is shown only after start-up, with no
    // document window left and no quit under way.
    if (m_quitting || m_closed || !m_openDone || !m_windows.empty() || !qApp)
        return;
    // Made on first need and then kept: AddWindow only hides it. Its callback lets it ask for the
    // same orderly quit as the menu.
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
        // The handler outlives this function, so it holds its own copy of the name and the body.
        // Inserting a name again would replace the earlier handler.
        m_handlers.insert(name, [name, body = std::move(body)] {
            VNLogAction("App Menu Handler: " + name.toStdString());
            body();
        });
    };
    // The hook is tested when the item is chosen, not when it is bound, so one assigned after
    // construction takes effect and an empty one does nothing.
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

MenuCommandTarget* App::frontCommandTarget() const
{
    // An active window decides the answer even when it takes no commands, so a plain dialog gives
    // null rather than the document behind it. FrontmostDocumentWindow counts only when the
    // application has no active window.
    if (QWidget* active = QApplication::activeWindow())
        return dynamic_cast<MenuCommandTarget*>(active);
    return FrontmostDocumentWindow;
}

void App::dispatchMenuItem(const QString& name)
{
    guarded([&] {
        // A true answer means that the window has dealt with the item, and the handler of the same
        // name is then skipped. A name nobody knows is ignored.
        if (MenuCommandTarget* front = frontCommandTarget(); front && front->runMenuHandler(name))
            return;
        const auto it = m_handlers.constFind(name);
        if (it != m_handlers.constEnd())
            (*it)();
    });
}

void App::updateMenus()
{
    // The order matters: everything is reset, the front window enables its items, the application
    // adds its own, and only then is the result completed.
    m_menu->resetEnabling();
    if (MenuCommandTarget* front = frontCommandTarget())
        front->enableMenuItems(*m_menu);
    EnableMenuItems();
    m_menu->finishEnabling();
    QWidget* front = QApplication::activeWindow();
    // Qt::Tool shares bits with the other window types, so a plain bit test would match dialogs
    // too; the type is compared under the mask. An active tool window leaves the Window menu
    // without a front window.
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
        // Qt can offer one key press to several objects in turn, so a repeat with the same time
        // and key is skipped. Events without a timestamp carry 0 and are never taken for repeats.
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
        // The filter sees objects that are not widgets, so the type is tested before the cast.
        // Child widgets receive this event as well, and only the window itself is to be noted.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            m_windows.noteActivated(static_cast<QWidget*>(watched));
        break;
    default:
        break;
    }
    // The base class answers false, so this filter observes events without consuming them.
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Document windows and recent documents

void App::AddWindow(DocumentWindow* window)
{
    if (!window)
        return;
    m_windows.add(window);
    // A document window takes the place of the shell window, which RemoveWindow may bring back
    // later.
    if (m_shell && m_shell->isVisible())
        m_shell->hide();
}

void App::RemoveWindow(DocumentWindow* window)
{
    // The window has to leave the list before showShellWindowIfIdle runs, since that tests whether
    // the list is empty. Clearing the front pointer keeps menu commands from reaching a window
    // that has gone.
    m_windows.remove(window);
    if (FrontmostDocumentWindow == window)
        FrontmostDocumentWindow = nullptr;
    showShellWindowIfIdle();
}

int32_t App::SFDocWindowCount() const
{
    return m_windows.count();
}

DocumentWindow* App::SFDocWindow(int32_t index) const
{
    return m_windows.at(index);
}

QList<QWidget*> App::documentWindowsFrontToBack() const
{
    return m_windows.frontToBack();
}

bool App::DocumentIsAlreadyOpened(const std::optional<fs::path>& file)
{
    std::error_code ec;
    // No file, or a path that is not a regular file, also answers true: the open commands take
    // that as a sign to do nothing further.
    if (!file || !fs::is_regular_file(*file, ec))
        return true;
    DocumentWindow* doc = m_windows.showing(*file);
    if (!doc)
        return false;
    QWidget* w = doc->widget();
    // A minimized window has to be restored first; raising it alone would leave it minimized.
    if (w->isMinimized())
        w->showNormal();
    w->show();
    w->raise();
    w->activateWindow();
    return true;
}

int32_t App::NumberOfOpenRecentItems() const
{
    return static_cast<int32_t>(m_recent->size());
}

std::optional<fs::path> App::GetOpenRecentFile(int32_t index) const
{
    return m_recent->at(index);
}

void App::ConstructOpenRecents()
{
    QMenu* submenu = m_menu->menu("FileOpenRecent");
    // Nothing is rebuilt when either menu is absent.
    if (!m_menu->menu("FileMenu") || !submenu)
        return;
    const QList<QAction*> old = submenu->actions();
    for (auto it = old.crbegin(); it != old.crend(); ++it) {
        // The action leaves the menu at once but is deleted later, because this rebuild can be
        // running inside that action's own triggered signal, as with Clear Menu.
        submenu->removeAction(*it);
        (*it)->deleteLater();
    }
    const int32_t n = NumberOfOpenRecentItems();
    // Runs backwards, so the last entry of the list stands at the top: with three entries the
    // order is 2, 1, 0. An index without a file is skipped.
    for (int32_t i = n - 1; i >= 0; --i) {
        const auto file = GetOpenRecentFile(i);
        if (!file)
            continue;
        // A file name's "&" is shown, not taken for an access key.
        QAction* item = submenu->addAction(
            QString::fromStdString(file->filename().string()).replace(QLatin1Char('&'), QLatin1String("&&")));
        item->setObjectName("OpenRecentMenuItem");
        item->setToolTip(QString::fromStdString(file->string()));
        const fs::path& mFile = *file; // the lambda keeps its own copy
        connect(item, &QAction::triggered, this, [this, mFile] { guarded([&] { OpenFile(mFile); }); });
    }
    if (n > 0) {
        submenu->addSeparator()->setObjectName("LineMenuItem");
        QAction* clear = submenu->addAction(tr("&Clear Menu"));
        clear->setObjectName("ClearRecentMenuItem");
        connect(clear, &QAction::triggered, this, [this] {
            guarded([this] {
                // The rebuild that follows finds no entries, so the submenu ends up empty, without
                // the separator or this item.
                m_recent->clear();
                ConstructOpenRecents();
            });
        });
    }
}

void App::OpenFile(const fs::path& file)
{
    // Recent items skip the type test in OpenSoundBankDocument and are opened as XML.
    OpenSoundBankDocumentQVStyle(file);
}

void App::HandleRecentMenuItems(const std::optional<fs::path>& file, DocumentWindow* window)
{
    if (!file)
        return;
    // The resolved path is stored, so a file reached through a link is recorded under its real
    // location.
    m_recent->record(weaklyCanonical(*file));
    ConstructOpenRecents();
    if (window)
        window->addedToRecentItemsMenu = true;
}

// ---------------------------------------------------------------------------------------------
// Document commands

void App::CreateNewDocument()
{
    VNLogAction("App Method: CreateNewDocument");
    // Counted before the provider is asked, so the provider sees a number that includes the new
    // document. The count also rises when no document results.
    ++newDocCount;
    if (!m_provider)
        return;
    // A null window leaves the current front window in place.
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
    // XML documents go to the other method before the check for open windows, because that method
    // makes the check itself.
    if (DocumentKind::macType(file) == DocumentKind::kXmlType) {
        OpenSoundBankDocumentQVStyle(file);
        return;
    }
    // The check comes first in the condition, so a document already open is brought to the front
    // even when there is no provider.
    if (DocumentIsAlreadyOpened(file) || !m_provider)
        return;
    if (DocumentWindow* window = m_provider->openDocument(*this, file, DocumentProvider::Format::Chunked))
        FrontmostDocumentWindow = window;
}

void App::OpenSoundBankDocumentQVStyle(const fs::path& file)
{
    if (DocumentIsAlreadyOpened(file) || !m_provider)
        return;
    if (DocumentWindow* window = m_provider->openDocument(*this, file, DocumentProvider::Format::Xml)) {
        FrontmostDocumentWindow = window;
        // Recorded only once a window exists, so a file that failed to open does not enter the
        // recent list.
        HandleRecentMenuItems(file, window);
    }
}
