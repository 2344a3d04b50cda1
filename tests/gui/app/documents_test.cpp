// The document window list, recent documents with the Open Recent submenu, and the Window menu.
#include "appfixture.h"
#include "engine/document/documentwriter.h"
#include "gui/app/windowmenu.h"

#include <QAction>
#include <QMenu>
#include <QTest>

using namespace apptest;

namespace {

class DocumentsTest : public AppFixture {
protected:
    // Writes a minimal XML document and returns its canonical path. The file has to be written
    // first, since fs::canonical fails on a missing one. Calling it again with the same name
    // rewrites the file and gives the same path.
    fs::path doc(const std::string& name)
    {
        const fs::path p = home.root() / "docs" / name;
        writeFile(p, std::string(DocumentWriter::kDeclaration) + "<soundbank/>");
        return fs::canonical(p);
    }

    // Reads the submenu from top to bottom, with "-" for a separator, so a test can compare the
    // whole layout at once.
    static QStringList submenuTexts(App& app)
    {
        QStringList texts;
        for (QAction* a : app.menuBar().menu("FileOpenRecent")->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : caption(a->text()));
        return texts;
    }
};

TEST_F(DocumentsTest, RecordingMovesToTheTopAndKeepsTen)
{
    auto app = makeApp();
    for (int i = 0; i < 10; ++i)
        app->HandleRecentMenuItems(doc("d" + std::to_string(i)), nullptr);
    // d3 is already listed, so it moves instead of being added: oldest first, the list is now d0,
    // d1, d2, d4 to d9, d3.
    app->HandleRecentMenuItems(doc("d3"), nullptr);
    EXPECT_EQ(app->NumberOfOpenRecentItems(), 10);
    EXPECT_EQ(submenuTexts(*app).front(), "d3");
    EXPECT_EQ(submenuTexts(*app).count("d3"), 1);

    // Declared after app, so it is destroyed first and leaves the list while the application still
    // exists.
    FakeDocWindow window(*app, {}, "w");
    app->HandleRecentMenuItems(doc("eleventh"), &window);
    EXPECT_TRUE(window.addedToRecentItemsMenu);
    ASSERT_EQ(app->NumberOfOpenRecentItems(), 10);
    // GetOpenRecentFile counts from the oldest entry, while the submenu shows the newest first.
    EXPECT_EQ(app->GetOpenRecentFile(0)->filename(), "d1"); // d0 was the oldest
    const QStringList texts = submenuTexts(*app);
    // Ten files, the separator and Clear Menu.
    ASSERT_EQ(texts.size(), 12);
    EXPECT_EQ(texts.front(), "eleventh");
    EXPECT_EQ(texts.mid(10), QStringList({"-", "Clear Menu"}));

    // The same file under another spelling of its path is the same entry.
    app->HandleRecentMenuItems(home.root() / "docs" / "." / "d5", nullptr);
    EXPECT_EQ(app->NumberOfOpenRecentItems(), 10);
    EXPECT_EQ(submenuTexts(*app).front(), "d5");
}

TEST_F(DocumentsTest, ClearMenuEmptiesTheSubmenuUntilTheNextRecord)
{
    auto app = makeApp();
    app->ConstructOpenRecents();
    // With nothing recorded, even the separator and Clear Menu are left out.
    EXPECT_TRUE(submenuTexts(*app).isEmpty());
    app->HandleRecentMenuItems(doc("a"), nullptr);
    QAction* clear = app->menuBar().menu("FileOpenRecent")->actions().last();
    // Stops the test if the last item is something else, since triggering a file's item would open
    // a document instead. The pointer isn't used after the trigger, because clearing empties the
    // submenu it came from.
    ASSERT_EQ(caption(clear->text()), "Clear Menu");
    clear->trigger();
    EXPECT_EQ(app->NumberOfOpenRecentItems(), 0);
    EXPECT_TRUE(submenuTexts(*app).isEmpty());
    app->HandleRecentMenuItems(doc("b"), nullptr);
    EXPECT_EQ(submenuTexts(*app), QStringList({"b", "-", "Clear Menu"}));
}

TEST_F(DocumentsTest, ChoosingARecentDocument)
{
    auto app = makeApp();
    const fs::path a = doc("a"), gone = doc("gone");
    // Recorded first, so gone sits at index 1 below a. It is deleted only after both are recorded.
    app->HandleRecentMenuItems(gone, nullptr);
    app->HandleRecentMenuItems(a, nullptr);
    fs::remove(gone);

    // Not open: opens in a new window and stays at the top.
    app->menuBar().menu("FileOpenRecent")->actions().at(0)->trigger();
    // The provider records each request to open, so this count shows whether the application
    // tried, not just whether a window appeared.
    ASSERT_EQ(provider->opened.size(), 1u);
    EXPECT_EQ(provider->opened[0].second, DocumentProvider::Format::Xml);
    ASSERT_EQ(provider->made.size(), 1u);
    EXPECT_TRUE(provider->made[0]->addedToRecentItemsMenu);

    // Open already: no second window.
    app->menuBar().menu("FileOpenRecent")->actions().at(0)->trigger();
    // The window made by the first choice is still open and reports a as its saved file, so the
    // count stays at 1.
    EXPECT_EQ(provider->opened.size(), 1u);

    // Deleted: nothing visible happens.
    app->menuBar().menu("FileOpenRecent")->actions().at(1)->trigger();
    EXPECT_EQ(provider->opened.size(), 1u);
    EXPECT_TRUE(alerts->events().empty());
    provider->made[0]->close();
}

TEST_F(DocumentsTest, WindowListLookups)
{
    auto app = makeApp();
    FakeDocWindow one(*app, {}, "one");
    FakeDocWindow two(*app, {}, "two");
    EXPECT_EQ(app->SFDocWindowCount(), 2);
    EXPECT_EQ(app->SFDocWindow(0), &one);
    // Two windows make 0 and 1 the valid indexes; one step outside on either side gives null, not
    // a failure.
    EXPECT_EQ(app->SFDocWindow(-1), nullptr);
    EXPECT_EQ(app->SFDocWindow(2), nullptr);
    FakeDocWindow* stranger = nullptr;
    // Removing a null pointer leaves the list alone.
    app->RemoveWindow(stranger);
    EXPECT_EQ(app->SFDocWindowCount(), 2);
    app->FrontmostDocumentWindow = &one;
    // Removing the front window must also clear FrontmostDocumentWindow, or the application would
    // keep pointing at a window it no longer lists.
    app->RemoveWindow(&one);
    EXPECT_EQ(app->SFDocWindowCount(), 1);
    EXPECT_EQ(app->FrontmostDocumentWindow, nullptr);
    // The recent list is empty here, so even index 0 is out of range and gives nullopt.
    EXPECT_EQ(app->GetOpenRecentFile(-1), std::nullopt);
    EXPECT_EQ(app->GetOpenRecentFile(0), std::nullopt);
}

TEST_F(DocumentsTest, DocumentAlreadyOpenedComparesExactCanonicalPaths)
{
    auto app = makeApp();
    // Two separate files that differ only in case, which needs a case-sensitive file system.
    const fs::path a = doc("Song"), b = doc("song");
    FakeDocWindow window(*app, a, "Song");
    window.show();
    // True also when there is nothing to open: no path at all, or a path with no file behind it.
    // Only an existing file that no window holds gives false, as b does below.
    EXPECT_TRUE(app->DocumentIsAlreadyOpened(std::nullopt));
    EXPECT_TRUE(app->DocumentIsAlreadyOpened(home.root() / "docs" / "missing"));
    EXPECT_TRUE(app->DocumentIsAlreadyOpened(home.root() / "docs" / ".." / "docs" / "Song"));
    EXPECT_FALSE(app->DocumentIsAlreadyOpened(b));
}

TEST_F(DocumentsTest, RecentListSurvivesARestartLessDeletedFiles)
{
    const fs::path a = doc("a"), b = doc("b"), c = doc("c");
    {
        auto app = makeApp();
        app->Open();
        for (const fs::path& p : {a, b, c})
            app->HandleRecentMenuItems(p, nullptr);
        // The two applications share no objects that carry the list; it reaches the second through
        // the preferences file in the fixture's home, so a failed save ends the test here.
        ASSERT_TRUE(app->thePrefs->SavePrefs());
        // Covers whatever windows Open() had the provider make, including none. Closing takes them
        // off the list before the application itself closes.
        for (DocumentWindow* w : provider->made)
            w->widget()->close();
        app->Close();
    }
    fs::remove(b);
    // Leaves only the second application's windows for the closing loop at the end; the first
    // one's stay owned by the provider.
    provider->made.clear();
    auto app = makeApp();
    app->Open();
    EXPECT_EQ(submenuTexts(*app), QStringList({"c", "a", "-", "Clear Menu"}));
    for (DocumentWindow* w : provider->made)
        w->widget()->close();
}

// Drives WindowMenu on a bare QMenu with plain widgets, without an App. refresh() takes the
// windows from front to back and the active window; the first five entries are fixed, so window
// items start at index 5.
class WindowMenuTest : public ::testing::Test {
protected:
    QStringList texts() const
    {
        QStringList t;
        for (QAction* a : menu.actions())
            t << (a->isSeparator() ? QStringLiteral("-") : caption(a->text()));
        return t;
    }
    // Must be declared before windows, which is constructed with its address.
    QMenu menu;
    WindowMenu windows{&menu};
};

TEST_F(WindowMenuTest, NoWindows)
{
    windows.refresh({}, nullptr);
    // Both separators stay even when no window follows the second one.
    EXPECT_EQ(texts(), QStringList({"Minimize", "Zoom", "-", "Bring All to Front", "-"}));
    EXPECT_FALSE(windows.minimizeItem()->isEnabled());
    EXPECT_FALSE(windows.zoomItem()->isEnabled());
    EXPECT_FALSE(windows.bringAllToFrontItem()->isEnabled());
    EXPECT_EQ(windows.minimizeItem()->shortcut(), QKeySequence("Ctrl+M"));
}

TEST_F(WindowMenuTest, OrderTitlesMarksAndRemoval)
{
    QWidget a, b, c, dialog(nullptr, Qt::Dialog);
    a.setWindowTitle("A");
    // "[*]" is Qt's placeholder for the modified mark, so the menu should show plain "B".
    b.setWindowTitle("B[*]");
    c.setWindowTitle("C");

    windows.refresh({&a}, &a);
    EXPECT_EQ(texts().mid(5), QStringList({"A"}));
    EXPECT_TRUE(windows.windowItems()[0]->isChecked());
    EXPECT_TRUE(windows.minimizeItem()->isEnabled());
    EXPECT_TRUE(windows.zoomItem()->isEnabled());

    // Two new windows in one pass (b in front of c): each goes on top, so c, b, then a.
    windows.refresh({&b, &c, &a}, &b);
    // From A alone, b goes above it to give B, A, and then c goes above both.
    EXPECT_EQ(texts().mid(5), QStringList({"C", "B", "A"}));
    const QList<QAction*> items = windows.windowItems();
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isChecked());

