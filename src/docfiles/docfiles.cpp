#include "docfiles/docfiles.h"

#include "app/app.h"
#include "docfiles/bankimportcommand.h"
#include "docfiles/documentfileprovider.h"
#include "docfiles/documentsaver.h"
#include "docwindow/docwindowcollaborators.h"

void docfiles::install(App& app, DocFilesEnvironment environment)
{
    DocFilesEnvironment::current() = std::move(environment);
    DocWindowCollaborators::makers().saving = [](SFDocWindow& window) {
        return std::make_unique<DocumentSaver>(window);
    };
    app.setDocumentProvider(std::make_shared<DocumentFileProvider>());
    app.importFromSoundBank = [] { bankimportcommand::run(); };
}
