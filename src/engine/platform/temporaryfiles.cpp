/*
 * Names, tracks and clears away the temporary files of replacing writes. A write takes its name
 * from makeName and keeps the path registered between hold and release. The sweep recognises files
 * by that name pattern and deletes only those that pass its owner, type and age tests and aren't
 * registered. One mutex guards both the held paths and the list of folders already swept.
 */
#include "engine/platform/temporaryfiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <random>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace platform::temporaryfiles {

namespace {

constexpr size_t kTagLength = 12;
constexpr size_t kOldTagLength = 16; // the ".part" files of earlier versions
constexpr std::string_view kTail = ".tmp";
constexpr std::string_view kOldTail = ".part";
constexpr size_t kMaxName = 255;

// When this process began, as near as its static initialisation; a temporary modified before
// that can't belong to a write of this process.
const std::chrono::system_clock::time_point kProcessStart = std::chrono::system_clock::now();

std::mutex& registryMutex()
{
    static std::mutex m;
    return m;
}

std::set<std::string>& held()
{
    static std::set<std::string> s;
    return s;
}

std::set<std::string>& sweptFolders()
{
    static std::set<std::string> s;
    return s;
}

// Paths are compared as cleaned-up text without asking the file system: "a/./b" and "a/b" match,
// but a relative and an absolute path to one file don't. Hold, release and look up a file in the
// same form.
std::string key(const fs::path& p)
{
    return p.lexically_normal().string();
}

bool isLowerHex(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool hasTag(std::string_view name, std::string_view tail, size_t tagLength)
{
    // The shortest fitting name has a dot, one character, a dot, the tag and the tail:
    // ".a.0123456789ab.tmp" is 3 + 12 + 4 = 19 characters. Checking the size first also keeps the
    // subtractions that follow from wrapping round.
    if (name.size() < 1 + 1 + 1 + tagLength + tail.size() || name.front() != '.' ||
        name.substr(name.size() - tail.size()) != tail)
        return false;
    const size_t tagAt = name.size() - tail.size() - tagLength;
    return name[tagAt - 1] == '.' && isLowerHex(name.substr(tagAt, tagLength));
}

bool olderThanProcess(const struct stat& st)
{
    const auto modified =
        std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
    return modified < kProcessStart;
}

}

fs::path folderOf(const fs::path& file)
{
    fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

std::string makeName(std::string_view finalName)
{
    // Each thread has its own seeded generator, so making a name needs no lock.
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static const char digits[] = "0123456789abcdef";
    // The 2 stands for the two dots: 255 - 2 - 12 - 4 leaves 237 bytes for the final name.
    const size_t room = kMaxName - 2 - kTagLength - kTail.size();
    // After a cut, keep moves back while the first dropped byte continues a character. If a
    // two-byte character sits at offsets 236 and 237, keep goes from 237 to 236 and the character
    // is dropped whole.
    size_t keep = std::min(finalName.size(), room);
    // Never cut a UTF-8 character in two.
    while (keep > 0 && keep < finalName.size() && (static_cast<unsigned char>(finalName[keep]) & 0xC0) == 0x80)
        --keep;
    std::string name = "." + std::string(finalName.substr(0, keep)) + ".";
    // Each digit uses up four bits, so the tag takes 48 of the 64 random bits.
    uint64_t v = rng();
    for (size_t i = 0; i < kTagLength; ++i, v >>= 4)
        name += digits[v & 15];
    name += kTail;
    return name;
}

bool isTemporaryName(std::string_view name)
{
    return hasTag(name, kTail, kTagLength) || hasTag(name, kOldTail, kOldTagLength);
}

void hold(const fs::path& temporary)
{
    std::lock_guard lock(registryMutex());
    held().insert(key(temporary));
}

void release(const fs::path& temporary)
{
    std::lock_guard lock(registryMutex());
    held().erase(key(temporary));
}

bool isHeld(const fs::path& temporary)
{
    std::lock_guard lock(registryMutex());
    return held().count(key(temporary)) != 0;
}

size_t removeStale(const fs::path& folder)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return 0;
    // Examining and deleting go through the open folder, so both act on the same one even if its
    // path is renamed meanwhile.
    const int dirFd = ::dirfd(dir);
    size_t removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name))
            continue;
        struct stat st {};
        // The held check covers what age can't: a running write's file may carry a time before the
        // process start, for instance after the clock was set back.
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || !olderThanProcess(st) || isHeld(folder / entry->d_name))
            continue;
        if (::unlinkat(dirFd, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

void removeStaleOnce(const fs::path& folder)
{
    {
        // The folder is marked before it is swept, so a second thread may return while the first
        // is still sweeping. The lock must be dropped before removeStale, which takes it again
        // through isHeld.
        std::lock_guard lock(registryMutex());
        if (!sweptFolders().insert(key(folder.empty() ? fs::path(".") : folder)).second)
            return;
    }
    removeStale(folder);
}

}
