#pragma once
// The reader of the XML sound-bank document. It reads into a new Document that nobody sees
// until the whole file has been read: a file that is not well-formed, or whose root element is
// not "soundbank", gives no document and the user is told.
#include "engine/document/documentread.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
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
    // byte offset of a well-formedness error. Notices of values brought into range name the
    // document `noticeName` (the file's name), or `provisionalName` when that is empty.
    static DocumentRead readText(std::string_view text, DocumentHost& host, const std::string& provisionalName,
                                 Parse parse = Parse::ByChildren, const std::string& noticeName = {});
    // The same, parsing a whole tree in the text's own buffer.
    static DocumentRead readText(std::string&& text, DocumentHost& host, const std::string& provisionalName,
                                 Parse parse = Parse::ByChildren, const std::string& noticeName = {});

    // Reads a document's text as it arrives, a block at a time from `readBlock` (which fills at
    // most `room` bytes and says how many, 0 at the end), parsing each child of the root as soon
    // as it is complete and letting its text go, so that memory holds the document and a bounded
    // buffer, never the whole text. `expectedBytes` (the file's size) scales the progress, which
    // counts the bytes read. Nothing (no document, no result) when the text is not of the plain
    // form our writer gives: the caller then reads it whole with readText, which gives the same
    // document or says what is wrong. A failure of readBlock ends the read with its result.
    using ReadBlock = std::function<DocumentReadResult(char* into, size_t room, size_t& got)>;
    static std::optional<DocumentRead> readStream(const ReadBlock& readBlock, uint64_t expectedBytes,
                                                  DocumentHost& host, const std::string& provisionalName,
                                                  const std::string& noticeName = {});
};
