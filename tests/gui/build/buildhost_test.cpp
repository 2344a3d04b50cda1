// The Build command over a stand-in for the document window: no window, no application object.
// What it checks and shows goes through the host, and what it needs of the preferences comes
// from its environment.
#include "engine/platform/alertpresenter.h"
#include "engine/platform/filechooser.h"
#include "engine/platform/services.h"
#include "gui/build/buildcontroller.h"
#include "gui/build/buildwindow.h"
#include "gui/docwindow/buildhost.h"
#include "support/documentbuilder.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Owns the document and a bare parent widget, and logs the controller's requests in told in the
// order they come.
class FakeBuildHost final : public BuildHost {
public:
    explicit FakeBuildHost(std::unique_ptr<Document> doc) : document(std::move(doc)) {}
    Document& buildDocument() override { return *document; }
    QWidget* buildParent() override { return &window; }
    void findMissingSampleFiles(std::function<void()> then) override
    {
        // Logged before the continuation runs, so "find missing" comes ahead of whatever the
        // continuation asks for. Because the continuation is called directly, the controller has
        // finished its check when the menu action returns.
        told.push_back("find missing");
        then();
    }
    void markUnusedSamples() override { told.push_back("mark unused"); }

    std::unique_ptr<Document> document;
    QWidget window;
    std::vector<std::string> told;
};

// Builds two samples, g0 and g1, and one instrument over a colon-separated guid list. "g0:g1" uses
// both, while "g1" leaves g0 unused. The same text serves for both list arguments of the
// instrument.
std::unique_ptr<Document> documentOf(const std::string& instrumentGuids)
{
    auto doc = testsupport::DocumentBuilder("Doc")
                   .sample("g0", "A.wav")
                   .sample("g1", "B.wav")
                   .instrument("I", 0, 0, instrumentGuids, instrumentGuids)
                   .build();
    doc->updateBuildState();
    return doc;
}

class BuildHostTest : public ::testing::Test {
protected:
    BuildController::Environment environment()
    {
        BuildController::Environment env;
        env.fileChooser = chooser;
        env.defaultEngineer = [] { return std::string("Dee"); };
        // Writes into the fixture, which outlives the controller each test makes on its own stack.
        env.appendFileExtension = [this](bool append) { appended.push_back(append); };
        return env;
    }

    // Declared ahead of services, whose initializer hands this presenter over.
    std::shared_ptr<platform::FakeAlertPresenter> alerts = std::make_shared<platform::FakeAlertPresenter>();
    platform::ScopedServices services{platform::Services{.alertPresenter = alerts}};
    std::shared_ptr<platform::FakeFileChooser> chooser = std::make_shared<platform::FakeFileChooser>();
    std::vector<bool> appended;
};

TEST_F(BuildHostTest, AnUnusedSampleIsMarkedThroughTheHostAndWarnedOverItsWindow)
{
    auto host = std::make_shared<FakeBuildHost>(documentOf("g1"));
    BuildController controller(host, environment());
    // The action returns true although no window opens: the command counts as handled once the
    // warning has been shown.
    EXPECT_TRUE(controller._FileBuildSoundBank_Action());
    // The order counts: missing files are looked for first, then the unused samples are marked.
    EXPECT_EQ(host->told, (std::vector<std::string>{"find missing", "mark unused"}));
    EXPECT_EQ(controller.buildWindow(), nullptr);
    ASSERT_EQ(alerts->alerts().size(), 1u);
    EXPECT_EQ(alerts->alerts()[0].message, BuildController::kUnusedMessage);
}

TEST_F(BuildHostTest, TheBuildWindowOpensOverTheHostWithThePreferencesEngineerAndReportsTheExtensionChoice)
{
    auto host = std::make_shared<FakeBuildHost>(documentOf("g0:g1"));
    host->window.show();
    BuildController controller(host, environment());
    // Both samples are used, so the same command passes its check and opens the window, with the
    // host's widget as parent.
    controller._FileBuildSoundBank_Action();
    BuildWindow* open = controller.buildWindow();
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(alerts->alerts().empty());
    EXPECT_EQ(open->parentWidget(), &host->window);
    EXPECT_EQ(open->EngineerField->text(), "Dee");

    open->fileextensioncheckbox->setChecked(false);
    // The samples have no library files: the build stops before it writes, after the choice was told.
    QTest::mouseClick(open->BuildButton, Qt::LeftButton);
    // Exactly one report, and a false one: the choice is passed on when Build is pressed, even
    // though this build goes no further.
    EXPECT_EQ(appended, std::vector<bool>{false});
    EXPECT_FALSE(open->isBuilding());
}

}
