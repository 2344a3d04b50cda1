/*
 * Builds a report in memory and saves it as a separate step. build picks the writer by format and
 * pairs the bytes with a proposed name and file type; write takes finished bytes and knows nothing
 * of the format.
 */
#include "engine/reports/reportexport.h"

#include "engine/core/atomicfile.h"
#include "engine/document/document.h"
#include "engine/reports/delimitedreport.h"
#include "engine/reports/htmlreport.h"
#include "engine/reports/plaintextreport.h"

namespace reportexport {

ReportFile build(const Document& document, const ReportOptions& options, const std::string& webSite)
{
    ReportFile file;
    const std::string& title = document.title();
    switch (options.format) {
    case ReportFormat::Html:
        file.bytes = htmlreport::page(document, options, webSite);
        file.suggestedName = title + ".html";
        file.fileType = "text/html";
        // Returns early because the lines after the switch set the name and type shared by the
        // three text formats.
        return file;
    case ReportFormat::TabDelimited:
    case ReportFormat::CommaDelimited:
        file.bytes =
            delimitedreport::text(document, options, options.format == ReportFormat::TabDelimited ? '\t' : ',');
        break;
    case ReportFormat::PlainText:
        file.bytes = plaintextreport::text(document, options);
        break;
    }
    file.suggestedName = title + ".txt";
    file.fileType = "text/plain";
    return file;
}

std::optional<std::string> write(const std::filesystem::path& target, const std::string& bytes)
{
    std::string error;
    // Success becomes an empty result; a failure becomes a sentence with the file's name, without
    // its folder, and the error text.
    if (writeFileAtomically(target, bytes, &error))
        return std::nullopt;
    return "The report \"" + target.filename().string() + "\" could not be saved. (" + error + ")";
}

}
