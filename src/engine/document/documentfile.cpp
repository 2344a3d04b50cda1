/*
 * Reads document and bank files through POSIX descriptors, either into a string in one go or block
 * by block. Both ways open the file through the same helper, which settles that it is a regular
 * file and notes its size before a byte is read. The one-go functions differ only in their limit
 * and share one loop. The block reader keeps its descriptor and offset between calls, so it must
 * be opened before it is read.
 */
#include "engine/document/documentfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace {

// Closes its descriptor on every way out of the scope. Copying is deleted because two owners would
// close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Opens a regular file for reading; anything else is refused without waiting.
DocumentReadResult openRegular(const std::filesystem::path& file, int& fd, uint64_t& size)
{
    // O_NONBLOCK: opening a FIFO must not wait for a writer; only a regular file is read, and
    // for one the flag changes nothing.
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    // On this failure `fd` is -1. On the later ones it is an open descriptor that the caller has
    // to close.
    if (fd < 0)
        return DocumentReadResult::failure(DocumentReadStatus::CannotOpen,
                                           "The file can't be opened: " + std::string(std::strerror(errno)) + ".");
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return DocumentReadResult::failure(DocumentReadStatus::ReadFailed,
                                           "The file can't be examined: " + std::string(std::strerror(errno)) + ".");
    if (!S_ISREG(st.st_mode))
        return DocumentReadResult::failure(DocumentReadStatus::NotRegularFile, "The item is not a regular file.");
    size = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
    return {};
}

DocumentReadResult readFailure(int err, uint64_t offset)
{
    return DocumentReadResult::failure(DocumentReadStatus::ReadFailed,
                                       "The file can't be read: " + std::string(std::strerror(err)) + ".",
                                       static_cast<int64_t>(offset));
}

// Throughout the loop `have` counts the bytes read and never exceeds `bytes.size()`. A limit of 0
// gives an empty string and success.
DocumentReadResult readUpTo(const std::filesystem::path& file, size_t limit, std::string& bytes)
{
    bytes.clear();
    int opened = -1;
    uint64_t fileSize = 0;
    DocumentReadResult result = openRegular(file, opened, fileSize);
    // Takes ownership before the result is looked at, since the open can fail with a descriptor
    // already in hand.
    Descriptor fd(opened);
    if (!result)
        return result;
    const size_t size = static_cast<size_t>(fileSize);
    bytes.resize(std::min(size, limit));
    size_t have = 0;
    char more[65536];
    while (have < limit) {
        // Past the size the file had, reading goes on into a small buffer, so a file that did
        // not grow is never copied into a larger string just to find its end.
        const bool beyond = have == bytes.size();
        char* into = beyond ? more : bytes.data() + have;
        const size_t room = beyond ? std::min(sizeof more, limit - have) : bytes.size() - have;
        const ssize_t n = ::read(fd.get(), into, room);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            bytes.clear();
            return readFailure(err, have);
        }
        if (n == 0)
            break;
        if (beyond)
            bytes.append(more, static_cast<size_t>(n));
        have += static_cast<size_t>(n);
    }
    // Cuts off the unfilled tail if the file shrank after its size was taken.
    bytes.resize(have);
    return {};
}

}

DocumentReadResult readDocumentFile(const std::filesystem::path& file, std::string& bytes)
{
    return readUpTo(file, std::numeric_limits<size_t>::max(), bytes);
}

DocumentReadResult readDocumentHead(const std::filesystem::path& file, size_t limit, std::string& bytes)
{
    return readUpTo(file, limit, bytes);
}

DocumentFileReader::~DocumentFileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

DocumentReadResult DocumentFileReader::open(const std::filesystem::path& file)
{
    // Lets one reader be used for several files in turn.
    if (m_fd >= 0)
        ::close(m_fd);
    m_offset = 0;
    return openRegular(file, m_fd, m_size);
}

// Makes one successful read per call, which may give less than `room`, so a caller goes on until
// `got` is 0. The offset serves only to tell where a failure happened.
DocumentReadResult DocumentFileReader::read(char* into, size_t room, size_t& got)
{
    got = 0;
    for (;;) {
        const ssize_t n = ::read(m_fd, into, room);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return readFailure(errno, m_offset);
        got = static_cast<size_t>(n);
        m_offset += got;
        return {};
    }
}
