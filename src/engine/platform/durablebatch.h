#pragma once
// Makes many written files durable together instead of one by one. A writer given a batch
// writes its temporary file without flushing it and stages it here with the path it is meant
// to replace; commit() then flushes every staged temporary, renames each into place in the order
// they were staged and flushes each folder once. Until commit() the final paths are untouched;
// a batch discarded or destroyed without commit() removes its temporaries. A crash before
// commit() leaves only temporary files (recognised by their names and removed when found
// stale), never a half-written final file.
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/platform/readresult.h"

namespace platform {

enum class DurableBatchStatus {
    Ok,
    FlushFailed, // a temporary could not be made durable: nothing was put in place
    RenameFailed // the files before the one named were put in place, the rest discarded
};
using DurableBatchResult = ReadResult<DurableBatchStatus>;

class DurableBatch {
public:
    DurableBatch() = default;
    ~DurableBatch(); // discards what was not committed
    DurableBatch(const DurableBatch&) = delete;
    DurableBatch& operator=(const DurableBatch&) = delete;

    // Takes over `temporary` (a closed file in the folder of `target`), to be renamed over
    // `target` by commit(). Safe to call from several threads.
    void stage(std::filesystem::path temporary, std::filesystem::path target);
    // The temporary last staged for `target`, if any: what `target` will hold after commit().
    std::optional<std::filesystem::path> staged(const std::filesystem::path& target) const;
    std::size_t size() const;
    // Takes back every temporary staged for `target` and removes it: `target` stays as it was.
    // For a file whose companion (its sidecar) could not be staged, so neither goes in place.
    // False when nothing was staged for it.
    bool unstage(const std::filesystem::path& target);

    // Flushes every staged temporary (one sync of each file system they are on, or an fsync
    // each where that fails), renames them into place in staging order and flushes their
    // folders. Afterwards the batch is empty and may be used again.
    DurableBatchResult commit();
    // Removes every staged temporary; the final paths stay as they were.
    void discard();

private:
    struct Entry {
        std::filesystem::path temporary, target;
    };
    std::vector<Entry> take();

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

}
