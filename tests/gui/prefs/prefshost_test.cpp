// The preferences window over a stand-in for the program: no application object, no document
// window. What it reads and tells goes through the host alone.
#include "engine/platform/alertpresenter.h"
#include "engine/platform/services.h"
#include "fixedtheme.h"
#include "gui/app/vnprefsclass.h"
#include "gui/docwindow/prefshost.h"
#include "gui/prefs/prefswindow.h"
#include "support/testpaths.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// Each notification is added as a word to one list, so a test can check the order across different
// calls and not just that they came.
class FakePrefsHost final : public PrefsHost {
public:
    // Null while no record is set, which a test brings about by resetting `prefs`.
    VNPrefsClass* preferences() override { return prefs.get(); }
    fs::path resourcesFolder() const override { return resources; }
    void setPreferencesWindowOpen(bool open) override { told.push_back(open ? "open" : "closed"); }
    DocumentWindow* frontDocumentWindow() override { return nullptr; }
    void keyPicturesChanged() override { told.push_back("key pictures"); }
    void updateMenus() override { told.push_back("menus"); }

    std::unique_ptr<VNPrefsClass> prefs;
    fs::path resources;
    std::vector<std::string> told;
};

class PrefsHostTest : public ::testing::Test {
protected:
    PrefsHostTest()
    {
        fs::create_directories(resources.path() / "Themes");
        // The file's name without its suffix is the row expected in the theme menu.
        std::ofstream(resources.path() / "Themes" / "Graphite.rsrc") << "theme";
        host->resources = resources.path();
        // The record gets a bare pointer to the theme, which the fixture's shared pointer keeps
        // alive. `theme` is declared before `host`, so it is destroyed later.
        host->prefs =
            std::make_unique<VNPrefsClass>(home.root() / "Prefs", nullptr, theme.get(), ScreenMetrics{24, 1280, 776});
        PrefsWindow::environment().host = host;
    }
    ~PrefsHostTest() override
    {
        if (PrefsWindow* w = PrefsWindow::existing())
            w->close();
        // No event loop runs between tests, so the closed window's deferred deletion is delivered
        // by hand while the host still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The environment outlasts the fixture, so it is cleared to let go of this test's host.
        PrefsWindow::environment() = {};
    }

    PrefsWindow& open()
    {
        PrefsWindow::showFor(*host);
        PrefsWindow* w = PrefsWindow::existing();
        EXPECT_TRUE(w);
        // The window is filled some time after it is shown; this waits up to 200 times 5 ms, about
        // a second.
        for (int i = 0; i < 200 && w && !w->isFilled(); ++i)
            QTest::qWait(5);
        return *w;
    }

    testsupport::ScopedXdgHome home;
    testsupport::TempDir resources;
    std::shared_ptr<prefstest::FixedTheme> theme = std::make_shared<prefstest::FixedTheme>();
    std::shared_ptr<FakePrefsHost> host = std::make_shared<FakePrefsHost>();
    // Puts a fake alert presenter in place for the life of the fixture, so an alert can't open a
    // real dialog and stall the test.
    platform::ScopedServices services{[] {
        platform::Services s;
        s.alertPresenter = std::make_shared<platform::FakeAlertPresenter>();
        return s;
    }()};
};

TEST_F(PrefsHostTest, OkStoresIntoTheHostsRecordAndTellsTheHostInOrder)
{
    host->prefs->defaultEngineer = "Bea";
    PrefsWindow& w = open();
    ASSERT_TRUE(w.isFilled());
    EXPECT_EQ(host->told, std::vector<std::string>{"open"});
    EXPECT_EQ(w.NameField->text(), "Bea");
    // The theme list is read from the host's resources folder.
    EXPECT_GE(w.ThemePMenu->findText("Graphite"), 1);

    w.NameField->setText("Cy");
    w.OKPBtn->click();
    EXPECT_EQ(host->prefs->defaultEngineer, "Cy");
    EXPECT_TRUE(fs::exists(home.root() / "Prefs"));
    // The key pictures are redone while the window still counts as open, and the menus are updated
    // only after the host has heard that it closed.
    EXPECT_EQ(host->told, (std::vector<std::string>{"open", "key pictures", "closed", "menus"}));
    EXPECT_EQ(PrefsWindow::existing(), nullptr);
}

TEST_F(PrefsHostTest, NothingOpensWhileTheHostHasNoRecord)
{
    // Without a record there is nothing to show or store, so the host must not even be told
    // "open", which no "closed" would follow.
    host->prefs.reset();
    PrefsWindow::showFor(*host);
    EXPECT_EQ(PrefsWindow::existing(), nullptr);
    EXPECT_TRUE(host->told.empty());
}

}
