/*
 * Fills in default callbacks for the sample pictures and the recent documents where the caller
 * gave none, then installs the environment and registers the makers of savers, document windows
 * and bank imports with the application.
 */
#include "gui/document/docfiles.h"

#include "gui/app/app.h"
#include "gui/app/documentwindow.h"
#include "gui/document/bankimportcommand.h"
#include "gui/document/documentfileprovider.h"
#include "gui/document/documentsaver.h"
#include "gui/docwindow/docwindowcollaborators.h"

#include <QWidget>

void docfiles::install(App& app, DocFilesEnvironment environment)
{
    // The pictures are read from `app` at each call, not now; both defaults hold `app` by
    // reference, so it must outlive them.
    if (!environment.usagePictures)
        environment.usagePictures = [&app] {
            return DocFilesEnvironment::UsagePictures{QIcon(app.unusedsample), QIcon(app.usedsample)};
        };
    if (!environment.savedTo)
        environment.savedTo = [&app](const std::filesystem::path& file, QWidget* window) {
            app.HandleRecentMenuItems(file, dynamic_cast<DocumentWindow*>(window));
        };
    DocFilesEnvironment::current() = std::move(environment);
    DocWindowCollaborators::makers().saving = [](std::shared_ptr<DocFilesHost> window) {
        return std::make_unique<DocumentSaver>(std::move(window));
    };
    app.setDocumentProvider(std::make_shared<DocumentFileProvider>());
    app.importFromSoundBank = [] { bankimportcommand::run(); };
}
