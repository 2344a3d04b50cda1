#include "platform/qt/qtservices.h"

#include "platform/qt/qtalertpresenter.h"
#include "platform/qt/qtapplifecycle.h"
#include "platform/qt/qtdatafolderlock.h"
#include "platform/qt/qturlopener.h"
#include "platform/qt/qtversioninfo.h"
#include "platform/services.h"

namespace platformqt {

void installQtServices()
{
    platform::Services s;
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
