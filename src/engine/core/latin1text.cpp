/*
 * Bytes below 0x80 pass unchanged and the others become two bytes, so 0xE9 turns into 0xC3 0xA9.
 */
#include "engine/core/latin1text.h"

std::string latin1ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}
