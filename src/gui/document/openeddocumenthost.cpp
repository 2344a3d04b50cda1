/*
 * Carries out the opened document's requests on its window. Alerts and the recent-items calls are
 * passed straight to the window. The two checks work on the document the window holds rather than
 * the one passed in: the missing-sample questions go to MissingSampleSearch, and the check for
 * unused samples marks its result in the window's lists.
 */
#include "gui/document/openeddocumenthost.h"

#include "engine/core/vnglobals.h"
#include "engine/document/document.h"
#include "engine/document/unusedsamples.h"
#include "gui/document/docfilesenvironment.h"
#include "gui/document/missingsamplesearch.h"
#include "gui/docwindow/docfileshost.h"

#include <QIcon>
#include <QWidget>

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
    // The empty function means nothing is to follow the questions.
    checkForExistingSampleFilesThen(document, {});
}

void OpenedDocumentHost::checkForExistingSampleFilesThen(Document&, const std::function<void()>& then)
{
    VNLogAction("SFDocWindow Method: CheckForExistingSampleFiles");
    MissingSampleSearch::start(m_window, then);
}

void OpenedDocumentHost::checkForUnusedSamples(Document&)
{
    CheckForUnusedSamples();
}

bool OpenedDocumentHost::CheckForUnusedSamples()
{
    VNLogAction("SFDocWindow Method: CheckForUnusedSamples");
    const Document& doc = w.filedDocument();
    const UnusedSamples check = findUnusedSamples(doc);
    // The environment may have no picture source; the usage is then shown with default, empty
    // pictures.
    const auto& pictures = DocFilesEnvironment::current().usagePictures;
    const DocFilesEnvironment::UsagePictures shown = pictures ? pictures() : DocFilesEnvironment::UsagePictures{};
    w.showUsage(check.unusedGuids, doc.usedGuids(), shown.unused, shown.used);
    // The redraw is asked for only when the check found nothing unused.
    if (check.ok())
        w.fileWindow()->update();
    return check.ok();
}
