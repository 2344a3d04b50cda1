#pragma once
// The ranges the numbers of a document's samples are read into. A document file can say anything
// ("300" for a key, "-5" for a rate, "1e20" for a loop end); what it says outside a field's range
// is brought to the nearest value inside it when the document is read, and each such change is
// one notice in the session log naming the document, the sample and the field. A value that is
// not finite is left alone: the reader refuses the whole document for it.
#include "engine/document/document.h"

#include <string>
#include <string_view>
#include <vector>

namespace samplevalueranges {

// The largest loop point or length a bank can address.
constexpr double kMaxFrames = 4294967295.0;

// Brings the values of one sample being read from the document `documentName` into range, texts
// rewritten where they changed. Returns the notices it logged, one per changed field.
std::vector<std::string> bringIntoRange(Document::OpenDocSample& sample, std::string_view documentName);

}
