#pragma once
// The one place where the application installs the real platform stand-ins and tests install
// fakes. GUI-free code asks for a service by calling e.g. platform::alertPresenter().
//
// At start-up the Qt application calls platformqt::installQtServices(); until something is
// installed, each service is a headless default (XDG folders, the system clock, FFmpeg version,
// a presenter that shows nothing, an opener that opens nothing, no progress window).
// Tests use ScopedServices to swap in fakes for one test and restore the previous set after.
#include <functional>
#include <memory>

#include "engine/platform/alertpresenter.h"
#include "engine/platform/applifecycle.h"
#include "engine/platform/clock.h"
#include "engine/platform/datafolderlock.h"
#include "engine/platform/librarycopyprogress.h"
#include "engine/platform/nameconflictprompt.h"
#include "engine/platform/specialfolders.h"
#include "engine/platform/urlopener.h"
#include "engine/platform/versioninfo.h"

namespace platform {

struct Services {
    std::shared_ptr<SpecialFolders> specialFolders;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<VersionInfo> versionInfo;
    std::shared_ptr<AlertPresenter> alertPresenter;
    std::shared_ptr<UrlOpener> urlOpener;
    std::shared_ptr<AppLifecycle> appLifecycle; // null: nobody to ask to quit
    std::shared_ptr<NameConflictPrompt> nameConflictPrompt;
    std::shared_ptr<DataFolderLock> dataFolderLock;
    // Makes the window for one library copy; null gives no window.
    std::function<std::unique_ptr<LibraryCopyProgress>()> makeLibraryCopyProgress;

    // The headless defaults described above.
    static Services headless();
};

// Replaces the whole set; members left null fall back to the headless defaults.
void installServices(Services services);
Services currentServices();

std::shared_ptr<SpecialFolders> specialFolders();
std::shared_ptr<Clock> clock();
std::shared_ptr<VersionInfo> versionInfo();
std::shared_ptr<AlertPresenter> alertPresenter();
std::shared_ptr<UrlOpener> urlOpener();
std::shared_ptr<AppLifecycle> appLifecycle();
std::shared_ptr<NameConflictPrompt> nameConflictPrompt();
std::shared_ptr<DataFolderLock> dataFolderLock();
std::unique_ptr<LibraryCopyProgress> makeLibraryCopyProgress();

// Installs `services` (null members: headless defaults) for its lifetime.
class ScopedServices {
public:
    explicit ScopedServices(Services services);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    Services m_saved;
};

}
