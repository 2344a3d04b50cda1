/*
 * Settles a file's type code from the recorded Finder type first, and looks into the content only
 * when that type is neither of the two document types.
 */
#include "gui/app/documentkind.h"

#include "engine/document/chunkeddocumentreader.h"
#include "engine/document/documentopener.h"
#include "engine/platform/resourcestore.h"

#include <fstream>

namespace {

// The chunked format's marker may sit anywhere; documents are small, so a bounded scan will do.
constexpr std::streamsize kScanLimit = 8 << 20;

bool holdsChunkedMarker(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::string head(kScanLimit, '\0');
    in.read(head.data(), kScanLimit);
    // Cut to the bytes actually read, so a short file is not searched through the buffer's zero
    // padding.
    head.resize(static_cast<size_t>(in.gcount()));
    return head.find(ChunkedDocumentReader::kMarker) != std::string::npos;
}

} // namespace

std::string DocumentKind::macType(const std::filesystem::path& file)
{
    const platform::FinderInfo info = platform::ResourceStore::finderInfo(file);
    if (info.type == kXmlType || info.type == kChunkedType)
        return info.type;
    // With an error code, a missing path counts as not regular instead of throwing, and the
    // recorded type goes back unchanged, as it also does for a folder.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return info.type;
    if (DocumentOpener::isXmlDocument(file))
        return kXmlType;
    if (holdsChunkedMarker(file))
        return kChunkedType;
    return info.type;
}

bool DocumentKind::isSoundBankDocument(const std::filesystem::path& file)
{
    const std::string type = macType(file);
    return type == kXmlType || type == kChunkedType;
}
