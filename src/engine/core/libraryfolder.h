#pragma once
// The only way a name from a document, a bank, a drop or typing becomes a file name: a child of
// a known folder whose name is one safe path component.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class LibraryFolder {
public:
    // Longest name accepted: leaves room for the sidecar ".<name>.rsrc" within 255 bytes.
    static constexpr std::size_t kMaxNameBytes = 249;

    explicit LibraryFolder(std::filesystem::path folder);
    const std::filesystem::path& path() const { return m_folder; }

    // The child called `name`, or none unless `name` is a safe component (isSafeName).
    std::optional<std::filesystem::path> child(std::string_view name) const;
    // Like child(), but for a file we are about to create: the name goes through safeFileName.
    std::optional<std::filesystem::path> childForNewFile(std::string_view name) const;

    // One path component: not empty, not "." or "..", no "/", NUL or control character, not a
    // sidecar's name, at most kMaxNameBytes bytes.
    static bool isSafeName(std::string_view name);
    // Maps ":", "/", NUL and control characters (C0, DEL, C1) to "-", cuts the result to
    // `maxBytes` at a UTF-8 character boundary, and turns a sidecar-like leading "." into "-".
    static std::string safeFileName(std::string_view name, std::size_t maxBytes = kMaxNameBytes);

    // The sample library (fiLibraryFolder), or none when there is no library folder.
    static std::optional<LibraryFolder> library();

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_normalFolder; // the folder as a child's normal form names its parent
};
