#include "platform/durablebatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include "platform/temporaryfiles.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

fs::path folderOf(const fs::path& file)
{
    fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Starts writing the file's data to disk without waiting for it, so that the flushes that
// follow overlap instead of queueing one by one.
void startWriteBack(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::close(fd);
}

// 0 when the file is on disk, else the error.
int flush(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
}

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
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if (it->target == target)
            return it->temporary;
    return std::nullopt;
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
    entries.swap(m_entries);
    return entries;
}

DurableBatchResult DurableBatch::commit()
{
    const std::vector<Entry> entries = take();
    for (const Entry& e : entries)
        startWriteBack(e.temporary);
    for (const Entry& e : entries) {
        if (const int err = flush(e.temporary); err != 0) {
            for (const Entry& drop : entries)
                removeTemporary(drop.temporary);
            return DurableBatchResult::failure(DurableBatchStatus::FlushFailed,
                                               "\"" + e.target.string() +
                                                   "\" could not be written to disk: " + std::strerror(err) + ".");
        }
    }
    std::set<fs::path> folders;
    DurableBatchResult result;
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
        folders.insert(folderOf(e.target));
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
