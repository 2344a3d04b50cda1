// The Build window's front end of a build start: its dialog and messages are modal over the window.
#include "engine/platform/alertpresenter.h"
#include "engine/platform/filechooser.h"
#include "engine/platform/services.h"
#include "gui/build/dialogbuildfrontend.h"
#include "gui/platform/qtwindowhandle.h"

#include <QWidget>

#include <gtest/gtest.h>

// Drives the front end with a fake file chooser and a fake alert presenter, so no real dialog
// opens. The chooser is passed to the constructor, while alerts go through the installed services,
// so the scoped services have to be in place before the front end speaks. Both routes must carry
// the same parent handle.
TEST(DialogBuildFrontEnd, AsksAndTellsOverTheBuildWindow)
{
    auto alerts = std::make_shared<platform::FakeAlertPresenter>();
    platform::ScopedServices scoped(platform::Services{.alertPresenter = alerts});
    QWidget window;
    const platform::WindowHandle parent = platformqt::windowHandle(&window);
    platform::FakeFileChooser chooser;
    chooser.answers = {std::filesystem::path("/banks/Mine.dls")};
    DialogBuildFrontEnd frontEnd(&chooser, parent);

    // The three braced strings are the title, suggested name and starting folder; each is looked
    // up again in the recorded request.
    EXPECT_EQ(frontEnd.chooseDestination({"Build DLS", "Mine.dls", "/banks"}),
              std::filesystem::path("/banks/Mine.dls"));
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].title, "Build DLS");
    EXPECT_EQ(chooser.requests[0].suggestedName, "Mine.dls");
    EXPECT_EQ(chooser.requests[0].initialFolder, std::filesystem::path("/banks"));
    EXPECT_EQ(chooser.requests[0].parent, parent);

    frontEnd.refuse("The bank can't be built.");
    frontEnd.fileInUse("Error: The file 'Mine.dls' appears to be in use.");
    const auto events = alerts->events();
    // Two calls leave three events, because the alert for a refusal is preceded by a beep. The
    // assertion stops the test before the indexing below could run past the end.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, "beep");
    EXPECT_EQ(events[1].kind, "alert");
    EXPECT_EQ(events[1].request.icon, platform::AlertIcon::Stop);
    EXPECT_EQ(events[1].request.message, "The bank can't be built.");
    EXPECT_EQ(events[1].request.defaultCaption, "OK");
    EXPECT_EQ(events[1].request.parent, parent);
    EXPECT_EQ(events[2].kind, "warning");
    EXPECT_EQ(events[2].text, "Error: The file 'Mine.dls' appears to be in use.");
}

TEST(DialogBuildFrontEnd, WithoutAChooserNoFileIsChosen)
{
    // A null chooser is accepted and gives an empty optional, the same type of answer a caller
    // must already handle.
    DialogBuildFrontEnd frontEnd(nullptr, {});
    EXPECT_EQ(frontEnd.chooseDestination({"Build SoundFont", "Mine.sf2", {}}), std::nullopt);
}
