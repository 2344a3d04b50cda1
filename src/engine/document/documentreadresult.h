#pragma once
// What a reader of document and bank files tells its caller: a status, the byte offset in the
// file where the problem was found (where one applies) and a sentence saying what was wrong.
// It converts to true only when the read succeeded, so `if (!result)` reads as it should.
#include <cstdint>
#include <memory>
#include <string>

class Document;

enum class DocumentReadStatus {
    Ok,
    CannotOpen,     // missing, not permitted, or the like
    NotRegularFile, // a folder, FIFO, device or socket: never opened for reading
    ReadFailed,     // opened, but reading its bytes failed
    NotWellFormed,  // an XML document that is not well-formed
    WrongRoot,      // well-formed XML whose root element is not "soundbank"
    NotADocument,   // no sound-bank document of either format
    Corrupt,        // an older chunked document whose structure is damaged
    WrongKind       // a bank file test: not a RIFF file of the form asked for
};

struct DocumentReadResult {
    static constexpr int64_t kNoOffset = -1;

    DocumentReadStatus status = DocumentReadStatus::Ok;
    int64_t offset = kNoOffset;
    std::string message;

    explicit operator bool() const { return status == DocumentReadStatus::Ok; }

    static DocumentReadResult failure(DocumentReadStatus status, std::string message, int64_t offset = kNoOffset)
    {
        return {status, offset, std::move(message)};
    }
};

// A document read from a file or a text, with the result of the read: the document is null
// unless the result is Ok.
struct DocumentRead {
    std::unique_ptr<Document> document;
    DocumentReadResult result;

    explicit operator bool() const { return static_cast<bool>(result); }
};
