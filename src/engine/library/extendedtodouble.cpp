/*
 * Decodes a big-endian 80-bit extended number: the text form is parsed into ten bytes, and the
 * byte form does the arithmetic for both.
 */
#include "engine/library/extendedtodouble.h"

#include "engine/core/vnglobals.h"

#include <charconv>
#include <cmath>

namespace CoreMIDIModule {

double extendedBytesToDouble(const uint8_t b[10])
{
    const int exponent = ((b[0] & 0x7F) << 8) | b[1];
    uint64_t mantissa = 0;
    for (int i = 2; i < 10; ++i)
        mantissa = (mantissa << 8) | b[i];
    if (exponent == 0x7FFF)
        return 0;
    // The mantissa carries its whole-number bit at bit 63, hence the extra 63. For 44100 the
    // exponent is 16398 and the mantissa 0xAC44 shifted left by 48; 16398 - 16383 - 63 = -48
    // shifts it back.
    const double magnitude = std::ldexp(double(mantissa), exponent - 16383 - 63);
    return (b[0] & 0x80) ? -magnitude : magnitude;
}

double ExtendedToDouble(std::string_view hexText)
{
    VNLogAction("AIFLoopExtractor Method: ExtendedToDouble");
    uint8_t bytes[10] = {};
    for (size_t i = 0; i < 10; ++i) {
        if (2 * i + 2 > hexText.size())
            break;
        const std::string_view pair = hexText.substr(2 * i, 2);
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(pair.data(), pair.data() + 2, value, 16);
        // Both characters must be digits: "4G" stops after the first and counts as 0.
        bytes[i] = (ec == std::errc() && end == pair.data() + 2) ? uint8_t(value) : 0;
    }
    return extendedBytesToDouble(bytes);
}

}
