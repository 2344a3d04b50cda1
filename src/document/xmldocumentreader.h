#pragma once
// The reader of the XML sound-bank document. It reads into a new Document that nobody sees
// until the whole file has been read: a file that is not well-formed, or whose root element is
// not "soundbank", gives no document and the user is told.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class Document;
class DocumentHost;

class XmlDocumentReader {
public:
    // Why readText gave no document.
    enum class Failure { None, NotWellFormed, WrongRoot };

    // Reads one document file (OpenSoundBankDocumentQVStyle): the file's name becomes the
    // title, the document is saved to the file and clean, and the file the newest recent
    // document. `provisionalName` is the bank name a document without a title element keeps.
    // Null, after an alert, when the file can't be read or holds no sound-bank document.
    static std::unique_ptr<Document> OpenSoundBankDocumentQVStyle(const std::filesystem::path& file,
                                                                  DocumentHost& host,
                                                                  const std::string& provisionalName);

    // Reads a document's text into a new Document: build settings, sort state, instruments and
    // samples. Null when it is no sound-bank document; `failure` then says why.
    static std::unique_ptr<Document> readText(std::string_view text, DocumentHost& host,
                                              const std::string& provisionalName,
                                              Failure* failure = nullptr);
    // The same, parsing in the text's own buffer.
    static std::unique_ptr<Document> readText(std::string&& text, DocumentHost& host,
                                              const std::string& provisionalName,
                                              Failure* failure = nullptr);
};
