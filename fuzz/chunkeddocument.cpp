// The reader of older chunked documents over arbitrary bytes: it must end on every input without
// reading out of bounds, and a document it reads must convert into well-formed XML (checked by a
// strict parser) and survive that format unchanged.
#include "engine/document/chunkeddocumentreader.h"
#include "engine/document/document.h"
#include "engine/document/documenthost.h"
#include "engine/document/documentwriter.h"
#include "engine/document/librarymetadatasource.h"
#include "engine/document/xmldocumentreader.h"
#include "support/strictxml.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {
// Library answers that depend on the name, so every path of the sample chunk is taken.
struct FakeLibrary : LibraryMetadataSource {
    Info lookup(const std::string& name) override
    {
        Info info;
        switch (name.size() % 4) {
        case 0:
            info.status = Status::Found;
            break;
        case 1:
            info.status = Status::NoMetadata;
            break;
        case 2:
            info.status = Status::Missing;
            return info;
        default:
            info.status = Status::InvalidName;
            return info;
        }
        info.frames = name.size() % 3 ? "1000" : "";
        info.loopStart = "10";
        info.loopEnd = name;
        info.rate = "22050";
        return info;
    }
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DocumentHost host;
    FakeLibrary library;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto result =
        ChunkedDocumentReader::parse(bytes, "fuzz", ChunkedDocumentReader::Entry::GivenFile, host, library, "untitled");
    if (!result) {
        if (result.document)
            std::abort();
        return 0;
    }
    if (!result.document)
        std::abort();
    const std::string first = DocumentWriter::documentText(*result.document, host);
    if (!testsupport::strictXmlProblem(first).empty())
        std::abort();
    auto again = XmlDocumentReader::readText(first, host, "untitled").document;
    if (!again || DocumentWriter::documentText(*again, host) != first)
        std::abort();
    return 0;
}
