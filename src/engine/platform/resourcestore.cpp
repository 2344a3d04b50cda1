/*
 * Keeps a file and its hidden sidecar together: it reads, replaces and edits the sidecar, and
 * takes it along when the file is renamed, copied or removed. Work on a sidecar's contents runs
 * under a mutex found by the sidecar's resolved path, so different spellings of one folder share a
 * lock. These mutexes work within this process only and are not recursive. The file itself is
 * handled first and its sidecar second, with the file step undone if a rename or copy of the
 * sidecar fails.
 */
#include "engine/platform/resourcestore.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstdio>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/platform/atomicfile.h"
#include "engine/platform/durablebatch.h"
#include "engine/platform/filetyperegistry.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr std::string_view kSuffix = ".rsrc";

// The real path of a sidecar, for its lock. Resolving a path looks at every level of it, so the
// real path of each absolute folder is resolved once (an import saves hundreds of sidecars into
// one folder); the name is taken as it stands (a sidecar that is a link is never written).
fs::path realSidecarPath(const fs::path& sidecar)
{
    static std::mutex foldersMutex;
    static std::map<std::string, fs::path> realFolders;
    const fs::path folder = sidecar.parent_path();
    // A relative folder means something else after a change of the working directory, so it is
    // resolved afresh each time.
    const bool remembered = folder.is_absolute();
    if (remembered) {
        std::lock_guard guard(foldersMutex);
        if (auto it = realFolders.find(folder.native()); it != realFolders.end())
            return it->second / sidecar.filename();
    }
    // Resolved without holding foldersMutex, so a slow disk doesn't hold up other threads. Two
    // threads may resolve the same folder at once; emplace keeps the first result.
    std::error_code ec;
    fs::path real = fs::weakly_canonical(folder.empty() ? fs::path(".") : folder, ec);
    // Falls back to a path made absolute by its text alone, so there is still a key to lock on.
    if (ec)
        real = fs::absolute(folder, ec).lexically_normal();
    if (remembered) {
        std::lock_guard guard(foldersMutex);
        realFolders.emplace(folder.native(), real);
    }
    return real / sidecar.filename();
}

// One lock per sidecar path, kept for the process's life (a few per library file at most).
std::mutex& lockFor(const fs::path& sidecar)
{
    static std::mutex mapMutex;
    static std::map<std::string, std::unique_ptr<std::mutex>> locks;
    // Worked out before mapMutex is taken, so that resolving one path doesn't block lookups for
    // other files.
    const fs::path key = realSidecarPath(sidecar);
    std::lock_guard guard(mapMutex);
    auto& slot = locks[key.string()];
    if (!slot)
        slot = std::make_unique<std::mutex>();
    // The reference stays good after mapMutex is released: the mutex lives on the heap and its
    // entry is never erased.
    return *slot;
}

// Takes no lock itself; read() and update() already hold the sidecar's lock when they call it.
SidecarResult readSidecar(const fs::path& sidecar, ResourceFork& out)
{
    std::error_code ec;
    // Looks at the entry itself, so a link shows up as a link and is turned down below instead of
    // being followed.
    auto st = fs::symlink_status(sidecar, ec);
    if (ec || st.type() == fs::file_type::not_found)
        return SidecarResult::failure(SidecarStatus::Absent, "The file has no sidecar.");
    if (st.type() != fs::file_type::regular)
        return SidecarResult::failure(SidecarStatus::NotRegularFile, "The sidecar is not a regular file.");
    std::ifstream in(sidecar, std::ios::binary);
    if (!in)
        return SidecarResult::failure(SidecarStatus::Unreadable, "The sidecar could not be opened for reading.");
    std::ostringstream text;
    // An empty file sets the fail bit on text, not the bad bit on in, so it gets past the check
    // below and is refused by load().
    text << in.rdbuf();
    if (in.bad())
        return SidecarResult::failure(SidecarStatus::Unreadable, "The sidecar could not be read.");
    return out.load(text.str());
}

