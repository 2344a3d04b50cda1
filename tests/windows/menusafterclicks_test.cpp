// The document window's menus as a user finds them: rows picked with the mouse in the three lists,
// pages opened from the toolbar, then each menu opened from the window's own menu bar and read
// while it is open. Ctrl+D adds the picked sample to the picked instrument, also after a menu was
// opened and left with Escape.
#include "engine/core/folders.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/applifecycle.h"
#include "engine/platform/previewsynth.h"
#include "engine/platform/services.h"
#include "gui/app/accesskeys.h"
#include "gui/app/app.h"
#include "gui/app/menu.h"
#include "gui/audition/auditioncontroller.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/docwindowcollaborators.h"
#include "gui/docwindow/docwindowprovider.h"
#include "gui/docwindow/docwindowstate.h"
#include "gui/docwindow/sfdocwindow.h"
#include "gui/docwindow/toolbaritems.h"
#include "gui/instruments/instrumentscontroller.h"
#include "gui/library/librarycontroller.h"
#include "gui/sampleeditor/sampleeditorcontroller.h"
#include "gui/samplelist/samplelistcontroller.h"
#include "support/documentbuilder.h"
#include "support/sinewav.h"
#include "support/testpaths.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>

namespace {

class MenusAfterClicks : public ::testing::Test {
protected:
    MenusAfterClicks() : scoped(services())
    {
        const auto updateMenus = [this] {
            if (app)
                app->updateMenus();
        };
        LibraryController::Environment library;
        library.updateMenus = updateMenus;
        LibraryController::install(library);
        InstrumentsController::Environment instruments;
        instruments.updateMenus = updateMenus;
        InstrumentsController::install(instruments);
        AuditionController::Environment audition;
        audition.synth = [this]() -> platform::PreviewSynth& { return synth; };
        AuditionController::install(audition);
        SampleEditorController::Environment editor;
        editor.updateMenus = updateMenus;
        SampleEditorController::install(editor);
        App::Environment env;
        env.screen = ScreenMetrics{24, 1280, 776};
        env.resourcesFolder = home.root() / "resources";
        env.quitEventLoop = [] {};
        app = std::make_unique<App>(env);
        SampleListController::install(SampleListController::environmentFor(*app));
        for (int i = 0; i < 4; ++i)
            testsupport::writeSineWav(*fiLibraryFolder() / ("s" + std::to_string(i) + ".wav"),
                                      {.dataBytes = 44100 * 2});
    }
    ~MenusAfterClicks() override
    {
        for (DocumentWindow* w : app->docWindows())
            delete w->widget();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DocWindowCollaborators::makers() = savedMakers;
        app.reset();
    }

    platform::Services services()
    {
        platform::Services s;
        s.alertPresenter = alerts;
        s.appLifecycle = std::make_shared<platform::FakeAppLifecycle>();
        return s;
    }

    // Three samples s0..s2 (guids g0..g2); the instrument "Piano" holds the first two. The
    // library holds s0..s3.
    SFDocWindow& openWindow()
    {
        testsupport::DocumentBuilder doc("Menus");
        for (int i = 0; i < 3; ++i)
            doc.sample("g" + std::to_string(i), "s" + std::to_string(i) + ".wav", {36, 60, 84}, 44100);
        doc.instrument("Piano", 0, 0, "g0:g1", "s0.wav:s1.wav");
        auto document = doc.build();
        document->setDirty(false);
        auto* w =
            dynamic_cast<SFDocWindow*>(DocWindowProvider::openWindowOver(*app, std::move(document), nullptr).window);
        EXPECT_TRUE(w);
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return *w;
    }

    testsupport::ScopedXdgHome home;
    std::shared_ptr<platform::FakeAlertPresenter> alerts = std::make_shared<platform::FakeAlertPresenter>();
    platform::ScopedServices scoped;
    platform::PreviewSynth synth{platform::PreviewSynth::Options{.audioOutput = false}};
    DocWindowCollaborators::Makers savedMakers = DocWindowCollaborators::makers();
    std::unique_ptr<App> app;
};

// What a hand does to the window.
struct User {
    SFDocWindow& w;

