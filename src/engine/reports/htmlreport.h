#pragma once
// The HTML report: one HTML 4.01 page of the document, built whole in memory. Sections in a fixed
// order (soundbank box, instruments box, samples box, each when its include box is ticked), the
// style sheet in the chosen size and colour scheme, lines ended by a single carriage return,
// ISO-8859-1 bytes with every document text escaped (htmltext.h).
#include "engine/reports/reportoptions.h"

#include <string>

class Document;

namespace htmlreport {

// `webSite` is the footer link's address.
std::string page(const Document& document, const ReportOptions& options, const std::string& webSite);

}
