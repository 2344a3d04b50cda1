/*
 * Turns names into paths directly inside one folder. child() refuses a name that breaks the rules,
 * while childForNewFile() first repairs it with safeFileName() and then puts it through the same
 * check. Both end in a comparison of the path's normalized parent with the folder's own.
 */
#include "engine/core/libraryfolder.h"

#include "engine/core/folders.h"
#include "engine/platform/resourcestore.h"

namespace fs = std::filesystem;

// Adding "x" and taking the parent gives "/lib", "/lib/" and "/lib/." the same form "/lib".
// m_folder must stay declared before m_normalFolder, which is computed from it.
LibraryFolder::LibraryFolder(fs::path folder)
    : m_folder(std::move(folder)), m_normalFolder((m_folder / "x").lexically_normal().parent_path())
{
}

bool LibraryFolder::isSafeName(std::string_view name)
{
    if (name.empty() || name == "." || name == ".." || name.size() > kMaxNameBytes)
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == '/' || c < 0x20 || c == 0x7F)
            return false;
        // C1 control characters, U+0080..U+009F, as UTF-8.
        if (c == 0xC2 && i + 1 < name.size()) {
            unsigned char d = static_cast<unsigned char>(name[i + 1]);
            if (d >= 0x80 && d <= 0x9F)
                return false;
        }
    }
    // A file named like a sidecar would be taken for another file's metadata.
    return !platform::ResourceStore::isSidecarName(name);
}

std::string LibraryFolder::safeFileName(std::string_view name, std::size_t maxBytes)
{
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == ':' || c == '/' || c < 0x20 || c == 0x7F) {
            out += '-';
        } else if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(name[i + 1]) <= 0x9F) {
            out += '-';
            // The control character's second byte is skipped too, so the pair becomes one "-".
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    // out[cut] is the first byte dropped. With a limit of 249 and a two-byte character at 248 and
    // 249, the cut moves back to 248.
    if (out.size() > maxBytes) {
        size_t cut = maxBytes;
        // Step back over continuation bytes so no character is split.
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80)
            --cut;
        out.resize(cut);
    }
    // Tested after the cut, because shortening can change how the name ends.
    if (platform::ResourceStore::isSidecarName(out))
        out[0] = '-';
    return out;
}

std::optional<fs::path> LibraryFolder::child(std::string_view name) const
{
    if (!isSafeName(name))
        return std::nullopt;
    fs::path joined = m_folder / fs::path(std::string(name));
    // A single safe component can't climb out, but say so where it matters.
    if (joined.lexically_normal().parent_path() != m_normalFolder)
        return std::nullopt;
    return joined;
}

std::optional<fs::path> LibraryFolder::childForNewFile(std::string_view name) const
{
    // An empty name stays empty in safeFileName, so child() still gives none for it.
    return child(safeFileName(name));
}

std::optional<LibraryFolder> LibraryFolder::library()
{
    if (auto folder = fiLibraryFolder())
        return LibraryFolder(*folder);
    return std::nullopt;
}