    void click(DocListBox* list, const QModelIndex& index, Qt::KeyboardModifiers keys = {}) const
    {
        ASSERT_TRUE(index.isValid());
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, list->visualRect(index).center());
    }
    void sample(int row, Qt::KeyboardModifiers keys = {}) const
    {
        click(w.SamplesLBox, w.SamplesLBox->model()->index(row, 0), keys);
    }
    void instrument(int row) const { click(w.InstrumentsLBox, w.InstrumentsLBox->model()->index(row, 0)); }
    // A sample row shown under an open instrument.
    void instrumentSample(int row, int child) const
    {
        w.InstrumentsLBox->expand(w.InstrumentsLBox->model()->index(row, 0));
        click(w.InstrumentsLBox,
              w.InstrumentsLBox->model()->index(child, 0, w.InstrumentsLBox->model()->index(row, 0)));
    }
    void library(int row, Qt::KeyboardModifiers keys = {}) const
    {
        click(w.LibraryListbox, w.LibraryListbox->model()->index(row, 0), keys);
    }
    void toolbar(QAction* item) const
    {
        QWidget* button = w.toolbar->widgetForAction(item);
        ASSERT_TRUE(button);
        ASSERT_TRUE(item->isEnabled()) << item->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void key(int key, Qt::KeyboardModifiers keys = {}) const
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, Qt::Key(key), keys);
    }

    // Opens the menu headed by `title` with a click on its title in the window's menu bar.
    QMenu* openMenu(Menu& bar, const char* title) const
    {
        QMenu* menu = bar.menu(title);
        auto* menuBar = w.findChild<QMenuBar*>();
        if (!menu || !menuBar)
            return nullptr;
        QTest::mouseClick(menuBar, Qt::LeftButton, {}, menuBar->actionGeometry(menu->menuAction()).center());
        return QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000) ? menu : nullptr;
    }
    // Leaves an open menu the way a user does with the keyboard.
    static void escape(QMenu* menu) { QTest::keyClick(menu, Qt::Key_Escape); }
};

// One item as the open menu shows it: enabled or not, and its caption when the case names one.
struct Item {
    const char* menu;
    const char* name;
    bool enabled;
    const char* caption = nullptr;
};

