#pragma once
// The plain-text report: labelled lines ended by a single carriage return. The soundbank block,
// the instruments section (one entry per instrument row of the document, not per displayed
// row), the samples section with one record per sample record, then two line ends and the
// closing line; the text does not end with a line end. UTF-8, nothing quoted.
#include "engine/reports/reportoptions.h"

#include <string>

class Document;

namespace plaintextreport {

// The last line of every plain-text report.
inline constexpr const char* kClosingLine = "Created with Zelvarachord, (c) 2026 the Zelvarachord project";

std::string text(const Document& document, const ReportOptions& options);

}
