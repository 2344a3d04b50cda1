#pragma once
// Opening a document file: its first 38 bytes decide between the XML reader and the reader of
// older chunked documents. Whether the file is already open in a window is the caller's test.
#include "engine/document/chunkeddocumentreader.h"
#include "engine/document/documentread.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class Document;
class DocumentHost;
class LibraryMetadataSource;

class DocumentOpener {
public:
    // True when the bytes begin with the XML declaration of sound-bank documents (letter case
    // ignored).
    static bool startsWithDeclaration(std::string_view bytes);
    // The same test on a regular file's first bytes: Ok when they are the declaration,
    // NotADocument when they are not, and why when the file can't be read.
    static DocumentReadResult sniffXmlDocument(const std::filesystem::path& file);
    // The same as a yes or no; no for anything that can't be read.
    static bool isXmlDocument(const std::filesystem::path& file);

    // Reads the file with the reader its content calls for. No document, after an alert where
    // one is due, when nothing could be opened; nothing at all happens for a file that doesn't
    // exist (CannotOpen). A sample whose library file holds another number of frames than the
    // document says takes the file's, its loop inside them (samplevalueranges).
    static DocumentRead OpenSoundBankDocument(const std::filesystem::path& file, ChunkedDocumentReader::Entry entry,
                                              DocumentHost& host, LibraryMetadataSource& library,
                                              const std::string& provisionalName);
};
