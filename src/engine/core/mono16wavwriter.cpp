/*
 * Writes the nested chunks of a WAV file through RiffWriter, leaving RIFF and data open between
 * the two calls.
 */
#include "engine/core/mono16wavwriter.h"

#include "engine/core/riffwriter.h"

namespace {
constexpr uint32_t kFormatBytes = 16;
}

void beginMono16Wave(RiffWriter& out, uint32_t rate, std::optional<uint32_t> dataBytes)
{
    // Counts "WAVE", both chunk headers, the format, the data and its pad byte: 3 data bytes give
    // 4 + 8 + 16 + 8 + 3 + 1 = 40.
    if (dataBytes)
        out.beginList("RIFF", "WAVE", uint32_t(4 + 8 + kFormatBytes + 8 + uint64_t(*dataBytes) + (*dataBytes & 1u)));
    else
        out.beginList("RIFF", "WAVE");
    out.beginChunk("fmt ", kFormatBytes);
    out.writeU16(1); // PCM
    out.writeU16(1); // one channel
    out.writeU32(rate);
    out.writeU32(rate * 2u); // bytes per second
    out.writeU16(2);         // bytes per frame
    out.writeU16(16);        // bits per sample
    out.endChunk();
    if (dataBytes)
        out.beginChunk("data", *dataBytes);
    else
        out.beginChunk("data");
}

void endMono16Wave(RiffWriter& out)
{
    // Innermost first: the data chunk, then RIFF.
    out.endChunk();
    out.endChunk();
}
