#pragma once
// Files with their sidecars. Every file may have a sidecar ".<file name>.rsrc" beside it (see
// ResourceFork). Writes are atomic and serialised per file; deleting, renaming or copying a file
// through this class carries its sidecar; listings never show sidecars. A file without a sidecar
// takes its type from its extension (the registered file kinds) and has no creator.
//
// The writers take an optional DurableBatch: the new sidecar is then staged there (see
// AtomicFile), and a later update of the same file in the same batch starts from the staged one.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/resourcefork.h"

namespace platform {

class DurableBatch;

struct FinderInfo {
    std::string type;    // empty when unknown
    std::string creator; // empty when none
};

class ResourceStore {
public:
    static std::filesystem::path sidecarPath(const std::filesystem::path& file);
    static bool isSidecarName(std::string_view fileName);

    // Reads the file's sidecar into fork (left as it was on failure). Absent when there is none.
    static SidecarResult read(const std::filesystem::path& file, ResourceFork& fork);
    // None when the file has no sidecar, or it can't be read or parsed.
    static std::optional<ResourceFork> open(const std::filesystem::path& file);
    // Replaces the sidecar as a whole; a sidecar that is a symbolic link is refused.
    static bool save(const std::filesystem::path& file, const ResourceFork& fork, DurableBatch* batch = nullptr);
    // Reads, changes and writes the sidecar under the file's lock (a fresh one when absent).
    // Refuses, changing nothing, when an existing sidecar can't be read or parsed.
    static bool update(const std::filesystem::path& file, const std::function<void(ResourceFork&)>& change,
                       DurableBatch* batch = nullptr);
    // Adds or replaces one resource (same type and id).
    static bool addResource(const std::filesystem::path& file, Resource resource, DurableBatch* batch = nullptr);
    // Records the type and creator of the registered kind `kindName` (Part of creating a file
    // "under a kind's name"). A name nobody registered records nothing and succeeds.
    static bool setKind(const std::filesystem::path& file, std::string_view kindName, DurableBatch* batch = nullptr);

    static FinderInfo finderInfo(const std::filesystem::path& file);

    // The file and its sidecar. Symbolic links are removed, never followed.
    static bool removeFile(const std::filesystem::path& file);
    // Refuses to overwrite an existing `to`. A sidecar that is a symbolic link is not carried
    // (it stays where it is); `skipped`, when given, then says so in a line for the log.
    static bool renameFile(const std::filesystem::path& from, const std::filesystem::path& to,
                           std::string* skipped = nullptr);
    // Copies a regular file and its sidecar, never following a link: a `from` that is a link
    // (or no regular file) is refused, a sidecar that is one is left behind; `skipped`, when
    // given, says which in a line for the log.
    static bool copyFile(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::string* skipped = nullptr);

    // The folder's entries (files and folders) sorted by name, sidecars and the temporary files
    // of unfinished atomic writes left out. Empty when the folder can't be read.
    static std::vector<std::filesystem::path> list(const std::filesystem::path& folder);
};

}