    // Closing one keeps the others' order; a new title shows at the next pass.
    c.setWindowTitle("C renamed");
    // c still exists but is missing from the list passed in, and that alone removes its item.
    windows.refresh({&b, &a}, &b);
    EXPECT_EQ(texts().mid(5), QStringList({"B", "A"}));
    // A title's own "[*]" (escaped as "[*][*]") stays; only the modified mark goes.
    a.setWindowTitle("A[*][*]2[*]");
    windows.refresh({&b, &a}, &b);
    // The pair "[*][*]" becomes one literal "[*]" and the last "[*]" is dropped, which leaves
    // "A[*]2".
    EXPECT_EQ(texts().mid(5), QStringList({"B", "A[*]2"}));

    // A dialog in front: no check mark; Minimize and Zoom follow the dialog.
    windows.refresh({&b, &a}, &dialog);
    for (QAction* item : windows.windowItems())
        EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(windows.zoomItem()->isEnabled());
    // Depends on the listed windows, not on the active one, so it stays enabled behind the dialog.
    EXPECT_TRUE(windows.bringAllToFrontItem()->isEnabled());
}

TEST_F(WindowMenuTest, ChoosingAnItemBringsItsWindowForwardAndAGoneWindowDoesNothing)
{
    // On the heap, so the test can destroy the window while its menu item still exists.
    auto* w = new QWidget;
    w->setWindowTitle("W");
    windows.refresh({w}, nullptr);
    QAction* item = windows.windowItems().at(0);
    item->trigger();
    // The window was not shown before, so choosing its item must show it as well as raise it.
    EXPECT_TRUE(w->isVisible());
    delete w;
    // Until the next refresh the item outlives its window, so the lookup must give null and not a
    // stale pointer.
    EXPECT_EQ(WindowMenu::windowOf(item), nullptr);
    item->trigger(); // nothing to bring forward
    windows.refresh({}, nullptr);
    EXPECT_TRUE(windows.windowItems().isEmpty());
}

TEST_F(WindowMenuTest, ZoomTogglesAndMinimizeDiamond)
{
    QWidget w, back;
    w.setWindowTitle("W");
    back.setWindowTitle("Back");
    w.show();
    back.show();
    // The first call maximizes and the second restores, decided by the window's state at the time
    // of the call.
    WindowMenu::zoom(&w);
    EXPECT_TRUE(w.isMaximized());
    WindowMenu::zoom(&w);
    EXPECT_FALSE(w.isMaximized());
    back.showMinimized();
    // w is in front and active, back is minimized behind it: the diamond marks the minimized
    // window and the check mark the active one.
    windows.refresh({&w, &back}, &w);
    const QList<QAction*> items = windows.windowItems();
    ASSERT_EQ(items.size(), 2);
    // Added in one pass: the window further back stands first.
    ASSERT_EQ(WindowMenu::windowOf(items[0]), &back);
    EXPECT_FALSE(items[0]->icon().isNull()); // the diamond
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->icon().isNull());
    EXPECT_TRUE(items[1]->isChecked());
}

}
