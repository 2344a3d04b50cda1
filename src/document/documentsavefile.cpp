#include "document/documentsavefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

namespace fs = std::filesystem;

namespace {

// Links followed before a chain counts as endless, as the kernel does.
constexpr int kMaxLinks = 40;
constexpr size_t kTagLength = 12;
// The part of a document's name that its temporary names keep, so that they stay within the
// usual 255-byte limit of a name.
constexpr size_t kNameInTemporary = 200;

DocumentSaveResult failed(DocumentSaveResult::Status status, fs::path target, std::string message)
{
    return {status, std::move(target), std::move(message)};
}

std::string systemError(int err)
{
    return std::strerror(err);
}

std::string randomTag()
{
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static const char digits[] = "0123456789abcdef";
    std::string s;
    uint64_t v = rng();
    for (size_t i = 0; i < kTagLength; ++i, v >>= 4)
        s += digits[v & 15];
    return s;
}

std::string temporaryPrefix(std::string_view documentName)
{
    return "." + std::string(documentName.substr(0, kNameInTemporary)) + ".";
}

// Removes the temporary files of this document that an interrupted save left: regular files of
// ours only, never what a link points at.
void removeStaleTemporaries(const fs::path& folder, const std::string& documentName)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryNameOf(entry->d_name, documentName))
            continue;
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

bool writeAll(int fd, std::string_view bytes, int& err)
{
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

using Producer = std::function<void(const DocumentContentSink&)>;

// Fills a descriptor with the content, permissions and a flush to disk.
bool fill(int fd, const Producer& produce, const struct stat* old, int& err)
{
    bool written = true;
    produce([&](std::string_view piece) { return written = written && writeAll(fd, piece, err); });
    if (!written)
        return false;
    if (old)
        ::fchmod(fd, old->st_mode & 07777);
    if (::fsync(fd) != 0) {
        err = errno;
        return false;
    }
    return true;
}

// Gives the unnamed file a hidden name in the folder; false when the system can't.
bool nameUnnamedFile(int fd, const fs::path& temp)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

}

bool isTemporaryNameOf(std::string_view name, std::string_view documentName)
{
    const std::string prefix = temporaryPrefix(documentName);
    constexpr std::string_view tail = ".tmp";
    if (name.size() != prefix.size() + kTagLength + tail.size() || name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - tail.size()) != tail)
        return false;
    const std::string_view tag = name.substr(prefix.size(), kTagLength);
    return std::all_of(tag.begin(), tag.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

DocumentSaveResult resolveSaveTarget(const fs::path& file)
{
    fs::path at = file;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno == ENOENT)
                return {DocumentSaveResult::Status::Ok, at, {}};
            return failed(DocumentSaveResult::Status::WriteFailed, at,
                          "\"" + at.string() + "\" can't be examined: " + systemError(errno) + ".");
        }
        if (S_ISREG(st.st_mode))
            return {DocumentSaveResult::Status::Ok, at, {}};
        if (!S_ISLNK(st.st_mode))
            return failed(DocumentSaveResult::Status::NotRegularFile, at,
                          "A document can't be saved as \"" + at.string() + "\": it is not a regular file.");
        std::error_code ec;
        const fs::path next = fs::read_symlink(at, ec);
        if (ec)
            return failed(DocumentSaveResult::Status::WriteFailed, at,
                          "The link \"" + at.string() + "\" can't be read: " + ec.message() + ".");
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return failed(DocumentSaveResult::Status::TooManyLinks, file,
                  "A document can't be saved as \"" + file.string() + "\": its links lead nowhere.");
}

DocumentSaveResult saveDocumentFile(const fs::path& file, std::string_view bytes)
{
    return saveDocumentFile(file, [bytes](const DocumentContentSink& sink) { sink(bytes); });
}

DocumentSaveResult saveDocumentFile(const fs::path& file, const Producer& produce)
{
    DocumentSaveResult result = resolveSaveTarget(file);
    if (!result)
        return result;
    const fs::path target = result.target;
    const std::string name = target.filename().string();
    if (name.empty())
        return failed(DocumentSaveResult::Status::WriteFailed, target, "No file name was given.");
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";

    struct stat oldStat {};
    const bool hadFile = ::lstat(target.c_str(), &oldStat) == 0 && S_ISREG(oldStat.st_mode);
    const struct stat* old = hadFile ? &oldStat : nullptr;
    removeStaleTemporaries(folder, name);

    int err = 0;
    fs::path temp;
    // 0666 lets the umask decide, as for any new file; an existing file's mode is kept.
    Descriptor fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (fd.get() >= 0) {
        if (!fill(fd.get(), produce, old, err))
            return failed(DocumentSaveResult::Status::WriteFailed, target,
                          "\"" + target.string() + "\" can't be written: " + systemError(err) + ".");
        for (int attempt = 0; attempt < 16 && temp.empty(); ++attempt) {
            const fs::path candidate = folder / (temporaryPrefix(name) + randomTag() + ".tmp");
            if (nameUnnamedFile(fd.get(), candidate))
                temp = candidate;
            else if (errno != EEXIST)
                break;
        }
        fd.reset();
    }
    // Without unnamed files (or a way to name one) the content goes into a named one.
    if (temp.empty()) {
        for (int attempt = 0; attempt < 16 && fd.get() < 0; ++attempt) {
            const fs::path candidate = folder / (temporaryPrefix(name) + randomTag() + ".tmp");
            fd.reset(::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
            if (fd.get() >= 0)
                temp = candidate;
            else if (errno != EEXIST)
                break;
        }
        if (fd.get() < 0)
            return failed(DocumentSaveResult::Status::WriteFailed, target,
                          "No file can be made in \"" + folder.string() + "\": " + systemError(errno) + ".");
        bool filled = false;
        try {
            filled = fill(fd.get(), produce, old, err);
        } catch (...) {
            fd.reset();
            ::unlink(temp.c_str());
            throw;
        }
        const int closed = ::close(fd.release());
        if (!filled || closed != 0) {
            ::unlink(temp.c_str());
            return failed(DocumentSaveResult::Status::WriteFailed, target,
                          "\"" + target.string() + "\" can't be written: " + systemError(filled ? errno : err) + ".");
        }
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        return failed(DocumentSaveResult::Status::WriteFailed, target,
                      "\"" + target.string() + "\" can't be replaced: " + systemError(err) + ".");
    }
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
    return result;
}
