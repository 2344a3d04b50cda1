// The menu bar: its items as designed, the enabling pass, dispatch by item name, shortcuts that
// run the enabling pass first, and the failure funnel.
#include "appfixture.h"
#include "engine/core/exceptions.h"
#include "gui/app/menuspec.h"
#include "gui/app/splashscreen.h"
#include "gui/app/windowmenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <set>

using namespace apptest;

namespace {

// Walks the designed spec and asks the live bar about each name, two levels deep: the items of a
// menu and their children. The names of the top menus themselves are not collected. Returning a
// set makes a comparison independent of menu order.
std::set<std::string> enabledItems(const Menu& bar)
{
    std::set<std::string> names;
    for (const MenuSpec& menu : MenuBarSpec::menus())
        for (const MenuItemSpec& item : menu.items) {
            // A separator has a name too, so it is filtered out here; otherwise its state would
            // leak into the result.
            if (item.kind != MenuItemSpec::Kind::Separator && bar.isItemEnabled(QString::fromStdString(item.name)))
                names.insert(item.name);
            for (const MenuItemSpec& child : item.children)
                if (bar.isItemEnabled(QString::fromStdString(child.name)))
                    names.insert(child.name);
        }
    return names;
}

TEST(MenuBar, MenusItemsCaptionsAndShortcutsAsDesigned)
{
    Menu bar;
    std::vector<std::string> titles;
    for (QMenu* m : bar.topMenus())
        titles.push_back(caption(m->title()).toStdString());
    // Comparing whole vectors fixes the order of the titles as well as their wording. The raw
    // titles carry access key marks, which caption() takes out first.
    EXPECT_EQ(titles, (std::vector<std::string>{"File", "Edit", "Instrument", "Sample", "Library", "Window", "Help"}));

    struct Row {
        const char* name;
        const char* caption;
        const char* shortcut;
        bool autoEnable;
    };
    // Captions are compared byte for byte, so the ellipsis character and three full stops are
    // different: "Build Sound Bank..." uses the stops. InstrumentMIDI and SampleMIDI share Ctrl+3
    // on purpose; the enabling pass decides which of them gets the key.
    const Row rows[] = {
        {"FileOpen", "Open…", "Ctrl+O", false},
        {"FileOpenSoundfont", "Open SoundFont Bank as Document…", "", true},
        {"FileImportSoundFont", "Import SoundFont Bank into Document…", "", true},
        {"FileSaveAs", "Save As…", "Ctrl+Shift+S", false},
        {"FileBuildSoundBank", "Build Sound Bank...", "Ctrl+B", false},
        {"ExportTabDelimited", "Tab-Delimited Text…", "", true},
        {"FileQuit", "Quit", "Ctrl+Q", true},
        {"EditClear", "Clear", "Ctrl+Alt+C", false},
        {"EditPreferences", "Preferences…", "Ctrl+;", false},
        {"InstrumentMIDI", "MIDI", "Ctrl+3", true},
        {"SampleMIDI", "MIDI", "Ctrl+3", true},
        {"SampleImportSampleswithAutomation", "Import Samples with Automation", "Ctrl+Shift+I", true},
        {"LibraryImport", "Import Audio File…", "Ctrl+Alt+I", false},
        {"LibraryImportfromSoundBank", "Import Samples From Sound Bank", "Ctrl+Shift+B", false},
        {"HelpZelvarachordHelp", "User Guide", "Ctrl+?", true},
        {"AppleAboutZelvarachord", "About Zelvarachord…", "", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QAction* a = bar.item(r.name);
        // ASSERT rather than EXPECT, because the lines below dereference the action.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(bar.caption(r.name).toStdString(), r.caption);
        // An empty string makes an empty key sequence, so a row with "" demands that the item has
        // no shortcut.
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromUtf8(r.shortcut)));
        EXPECT_EQ(bar.autoEnable(r.name), r.autoEnable);
    }
    // On macOS Qt uses these roles to move the items into the application menu, so a lost role
    // would leave them in the wrong place there.
    EXPECT_EQ(bar.item("AppleAboutZelvarachord")->menuRole(), QAction::AboutRole);
    EXPECT_EQ(bar.item("EditPreferences")->menuRole(), QAction::PreferencesRole);
    EXPECT_EQ(bar.item("FileQuit")->menuRole(), QAction::QuitRole);
    EXPECT_TRUE(bar.item("UntitledMenu13")->isSeparator());
    EXPECT_TRUE(bar.item("EditPrefSeperator")->isSeparator());

