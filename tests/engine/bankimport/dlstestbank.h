#pragma once
// Small DLS banks as bytes, for the readers of outside banks and the import window: waves built
// chunk by chunk, and a bank around them whose pool table counts and points at them (or, when a
// test asks, counts otherwise).
#include "support/riffbytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dlsbank {

using testsupport::chunk;
using testsupport::fmtFields;
using testsupport::le16;
using testsupport::le32;
using testsupport::list;

// A format chunk of 16, 18 (extension size 0) or more bytes.
inline std::string fmt(uint16_t channels, uint32_t rate, uint16_t bits, size_t size = 18)
{
    std::string body = fmtFields(1, channels, rate, bits);
    if (size >= 18)
        body += le16(uint16_t(size - 18));
    body.resize(size, '\x5A');
    return chunk("fmt ", body);
}

inline std::string info(const std::string& nameWithNul)
{
    return list("LIST", "INFO", chunk("INAM", nameWithNul));
}

// A wave sample chunk with one loop.
inline std::string wsmpWithLoop(uint32_t start, uint32_t length)
{
    return chunk("wsmp", le32(20) + le16(60) + le16(0) + le32(0) + le32(0) + le32(1) + le32(16) + le32(0) +
                             le32(start) + le32(length));
}

// The usual wave: format, data, then its name.
inline std::string wave(const std::string& data, const std::string& nameWithNul,
                        const std::string& format = fmt(1, 44100, 16))
{
    return list("LIST", "wave", format + chunk("data", data) + info(nameWithNul));
}

// "RIFF" "DLS ": a collection header, a pool table (counting `cues`, or the waves when not
// given; none at all when `poolTable` is false), the wave pool, and the bank's own INFO.
inline std::string bank(const std::vector<std::string>& waves, std::optional<uint32_t> cues = std::nullopt,
                        bool poolTable = true)
{
    std::string pool;
    std::string offsets;
    for (const auto& w : waves) {
        offsets += le32(uint32_t(pool.size()));
        pool += w;
    }
    const uint32_t count = cues.value_or(uint32_t(waves.size()));
    std::string body = chunk("colh", le32(0)) + chunk("vers", le32(1) + le32(0));
    if (poolTable)
        body += chunk("ptbl", le32(8) + le32(count) + offsets);
    body += list("LIST", "wvpl", pool);
    body += list("LIST", "INFO", chunk("INAM", std::string("Test Bank\0", 10)));
    return list("RIFF", "DLS ", body);
}

// 16-bit samples as bytes: a ramp that tells every sample apart.
inline std::string ramp(size_t samples, int start = 0)
{
    std::string out;
    for (size_t i = 0; i < samples; ++i)
        out += le16(uint16_t(start + int(i) * 7));
    return out;
}

}
