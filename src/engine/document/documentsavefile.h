#pragma once
// Replacing a document file as a whole or not at all, where the user means it to go.
//
// A document saved over a symbolic link is written to the link's target (resolved once, then
// replaced there atomically), so the link stays and the user's edits land in the real document.
// A target that is neither a regular file nor absent (a folder, FIFO, device or socket) is
// refused. The content goes through the one replacing writer (platform/atomicfile.h), which also
// removes the debris of earlier, interrupted writes in the folder.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

struct DocumentSaveResult {
    enum class Status {
        Ok,
        NotRegularFile, // the target is a folder, FIFO, device or socket
        TooManyLinks,   // the links lead on and on, or in a circle
        WriteFailed     // the folder or the disk refused
    };
    Status status = Status::Ok;
    std::filesystem::path target; // the file that was (or would have been) replaced
    std::string message;

    explicit operator bool() const { return status == Status::Ok; }
};

// Where a save to `file` goes: the file itself, or the end of its chain of links. Fails with
// NotRegularFile or TooManyLinks as saving would.
DocumentSaveResult resolveSaveTarget(const std::filesystem::path& file);

// Writes `bytes` as the whole new content of the document at `file` (resolved as above), keeping
// an existing file's permissions. On failure the old file is untouched.
DocumentSaveResult saveDocumentFile(const std::filesystem::path& file, std::string_view bytes);

// The same with content made while it is written: `produce` hands each piece to the sink it is
// given, in order, and the sink answers false once writing failed. An exception from `produce`
// leaves the old file untouched too, and goes on to the caller.
using DocumentContentSink = std::function<bool(std::string_view piece)>;
DocumentSaveResult saveDocumentFile(const std::filesystem::path& file,
                                    const std::function<void(const DocumentContentSink&)>& produce);
