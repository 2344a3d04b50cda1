#pragma once
// The number texts every report writes: one pair of conversions for all formats.
#include <cstdint>
#include <string>

namespace reportnumbers {

// A 32-bit integer in decimal, "-" when negative, no grouping.
std::string integerText(int32_t value);
// A double in its shortest plain decimal form that reads back as the same double: 0.001, 100.
std::string doubleText(double value);
// A number rounded to a whole number (halves away from zero), no grouping, no decimal point;
// zero is "0".
std::string wholeNumberText(double value);

}
