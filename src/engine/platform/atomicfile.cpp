/*
 * Writes new content beside a target and swaps it in with one rename. The constructor resolves the
 * target and opens the temporary, write appends to it, and commit flushes, closes and renames or
 * stages it. A non-empty m_temp means this object still has a temporary to remove, which the
 * destructor does. Failures, including those of the constructor, are kept in m_error and make ok()
 * false.
 */
#include "engine/platform/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/durablebatch.h"
#include "engine/platform/savetarget.h"
#include "engine/platform/temporaryfiles.h"

namespace fs = std::filesystem;

namespace platform {

AtomicFile::AtomicFile(fs::path target, DurableBatch* batch) : m_target(std::move(target)), m_batch(batch)
{
    // Links are resolved before the folder is chosen, so the temporary lies beside the file really
    // replaced; rename can't cross file systems.
    const SaveTarget resolved = resolveSaveTarget(m_target);
    if (!resolved) {
        m_error = resolved.message;
        return;
    }
    m_target = resolved.path;
    const fs::path folder = temporaryfiles::folderOf(m_target);
    const std::string base = m_target.filename().string();
    if (base.empty()) {
        m_error = "no file name in " + m_target.string();
        return;
    }
    temporaryfiles::removeStaleOnce(folder);
    // O_EXCL makes a name already in use fail with EEXIST, and only that is retried with a new
    // name, up to 16 times.
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
        fs::path temp = folder / temporaryfiles::makeName(base);
        // 0666 lets the umask decide, as for any new file; an existing target's mode is kept below.
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            m_fd = fd;
            m_temp = temp;
            temporaryfiles::hold(m_temp);
        } else if (errno != EEXIST) {
            fail("can't create a temporary file in " + folder.string(), errno);
            return;
        }
    }
    if (m_fd < 0) {
        fail("can't create a temporary file in " + folder.string(), EEXIST);
        return;
    }
    // fchmod isn't subject to the umask, so a target with mode 0640 keeps exactly that. Its
    // failure is ignored.
    struct stat st {};
    if (::lstat(m_target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(m_fd, st.st_mode & 07777);
}

AtomicFile::~AtomicFile()
{
    discardTemporary();
}

// Can be called repeatedly: both members are cleared, so the destructor finds nothing left after a
// failed commit has cleaned up.
void AtomicFile::discardTemporary()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        temporaryfiles::release(m_temp);
        m_temp.clear();
    }
}

void AtomicFile::fail(const std::string& what, int err)
{
    // The first failure is kept; later ones don't hide it.
    if (m_error.empty())
        m_error = what + ": " + std::strerror(err);
}

bool AtomicFile::write(const void* data, std::size_t size)
{
    if (!ok())
        return false;
    const char* p = static_cast<const char*>(data);
    // The system may take fewer bytes than asked. If 4 of 10 are taken, the next round sends the
    // other 6.
    while (size > 0) {
        ssize_t n = ::write(m_fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("can't write " + m_temp.string(), errno);
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFile::commit(bool durable)
{
    if (!ok()) {
        discardTemporary();
        return false;
    }
    // The content must be on disk before the rename, or a crash could leave the target's name on
    // incomplete data.
    if (durable && !m_batch && ::fsync(m_fd) != 0) {
        fail("can't flush " + m_temp.string(), errno);
        discardTemporary();
        return false;
    }
    const int fd = m_fd;
    // Cleared before close so that discardTemporary can't close the same number again after a
    // failure.
    m_fd = -1;
    // A batched file is flushed with the whole batch later; starting its write-back now lets
    // the disk work while the next files are made, so that flush has little left to wait for.
    // Only a hint: it reports nothing a later flush would not.
    if (durable && m_batch)
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    if (::close(fd) != 0) {
        fail("can't close " + m_temp.string(), errno);
        discardTemporary();
        return false;
    }
    if (m_batch) {
        m_batch->stage(m_temp, m_target); // the batch holds the temporary from here on
        // Emptied so the destructor doesn't delete the staged file. True here means staged; the
        // target is still the old one.
        m_temp.clear();
        return true;
    }
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        fail("can't replace " + m_target.string(), errno);
        discardTemporary();
        return false;
    }
    temporaryfiles::release(m_temp);
    m_temp.clear();
    // Flushing the folder makes the rename itself durable. A failure here isn't reported, as the
    // target is already replaced.
    if (durable) {
        const int dfd = ::open(temporaryfiles::folderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    }
    return true;
}

bool AtomicFile::isTemporaryName(std::string_view name)
{
    return temporaryfiles::isTemporaryName(name);
}

bool AtomicFile::writeWhole(const fs::path& target, std::string_view bytes, std::string* error, DurableBatch* batch)
{
    AtomicFile f(target, batch);
    // A constructor failure surfaces here too, because write returns false unless ok().
    bool done = f.write(bytes) && f.commit();
    if (!done && error)
        *error = f.error();
    return done;
}

}
