/*
 * Looks up the platform's folders and, for the product folder and its children, creates what is
 * missing. A child lookup first asks for the product folder; if that call creates it, the old
 * library is copied in, which itself asks for the Library child. The creation lock covers this
 * whole chain, so another thread asking for these folders waits until the copy has ended.
 */
#include "engine/core/folders.h"

#include <mutex>
#include <string>
#include <system_error>

#include "engine/core/exceptions.h"
#include "engine/core/libraryfolder.h"
#include "engine/core/vnglobals.h"
#include "engine/platform/resourcestore.h"
#include "engine/platform/services.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kProductName = "Zelvarachord";

// Looks at the item itself, so a link whose target is gone still counts as taken and nothing is
// created in its place.
bool existsNoFollow(const fs::path& p)
{
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Follows links: a link to a folder passes here, but not in isFolderNotLink.
bool isFolder(const fs::path& p)
{
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool isFolderNotLink(const fs::path& p)
{
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(p, ec));
}

// The first creation of the product folder and its library copy happen once, even when several
// threads ask at the same time; the inner call of fiLibraryFolder re-enters.
std::recursive_mutex& creationMutex()
{
    static std::recursive_mutex m;
    return m;
}

std::optional<fs::path> productChild(const char* name)
{
    std::lock_guard lock(creationMutex());
    auto product = fiZLAppSupportFolder();
    if (!product)
        return std::nullopt;
    std::error_code ec;
    if (!existsNoFollow(*product))
        fs::create_directory(*product, ec);
    // The product folder may be a link to a folder; only its children must be real ones. This also
    // catches a failed creation, whose error code is not looked at.
    if (!isFolder(*product))
        return std::nullopt;
    fs::path child = *product / name;
    if (!existsNoFollow(child))
        fs::create_directory(child, ec);
    if (!isFolderNotLink(child))
        return std::nullopt;
    return child;
}

// Turns a location the platform doesn't give into an exception; whether the folder exists on disk
// is not checked.
fs::path required(const std::optional<fs::path>& p, const char* what)
{
    if (!p)
        throw NilObjectException(std::string("no ") + what + " folder");
    return *p;
}

}

std::optional<fs::path> fiZLAppSupportFolder()
{
    std::lock_guard lock(creationMutex());
    auto data = platform::specialFolders()->applicationData();
    if (!data)
        return std::nullopt;
    std::error_code ec;
    // A fresh account may not have its XDG data folder yet; the base-directory rules let an
    // application create it (mode 0700).
    if (!existsNoFollow(*data)) {
        // Only a data folder created here gets its mode set; an existing one keeps its
        // permissions.
        fs::create_directories(*data, ec);
        if (!ec)
            fs::permissions(*data, fs::perms::owner_all, ec);
    }
    if (!isFolder(*data))
        return std::nullopt;
    fs::path product = *data / kProductName;
    if (!existsNoFollow(product)) {
        // True only when this call made the folder, so the copy starts once. The folder must exist
        // first: fiLibraryFolder comes back into this function, finds it present and skips this
        // branch.
        if (fs::create_directory(product, ec) && !ec)
            CopyLibraryFilesToNewLocation(fiLibraryFolder());
    }
    return product;
}

std::optional<fs::path> fiLibraryFolder()
{
    return productChild("Library");
}

std::optional<fs::path> fiLogsFolder()
{
    // Separates two outcomes: no data folder throws, while a child that can't be had as a real
    // folder gives an empty result.
    if (!fiZLAppSupportFolder())
        throw NilObjectException("no application data folder");
    return productChild("Logs");
}

std::optional<fs::path> fiPreviewFolder()
{
    if (!fiZLAppSupportFolder())
        throw NilObjectException("no application data folder");
    return productChild(".Preview");
}

bool mayDeleteInDataFolders()
{
    auto product = fiZLAppSupportFolder();
    // The product path can come back without a folder behind it, so it is tested before the lock
    // is tried.
    if (!product || !isFolder(*product))
        return false;
    return platform::dataFolderLock()->hold(*product);
}

fs::path fiSoundBankFolder()
{
    return required(platform::specialFolders()->userSoundBanks(), "user sound bank");
}

fs::path fiSuperSoundBankFolder()
{
    return required(platform::specialFolders()->systemSoundBanks(), "system sound bank");
}

fs::path fiZLPreferencesFolder()
{
    return required(platform::specialFolders()->configuration(), "configuration") / kProductName;
}

fs::path fiDesktopFolder()
{
    return required(platform::specialFolders()->desktop(), "desktop");
}

fs::path fiDocumentsFolder()
{
    return required(platform::specialFolders()->documents(), "documents");
}

std::optional<fs::path> fiOldLibraryFolder()
{
    auto config = platform::specialFolders()->configuration();
    if (!config)
        return std::nullopt;
    return *config / kProductName / "Library";
}

void CopyLibraryFilesToNewLocation(const std::optional<fs::path>& destination)
{
    // Both folders are tested before the progress is made, so a first start without an old library
    // shows nothing.
    if (!destination || !isFolder(*destination))
        return;
    auto old = fiOldLibraryFolder();
    if (!old || !isFolder(*old))
        return;
    const LibraryFolder target(*destination);
    auto progress = platform::makeLibraryCopyProgress();
    progress->show();
    const auto items = platform::ResourceStore::list(*old); // sidecars travel with their files
    const int n = static_cast<int>(items.size());
    for (int i = n; i >= 1; --i) {
        const fs::path& item = items[static_cast<size_t>(i - 1)];
        // An item may have gone since the list was taken.
        if (!existsNoFollow(item))
            continue;
        // Stopping keeps what was already copied. The product folder exists by now, so
        // fiZLAppSupportFolder won't start the copy again.
        if (progress->bailout())
            break;
        const std::string name = item.filename().string();
        // The index runs down while the display counts up: with 3 items, i = 3 shows 1 and i = 1
        // shows 3.
        progress->setDisplay("Processing " + name + "\u2026", n - i + 1, n);
        // An item that fails to copy is passed over, as is one whose name is already taken.
        // Only regular files are copied: a link or a folder is passed over with a log line.
        std::string skipped;
        if (auto to = target.child(name))
            platform::ResourceStore::copyFile(item, *to, &skipped);
        if (!skipped.empty())
            VNLogNotice("Old library: " + skipped);
    }
    progress->close();
}
