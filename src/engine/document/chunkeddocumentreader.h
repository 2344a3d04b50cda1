#pragma once
// The reader of the older binary sound-bank document: text chunks tagged with four characters
// after the last marker "bdocccnt", numbers big-endian, three layouts chosen by how often the
// marker occurs. It reads into a new Document that nobody sees until the whole file has been
// read; a damaged file gives no document and the user is told. Documents of layouts 1 and 2 are
// rewritten at once in the XML format, the original file being kept beside the new one.
#include "engine/document/documentread.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class Document;
class DocumentHost;
class LibraryMetadataSource;

class ChunkedDocumentReader {
public:
    static constexpr std::string_view kMarker = "bdocccnt";

    // How the file came to be opened; it decides the document's title and saved state.
    enum class Entry {
        OpenCommand, // File > Open: title "<name> [NEW]", not saved, modified
        GivenFile,   // a file handed to the open command: title "<name>", saved to it
        Launch       // the document the system passed at launch: as GivenFile, no progress
    };

    struct Result {
        std::unique_ptr<Document> document; // null unless the result is Ok
        // NotADocument without a marker, Corrupt (with the offset of the damage) for a damaged
        // document.
        DocumentReadResult result;
        int markerCount = 0;
        bool converted = false; // an unrecognised chunk marked the document converted
        explicit operator bool() const { return static_cast<bool>(result); }
    };

    // Reads the file and, for layouts 1 and 2, rewrites it in the XML format (the conversion).
    // No document, after an alert, when the file can't be read or holds no readable document;
    // the result says why.
    static DocumentRead read(const std::filesystem::path& file, Entry entry, DocumentHost& host,
                             LibraryMetadataSource& library, const std::string& provisionalName);

    // Reads a file's bytes into a new Document, without alerts, conversion or the checks that
    // follow an open. `fileName` is used for the title and progress texts.
    static Result parse(std::string_view bytes, const std::string& fileName, Entry entry, DocumentHost& host,
                        LibraryMetadataSource& library, const std::string& provisionalName);
};
