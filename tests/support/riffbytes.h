#pragma once
// Builds RIFF and IFF byte strings for tests of readers: chunks with their sizes and pad bytes,
// little- or big-endian integers, and canonical WAV files.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace testsupport {

inline std::string le16(uint16_t v)
{
    return {char(v & 0xFF), char(v >> 8)};
}
inline std::string le32(uint32_t v)
{
    return {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}
inline std::string be16(uint16_t v)
{
    return {char(v >> 8), char(v & 0xFF)};
}
inline std::string be32(uint32_t v)
{
    return {char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
}

// id, little-endian size, payload, pad byte after an odd payload.
inline std::string chunk(std::string_view id, std::string_view payload)
{
    std::string out(id);
    out += le32(uint32_t(payload.size()));
    out += payload;
    if (payload.size() & 1)
        out += '\0';
    return out;
}
// The same with a big-endian size (IFF, AIFF).
inline std::string chunkBE(std::string_view id, std::string_view payload)
{
    std::string out(id);
    out += be32(uint32_t(payload.size()));
    out += payload;
    if (payload.size() & 1)
        out += '\0';
    return out;
}
// "RIFF"/"LIST" with its type and children.
inline std::string list(std::string_view id, std::string_view type, std::string_view children)
{
    return chunk(id, std::string(type) + std::string(children));
}

// The 16 PCM format fields.
inline std::string fmtFields(uint16_t code, uint16_t channels, uint32_t rate, uint16_t bits)
{
    const uint16_t align = uint16_t(channels * ((bits + 7) / 8));
    return le16(code) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
}
// The 40 bytes of a WAVE_FORMAT_EXTENSIBLE format chunk whose sub-format GUID carries the
// plain format code `subFormat` (1 for PCM, 3 for float).
inline std::string extensibleFmtFields(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t subFormat = 1)
{
    return fmtFields(0xFFFE, channels, rate, bits) + le16(22) + le16(bits) + le32(channels == 1 ? 4 : 3) +
           le16(subFormat) + std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
}
// A canonical WAV file: "fmt " (16 bytes) directly after "WAVE", then "data".
inline std::string wavFile(uint16_t channels, uint32_t rate, uint16_t bits, std::string_view data)
{
    return list("RIFF", "WAVE", chunk("fmt ", fmtFields(1, channels, rate, bits)) + chunk("data", data));
}

inline void writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}
