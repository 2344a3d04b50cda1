#pragma once
// Where a write to a user's path lands. Saving over a symbolic link writes to its target (the end
// of the chain of links, which need not exist yet), so the link stays a link; a path that is, or
// leads to, neither a regular file nor nothing (a folder, FIFO, device or socket) is refused, as
// is a chain of links that leads on and on or in a circle.
#include <filesystem>
#include <string>

namespace platform {

struct SaveTarget {
    enum class Status {
        Ok,
        NotRegularFile, // a folder, FIFO, device or socket
        TooManyLinks,   // the links lead on and on, or in a circle
        Unreadable      // the path or a link on the way can't be examined
    };
    Status status = Status::Ok;
    std::filesystem::path path; // the file to replace, or where the resolution stopped
    std::string message;        // empty when Ok
    // What stands at `path` when it is NotRegularFile: directory, fifo, character, block or socket.
    std::filesystem::file_type type = std::filesystem::file_type::none;

    explicit operator bool() const { return status == Status::Ok; }
};

SaveTarget resolveSaveTarget(const std::filesystem::path& file);

}
