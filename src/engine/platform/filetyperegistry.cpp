/*
 * Keeps one process-wide list of file kinds and looks them up by name or extension. The list and
 * its mutex live at file scope, so the registry object holds no state here. Lookups scan in
 * registration order and hand back copies, which stay valid after clear().
 */
#include "engine/platform/filetyperegistry.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace platform {

namespace {

std::mutex g_mutex;
std::vector<FileKind> g_kinds;

bool equalsNoCase(std::string_view a, std::string_view b)
{
    // Sizes are compared first because std::equal reads as many characters from b as a has. The
    // casts are needed because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}

FileTypeRegistry& FileTypeRegistry::instance()
{
    static FileTypeRegistry registry;
    return registry;
}

void FileTypeRegistry::registerKind(FileKind kind)
{
    std::lock_guard lock(g_mutex);
    // Duplicates are kept: byName goes on answering the first kind of that name.
    g_kinds.push_back(std::move(kind));
}

std::optional<FileKind> FileTypeRegistry::byName(std::string_view name) const
{
    std::lock_guard lock(g_mutex);
    for (const auto& k : g_kinds)
        if (k.name == name)
            return k;
    return std::nullopt;
}

std::optional<FileKind> FileTypeRegistry::byExtension(std::string_view extension) const
{
    // Refused early, since an empty part in a list such as "a;;b" would match it.
    if (extension.empty())
        return std::nullopt;
    std::lock_guard lock(g_mutex);
    for (const auto& k : g_kinds) {
        std::string_view list = k.extensions;
        // Walks the semicolon-separated list: for "AIF" in "wav;aif", "wav" fails, four characters
        // are dropped and "aif" matches.
        while (!list.empty()) {
            size_t semi = list.find(';');
            std::string_view one = list.substr(0, semi);
            if (equalsNoCase(one, extension))
                return k;
            if (semi == std::string_view::npos)
                break;
            list.remove_prefix(semi + 1);
        }
    }
    return std::nullopt;
}

std::vector<FileKind> FileTypeRegistry::kinds() const
{
    std::lock_guard lock(g_mutex);
    return g_kinds;
}

void FileTypeRegistry::clear()
{
    std::lock_guard lock(g_mutex);
    g_kinds.clear();
}

}
