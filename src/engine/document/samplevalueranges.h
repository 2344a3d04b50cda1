#pragma once
// The ranges the numbers of a document's samples are read into. A document file can say anything
// ("300" for a key, "-5" for a rate, "1e20" for a loop end); what it says outside a field's range
// is brought to the nearest value inside it when the document is read, and each such change is
// one notice in the session log naming the document, the sample and the field. A length or loop
// point that is no finite number ("inf", "1e999") is such a change too. Loop points lie within
// the sample's frames: those the document gives, and once the library is asked, those its file
// holds.
#include "engine/document/document.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LibraryMetadataSource;

namespace samplevalueranges {

// The largest loop point or length a bank can address.
constexpr double kMaxFrames = 4294967295.0;

// Brings the values of one sample being read from the document `documentName` into range, texts
// rewritten where they changed. `framesText`, when given, is the document's own text for the
// sample's length, which numSampleFrames is then read from. Returns the notices it logged, one
// per changed field.
std::vector<std::string> bringIntoRange(Document::OpenDocSample& sample, std::string_view documentName,
                                        std::optional<std::string_view> framesText = std::nullopt);

// Gives each sample of `document` whose length is not the frame count its library file holds
// that count, and brings its loop points inside it, with the same notices. A sample whose file
// can't be found or read keeps its own length. Returns the notices.
std::vector<std::string> takeLengthsFromFiles(Document& document, LibraryMetadataSource& library,
                                              std::string_view documentName);

}
