#include "app/documentkind.h"

#include "platform/resourcestore.h"

#include <cstring>
#include <fstream>

namespace {

// The chunked format's marker may sit anywhere; documents are small, so a bounded scan will do.
constexpr std::streamsize kScanLimit = 8 << 20;

std::string sniff(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return {};
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    std::string head(kScanLimit, '\0');
    in.read(head.data(), kScanLimit);
    head.resize(static_cast<size_t>(in.gcount()));
    if (head.compare(0, std::strlen(DocumentKind::kXmlDeclaration), DocumentKind::kXmlDeclaration) == 0)
        return DocumentKind::kXmlType;
    if (head.find("bdocccnt") != std::string::npos)
        return DocumentKind::kChunkedType;
    return {};
}

} // namespace

std::string DocumentKind::macType(const std::filesystem::path& file)
{
    const platform::FinderInfo info = platform::ResourceStore::finderInfo(file);
    if (info.type == kXmlType || info.type == kChunkedType)
        return info.type;
    const std::string sniffed = sniff(file);
    return sniffed.empty() ? info.type : sniffed;
}

bool DocumentKind::isSoundBankDocument(const std::filesystem::path& file)
{
    const std::string type = macType(file);
    return type == kXmlType || type == kChunkedType;
}
