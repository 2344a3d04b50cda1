/*
 * Saves a document by resolving the path to its real target, then streaming the content into an
 * atomic file that is committed at the end. Content comes from a producer that hands pieces to a
 * sink; a ready text is simply a producer with one piece. Each written piece is also counted, so
 * that write-back to disk can start early. Every step reports through the same result type, which
 * carries the resolved target.
 */
#include "engine/document/documentsavefile.h"

#include "engine/platform/atomicfile.h"
#include "engine/platform/savetarget.h"

#include <fcntl.h>

#include <cstddef>

namespace fs = std::filesystem;

namespace {

using Producer = std::function<void(const DocumentContentSink&)>;

// Starts the disk writing the text already written while the rest is still being made, so that
// the flush before the file is committed waits only for the last stretch. Only a hint: a failure
// shows at the flush, which waits for everything.
class EarlyWriteback {
public:
    explicit EarlyWriteback(int fd) : m_fd(fd) {}

    // Call it only after a piece was written. With pieces of 3 MiB, the first two only add up; the
    // third makes 9 MiB, passes the 8 MiB stretch, and bytes 0 to 9 MiB are handed over. The next
    // stretch starts there.
    void wrote(size_t bytes)
    {
        m_written += bytes;
        if (m_fd < 0 || m_written - m_started < kStretch)
            return;
        ::sync_file_range(m_fd, static_cast<off_t>(m_started), static_cast<off_t>(m_written - m_started),
                          SYNC_FILE_RANGE_WRITE);
        m_started = m_written;
    }

private:
    static constexpr size_t kStretch = size_t(8) << 20;
    int m_fd;
    size_t m_written = 0, m_started = 0;
};

DocumentSaveResult failed(DocumentSaveResult::Status status, fs::path target, std::string message)
{
    return {status, std::move(target), std::move(message)};
}

}

DocumentSaveResult resolveSaveTarget(const fs::path& file)
{
    const platform::SaveTarget target = platform::resolveSaveTarget(file);
    switch (target.status) {
    case platform::SaveTarget::Status::Ok:
        return {DocumentSaveResult::Status::Ok, target.path, {}};
    case platform::SaveTarget::Status::NotRegularFile:
        return failed(DocumentSaveResult::Status::NotRegularFile, target.path,
                      "A document can't be saved as \"" + target.path.string() + "\": it is not a regular file.");
    // Names the path as given, because links that lead nowhere have no final target to show.
    case platform::SaveTarget::Status::TooManyLinks:
        return failed(DocumentSaveResult::Status::TooManyLinks, file,
                      "A document can't be saved as \"" + file.string() + "\": its links lead nowhere.");
    // Leaves the switch for the general failure below, which passes on the platform's own message.
    case platform::SaveTarget::Status::Unreadable:
        break;
    }
    return failed(DocumentSaveResult::Status::WriteFailed, target.path, target.message);
}

DocumentSaveResult saveDocumentFile(const fs::path& file, std::string_view bytes)
{
    // The sink's answer can be ignored here: the overload called keeps track of failure itself.
    return saveDocumentFile(file, [bytes](const DocumentContentSink& sink) { sink(bytes); });
}

DocumentSaveResult saveDocumentFile(const fs::path& file, const Producer& produce)
{
    DocumentSaveResult result = resolveSaveTarget(file);
    if (!result)
        return result;
    // A path ending in a slash, for example, has a directory but no file name.
    if (result.target.filename().empty())
        return failed(DocumentSaveResult::Status::WriteFailed, result.target, "No file name was given.");
    platform::AtomicFile out(result.target);
    bool written = true;
    EarlyWriteback writeback(out.descriptor());
    produce([&](std::string_view piece) {
        // Once a write fails, `written` stays false and later pieces are skipped, even if the
        // producer ignores the false it gets back.
        written = written && out.write(piece);
        if (written)
            writeback.wrote(piece.size());
        return written;
    });
    // The order matters: commit is reached only when every piece was written, so a partial text is
    // never committed.
    if (!written || !out.commit())
        return failed(DocumentSaveResult::Status::WriteFailed, result.target,
                      "\"" + result.target.string() + "\" can't be written: " + out.error() + ".");
    return result;
}
