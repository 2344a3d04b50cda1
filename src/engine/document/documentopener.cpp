/*
 * Chooses the reader for a document by looking at its first bytes, not at its file name. A short
 * head is read and compared with the XML declaration; a match goes to the XML reader and the rest
 * to the chunked one. The head is read separately, so the chosen reader starts again from the
 * path.
 */
#include "engine/document/documentopener.h"

#include "engine/core/vnglobals.h"
#include "engine/document/asciicase.h"
#include "engine/document/document.h"
#include "engine/document/documentfile.h"
#include "engine/document/documentwriter.h"
#include "engine/document/samplevalueranges.h"
#include "engine/document/xmldocumentreader.h"

#include <cstring>
#include <system_error>

bool DocumentOpener::startsWithDeclaration(std::string_view bytes)
{
    return asciicase::startsWith(bytes, DocumentWriter::kDeclaration);
}

DocumentReadResult DocumentOpener::sniffXmlDocument(const std::filesystem::path& file)
{
    // The declaration's own length is the limit, so even a huge file costs only a small read here.
    const size_t want = std::strlen(DocumentWriter::kDeclaration);
    std::string head;
    DocumentReadResult result = readDocumentHead(file, want, head);
    // A failed read keeps its own status and message; only a head that was read can become
    // NotADocument.
    if (result && !startsWithDeclaration(head))
        result = DocumentReadResult::failure(DocumentReadStatus::NotADocument,
                                             "The file does not begin with the XML declaration.");
    return result;
}

bool DocumentOpener::isXmlDocument(const std::filesystem::path& file)
{
    return static_cast<bool>(sniffXmlDocument(file));
}

DocumentRead DocumentOpener::OpenSoundBankDocument(const std::filesystem::path& file,
                                                   ChunkedDocumentReader::Entry entry, DocumentHost& host,
                                                   LibraryMetadataSource& library, const std::string& provisionalName)
{
    VNLogAction("App Method: OpenSoundBankDocument");
    std::error_code ec;
    // With `ec` passed, a failing lookup doesn't throw but counts as a missing file.
    if (file.empty() || !std::filesystem::exists(file, ec)) {
        DocumentRead none;
        none.result = DocumentReadResult::failure(DocumentReadStatus::CannotOpen, "The file does not exist.");
        return none;
    }
    // A file whose head can't be read also counts as not XML, so it goes to the chunked reader,
    // whose result the caller then gets.
    if (!isXmlDocument(file))
        return ChunkedDocumentReader::read(file, entry, host, library, provisionalName);
    // The XML reader knows no library: its samples meet their files here.
    DocumentRead read = XmlDocumentReader::OpenSoundBankDocumentQVStyle(file, host, provisionalName);
    if (read.document)
        samplevalueranges::takeLengthsFromFiles(*read.document, library, file.filename().string());
    return read;
}
