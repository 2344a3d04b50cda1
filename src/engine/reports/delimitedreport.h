#pragma once
// The tab-delimited and comma-delimited reports: one record per line (a single carriage return
// ends a line), fields joined by the separator. The soundbank record, one record per instrument
// row of the document (not per displayed row: expanding an instrument changes nothing), then one
// record per sample record, each sample record starting with a line end. UTF-8.
//
// A field that would split its record is kept whole: with "," a field holding a comma, a double
// quote or a line end is quoted as RFC 4180 has it (enclosed in double quotes, each double quote
// doubled); with a tab, each tab, carriage return and line feed inside a field becomes a blank.
#include "engine/reports/reportoptions.h"

#include <string>

class Document;

namespace delimitedreport {

std::string text(const Document& document, const ReportOptions& options, char separator);

}
