#pragma once
// Replaces a file as a whole or not at all: the new content goes to a temporary file in the same
// folder (named as temporaryfiles.h says), is flushed to disk, and is renamed over the target.
// Any failure removes the temporary file and leaves the old target untouched. A target that is a
// symbolic link is written through: the end of its chain is replaced and the link stays; a target
// that is neither a regular file nor absent is refused (savetarget.h). The first write into a
// folder removes the debris of killed writes there (temporaryfiles.h).
//
// Given a DurableBatch, commit() leaves the temporary unflushed and stages it in the batch, whose
// own commit() flushes and renames it together with the rest.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class DurableBatch;

class AtomicFile {
public:
    explicit AtomicFile(std::filesystem::path target, DurableBatch* batch = nullptr);
    ~AtomicFile(); // discards the temporary file unless commit() succeeded
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool ok() const { return m_fd >= 0 && m_error.empty(); }
    bool write(const void* data, std::size_t size);
    bool write(std::string_view text) { return write(text.data(), text.size()); }
    // The temporary file's descriptor, for writers that write by position; -1 once committed.
    int descriptor() const { return m_fd; }
    // The temporary file, for writers that open it by name (an encoder library's own output).
    const std::filesystem::path& temporaryPath() const { return m_temp; }
    // Flushes (unless `durable` is false: files that only live while the program runs), renames
    // into place and flushes the folder; with a batch, stages the temporary there instead. False
    // (old file kept, temporary removed) on failure.
    bool commit(bool durable = true);
    const std::string& error() const { return m_error; }
    // The file replaced: the path given, or the end of its chain of links.
    const std::filesystem::path& target() const { return m_target; }

    // The whole job in one call; `error` (if given) receives the reason of a failure.
    static bool writeWhole(const std::filesystem::path& target, std::string_view bytes, std::string* error = nullptr,
                           DurableBatch* batch = nullptr);
    // Whether `fileName` is one of our temporary files, which folder listings leave out.
    static bool isTemporaryName(std::string_view fileName);

private:
    void fail(const std::string& what, int err);
    void discardTemporary();

    std::filesystem::path m_target, m_temp;
    DurableBatch* m_batch = nullptr;
    int m_fd = -1;
    std::string m_error;
};

}
