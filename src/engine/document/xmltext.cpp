/*
 * Checks and repairs text by decoding it a character at a time. isClean() and appendClean() walk
 * the bytes in the same way and ask the same helpers, decode() and allowed(), so they agree on
 * what is clean; a change to one walk belongs in the other too. clean() asks isClean() first and
 * rebuilds the string only when something has to change.
 */
#include "engine/document/xmltext.h"

#include <cstdint>

namespace xmltext {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

enum : uint32_t { kNul = 0, kInvalid = 0xFFFFFFFF };

// Decodes the character at `at`; `length` receives the bytes it takes (1 for a stray byte).
// Gives kInvalid for anything that is no well-formed UTF-8 sequence.
uint32_t decode(std::string_view text, size_t at, size_t& length)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char b0 = byte(0);
    length = 1;
    if (b0 < 0x80)
        return b0;
    size_t need;
    uint32_t c;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        // The mask leaves the lead byte's payload, and each following byte adds six bits: E2 82 AC
        // gives 2, then 0x82, then 0x20AC.
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        c = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        c = b0 & 0x07;
    } else {
        return kInvalid;
    }
    // at + need is the index of the sequence's last byte, so it has to lie below the size.
    if (at + need >= text.size())
        return kInvalid;
    for (size_t i = 1; i <= need; ++i) {
        const unsigned char b = byte(i);
        if ((b & 0xC0) != 0x80)
            return kInvalid;
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point.
    if ((need == 2 && c < 0x800) || (need == 3 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF))
        return kInvalid;
    // Failures leave the length at 1, so the caller goes on at the very next byte. The encoded
    // surrogate ED A0 80 thus becomes three replacements, while EF BF BE, a well-formed U+FFFE,
    // becomes one.
    length = need + 1;
    return c;
}

bool allowed(uint32_t c)
{
    if (c < 0x20)
        return c == '\t' || c == '\n' || c == '\r';
    return c != 0xFFFE && c != 0xFFFF && c != kInvalid;
}

}

bool isClean(std::string_view text)
{
    for (size_t at = 0; at < text.size();) {
        const auto b = static_cast<unsigned char>(text[at]);
        if (b >= 0x20 && b < 0x80) {
            ++at;
            continue;
        }
        size_t length;
        if (!allowed(decode(text, at, length)))
            return false;
        at += length;
    }
    return true;
}

// `text` must not be a view of `out`, because appending may move the storage under it.
void appendClean(std::string& out, std::string_view text)
{
    for (size_t at = 0; at < text.size();) {
        const auto b = static_cast<unsigned char>(text[at]);
        if (b >= 0x20 && b < 0x80) {
            out += static_cast<char>(b);
            ++at;
            continue;
        }
        size_t length;
        const uint32_t c = decode(text, at, length);
        if (allowed(c))
            out.append(text, at, length);
        else if (c != kNul)
            out += kReplacement;
        at += length;
    }
}

void clean(std::string& text)
{
    if (isClean(text))
        return;
    std::string out;
    out.reserve(text.size() + 8);
    appendClean(out, text);
    text = std::move(out);
}

}