// Renames without ever replacing an existing `to`, atomically where the file system allows.
bool renameNoReplace(const fs::path& from, const fs::path& to)
{
    // The check for an existing target and the rename are one step in the kernel, so no other
    // process can slip a file in between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These two codes mean that the file system or the kernel doesn't support the flag. Others,
    // such as EEXIST for a taken target, are real refusals and must not reach the plain rename,
    // which would overwrite.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    std::error_code ec;
    if (fs::symlink_status(to, ec).type() != fs::file_type::not_found)
        return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// A dangling link counts as occupying its name, because the entry itself is examined and not its
// target.
bool occupied(const fs::path& p)
{
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// False for a link, even one that leads to a regular file.
bool isRegular(const fs::path& p)
{
    std::error_code ec;
    return fs::symlink_status(p, ec).type() == fs::file_type::regular && !ec;
}

void note(std::string* out, std::string text)
{
    if (out)
        *out = std::move(text);
}

}

// "/a/kick.wav" gives "/a/.kick.wav.rsrc".
fs::path ResourceStore::sidecarPath(const fs::path& file)
{
    return file.parent_path() / ("." + file.filename().string() + std::string(kSuffix));
}

// At least one character must stand between the dot and the suffix: ".a.rsrc" is a sidecar name,
// while ".rsrc" and "..rsrc" are ordinary files.
bool ResourceStore::isSidecarName(std::string_view name)
{
    return name.size() > 1 + kSuffix.size() && name.front() == '.' &&
           name.substr(name.size() - kSuffix.size()) == kSuffix;
}

// Reads what is on disk; a version staged in a batch is not looked at.
SidecarResult ResourceStore::read(const fs::path& file, ResourceFork& fork)
{
    fs::path sidecar = sidecarPath(file);
    std::lock_guard lock(lockFor(sidecar));
    return readSidecar(sidecar, fork);
}

// Gives up the status; use read() to tell an absent sidecar from a damaged one.
std::optional<ResourceFork> ResourceStore::open(const fs::path& file)
{
    ResourceFork fork;
    if (!read(file, fork))
        return std::nullopt;
    return fork;
}

bool ResourceStore::save(const fs::path& file, const ResourceFork& fork, DurableBatch* batch)
{
    fs::path sidecar = sidecarPath(file);
    std::lock_guard lock(lockFor(sidecar));
    // A sidecar is ours, never a link: one that is, is refused rather than written through.
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(sidecar, ec)))
        return false;
    return AtomicFile::writeWhole(sidecar, fork.toXml(), nullptr, batch);
}

// One lock spans the read, the change and the write, so two threads updating the same file can't
// lose each other's changes. `change` must not call back into this class for the same file, as it
// would wait for the lock its own thread holds.
bool ResourceStore::update(const fs::path& file, const std::function<void(ResourceFork&)>& change, DurableBatch* batch)
{
    fs::path sidecar = sidecarPath(file);
    std::lock_guard lock(lockFor(sidecar));
    ResourceFork fork;
    // Without this, an addResource() after a setKind() in the same batch would start from the old
    // sidecar and write it back without the new type.
    const std::optional<fs::path> staged = batch ? batch->staged(sidecar) : std::nullopt;
    // An absent sidecar goes on with an empty fork. One that doesn't parse must stop here, or that
    // empty fork would be written over its resources.
    if (const SidecarResult result = readSidecar(staged ? *staged : sidecar, fork);
        !result && result.status != SidecarStatus::Absent)
        return false;
    change(fork);
    return AtomicFile::writeWhole(sidecar, fork.toXml(), nullptr, batch);
}

bool ResourceStore::addResource(const fs::path& file, Resource resource, DurableBatch* batch)
{
    // Moving out of the captured resource is fine because update() runs the change at most once.
    return update(
        file, [&](ResourceFork& fork) { fork.add(std::move(resource)); }, batch);
}

bool ResourceStore::setKind(const fs::path& file, std::string_view kindName, DurableBatch* batch)
{
    auto kind = FileTypeRegistry::instance().byName(kindName);
    if (!kind)
        return true;
    return update(
        file,
        [&](ResourceFork& fork) {
            // Both codes are set together, so no creator of an earlier kind stays behind. The
            // resources are kept.
            fork.finderType = kind->macType;
            fork.finderCreator = kind->macCreator;
        },
        batch);
}

