#pragma once
// A private temporary folder (mkdtemp, mode 0700) for everyone's temporary files, with generated
// file names. The process-wide one lives under $TMPDIR (or /tmp) and is removed, with its
// contents, when the process ends normally.
#include <filesystem>
#include <string_view>

class PrivateTempDir {
public:
    // Throws RuntimeException when no private folder can be made.
    PrivateTempDir();
    ~PrivateTempDir();
    PrivateTempDir(const PrivateTempDir&) = delete;
    PrivateTempDir& operator=(const PrivateTempDir&) = delete;

    static PrivateTempDir& process();

    const std::filesystem::path& path() const { return m_path; }
    // Creates a new empty file (mode 0600) with a generated name ending in `suffix` (e.g. ".wav")
    // and returns its path. Throws RuntimeException when it can't.
    std::filesystem::path createFile(std::string_view suffix = {});

private:
    std::filesystem::path m_path;
};