    // The Sample menu's order on screen.
    QStringList names;
    // The action's object name is the item name used for dispatch. Taking every action, separators
    // included, also pins where the groups divide.
    for (QAction* a : bar.menu("SampleMenu")->actions())
        names << a->objectName();
    EXPECT_EQ(names, QStringList({"SampleImportSamples", "SampleImportSampleswithAutomation", "UntitledSeparator",
                                  "SampleEditSample", "SampleRemoveSample", "SampleAddSample", "UntitledItem2",
                                  "SamplePreviewMode", "SampleSelectionMode", "SampleMIDI"}));
    // The report formats live in the File menu's submenu.
    EXPECT_EQ(bar.menu("FileExport")->actions().size(), 4);
}

TEST(MenuBar, ShortcutNotation)
{
    // Cmd becomes Ctrl and Option becomes Alt. In "Cmd++" the first plus joins and the second is
    // the key itself, so splitting at each plus would lose the key.
    const std::pair<const char*, const char*> cases[] = {
        {"Cmd+N", "Ctrl+N"},
        {"Cmd+Shift+S", "Ctrl+Shift+S"},
        {"Cmd+Option+C", "Ctrl+Alt+C"},
        {"Cmd+;", "Ctrl+;"},
        {"Cmd++", "Ctrl++"},
        {"", ""},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(MenuBarSpec::toPortableShortcut(given), expected) << given;
}

// Adds nothing to AppFixture; it gives these tests a suite name of their own while they share the
// fixture's recorders such as provider, alerts and lifecycle.
class MenuEnablingTest : public AppFixture {};

TEST_F(MenuEnablingTest, WithoutDocumentWindowsOnlyAutoItemsAndTheApplicationsFour)
{
    auto app = makeApp();
    app->updateMenus();
    // These four are not auto-enabled; the application's own part of the pass switches them on.
    // The loop below adds the items whose spec asks for auto-enabling.
    std::set<std::string> expected = {"AppleAboutZelvarachord", "EditPreferences", "FileNewSoundFont", "FileOpen"};
    for (const MenuSpec& menu : MenuBarSpec::menus())
        for (const MenuItemSpec& item : menu.items) {
            // Skips separators just as enabledItems does, so that both sets are built by the same
            // rule.
            if (item.autoEnable && item.kind != MenuItemSpec::Kind::Separator)
                expected.insert(item.name);
            for (const MenuItemSpec& child : item.children)
                if (child.autoEnable)
                    expected.insert(child.name);
        }
    expected.insert("FileExport"); // a submenu title is on while one of its items is
    // Equality of the sets fails both for an item that is wrongly on and for one that is wrongly
    // off.
    EXPECT_EQ(enabledItems(app->menuBar()), expected);
    for (const char* never : {"EditUndo", "EditCut", "EditClear", "EditTrim"})
        EXPECT_FALSE(app->menuBar().isItemEnabled(never)) << never;
    // Titles stay usable: the report submenu's items are on, so is its title.
    EXPECT_TRUE(app->menuBar().isItemEnabled("FileExport"));
    // enabledItems does not gather the names of top menus, so the set above says nothing about
    // this one.
    EXPECT_TRUE(app->menuBar().isItemEnabled("FileMenu"));

    // An auto-enabled document command with no document window does nothing.
    app->dispatchMenuItem("SampleImportSamples");
    app->dispatchMenuItem("HelpCheckforUpdates");
    // With no window to take the command, dispatch must neither create a document window nor raise
    // an alert.
    EXPECT_TRUE(provider->made.empty());
    EXPECT_TRUE(alerts->events().empty());
}

TEST_F(MenuEnablingTest, AboutBoxKeepsAboutNewAndOpenOff)
{
    auto app = makeApp();
    // The flag alone is not enough: each change is followed by updateMenus, which turns it into
    // item states.
    app->isSplashScreenShowing = true;
    app->updateMenus();
    EXPECT_TRUE(app->menuBar().isItemEnabled("EditPreferences"));
    for (const char* name : {"AppleAboutZelvarachord", "FileNewSoundFont", "FileOpen"})
        EXPECT_FALSE(app->menuBar().isItemEnabled(name)) << name;
    app->isSplashScreenShowing = false;
    app->updateMenus();
    EXPECT_TRUE(app->menuBar().isItemEnabled("FileNewSoundFont"));
}

TEST_F(MenuEnablingTest, FrontWindowGetsTheCommandFirstAndEnablesItsItems)
{
    auto app = makeApp();
    // Declared after app and so destroyed before it, which keeps the reference to the application
    // valid for the window's whole life.
    FakeDocWindow window(*app, {}, "Doc");
    // The two lists are independent: handled names the commands the window takes at dispatch,
    // enable the items it switches on during the pass. EditUndo is enabled here without being
    // handled.
    window.handled = {"FileNewSoundFont", "FileSaveDocument"};
    window.enable = {"FileSaveDocument", "EditUndo"};
    window.show();
    window.activateWindow();
    // Activation arrives through the event loop. Without this wait the pass could run while the
    // application has no front window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    app->updateMenus();
    EXPECT_TRUE(app->menuBar().isItemEnabled("FileSaveDocument"));
    EXPECT_TRUE(app->menuBar().isItemEnabled("EditUndo"));

    // Both the window and the application can run this command. The window takes it, so the
    // provider is not asked for a new document.
    app->dispatchMenuItem("FileNewSoundFont");
    EXPECT_EQ(window.ran, QStringList({"FileNewSoundFont"}));
    EXPECT_TRUE(provider->made.empty());

    // A name the window does not bind falls through to the application object.
    const int before = app->newDocCount;
    // A disabled QAction ignores trigger(), and this window does not enable the item, so it is
    // switched on by hand.
    app->menuBar().item("FileNewSoundFont")->setEnabled(true);
    window.handled.clear();
    app->menuBar().item("FileNewSoundFont")->trigger();
    EXPECT_EQ(app->newDocCount, before + 1);
    ASSERT_EQ(provider->made.size(), 1u);
    EXPECT_EQ(app->FrontmostDocumentWindow, provider->made[0]);
    // Closes the window that the provider made while the application is still alive.
    provider->made[0]->close();
}

TEST_F(MenuEnablingTest, ShortcutRunsTheEnablingPassBeforeItFires)
{
    auto app = makeApp();
    FakeDocWindow window(*app, {}, "Doc");
    // The bar has to belong to the window that receives the key press, or its shortcuts would not
    // be matched there.
    app->menuBar().createBar(&window);
    window.handled = {"SampleMIDI", "InstrumentMIDI"};
    // The sample editor page: of the two items on Ctrl+3 only the Sample menu's is on.
    window.enable = {"SampleMIDI"};
    window.disable = {"InstrumentMIDI"};
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // Stale states from before: the wrong one of the pair is on.
    app->menuBar().setItemEnabled("SampleMIDI", false);
    app->menuBar().setItemEnabled("InstrumentMIDI", true);
    // The pass must swap both states before the key is resolved. With the stale states the
    // Instrument item would run; with both items on, Qt would find Ctrl+3 ambiguous and trigger
    // neither.
    QTest::keyClick(&window, Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(window.ran, QStringList({"SampleMIDI"}));

    // A key that is no shortcut of the bar runs no pass.
    const auto countPasses = [] {
        int n = 0;
        for (const std::string& t : actionTexts())
            n += t == "App Event: EnableMenuItems";
        return n;
    };
    const int passes = countPasses();
    QTest::keyClick(&window, Qt::Key_K);
    EXPECT_EQ(countPasses(), passes);
}

TEST_F(MenuEnablingTest, HandlersOfLaterLayersRecordTheirLineAndRunTheirHook)
{
    auto app = makeApp();
    // The pointer to member lets one loop set, run and clear a different hook for each item.
    struct Case {
        const char* item;
        std::function<void()> App::*hook;
    };
    // Both preferences items lead to the same hook, yet each must record its own item name.
    const Case cases[] = {
        {"EditPreferences", &App::showPreferencesWindow},          {"ApplePreferences", &App::showPreferencesWindow},
        {"LibraryImportfromSoundBank", &App::importFromSoundBank}, {"FileOpenSoundfont", &App::openBankAsDocument},
        {"FileImportSoundFont", &App::importBankAsDocument},
    };
    for (const Case& c : cases) {
        // Without its hook the handler only records its line.
        app->dispatchMenuItem(c.item);
        EXPECT_EQ(actionTexts().back(), std::string("App Menu Handler: ") + c.item);
        // The hook keeps a reference to this counter, which lives for one turn of the loop.
        // Setting the hook back to null at the end of the turn avoids a dangling reference and
        // leaves the shared preferences hook empty for the next case.
        int runs = 0;
        (*app).*c.hook = [&runs] { ++runs; };
        app->dispatchMenuItem(c.item);
        EXPECT_EQ(runs, 1) << c.item;
        EXPECT_EQ(actionTexts().back(), std::string("App Menu Handler: ") + c.item);
        (*app).*c.hook = nullptr;
    }

    int audits = 0;
    // Called directly and not through the menu, hence the "App Method" prefix in the log. As
    // above, without a hook only the line is recorded.
    app->AuditLibrary();
    EXPECT_EQ(actionTexts().back(), "App Method: AuditLibrary");
    app->startLibraryAudit = [&audits] { ++audits; };
    app->AuditLibrary();
    EXPECT_EQ(audits, 1);
}

TEST_F(MenuEnablingTest, VideoTutorialsOpenThePageOfTheWebSite)
{
    auto app = makeApp();
    app->dispatchMenuItem("HelpVideoTutorials");
    // Comparing the whole list shows that this page was opened once and nothing else was.
    EXPECT_EQ(opener->opened(), std::vector<std::string>{"https://example.test/video/"});
}

TEST_F(MenuEnablingTest, FatalKindsInTheirOrder)
{
    // Takes the failure by value with its concrete type, so make_exception_ptr keeps that type and
    // the classification can be tested without a throw.
    const auto kind = [](auto failure) { return App::fatalKindName(std::make_exception_ptr(failure)); };
    EXPECT_EQ(kind(std::bad_cast()), "IllegalCastException");
    EXPECT_EQ(kind(OutOfBoundsException()), "OutOfBoundsException");
    EXPECT_EQ(kind(TypeMismatchException()), "TypeMismatchException");
    EXPECT_EQ(kind(NilObjectException()), "NilObjectException");
    // An empty name means "not fatal". A standard runtime_error, a plain RuntimeException and a
    // null pointer all end up there.
    EXPECT_EQ(kind(std::runtime_error("x")), "");
    EXPECT_EQ(kind(RuntimeException()), "");
    EXPECT_EQ(App::fatalKindName(nullptr), "");
}

TEST_F(MenuEnablingTest, AFatalFailureInAHandlerIsLoggedAndAsksForTheQuit)
{
    auto app = makeApp();
    // The hook throws from inside the handler. Dispatch has to catch it, or the exception would
    // end the test at the next line.
    app->showPreferencesWindow = [] { throw OutOfBoundsException("index 7"); };
    app->dispatchMenuItem("EditPreferences");
    const auto shown = alerts->alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, "Zelvarachord has encountered an error and must shutdown.");
    EXPECT_NE(shown[0].explanation.find("(UnhandledException)"), std::string::npos);
    // The handler asks for the quit through the lifecycle object and then returns; the counter
    // shows one request.
    EXPECT_EQ(lifecycle->quitRequests.load(), 1);

    // Another kind is not recorded and the program goes on.
    app->showPreferencesWindow = [] { throw std::runtime_error("not ours"); };
    app->dispatchMenuItem("EditPreferences");
    // The counts stay at the 1 left by the fatal failure above, so the second failure added
    // neither an alert nor a quit request.
    EXPECT_EQ(alerts->alerts().size(), 1u);
    EXPECT_EQ(lifecycle->quitRequests.load(), 1);
}

TEST_F(MenuEnablingTest, QuitGivesEveryDocumentItsSavePromptAndStopsWhenOneStaysOpen)
{
    auto app = makeApp();
    // Closing must not delete these windows: the test still reads them after the quit and deletes
    // them itself at the end.
    auto* kept = new FakeDocWindow(*app, {}, "Kept");
    auto* other = new FakeDocWindow(*app, {}, "Other");
    kept->show();
    other->show();
    kept->keepOpen = true;
    EXPECT_FALSE(app->quitApplication());
    EXPECT_EQ(loopQuits, 0);
    EXPECT_FALSE(app->hasQuit());
    EXPECT_EQ(kept->closeRequests, 1);
    // Whether Other was closed before Kept stopped the quit depends on the order of the windows.
    // The expected count is therefore 1 for Kept plus 1 if Other is still visible.
    EXPECT_EQ(app->SFDocWindowCount(), 1 + (other->isVisible() ? 1 : 0));

    kept->keepOpen = false;
    // A refused quit must leave nothing behind that blocks the next attempt.
    EXPECT_TRUE(app->quitApplication());
    EXPECT_EQ(loopQuits, 1);
    EXPECT_TRUE(app->hasQuit());
    EXPECT_EQ(app->SFDocWindowCount(), 0);
    delete kept;
    delete other;
}

}

