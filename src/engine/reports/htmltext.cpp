/*
 * Turns UTF-8 into ISO-8859-1 bytes ready for HTML. The loop in escaped asks decode for one code
 * point and the bytes it took, then writes that code point as a named entity, a single byte or a
 * numeric reference. It moves forward because decode gives a length of at least 1, for malformed
 * input too.
 */
#include "engine/reports/htmltext.h"

#include <cstdint>

namespace htmltext {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point starting at `at` and its length in bytes; a malformed sequence (stray or
// missing continuation bytes, overlong forms, surrogates, values past U+10FFFF) gives U+FFFD
// for its first byte alone.
char32_t decode(std::string_view text, size_t at, size_t& length)
{
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    length = 1;
    if (lead < 0x80)
        return lead;
    size_t extra = 0;
    char32_t cp = 0, min = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        return kReplacement;
    }
    // The last continuation byte would sit at at + extra, so a sequence cut off by the end of the
    // text stops here, before byte() could read past the view.
    if (at + extra >= text.size())
        return kReplacement;
    for (size_t i = 1; i <= extra; ++i) {
        const uint8_t b = byte(at + i);
        if ((b & 0xC0) != 0x80)
            return kReplacement;
        cp = cp << 6 | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    // Set after the last check, so that a rejected sequence leaves the length at 1 and decoding
    // resumes at the very next byte.
    length = extra + 1;
    return cp;
}

void appendReference(std::string& out, char32_t cp)
{
    out += "&#";
    out += std::to_string(static_cast<uint32_t>(cp));
    out += ';';
}

} // namespace

std::string escaped(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        size_t length = 1;
        const char32_t cp = decode(utf8, at, length);
        at += length;
        // For example, the bytes C3 A9 decode to 0xE9 and go out as that one byte, while U+20AC
        // goes out as "&#8364;".
        if (cp == '&')
            out += "&amp;";
        else if (cp == '<')
            out += "&lt;";
        else if (cp == '>')
            out += "&gt;";
        else if ((cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') || (cp >= 0x7F && cp < 0xA0))
            appendReference(out, kReplacement);
        else if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
            out += static_cast<char>(static_cast<uint8_t>(cp));
        else
            appendReference(out, cp);
    }
    return out;
}

}
