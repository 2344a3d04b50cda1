/*
 * Keeps one set of service objects for the whole process behind a mutex, starting from the
 * headless defaults. Installing replaces the set as a whole, while each accessor copies its
 * pointer out under the lock, so a caller's service stays alive even if another set is installed
 * meanwhile. ScopedServices builds on both: it saves a copy of the set, installs its own and puts
 * the copy back at the end.
 */
#include "engine/platform/services.h"

#include <mutex>

namespace platform {

namespace {

std::mutex g_mutex;

// Call with g_mutex held, since the reference leads straight to the shared set. The set is built
// on first use.
Services& current()
{
    static Services s = Services::headless();
    return s;
}

}

Services Services::headless()
{
    Services s;
    s.specialFolders = std::make_shared<XdgSpecialFolders>();
    s.clock = std::make_shared<SystemClock>();
    s.versionInfo = std::make_shared<FfmpegVersionInfo>();
    s.alertPresenter = std::make_shared<NullAlertPresenter>();
    s.urlOpener = std::make_shared<NullUrlOpener>();
    s.dataFolderLock = std::make_shared<UnguardedDataFolderLock>();
    s.makeLibraryCopyProgress = [] { return std::make_unique<NullLibraryCopyProgress>(); };
    return s;
}

void installServices(Services services)
{
    // Gaps are filled before the lock is taken, so the lock covers just the swap. appLifecycle and
    // nameConflictPrompt get no default: left null, they stay null and their accessors return
    // null.
    Services defaults = Services::headless();
    if (!services.specialFolders)
        services.specialFolders = defaults.specialFolders;
    if (!services.clock)
        services.clock = defaults.clock;
    if (!services.versionInfo)
        services.versionInfo = defaults.versionInfo;
    if (!services.alertPresenter)
        services.alertPresenter = defaults.alertPresenter;
    if (!services.urlOpener)
        services.urlOpener = defaults.urlOpener;
    if (!services.dataFolderLock)
        services.dataFolderLock = defaults.dataFolderLock;
    if (!services.makeLibraryCopyProgress)
        services.makeLibraryCopyProgress = defaults.makeLibraryCopyProgress;
    std::lock_guard lock(g_mutex);
    current() = std::move(services);
}

Services currentServices()
{
    std::lock_guard lock(g_mutex);
    return current();
}

std::shared_ptr<SpecialFolders> specialFolders()
{
    std::lock_guard lock(g_mutex);
    return current().specialFolders;
}

std::shared_ptr<Clock> clock()
{
    std::lock_guard lock(g_mutex);
    return current().clock;
}

std::shared_ptr<VersionInfo> versionInfo()
{
    std::lock_guard lock(g_mutex);
    return current().versionInfo;
}

std::shared_ptr<AlertPresenter> alertPresenter()
{
    std::lock_guard lock(g_mutex);
    return current().alertPresenter;
}

std::shared_ptr<UrlOpener> urlOpener()
{
    std::lock_guard lock(g_mutex);
    return current().urlOpener;
}

std::shared_ptr<AppLifecycle> appLifecycle()
{
    std::lock_guard lock(g_mutex);
    return current().appLifecycle;
}

std::shared_ptr<NameConflictPrompt> nameConflictPrompt()
{
    std::lock_guard lock(g_mutex);
    return current().nameConflictPrompt;
}

std::shared_ptr<DataFolderLock> dataFolderLock()
{
    std::lock_guard lock(g_mutex);
    return current().dataFolderLock;
}

std::unique_ptr<LibraryCopyProgress> makeLibraryCopyProgress()
{
    // The factory is copied under the lock but run outside it: g_mutex isn't recursive, so a
    // factory that asked for another service would otherwise deadlock.
    std::function<std::unique_ptr<LibraryCopyProgress>()> make;
    {
        std::lock_guard lock(g_mutex);
        make = current().makeLibraryCopyProgress;
    }
    // An unset factory and one that returns null both end in the Null object, so the caller gets a
    // usable pointer.
    std::unique_ptr<LibraryCopyProgress> p = make ? make() : nullptr;
    if (!p)
        p = std::make_unique<NullLibraryCopyProgress>();
    return p;
}

// The old set is saved in the initialiser, before the body replaces it. Scopes must nest: if an
// outer one ended first, the inner one would later bring back the outer one's services.
ScopedServices::ScopedServices(Services services) : m_saved(currentServices())
{
    installServices(std::move(services));
}

ScopedServices::~ScopedServices()
{
    installServices(std::move(m_saved));
}

}
