/*
 * Finds the libavformat version from the file name behind its soname link, and asks the library
 * itself only when it is already loaded or no name gives the answer. The folders are tried in
 * order, and the first one holding the link settles the search.
 */
#include "engine/platform/ffmpegversion.h"

#include "engine/platform/lazylibrary.h"

#include <dlfcn.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

namespace fs = std::filesystem;

namespace platform {

namespace {

std::vector<fs::path> searchedFolders()
{
    // Empty parts are dropped: "/a::/b" gives /a and /b, followed by the build-time folder, which
    // is therefore tried last.
    std::vector<fs::path> folders;
    if (const char* paths = std::getenv("LD_LIBRARY_PATH")) {
        std::string_view rest(paths);
        while (!rest.empty()) {
            const size_t end = rest.find_first_of(":;");
            const std::string_view folder = rest.substr(0, end);
            if (!folder.empty())
                folders.emplace_back(folder);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }
    folders.emplace_back(ZL_FFMPEG_LIBDIR);
    return folders;
}

// "59.27.100" from "libavformat.so.59.27.100" when the soname is "libavformat.so.59".
std::optional<std::array<unsigned, 3>> versionInName(const std::string& name, const std::string& soname)
{
    const std::string_view major = std::string_view(soname).substr(soname.rfind(".so.") + 4);
    // The dot after the soname is required, so that "libavformat.so.591.2.3" doesn't pass for
    // major 59.
    if (name.size() <= soname.size() || name.compare(0, soname.size(), soname) != 0 || name[soname.size()] != '.')
        return std::nullopt;
    std::array<unsigned, 3> version{};
    // The major is put back in front of the rest of the name: "59" and ".27.100" make "59.27.100".
    const std::string text = std::string(major) + name.substr(soname.size());
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (size_t i = 0; i < version.size(); ++i) {
        const auto [next, ec] = std::from_chars(at, end, version[i]);
        if (ec != std::errc() || next == at || (i < 2 ? (next == end || *next != '.') : next != end))
            return std::nullopt;
        at = next + (i < 2 ? 1 : 0);
    }
    return version;
}

std::array<unsigned, 3> askLibrary()
{
    // The version comes packed in one integer, major above bit 16, minor in the next eight bits
    // and micro in the lowest eight. Callers check available() first.
    const unsigned v = avformat_version();
    return {AV_VERSION_MAJOR(v), AV_VERSION_MINOR(v), AV_VERSION_MICRO(v)};
}

}

std::optional<std::array<unsigned, 3>> installedFfmpegVersion()
{
    LazyLibrary& library = libavformat();
    // Already in the process: asking costs nothing.
    if (void* loaded = ::dlopen(library.soname().c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
        ::dlclose(loaded);
        if (library.available())
            return askLibrary();
    }
    for (const fs::path& folder : searchedFolders()) {
        std::error_code ec;
        const fs::path link = folder / library.soname();
        if (!fs::exists(link, ec))
            continue;
        // Follows the link to the real file, whose name carries the full version.
        const fs::path file = fs::canonical(link, ec);
        if (ec)
            continue;
        if (auto version = versionInName(file.filename().string(), library.soname()))
            return version;
        // A later folder isn't tried, as it could hold another version than the one found first.
        // The library is asked instead.
        break;
    }
    if (!library.available())
        return std::nullopt;
    return askLibrary();
}

}
