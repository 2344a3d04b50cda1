#pragma once
// The temporary files of our replacing writes: a hidden name beside the final file,
// ".<final name>.<12 hex digits>.tmp", with the final name cut (at a character boundary) so that
// a final name of up to 255 bytes still leaves a legal temporary name. Listings leave these out.
// A temporary that no running write of this process holds and that is older than the process is
// debris of a killed or failed write: the first write into a folder and the library audit remove
// such files (regular files of this user only; a link is never followed).
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

namespace temporaryfiles {

// The folder a temporary of `file` goes in: the file's own ("." for a bare name).
std::filesystem::path folderOf(const std::filesystem::path& file);

// A fresh temporary name (no folder) for a file named `finalName`.
std::string makeName(std::string_view finalName);
// Whether `fileName` is a temporary name of ours (including the ".part" names of earlier
// versions, so their debris is found too).
bool isTemporaryName(std::string_view fileName);

// A running write holds its temporary from its creation until it is renamed or removed.
void hold(const std::filesystem::path& temporary);
void release(const std::filesystem::path& temporary);
bool isHeld(const std::filesystem::path& temporary);

// Removes the stale temporaries in `folder` (not its subfolders); how many were removed.
std::size_t removeStale(const std::filesystem::path& folder);
// The same, at most once per folder in this process: every temporary made after the first look
// is younger than the process, so a second look could never find one.
void removeStaleOnce(const std::filesystem::path& folder);

}

}
