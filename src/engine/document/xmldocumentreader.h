#pragma once
// The reader of the XML sound-bank document. It reads into a new Document that nobody sees
// until the whole file has been read: a file that is not well-formed, or whose root element is
// not "soundbank", gives no document and the user is told.
#include "engine/document/documentread.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class Document;
class DocumentHost;

class XmlDocumentReader {
public:
    // Reads one document file (OpenSoundBankDocumentQVStyle): the file's name becomes the
    // title, the document is saved to the file and clean, and the file the newest recent
    // document. `provisionalName` is the bank name a document without a title element keeps.
    // No document, after an alert, when the file can't be read or holds no sound-bank document;
    // the result says why.
    static DocumentRead OpenSoundBankDocumentQVStyle(const std::filesystem::path& file, DocumentHost& host,
                                                     const std::string& provisionalName);

    // How the text is parsed. ByChildren parses a document of the plain form our writer gives
    // one child of the root at a time, so memory stays near the text's own size, and any other
    // text as a whole; Whole always builds the whole tree. Both give the same document.
    enum class Parse { ByChildren, Whole };

    // Reads a document's text into a new Document: build settings, sort state, instruments and
    // samples. No document when it is no sound-bank document; the result says why, with the
    // byte offset of a well-formedness error.
    static DocumentRead readText(std::string_view text, DocumentHost& host, const std::string& provisionalName,
                                 Parse parse = Parse::ByChildren);
    // The same, parsing a whole tree in the text's own buffer.
    static DocumentRead readText(std::string&& text, DocumentHost& host, const std::string& provisionalName,
                                 Parse parse = Parse::ByChildren);
};
