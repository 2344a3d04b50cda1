#include "document/documentopener.h"

#include "core/vnglobals.h"
#include "document/asciicase.h"
#include "document/document.h"
#include "document/documentwriter.h"
#include "document/xmldocumentreader.h"

#include <cstring>
#include <fstream>
#include <system_error>

bool DocumentOpener::startsWithDeclaration(std::string_view bytes)
{
    return asciicase::startsWith(bytes, DocumentWriter::kDeclaration);
}

bool DocumentOpener::isXmlDocument(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    char head[64] = {};
    const size_t want = std::strlen(DocumentWriter::kDeclaration);
    in.read(head, static_cast<std::streamsize>(want));
    return static_cast<size_t>(in.gcount()) == want && startsWithDeclaration({head, want});
}

std::unique_ptr<Document> DocumentOpener::OpenSoundBankDocument(
    const std::filesystem::path& file, ChunkedDocumentReader::Entry entry, DocumentHost& host,
    LibraryMetadataSource& library, const std::string& provisionalName)
{
    VNLogAction("App Method: OpenSoundBankDocument");
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec))
        return nullptr;
    if (isXmlDocument(file))
        return XmlDocumentReader::OpenSoundBankDocumentQVStyle(file, host, provisionalName);
    return ChunkedDocumentReader::read(file, entry, host, library, provisionalName);
}