TEST(AccessKeys, PickFirstLettersThenWordStartsThenAnyLetter)
{
    // Letters are given out in list order. Cut takes C, so Copy falls back to o and Clear to l;
    // the dash stays as it is; a literal ampersand is doubled; the last C finds its only letter
    // taken and gets no mark.
    EXPECT_EQ(accesskeys::marked({"Cut", "Copy", "Clear", "-", "Paste & Go", "C"}),
              (std::vector<std::string>{"&Cut", "C&opy", "C&lear", "-", "&Paste && Go", "C"}));
    // Save takes S. Save As… moves on to its next word start, A. Select All finds both S and A
    // taken and uses its first free letter, e.
    EXPECT_EQ(accesskeys::marked({"Save", "Save As…", "Select All"}),
              (std::vector<std::string>{"&Save", "Save &As…", "S&elect All"}));
    EXPECT_EQ(accesskeys::markedWith("Undo Typing", 'u'), "&Undo Typing");
    EXPECT_EQ(accesskeys::markedWith("Redo", 'u'), "Redo") << "no such letter: no mark";
    // The key comes back in lower case although the marked letter is a capital. A doubled
    // ampersand is plain text, so the next check gets 0 for "no key".
    EXPECT_EQ(accesskeys::keyOf("Save &As…"), 'a');
    EXPECT_EQ(accesskeys::keyOf("Rock && Roll"), 0);
    EXPECT_EQ(accesskeys::caption("&Paste && Go"), "Paste & Go");
}

