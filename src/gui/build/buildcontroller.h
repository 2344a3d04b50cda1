#pragma once
// The document window's Build command: lets the user find or remove samples whose library file is
// missing, refuses a document with unused samples or instruments without samples, and otherwise
// opens the Build Sound Bank window filled from the document's build settings. One controller per
// window, made through the window's collaborator makers. Closing the window while a build runs
// cancels the build and waits for its worker first.
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

#include "gui/docwindow/buildhost.h"
#include "gui/docwindow/docwindowhandlers.h"

class BuildWindow;
namespace platform {
class FileChooser;
}

class BuildController final : public BuildHandlers {
public:
    struct Environment {
        // The save dialog of the bank writers; none: the platform's.
        std::shared_ptr<platform::FileChooser> fileChooser;
        // The preferences' default engineer, for a document that names none; none: "".
        std::function<std::string()> defaultEngineer;
        // Told the "append file extension" choice of each build started.
        std::function<void(bool)> appendFileExtension;
    };

    BuildController(std::shared_ptr<BuildHost> host, Environment environment);
    ~BuildController() override;

    // Every new window gets a controller with this environment.
    static void install(Environment environment);

    bool _FileBuildSoundBank_Action() override;
    void RebuildTimer_Action() override;
    void windowClosing() override;

    // The Build window this controller opened last, while it is open.
    BuildWindow* buildWindow() const;

    // The unused-samples warning's texts.
    static constexpr const char* kUnusedMessage = "Warning: Unused Samples";
    static constexpr const char* kUnusedExplanation =
        "Please remove any unused samples or instruments from the sound bank document before building.  "
        "Unused samples and instruments are shown with a red icon.";

private:
    // The used and unused pictures refreshed; true when no sample is unused and no instrument empty.
    bool CheckForUnusedSamples();
    void openBuildWindow();
    void warnUnusedSamples();

    std::shared_ptr<BuildHost> m_host;
    Environment m_env;
    QPointer<BuildWindow> m_buildWindow;
};
