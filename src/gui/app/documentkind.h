#pragma once
// Tells a sound-bank document's kind the way this platform can: the type recorded in the file's
// sidecar when it has one, otherwise the content (the XML declaration that starts every XML
// document, or the marker of the older chunked document).
#include <filesystem>
#include <string>

class DocumentKind {
public:
    static constexpr const char* kXmlType = "zLGd";
    static constexpr const char* kChunkedType = "BINA";

    // "zLGd", "BINA", or another type (possibly empty) for anything else.
    static std::string macType(const std::filesystem::path& file);
    static bool isSoundBankDocument(const std::filesystem::path& file);
};
