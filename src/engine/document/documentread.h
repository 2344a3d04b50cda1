#pragma once
// What the readers of document files give: the reader result (status, offset of the damage,
// sentence) with the statuses of document reads, and the document read.
#include "engine/platform/readresult.h"

#include <memory>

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

using DocumentReadResult = platform::ReadResult<DocumentReadStatus>;

// A document read from a file or a text, with the result of the read: the document is null
// unless the result is Ok.
struct DocumentRead {
    std::unique_ptr<Document> document;
    DocumentReadResult result;

    explicit operator bool() const { return static_cast<bool>(result); }
};
