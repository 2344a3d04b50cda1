/*
 * Finds the file a save should really write to by following symbolic links one step at a time.
 * Each step examines the entry itself: a regular file or a free name ends the walk as the target,
 * a link moves it on, and anything else is refused along with its type. Nothing is opened or
 * changed.
 */
#include "engine/platform/savetarget.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {

// Links followed before a chain counts as endless, as the kernel does.
constexpr int kMaxLinks = 40;

SaveTarget failed(SaveTarget::Status status, fs::path at, std::string message)
{
    return {status, std::move(at), std::move(message)};
}

// Regular files and links are dealt with by the caller before this is reached.
fs::file_type typeOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return fs::file_type::directory;
    if (S_ISFIFO(mode))
        return fs::file_type::fifo;
    if (S_ISCHR(mode))
        return fs::file_type::character;
    if (S_ISBLK(mode))
        return fs::file_type::block;
    if (S_ISSOCK(mode))
        return fs::file_type::socket;
    return fs::file_type::unknown;
}

}

SaveTarget resolveSaveTarget(const fs::path& file)
{
    fs::path at = file;
    // Forty links may be followed, and the extra pass examines what the fortieth leads to; a
    // forty-first link fails.
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            // A free name is a valid target: a new file, or the missing end of a dangling link.
            if (errno == ENOENT)
                return {SaveTarget::Status::Ok, at, {}};
            return failed(SaveTarget::Status::Unreadable, at,
                          "\"" + at.string() + "\" can't be examined: " + std::strerror(errno) + ".");
        }
        if (S_ISREG(st.st_mode))
            return {SaveTarget::Status::Ok, at, {}};
        if (!S_ISLNK(st.st_mode)) {
            SaveTarget refused =
                failed(SaveTarget::Status::NotRegularFile, at, "\"" + at.string() + "\" is not a regular file.");
            refused.type = typeOf(st.st_mode);
            return refused;
        }
        std::error_code ec;
        const fs::path next = fs::read_symlink(at, ec);
        if (ec)
            return failed(SaveTarget::Status::Unreadable, at,
                          "The link \"" + at.string() + "\" can't be read: " + ec.message() + ".");
        // A relative link counts from its own folder: "/a/x" pointing to "../b/y" gives
        // "/a/../b/y". The ".." stays, as cutting it out by text could go wrong behind a linked
        // folder.
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return failed(SaveTarget::Status::TooManyLinks, file, "The links of \"" + file.string() + "\" lead nowhere.");
}

}
