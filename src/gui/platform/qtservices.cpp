/*
 * Makes one set of shared service objects and hands it over in a single call, so all of these
 * exist before any is installed.
 */
#include "gui/platform/qtservices.h"

#include "engine/platform/services.h"
#include "gui/platform/qtalertpresenter.h"
#include "gui/platform/qtapplifecycle.h"
#include "gui/platform/qtdatafolderlock.h"
#include "gui/platform/qturlopener.h"
#include "gui/platform/qtversioninfo.h"

namespace platformqt {

void installQtServices()
{
    platform::Services s;
    // Folders and clock come from the platform layer itself; the services after them are this
    // layer's Qt classes.
    s.specialFolders = std::make_shared<platform::XdgSpecialFolders>();
    s.clock = std::make_shared<platform::SystemClock>();
    s.versionInfo = std::make_shared<QtVersionInfo>();
    s.alertPresenter = std::make_shared<QtAlertPresenter>();
    s.urlOpener = std::make_shared<QtUrlOpener>();
    s.appLifecycle = std::make_shared<QtAppLifecycle>();
    s.dataFolderLock = std::make_shared<QtDataFolderLock>();
    platform::installServices(std::move(s));
}

}
