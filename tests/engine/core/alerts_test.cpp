// VNAlert's button codes, icons and beep, through the fake presenter.
#include "engine/core/alerts.h"

#include <gtest/gtest.h>

#include "engine/core/vnglobals.h"
#include "engine/platform/services.h"

using platform::AlertAnswer;
using platform::AlertIcon;

namespace {

// Each test gets its own fake presenter, so recorded events start empty. The fake is declared
// before the scoped services because their initializer reads it.
struct AlertsTest : ::testing::Test {
    std::shared_ptr<platform::FakeAlertPresenter> fake = std::make_shared<platform::FakeAlertPresenter>();
    platform::ScopedServices scoped{[this] {
        platform::Services s;
        s.alertPresenter = fake;
        return s;
    }()};
};

}

// The captions are passed as alternate, cancel, default, which is not the order of the codes:
// default gives 2, cancel 1, alternate 0, and no answer -1.
TEST_F(AlertsTest, ButtonCodes)
{
    struct Case {
        AlertAnswer answer;
        int code;
    } cases[] = {
        {AlertAnswer::Default, 2}, {AlertAnswer::Cancel, 1}, {AlertAnswer::Alternate, 0}, {AlertAnswer::None, -1}};
    for (auto c : cases) {
        // One answer is scripted for each call, and the next VNAlert uses it up.
        fake->script({c.answer});
        EXPECT_EQ(VNAlert("Caution", "Save changes?", "Don't Save", "Cancel", "Save", "D", false, true), c.code);
    }
    auto r = fake->alerts().at(0);
    EXPECT_EQ(r.defaultCaption, "Save");
    EXPECT_EQ(r.cancelCaption, "Cancel");
    EXPECT_EQ(r.alternateCaption, "Don't Save");
    // The "D" argument sets the mnemonic on the alternate button; the one-button test passes an
    // empty string and gets none.
    EXPECT_TRUE(r.alternateMnemonic);
    EXPECT_EQ(r.explanation, "");
}

TEST_F(AlertsTest, OneButtonAlertAnswersOnlyItsButton)
{
    // The second scripted answer is Cancel, but the cancel caption is empty, so the call gives -1
    // instead of 1.
    fake->script({AlertAnswer::Default, AlertAnswer::Cancel});
    EXPECT_EQ(VNAlert("Note", "Done.", "", "", "OK", "", false, false), 2);
    // A button that isn't there can't have been chosen.
    EXPECT_EQ(VNAlert("Note", "Done.", "", "", "OK", "", false, false), -1);
    EXPECT_FALSE(fake->alerts().at(0).alternateMnemonic);
}

TEST_F(AlertsTest, IconFollowsTheKind)
{
    VNAlert("Stop", "m", "", "", "OK", "", false, false);
    VNAlert("Note", "m", "", "", "OK", "", false, false);
    VNAlert("Caution", "m", "", "", "OK", "", false, false);
    VNAlert("", "m", "", "", "OK", "", false, false);
    VNAlert("stop", "m", "", "", "OK", "", false, false);
    // The whole word has to match: "Stopp" falls back to Caution, as does the empty kind.
    VNAlert("Stopp", "m", "", "", "OK", "", false, false);
    auto shown = fake->alerts();
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0].icon, AlertIcon::Stop);
    EXPECT_EQ(shown[1].icon, AlertIcon::Note);
    EXPECT_EQ(shown[2].icon, AlertIcon::Caution);
    EXPECT_EQ(shown[3].icon, AlertIcon::Caution);
    EXPECT_EQ(shown[4].icon, AlertIcon::Stop) << "letter case doesn't matter";
    EXPECT_EQ(shown[5].icon, AlertIcon::Caution);
}

TEST_F(AlertsTest, BeepComesBeforeTheAlertAndOnlyWhenAsked)
{
    // The seventh argument asks for the beep. Two calls therefore leave three events, the first
    // call's beep standing ahead of its alert.
    VNAlert("Stop", "m", "", "", "OK", "", true, false);
    VNAlert("Stop", "m", "", "", "OK", "", false, false);
    auto events = fake->events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, "beep");
    EXPECT_EQ(events[1].kind, "alert");
    EXPECT_EQ(events[2].kind, "alert");
}

TEST_F(AlertsTest, AlertsAreLoggedWarningBoxesAreNot)
{
    // The action log belongs to a global instance that outlives a test, so the count is compared
    // with its value beforehand and not with a fixed number.
    const int before = VNGlobals::instance().actionCount();
    VNAlert("Note", "m", "", "", "OK", "", false, false);
    EXPECT_EQ(VNGlobals::instance().actionCount(), before + 1);
    const std::string list = VNGlobals::instance().actionList();
    EXPECT_NE(list.rfind("Action: VNGlobals: DisplayAlert | "), std::string::npos);
    WarningBox("It is not advisable to run Zelvarachord from its original disk image.");
    EXPECT_EQ(VNGlobals::instance().actionCount(), before + 1);
    auto events = fake->events();
    EXPECT_EQ(events.back().kind, "warning");
    EXPECT_EQ(events.back().text, "It is not advisable to run Zelvarachord from its original disk image.");
}

TEST(Quotes, AreEmpty)
{
    // The expected text holds only if both functions return empty strings, so the title stands in
    // the sentence without quote marks.
    EXPECT_EQ("Save changes to the document " + Quote() + "Untitled" + EndQuote() + " before closing?",
              "Save changes to the document Untitled before closing?");
}
