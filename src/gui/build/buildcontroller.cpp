/*
 * Takes the Build command from the menu or the rebuild timer to an open Build window. The menu
 * road first has the host settle missing sample files, then refreshes the build state and stops if
 * there is nothing to build; both roads then check for unused samples and either warn or open the
 * window. The controller follows the window through a QPointer, which turns null once the window
 * is deleted.
 */
#include "gui/build/buildcontroller.h"

#include "engine/core/handlerguard.h"
#include "engine/core/vnglobals.h"
#include "engine/document/document.h"
#include "engine/document/unusedsamples.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/services.h"
#include "gui/build/buildwindow.h"
#include "gui/docwindow/docwindowcollaborators.h"
#include "gui/platform/qtfilechooser.h"
#include "gui/platform/qtwindowhandle.h"

#include <utility>

BuildController::BuildController(std::shared_ptr<BuildHost> host, Environment environment)
    : m_host(std::move(host)), m_env(std::move(environment))
{
    if (!m_env.fileChooser)
        m_env.fileChooser = std::make_shared<platformqt::QtFileChooser>();
}

BuildController::~BuildController()
{
    windowClosing();
}

BuildWindow* BuildController::buildWindow() const
{
    return m_buildWindow.data();
}

void BuildController::install(Environment environment)
{
    // The maker keeps the environment and copies it into each controller, so a chooser given here
    // is shared by all of them, while a controller given none makes its own.
    DocWindowCollaborators::makers().build =
        [environment = std::move(environment)](std::shared_ptr<BuildHost> host) -> std::unique_ptr<BuildHandlers> {
        return std::make_unique<BuildController>(std::move(host), environment);
    };
}

bool BuildController::_FileBuildSoundBank_Action()
{
    VNLogAction("SFDocWindow Menu Handler: FileBuildSoundBank");
    const std::string label = HandlerGuard::menuHandlerLabel("SFDocWindow", "FileBuildSoundBank");
    HandlerGuard::run(label, [this, label] {
        // The command goes on once every missing sample was found or removed (a file found
        // elsewhere is converted on a worker first).
        m_host->findMissingSampleFiles([this, label] {
            // This callback may run after the outer guard has returned, so its steps get a guard
            // of their own under the same label.
            HandlerGuard::run(label, [this] {
                Document& doc = m_host->buildDocument();
                // Finding or removing samples may have left nothing to build.
                doc.updateBuildState();
                if (!doc.timetobuild())
                    return;
                if (!CheckForUnusedSamples()) {
                    warnUnusedSamples();
                    return;
                }
                openBuildWindow();
            });
        });
    });
    return true;
}

void BuildController::RebuildTimer_Action()
{
    VNLogAction("SFDocWindow Control: RebuildTimer: Action");
    HandlerGuard::run(HandlerGuard::controlEventLabel("SFDocWindow", "RebuildTimer", "Action"), [this] {
        if (CheckForUnusedSamples())
            openBuildWindow();
        else
            warnUnusedSamples();
    });
}

void BuildController::windowClosing()
{
    if (BuildWindow* open = m_buildWindow.data()) {
        open->cancelAndWait();
        open->close();
    }
}

bool BuildController::CheckForUnusedSamples()
{
    // Marking comes before the check, so the red icons the warning speaks of are current when it
    // appears.
    m_host->markUnusedSamples();
    return findUnusedSamples(m_host->buildDocument()).ok();
}

void BuildController::warnUnusedSamples()
{
    platform::AlertRequest request;
    request.icon = platform::AlertIcon::Caution;
    request.message = kUnusedMessage;
    request.explanation = kUnusedExplanation;
    request.defaultCaption = "Close";
    request.parent = platformqt::windowHandle(m_host->buildParent());
    platform::alertPresenter()->showAlert(request);
}

void BuildController::openBuildWindow()
{
    if (BuildWindow* open = m_buildWindow.data()) {
        // One Build window per document: a running build is never left without its window.
        open->raise();
        open->activateWindow();
        return;
    }
    // The window only borrows the chooser; m_env owns it and has to keep it while the window can
    // start builds.
    auto* window = new BuildWindow(m_host, m_env.fileChooser.get());
    window->appendFileExtension = m_env.appendFileExtension;
    m_buildWindow = window;
    const std::string defaultEngineer = m_env.defaultEngineer ? m_env.defaultEngineer() : std::string();
    window->show();
    // The form has to be filled in the same event loop turn that made the window: its timer takes
    // the snapshot for detecting changes 100 ms later, and values filled in after that would count
    // as the user's edits. SetupWindow() comes last because it selects the bank name just filled
    // in.
    window->fill(BuildForm::fromSettings(m_host->buildDocument().buildSettings(), defaultEngineer));
    window->SetupWindow();
}
