#include "gui/document/docfiles.h"

#include "gui/app/app.h"
#include "gui/document/bankimportcommand.h"
#include "gui/document/documentfileprovider.h"
#include "gui/document/documentsaver.h"
#include "gui/docwindow/docwindowcollaborators.h"

void docfiles::install(App& app, DocFilesEnvironment environment)
{
    DocFilesEnvironment::current() = std::move(environment);
    DocWindowCollaborators::makers().saving = [](SFDocWindow& window) {
        return std::make_unique<DocumentSaver>(window);
    };
    app.setDocumentProvider(std::make_shared<DocumentFileProvider>());
    app.importFromSoundBank = [] { bankimportcommand::run(); };
}
