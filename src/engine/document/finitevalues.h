#pragma once
// Whether every number of a document's sample records is finite. A number text such as "1e999"
// reads as infinity; a document holding one is refused when it is read, since no control,
// conversion or bank field can show or store it.
#include <optional>
#include <string>

class Document;
class SampleSettings;

namespace finitevalues {

bool isFinite(const SampleSettings& record);
// The name of the first sample whose record holds a number that is not finite; none when all do.
std::optional<std::string> firstNonFiniteSample(const Document& document);
// The reader's message for that sample.
std::string refusal(const std::string& sampleName);

}
