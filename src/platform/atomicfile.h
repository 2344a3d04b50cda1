#pragma once
// Replaces a file as a whole or not at all: the new content goes to a temporary file in the same
// folder, is flushed to disk, and is renamed over the target. Any failure removes the temporary
// file and leaves the old target untouched. A target that is a symbolic link is replaced by a
// regular file; the link's destination is never written.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class AtomicFile {
public:
    explicit AtomicFile(std::filesystem::path target);
    ~AtomicFile(); // discards the temporary file unless commit() succeeded
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool ok() const { return m_fd >= 0 && m_error.empty(); }
    bool write(const void* data, std::size_t size);
    bool write(std::string_view text) { return write(text.data(), text.size()); }
    // Flushes, renames into place and flushes the folder. False (old file kept) on failure.
    bool commit();
    const std::string& error() const { return m_error; }
    const std::filesystem::path& target() const { return m_target; }

    // The whole job in one call; `error` (if given) receives the reason of a failure.
    static bool writeWhole(const std::filesystem::path& target, std::string_view bytes, std::string* error = nullptr);
    // Whether `fileName` is one of our temporary files (".<name>.<12 hex digits>.tmp"), which
    // folder listings leave out.
    static bool isTemporaryName(std::string_view fileName);

private:
    void fail(const std::string& what, int err);

    std::filesystem::path m_target, m_temp;
    int m_fd = -1;
    bool m_committed = false;
    std::string m_error;
};

}
