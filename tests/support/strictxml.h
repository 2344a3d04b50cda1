#pragma once
// A strict XML 1.0 parser (libxml2) as an independent reader of the documents we write: what it
// refuses, any other XML program would refuse too. Tests and fuzz targets that include this link
// LibXml2::LibXml2.
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <string>
#include <string_view>

namespace testsupport {

// Empty when the text is a well-formed XML document; otherwise libxml2's complaint and the line.
inline std::string strictXmlProblem(std::string_view text)
{
    xmlResetLastError();
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "document.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc) {
        xmlFreeDoc(doc);
        return {};
    }
    const xmlError* error = xmlGetLastError();
    if (!error || !error->message)
        return "not well-formed";
    return std::string(error->message) + " (line " + std::to_string(error->line) + ")";
}

}
