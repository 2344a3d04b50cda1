#include "platform/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

namespace fs = std::filesystem;

namespace platform {

namespace {

std::string randomTag()
{
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static const char digits[] = "0123456789abcdef";
    std::string s;
    std::uint64_t v = rng();
    for (int i = 0; i < 12; ++i, v >>= 4)
        s += digits[v & 15];
    return s;
}

}

AtomicFile::AtomicFile(fs::path target) : m_target(std::move(target))
{
    fs::path folder = m_target.parent_path();
    if (folder.empty())
        folder = ".";
    std::string base = m_target.filename().string();
    if (base.empty()) {
        m_error = "no file name in " + m_target.string();
        return;
    }
    // Keep the temporary name within the usual 255-byte limit.
    if (base.size() > 200)
        base.resize(200);
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt) {
        fs::path temp = folder / ("." + base + "." + randomTag() + ".tmp");
        // 0666 lets the umask decide, as for any new file; an existing target's mode is kept below.
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            m_fd = fd;
            m_temp = temp;
        } else if (errno != EEXIST) {
            fail("can't create a temporary file in " + folder.string(), errno);
            return;
        }
    }
    if (m_fd < 0) {
        fail("can't create a temporary file in " + folder.string(), EEXIST);
        return;
    }
    struct stat st {};
    if (::lstat(m_target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(m_fd, st.st_mode & 07777);
}

AtomicFile::~AtomicFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_committed && !m_temp.empty())
        ::unlink(m_temp.c_str());
}

void AtomicFile::fail(const std::string& what, int err)
{
    if (m_error.empty())
        m_error = what + ": " + std::strerror(err);
}

bool AtomicFile::write(const void* data, std::size_t size)
{
    if (!ok())
        return false;
    const char* p = static_cast<const char*>(data);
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

bool AtomicFile::commit()
{
    if (!ok() || m_committed)
        return false;
    if (::fsync(m_fd) != 0) {
        fail("can't flush " + m_temp.string(), errno);
        return false;
    }
    int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        fail("can't close " + m_temp.string(), errno);
        return false;
    }
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        fail("can't replace " + m_target.string(), errno);
        return false;
    }
    m_committed = true;
    fs::path folder = m_target.parent_path();
    if (folder.empty())
        folder = ".";
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool AtomicFile::isTemporaryName(std::string_view name)
{
    constexpr std::string_view tail = ".tmp";
    constexpr size_t tagLength = 12;
    if (name.size() < 1 + 1 + tagLength + tail.size() || name.front() != '.' ||
        name.substr(name.size() - tail.size()) != tail)
        return false;
    std::string_view tag = name.substr(name.size() - tail.size() - tagLength, tagLength);
    if (name[name.size() - tail.size() - tagLength - 1] != '.')
        return false;
    return std::all_of(tag.begin(), tag.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool AtomicFile::writeWhole(const fs::path& target, std::string_view bytes, std::string* error)
{
    AtomicFile f(target);
    bool done = f.write(bytes) && f.commit();
    if (!done && error)
        *error = f.error();
    return done;
}

}
