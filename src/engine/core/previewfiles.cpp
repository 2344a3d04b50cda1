/*
 * Recognizes preview banks and their sidecars by name alone, and uses that test to clear the
 * preview folder. Files with other names stay, and so does a folder that still holds them.
 */
#include "engine/core/previewfiles.h"

#include <cctype>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

bool isOwnPreviewFile(const fs::path& file)
{
    std::string name = file.filename().string();
    // A preview bank's sidecar: ".<bank name>.rsrc".
    const std::string sidecarSuffix = ".rsrc";
    // Reduces a sidecar to its bank's name, so one test serves both: ".1700.sf2.rsrc" becomes
    // "1700.sf2".
    if (name.size() > 1 + sidecarSuffix.size() && name[0] == '.' &&
        name.compare(name.size() - sidecarSuffix.size(), sidecarSuffix.size(), sidecarSuffix) == 0)
        name = name.substr(1, name.size() - 1 - sidecarSuffix.size());
    const std::string ext = ".sf2";
    if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
        return false;
    const std::string stem = name.substr(0, name.size() - ext.size());
    // The first character must be a digit; later ones may also be "-" or "_", so "12-3.sf2" passes
    // and "-12.sf2" doesn't.
    if (stem.empty() || !std::isdigit(static_cast<unsigned char>(stem[0])))
        return false;
    for (char c : stem)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            return false;
    return true;
}

void removePreviewFolder(const fs::path& folder)
{
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (ec || !fs::is_directory(status))
        return; // missing, or a link: nothing of ours to delete
    // The paths are collected first, so that deleting doesn't disturb the directory iteration.
    std::vector<fs::path> items;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        items.push_back(it->path());
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        std::error_code itemEc;
        // The status is that of the item itself, so links and subfolders fail the test and stay.
        if (fs::is_regular_file(fs::symlink_status(*it, itemEc)) && isOwnPreviewFile(*it))
            fs::remove(*it, itemEc);
    }
    fs::remove(folder, ec); // only when nothing else is left in it
}
