/*
 * Replaces a group of target files with finished temporaries in two passes: first everything is
 * flushed, then everything is renamed. Staging fills one mutex-guarded list. Both commit() and
 * discard() empty that list through take() and work on what they took without the lock, so slow
 * disk calls don't hold up threads that are still staging. An entry staged meanwhile stays in the
 * list for the next commit() or discard().
 */
#include "engine/platform/durablebatch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "engine/platform/temporaryfiles.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// 0 when the temporary is still there as a regular file, else the error.
int present(const fs::path& file)
{
    struct stat st {};
    // lstat doesn't follow links, so a symbolic link under the temporary's name gets EINVAL, like
    // anything else that isn't a regular file.
    if (::lstat(file.c_str(), &st) != 0)
        return errno;
    return S_ISREG(st.st_mode) ? 0 : EINVAL;
}

// 0 when the file is on disk, else the error.
int flush(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // The error is read before close(), which may overwrite errno.
    const int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
}

// One sync of the whole file system holding `folder`: measured several times faster than an
// fsync per file for an import's worth of files. False when it failed or could not be asked.
bool syncFileSystem(const fs::path& folder)
{
    // syncfs takes a descriptor on the file system it should sync, and the folder's own serves for
    // that.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::syncfs(fd) == 0;
    ::close(fd);
    return synced;
}

// A rename changes the folder and not the file, so the folder has to be synced for the new name to
// survive a crash. The outcome isn't reported: by then the renames have been made.
void flushFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void removeTemporary(const fs::path& temporary)
{
    ::unlink(temporary.c_str());
    temporaryfiles::release(temporary);
}

}

DurableBatch::~DurableBatch()
{
    discard();
}

void DurableBatch::stage(fs::path temporary, fs::path target)
{
    std::lock_guard lock(m_mutex);
    m_entries.push_back({std::move(temporary), std::move(target)});
}

std::optional<fs::path> DurableBatch::staged(const fs::path& target) const
{
    std::lock_guard lock(m_mutex);
    // Searched from the back because commit() renames in staging order: with two temporaries for
    // one target, the later one ends up in place.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if (it->target == target)
            return it->temporary;
    return std::nullopt;
}

bool DurableBatch::unstage(const fs::path& target)
{
    // Matching entries are moved out under the lock and their files removed after it is released.
    std::vector<Entry> taken;
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_entries, [&](Entry& e) {
            if (e.target != target)
                return false;
            taken.push_back(std::move(e));
            return true;
        });
    }
    for (const Entry& e : taken)
        removeTemporary(e.temporary);
    return !taken.empty();
}

std::size_t DurableBatch::size() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

std::vector<DurableBatch::Entry> DurableBatch::take()
{
    std::lock_guard lock(m_mutex);
    std::vector<Entry> entries;
    // The swap leaves the batch empty, so no entry can be handled by two callers.
    entries.swap(m_entries);
    return entries;
}

DurableBatchResult DurableBatch::commit()
{
    const std::vector<Entry> entries = take();
    // Used only before the first rename, so dropping every temporary leaves all targets as they
    // were.
    const auto flushFailed = [&](const Entry& at, int err) {
        for (const Entry& drop : entries)
            removeTemporary(drop.temporary);
        return DurableBatchResult::failure(DurableBatchStatus::FlushFailed,
                                           "\"" + at.target.string() +
                                               "\" could not be written to disk: " + std::strerror(err) + ".");
    };
    // Keyed by device number: emplace keeps the first folder seen for each, so 200 files on one
    // disk cost one sync.
    std::map<dev_t, fs::path> fileSystems;
    for (const Entry& e : entries) {
        // A missing temporary has to be caught here, since a sync of the whole file system
        // succeeds without noticing it and the rename loop would then stop halfway.
        if (const int err = present(e.temporary); err != 0)
            return flushFailed(e, err);
        struct stat st {};
        if (::stat(temporaryfiles::folderOf(e.temporary).c_str(), &st) == 0)
            fileSystems.emplace(st.st_dev, temporaryfiles::folderOf(e.temporary));
    }
    bool synced = true;
    for (const auto& [device, folder] : fileSystems)
        synced = syncFileSystem(folder) && synced;
    // Without a whole-system sync, or when it reported an error (perhaps not ours), each file is
    // flushed on its own, which says which one failed.
    if (!synced)
        for (const Entry& e : entries)
            if (const int err = flush(e.temporary); err != 0)
                return flushFailed(e, err);
    std::set<fs::path> folders;
    DurableBatchResult result;
    // Declared outside the loop because the clean-up below continues from it. If the rename at
    // index 2 of 5 fails, 0 and 1 stay in place and the temporaries 2, 3 and 4 are removed.
    size_t i = 0;
    for (; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (::rename(e.temporary.c_str(), e.target.c_str()) != 0) {
            result = DurableBatchResult::failure(DurableBatchStatus::RenameFailed,
                                                 "\"" + e.target.string() +
                                                     "\" could not be replaced: " + std::strerror(errno) + ".");
            break;
        }
        temporaryfiles::release(e.temporary);
        // A set, so a folder that received many files is flushed once.
        folders.insert(temporaryfiles::folderOf(e.target));
    }
    for (; i < entries.size(); ++i)
        removeTemporary(entries[i].temporary);
    for (const fs::path& folder : folders)
        flushFolder(folder);
    return result;
}

void DurableBatch::discard()
{
    for (const Entry& e : take())
        removeTemporary(e.temporary);
}

}
