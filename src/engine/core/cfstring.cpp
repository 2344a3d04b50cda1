/*
 * Admits a text only after walking its bytes as UTF-8, so a constructed object holds a valid
 * string.
 */
#include "engine/core/cfstring.h"

#include "engine/core/exceptions.h"

#include <cstdint>

CFString::CFString(std::string_view text)
{
    // An embedded NUL is valid UTF-8 but would cut the text short for readers of the C string.
    if (!isValidUtf8(text) || text.find('\0') != std::string_view::npos)
        throw CFTypeRefException("CFString", "Constructor", "CFStringCreateWithCString");
    m_text.assign(text);
}

bool CFString::isValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto c = uint8_t(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            length = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // Since i is below the size, the subtraction can't wrap; a sequence cut off by the end of
        // the text is refused before its bytes are read.
        if (text.size() - i < length)
            return false;
        for (size_t k = 1; k < length; ++k) {
            const auto cc = uint8_t(text[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        static const uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}