// A recorded type wins. A sidecar without a type, or one that can't be read, falls through to the
// extension, and a creator recorded without a type is then not reported.
FinderInfo ResourceStore::finderInfo(const fs::path& file)
{
    if (auto fork = open(file); fork && !fork->finderType.empty())
        return {fork->finderType, fork->finderCreator};
    FinderInfo info;
    if (auto kind = FileTypeRegistry::instance().byExtension(file.extension().string()))
        info.type = kind->macType;
    return info;
}

bool ResourceStore::removeFile(const fs::path& file)
{
    std::error_code ec;
    bool removed = fs::remove(file, ec); // removes a link itself, never its target
    // False without an error means there was nothing to remove. In either case the sidecar is left
    // alone.
    if (ec || !removed)
        return false;
    fs::path sidecar = sidecarPath(file);
    std::lock_guard lock(lockFor(sidecar));
    // The result speaks for the file only, so an absent sidecar is no failure.
    fs::remove(sidecar, ec);
    return true;
}

bool ResourceStore::renameFile(const fs::path& from, const fs::path& to, std::string* skipped)
{
    // A stray sidecar at the new name counts as a conflict too, since it would otherwise attach
    // itself to the renamed file.
    if (occupied(to) || occupied(sidecarPath(to)) || !occupied(from))
        return false;
    if (!renameNoReplace(from, to))
        return false;
    fs::path oldSidecar = sidecarPath(from), newSidecar = sidecarPath(to);
    // `to` was free while `from` was taken, so these are two different mutexes. scoped_lock takes
    // both without deadlock, even against a rename running the opposite way.
    std::scoped_lock lock(lockFor(oldSidecar), lockFor(newSidecar));
    if (!occupied(oldSidecar))
        return true;
    if (!isRegular(oldSidecar)) {
        note(skipped, "Sidecar not carried, it is no regular file: " + oldSidecar.string());
        return true;
    }
    if (!renameNoReplace(oldSidecar, newSidecar)) {
        // Keep the pair together: put the file back where its sidecar still is.
        renameNoReplace(to, from);
        return false;
    }
    return true;
}

bool ResourceStore::copyFile(const fs::path& from, const fs::path& to, std::string* skipped)
{
    if (occupied(to) || occupied(sidecarPath(to)))
        return false;
    if (!isRegular(from)) {
        note(skipped, "Not copied, it is no regular file: " + from.string());
        return false;
    }
    std::error_code ec;
    // With no copy options an existing `to` is an error, which also covers one that appeared after
    // the check above.
    fs::copy_file(from, to, fs::copy_options::none, ec);
    if (ec)
        return false;
    fs::path oldSidecar = sidecarPath(from), newSidecar = sidecarPath(to);
    std::scoped_lock lock(lockFor(oldSidecar), lockFor(newSidecar));
    if (!occupied(oldSidecar))
        return true;
    if (!isRegular(oldSidecar)) {
        note(skipped, "Sidecar not copied, it is no regular file: " + oldSidecar.string());
        return true;
    }
    fs::copy_file(oldSidecar, newSidecar, fs::copy_options::none, ec);
    if (ec) {
        // Takes the copy back, so that none is left behind lacking its type and resources.
        std::error_code undo;
        fs::remove(to, undo);
        return false;
    }
    return true;
}

std::vector<fs::path> ResourceStore::list(const fs::path& folder)
{
    std::vector<fs::path> out;
    std::error_code ec;
    // The error-code forms don't throw; a failure to open or advance ends the loop.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (isSidecarName(name) || AtomicFile::isTemporaryName(name))
            continue;
        out.push_back(it->path());
    }
    // Directory order is unspecified. The paths share one folder, so this sorts by name in byte
    // order: "B" comes before "a".
    std::sort(out.begin(), out.end());
    return out;
}

}
