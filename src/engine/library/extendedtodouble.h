#pragma once
// The 80-bit extended-precision number of an AIFF file's sample rate.
#include <cstdint>
#include <string_view>

namespace CoreMIDIModule {

// The value of an 80-bit IEEE 754 extended number given as 20 hexadecimal digits, most
// significant byte first; a missing or non-hexadecimal pair counts as 0. Infinities and
// not-a-numbers give 0.
double ExtendedToDouble(std::string_view hexText);
// The same from the ten bytes themselves.
double extendedBytesToDouble(const uint8_t bytes[10]);

}
