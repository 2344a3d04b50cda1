#include "gui/document/openeddocumenthost.h"

#include "engine/core/vnglobals.h"
#include "engine/document/unusedsamples.h"
#include "gui/app/app.h"
#include "gui/document/missingsamplesearch.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/samplelistmodel.h"
#include "gui/docwindow/sfdocwindow.h"

#include <unordered_set>

void OpenedDocumentHost::alert(platform::AlertIcon icon, const std::string& message, bool beep)
{
    w.alert(icon, message, beep);
}

void OpenedDocumentHost::addToRecentItemsMenu(const std::filesystem::path& file)
{
    w.addToRecentItemsMenu(file);
}

void OpenedDocumentHost::handleRecentMenuItems(const std::filesystem::path& file)
{
    w.handleRecentMenuItems(file);
}

void OpenedDocumentHost::checkForExistingSampleFiles(Document& document)
{
    checkForExistingSampleFilesThen(document, {});
}

void OpenedDocumentHost::checkForExistingSampleFilesThen(Document&, const std::function<void()>& then)
{
    VNLogAction("SFDocWindow Method: CheckForExistingSampleFiles");
    MissingSampleSearch::start(w, then);
}

void OpenedDocumentHost::checkForUnusedSamples(Document&)
{
    CheckForUnusedSamples();
}

bool OpenedDocumentHost::CheckForUnusedSamples()
{
    VNLogAction("SFDocWindow Method: CheckForUnusedSamples");
    const Document& doc = w.document();
    const UnusedSamples check = findUnusedSamples(doc);
    w.state.ResetUnusedArray();
    w.state.unusedarray.insert(w.state.unusedarray.end(), check.unusedGuids.begin(), check.unusedGuids.end());
    std::unordered_set<std::string> used = doc.usedGuids();
    if (App* app = App::instance())
        w.sampleModel->setUsagePictures(QIcon(app->unusedsample), QIcon(app->usedsample), std::move(used));
    else
        w.sampleModel->setUsagePictures(QIcon(), QIcon(), std::move(used));
    if (check.ok())
        w.update();
    return check.ok();
}
