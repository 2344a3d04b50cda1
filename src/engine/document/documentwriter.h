#pragma once
// The writer of the sound-bank document (XML, version "1.6"): the element tree, the value
// forms, the line layout (one element per line, one tab per open element) and the atomic
// replacement of the file (documentsavefile.h).
#include "engine/document/documentsavefile.h"

#include <cstddef>
#include <filesystem>
#include <string>

class Document;
class DocumentHost;
class DocumentTextPipe;

class DocumentWriter {
public:
    static constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    static constexpr const char* kVersion = "1.6";
    static constexpr const char* kEol = "\n";
    // The longest file name most file systems take, in bytes.
    static constexpr size_t kMaxNameBytes = 255;

    // Writes the document to the file, replacing it as a whole; then marks the document saved
    // to that file and clean and enters the file among the recent documents. False when the
    // text could not be made or the file not written: the old file and the document's state
    // are then untouched. An older chunked document that is about to be replaced is first kept
    // beside it (keptOriginalName).
    static bool WriteSoundBankDocumentToFile(Document& document, const std::filesystem::path& file, DocumentHost& host);

    // The file work of a write whose text is made on another thread (the document's own) and
    // handed over through `pipe`: keeps an older chunked original that is about to be replaced,
    // then replaces the file as a whole with the text as it comes. Nothing is committed unless
    // the maker finished the text. Says why when nothing was written.
    static DocumentSaveResult writePiped(DocumentTextPipe& pipe, const std::filesystem::path& file,
                                         const std::filesystem::path& chunkedOriginal, DocumentHost& host);
    // The file work of a write on the document's own thread: the text is made while it is
    // written, a piece at a time, and never held whole.
    static DocumentSaveResult writeStreamed(const Document& document, const std::filesystem::path& file,
                                            DocumentHost& host);
    // Keeps an older chunked original that the file is about to replace (keptOriginalName);
    // says why when it can't.
    static DocumentSaveResult keepChunkedOriginal(const std::filesystem::path& chunkedOriginal,
                                                  const std::filesystem::path& file);
    // What a successful write changes: the document saved to the file and clean, the progress
    // window closed, the file among the recent documents (once per document).
    static void markWritten(Document& document, const std::filesystem::path& file, DocumentHost& host);

    // Save without a dialog: writes to the document's file when it has one that still exists;
    // false otherwise, with nothing shown and nothing changed.
    static bool ReSaveSoundBankDocument(Document& document, DocumentHost& host);

    // The whole file text handed to `sink` a piece (about a megabyte) at a time as it is made,
    // with the progress of the making; the same bytes as serialize().
    static void writeText(const Document& document, DocumentHost& host, const DocumentContentSink& sink);
    // The whole file text, with the progress of a write.
    static std::string documentText(const Document& document, DocumentHost& host);
    // The whole file text, made in one pass: the declaration, then one element per line, each
    // line indented by one tab per open element; every value escaped so that no value holds
    // "<", ">" or a line end. The same text FormatXML makes of the tree without layout.
    static std::string serialize(const Document& document, DocumentHost& host);
    // Puts every tag of a text without layout on its own line and indents each line by one tab
    // per open element. Empty when the layout failed.
    static std::string FormatXML(const std::string& text, DocumentHost& host);
    // One line with the indentation that belongs in front of it; leaves the next line's
    // indentation in `indent`.
    static std::string FormatLine(const std::string& line, std::string& indent);

    // The name beside the original under which an older chunked document is kept when it is
    // first replaced: "<name> (old format)", then "<name> (old format 2)" and so on; a name too
    // long for the suffix is shortened at a character boundary.
    static std::filesystem::path keptOriginalName(const std::filesystem::path& original);
};