TEST_F(MenusAfterClicks, EachMenuAgreesWithTheRowsPickedAndThePage)
{
    struct Case {
        const char* what;
        std::function<void(const User&)> steps;
        std::vector<Item> items;
        // Toolbar items and their states while the menus are open.
        std::vector<std::pair<const char*, bool>> toolbar = {};
    };
    const std::vector<Case> cases = {
        {"one sample row",
         [](const User& u) { u.sample(1); },
         {{"SampleMenu", "SampleEditSample", true, "Edit Sample…"},
          {"SampleMenu", "SampleRemoveSample", true, "Remove Sample"},
          {"SampleMenu", "SampleAddSample", false, "Add Sample To Instrument"},
          {"SampleMenu", "SamplePreviewMode", false},
          {"EditMenu", "EditSelectAll", true, "Select All Samples"},
          // Copy takes instruments only; Paste is offered whatever the clipboard holds.
          {"EditMenu", "EditKopy", false},
          {"EditMenu", "EditPaste", true},
          {"FileMenu", "FileSaveDocument", false},
          {"FileMenu", "FileSaveAs", true}},
         {{"ToolbarEditSample", true}, {"RemoveButton", true}}},
        {"an instrument row, then a sample row",
         [](const User& u) {
             u.instrument(0);
             u.sample(2);
         },
         {{"SampleMenu", "SampleAddSample", true, "Add Sample To Instrument"},
          {"SampleMenu", "SampleEditSample", true, "Edit Sample…"},
          {"InstrumentMenu", "InstrumentEditInst", false}},
         {{"AddToInstButtonBevel", true}, {"RemoveButton", true}}},
        {"an instrument row, then two sample rows",
         [](const User& u) {
             u.instrument(0);
             u.sample(0);
             u.sample(2, Qt::ControlModifier);
         },
         {{"SampleMenu", "SampleEditSample", true, "Edit Samples…"},
          {"SampleMenu", "SampleRemoveSample", true, "Remove Samples"},
          {"SampleMenu", "SampleAddSample", true, "Add Samples To Instrument"}}},
        {"an instrument row",
         [](const User& u) { u.instrument(0); },
         {{"InstrumentMenu", "InstrumentEditInst", true},
          {"InstrumentMenu", "InstrumentRemoveInst", true, "Remove Instrument"},
          {"InstrumentMenu", "InstrumentNewInstrument", true},
          {"EditMenu", "EditKopy", true},
          {"EditMenu", "EditSelectAll", true, "Select All Instruments"},
          {"SampleMenu", "SampleEditSample", false}},
         {{"PreviewInstButton", true}, {"RemoveInstPBtnBevel", true}}},
        {"a sample row under an instrument",
         [](const User& u) { u.instrumentSample(0, 1); },
         {{"InstrumentMenu", "InstrumentRemoveSample", true, "Remove Sample From Instrument"},
          {"InstrumentMenu", "InstrumentEditInst", false},
          {"InstrumentMenu", "InstrumentRemoveInst", false}},
         {{"RemoveSmplPBtnBevel", true}}},
        {"one library row",
         [](const User& u) { u.library(0); },
         {{"Library", "LibraryRemove", true, "Remove Audio File"},
          {"Library", "LibraryAdd", true, "Add Audio File to Samples"},
          {"Library", "LibraryPreview", true},
          {"Library", "LibraryExportAudio", true, "Export Audio File"},
          {"EditMenu", "EditSelectAll", true, "Select All Library Samples"},
          {"SampleMenu", "SampleEditSample", false}}},
        {"three library rows",
         [](const User& u) {
             u.library(0);
             u.library(2, Qt::ShiftModifier);
         },
         {{"Library", "LibraryRemove", true, "Remove Audio Files"},
          {"Library", "LibraryAdd", true, "Add Audio Files to Samples"},
          {"Library", "LibraryPreview", false},
          {"Library", "LibraryExportAudio", true, "Export Audio Files"}}},
        {"the sample editor, opened from the toolbar",
         [](const User& u) {
             u.sample(1);
             u.toolbar(u.w.ToolbarEditSample);
             ASSERT_TRUE(QTest::qWaitFor([&] { return !u.w.state.isPlayerLoading; }, 5000));
         },
         {{"SampleMenu", "SamplePreviewMode", true},
          {"SampleMenu", "SampleSelectionMode", true},
          {"SampleMenu", "SampleMIDI", true},
          {"SampleMenu", "SampleEditSample", false},
          {"InstrumentMenu", "InstrumentMIDI", false},
          {"InstrumentMenu", "InstrumentNewInstrument", false}}},
        {"the instrument editor, opened from the toolbar",
         [](const User& u) {
             u.instrument(0);
             u.toolbar(u.w.PreviewInstButton);
         },
         {{"InstrumentMenu", "InstrumentMIDI", true},
          {"InstrumentMenu", "InstrumentEditInst", false},
          {"SampleMenu", "SamplePreviewMode", false},
          {"SampleMenu", "SampleMIDI", false}}},
        {"a sample added with Ctrl+D",
         [](const User& u) {
             u.instrument(0);
             u.sample(2);
             u.key(Qt::Key_D, Qt::ControlModifier);
         },
         {{"FileMenu", "FileSaveDocument", true}, {"FileMenu", "FileBuildSoundBank", true}}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SFDocWindow& w = openWindow();
        const User user{w};
        c.steps(user);
        std::ostringstream wrong;
        std::string open;
        QMenu* menu = nullptr;
        for (const Item& item : c.items) {
            if (open != item.menu) {
                if (menu)
                    User::escape(menu);
                menu = user.openMenu(app->menuBar(), item.menu);
                open = item.menu;
                ASSERT_TRUE(menu) << item.menu;
                for (const auto& [name, enabled] : c.toolbar) {
                    const auto* action = w.findChild<QAction*>(name);
                    ASSERT_TRUE(action) << name;
                    if (action->isEnabled() != enabled)
                        wrong << "  toolbar " << name << (enabled ? " disabled" : " enabled") << " with " << item.menu
                              << " open\n";
                }
            }
            if (app->menuBar().isItemEnabled(item.name) != item.enabled)
                wrong << "  " << item.name << (item.enabled ? " disabled" : " enabled") << "\n";
            const std::string caption = accesskeys::caption(app->menuBar().item(item.name)->text().toStdString());
            if (item.caption && caption != item.caption)
                wrong << "  " << item.name << " reads \"" << caption << "\", not \"" << item.caption << "\"\n";
        }
        if (menu)
            User::escape(menu);
        EXPECT_TRUE(wrong.str().empty()) << c.what << ":\n" << wrong.str();
        delete &w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MenusAfterClicks, CtrlDAddsThePickedSampleAlsoAfterAMenuWasLookedAt)
{
    SFDocWindow& w = openWindow();
    const User user{w};
    user.instrument(0);
    user.sample(2);
    QMenu* menu = user.openMenu(app->menuBar(), "SampleMenu");
    ASSERT_TRUE(menu);
    User::escape(menu);
    user.key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(w.document().displayedCell(0, 2), "g0:g1:g2");
}

}