// Every title of the bar and every item of a menu can be reached by its own key.
TEST(MenuBar, TitlesAndItemsHaveDistinctAccessKeys)
{
    Menu bar;
    // The set of seen keys is new for each call, so a key must be unique within one menu or within
    // the row of titles, not across the whole bar.
    auto keysAreDistinct = [](const QList<QAction*>& actions, const QString& where) {
        QSet<QKeySequence> seen;
        for (QAction* a : actions) {
            if (a->isSeparator() || a->text().isEmpty())
                continue;
            // Gives Alt plus the marked letter, or an empty sequence when the text has no mark,
            // which the next check reports.
            const QKeySequence key = QKeySequence::mnemonic(a->text());
            EXPECT_FALSE(key.isEmpty()) << where.toStdString() << ": " << a->text().toStdString();
            EXPECT_FALSE(seen.contains(key)) << where.toStdString() << ": " << a->text().toStdString();
            seen.insert(key);
        }
    };
    QList<QAction*> titles;
    for (QMenu* m : bar.topMenus()) {
        titles << m->menuAction();
        keysAreDistinct(m->actions(), m->title());
        for (QAction* a : m->actions())
            if (a->menu() && !a->menu()->actions().isEmpty())
                keysAreDistinct(a->menu()->actions(), a->text());
    }
    keysAreDistinct(titles, "bar");
    // The caller passes plain text and the menu puts the access key back on U. Caption then
    // returns the text without the mark.
    bar.setItemText("EditUndo", "Undo Typing");
    EXPECT_EQ(bar.item("EditUndo")->text(), "&Undo Typing");
    EXPECT_EQ(bar.caption("EditUndo"), "Undo Typing");
}

TEST(MenuBar, AltLetterAndF10OpenTheMenus)
{
    Menu menus;
    // Declared after menus, so the window goes first when the test ends.
    QWidget window;
    QMenuBar* bar = menus.createBar(&window);
    window.resize(400, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
    // The menu opens through the event loop, so the test polls for up to two seconds instead of
    // checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return menus.menu("EditMenu")->isVisible(); }, 2000));
    menus.menu("EditMenu")->close();
    (void)QTest::qWaitFor([&] { return !menus.menu("EditMenu")->isVisible(); }, 2000);
    // An open popup would take the next key press. The menu must be gone and the window active
    // again before F10 is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(&window, Qt::Key_F10);
    EXPECT_EQ(bar->activeAction(), menus.menu("FileMenu")->menuAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return menus.menu("FileMenu")->isVisible(); }, 2000));
    menus.menu("FileMenu")->close();
}
