// The XML document reader over arbitrary bytes, read child by child, as a stream of blocks and as
// a whole tree, which must agree. Whatever it accepts, the writer must lay out,
// a strict XML parser must accept the text, and reading it back and writing it again must give
// the same bytes.
#include "engine/document/document.h"
#include "engine/document/documenthost.h"
#include "engine/document/documentwriter.h"
#include "engine/document/xmldocumentreader.h"
#include "support/strictxml.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DocumentHost host;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto doc = XmlDocumentReader::readText(bytes, host, "untitled").document;
    // Reading child by child and reading the whole tree give the same document.
    auto whole = XmlDocumentReader::readText(bytes, host, "untitled", XmlDocumentReader::Parse::Whole).document;
    if (!doc != !whole)
        std::abort();
    // Read as it arrives, in blocks of a size the input picks: a text the stream takes gives the
    // same document as the whole parse; one it leaves is read whole, as a file would be.
    const size_t block = size ? size_t(data[0] % 61) + 1 : 1;
    size_t at = 0;
    const std::optional<DocumentRead> streamed = XmlDocumentReader::readStream(
        [&](char* into, size_t room, size_t& got) {
            got = std::min({room, block, bytes.size() - at});
            std::memcpy(into, bytes.data() + at, got);
            at += got;
            return DocumentReadResult{};
        },
        bytes.size(), host, "untitled");
    if (streamed && (!streamed->document != !whole || !streamed->result != !doc))
        std::abort();
    if (streamed && whole && streamed->document->recordCount() != whole->recordCount())
        std::abort();
    if (!doc)
        return 0;
    // A sample without a guid is given a new one on each read; the two reads share theirs.
    if (doc->recordCount() != whole->recordCount())
        std::abort();
    std::vector<std::string> guids;
    for (const SampleSettingsConstPtr& record : doc->SamplesSettings())
        guids.push_back(record->guid);
    whole->setRecordGuids(guids);
    const std::string first = DocumentWriter::documentText(*doc, host);
    if (DocumentWriter::documentText(*whole, host) != first)
        std::abort();
    if (streamed && streamed->document) {
        streamed->document->setRecordGuids(guids);
        if (DocumentWriter::documentText(*streamed->document, host) != first)
            std::abort();
    }
    if (first.empty())
        std::abort();
    // Every document we write is well-formed to a strict XML parser, not only to our reader.
    if (!testsupport::strictXmlProblem(first).empty())
        std::abort();
    auto again = XmlDocumentReader::readText(first, host, "untitled").document;
    if (!again)
        std::abort();
    if (DocumentWriter::documentText(*again, host) != first)
        std::abort();
    return 0;
}
