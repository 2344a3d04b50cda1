#pragma once
// One export: the report of the chosen format built whole, the name and file type its save
// dialog proposes, and the file step, which replaces the chosen file atomically: a failed write
// leaves no partial file and keeps an earlier report of that name as it was.
#include "engine/reports/reportoptions.h"

#include <filesystem>
#include <optional>
#include <string>

class Document;

struct ReportFile {
    std::string bytes;
    // The document's title and ".html" or ".txt".
    std::string suggestedName;
    // The file-type table's entry the save dialog offers: "text/html" or "text/plain".
    std::string fileType;
};

namespace reportexport {

// `webSite` is the HTML footer's link.
ReportFile build(const Document& document, const ReportOptions& options, const std::string& webSite);

// Writes the bytes as the whole new content of `target`. Nothing on success; otherwise the
// sentence to tell the user.
std::optional<std::string> write(const std::filesystem::path& target, const std::string& bytes);

}
