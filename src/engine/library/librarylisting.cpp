/*
 * Picks the folder entries that the library list shows, matching each file's type and creator
 * codes against the kind asked for.
 */
#include "engine/library/librarylisting.h"

#include "engine/core/riffreader.h"
#include "engine/platform/resourcestore.h"

#include <system_error>

namespace librarylisting {

bool listed(const std::string& type, const std::string& creator, int kind)
{
    // Audio files need both a matching type and one of the two creators, while a record is
    // recognised by its type alone.
    const bool wave = sameFourCC(type, "WAVE") && (sameFourCC(creator, "vUdi") || sameFourCC(creator, "zLGb"));
    const bool record = sameFourCC(type, "bLiB");
    switch (kind) {
    case 0:
        return wave || record;
    case 1:
        return wave;
    case 2:
        return record;
    default:
        // An unknown kind lists nothing.
        return false;
    }
}

std::vector<std::string> list(const std::filesystem::path& folder, int kind)
{
    std::vector<std::string> names;
    for (const auto& entry : platform::ResourceStore::list(folder)) {
        std::error_code ec;
        // A failed status query also counts as not regular, so such an entry is left out without
        // an error.
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(entry, ec)))
            continue;
        const auto info = platform::ResourceStore::finderInfo(entry);
        if (listed(info.type, info.creator, kind))
            names.push_back(entry.filename().string());
    }
    return names;
}

}
