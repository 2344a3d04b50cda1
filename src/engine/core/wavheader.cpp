/*
 * Walks the chunks of a RIFF file or of a parent chunk, notes where the format and the sound data
 * lie, and then decodes the format fields. The entry points differ only in how they find the byte
 * range to walk; the shared walk applies the caller's options and makes the remaining checks. Each
 * failure carries a status, its sentence and the byte offset it concerns. The output is reset at
 * the start and filled as the work goes on, so after a failure it holds what had been found by
 * then.
 */
#include "engine/core/wavheader.h"

#include <cstring>

namespace {

// The sub-format GUID of an extensible chunk: the plain format code in its first two bytes, then
// this tail, the same for every standard code.
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Pairs the status with its own sentence, so the two can't disagree.
WavHeaderResult fail(WavHeaderStatus status, uint64_t offset)
{
    return WavHeaderResult::failure(status, wavHeaderMessage(status), int64_t(offset));
}

// The code an extensible format chunk's sub-format names, or 0.
uint16_t extensibleSubFormat(const RiffReader& reader, const RiffChunk& format)
{
    // Holds bytes 16 to 39 of the chunk: the extension size at ext + 0, valid bits at 2, channel
    // mask at 4, the format code at 8 and the GUID's tail at 10. A chunk too short for all 24
    // gives 0.
    uint8_t ext[WavHeader::kExtensibleBytes - 16];
    if (!reader.readInChunk(format, 16, ext, sizeof ext))
        return 0;
    const uint16_t extensionBytes = reader.u16(ext);
    // The extension size doesn't count itself or the 16 basic bytes, so it must be at least 40 -
    // 18 = 22. The tail is compared as well, because the two code bytes of a foreign GUID would
    // mean nothing.
    if (extensionBytes < WavHeader::kExtensibleBytes - 18 ||
        std::memcmp(ext + 10, kSubFormatTail, sizeof kSubFormatTail) != 0)
        return 0;
    return reader.u16(ext + 8);
}

WavHeaderResult readChunks(const RiffReader& reader, uint64_t begin, uint64_t end, WavHeader& out,
                           const WavHeaderOptions& options)
{
    out = WavHeader{};
    bool hasFormat = false;
    auto walker = reader.walk(begin, end);
    RiffChunk chunk;
    bool first = true;
    while (walker.next(chunk)) {
        const bool isFormat = chunk.isIgnoringCase("fmt ");
        // Only the first chunk is judged here, so a wrong one ends the walk before anything else
        // is read.
        if (first && options.formatFirst && !isFormat)
            return fail(WavHeaderStatus::FormatNotFirst, chunk.offset);
        first = false;
        // The format chunk asked for first is the only one read.
        if (isFormat && (!hasFormat || (options.lastChunkWins && !options.formatFirst))) {
            out.format = chunk;
            hasFormat = true;
        } else if (chunk.isIgnoringCase("data") && (!out.hasData || options.lastChunkWins)) {
            out.data = chunk;
            out.hasData = true;
        }
        // Stops once both are found, which spares the rest of a long file. When the last chunk of
        // a kind counts, the walk has to go on to the end.
        if (hasFormat && out.hasData && !options.lastChunkWins)
            break;
    }
    // Tested before the missing-chunk cases: after a failed read, an absent chunk proves nothing
    // about the file.
    if (walker.status() == RiffReader::WalkStatus::ReadError)
        return fail(WavHeaderStatus::Unreadable, walker.position());
    // If the format had to come first and there were no chunks at all, `first` is still true and
    // the answer is FormatNotFirst.
    if (!hasFormat)
        return fail(options.formatFirst && first ? WavHeaderStatus::FormatNotFirst : WavHeaderStatus::NoFormat, begin);

    uint8_t f[16];
    if (!reader.readInChunk(out.format, 0, f, sizeof f)) {
        // Even a chunk of 2 to 15 bytes gives its format tag, which the caller can still name. The
        // reported offset is the end of the chunk, where the missing bytes should have been.
        if (reader.readInChunk(out.format, 0, f, 2))
            out.formatTag = reader.u16(f);
        return fail(WavHeaderStatus::FormatCutShort, out.format.dataOffset + out.format.dataSize);
    }
    out.formatTag = reader.u16(f);
    out.channels = reader.u16(f + 2);
    out.sampleRate = reader.u32(f + 4);
    out.byteRate = reader.u32(f + 8);
    out.blockAlign = reader.u16(f + 12);
    out.bitsPerSample = reader.u16(f + 14);
    out.subFormat = out.formatTag == WavHeader::kExtensible ? extensibleSubFormat(reader, out.format) : out.formatTag;
    // The offset points at the field at fault: byte 2 of the chunk for the channels, byte 4 for
    // the rate. With both 0, the channels are reported.
    if (options.refuseNoSound && (out.channels == 0 || out.sampleRate == 0))
        return fail(WavHeaderStatus::NoSound, out.format.dataOffset + (out.channels == 0 ? 2 : 4));
    // Tested last, so the format fields are already filled in when only the data is missing.
    if (options.needData && !out.hasData)
        return fail(WavHeaderStatus::NoData, end);
    return {};
}

} // namespace

WavHeaderResult readWavHeader(const RiffReader& reader, WavHeader& out, const WavHeaderOptions& options)
{
    out = WavHeader{};
    uint8_t head[12];
    const size_t have = reader.readAt(0, head, sizeof head);
    const auto text = [&](size_t at) { return std::string_view(reinterpret_cast<const char*>(head) + at, 4); };
    if (have < 4 || !sameFourCC(text(0), "RIFF"))
        return fail(WavHeaderStatus::NotRiff, 0);
    // All 12 bytes are needed even when any form type is accepted. The offset stays within the
    // file: 6 for a file of 6 bytes, 8 for one of 10.
    if (have < 12 || (!options.anyFormType && !sameFourCC(text(8), "WAVE")))
        return fail(WavHeaderStatus::NotWave, have < 8 ? have : 8);
    return readChunks(reader, sizeof head, reader.size(), out, options);
}

WavHeaderResult readWavHeader(const std::filesystem::path& file, WavHeader& out, const WavHeaderOptions& options)
{
    out = WavHeader{};
    RiffReader reader(RiffReader::ByteOrder::Little);
    if (!reader.openFile(file))
        return fail(WavHeaderStatus::Unreadable, 0);
    return readWavHeader(reader, out, options);
}

WavHeaderResult readWaveChunks(const RiffReader& reader, const RiffChunk& parent, WavHeader& out,
                               const WavHeaderOptions& options)
{
    // A container's data begins with its four-character list type; the child chunks start after
    // it.
    const uint64_t begin = parent.dataOffset + (parent.container ? 4 : 0);
    return readChunks(reader, begin, parent.dataOffset + parent.dataSize, out, options);
}

std::string wavHeaderMessage(WavHeaderStatus status)
{
    switch (status) {
    case WavHeaderStatus::Ok:
        return {};
    case WavHeaderStatus::Unreadable:
        return "The file could not be read.";
    case WavHeaderStatus::NotRiff:
    case WavHeaderStatus::NotWave:
        return "The file is not a WAVE file.";
    case WavHeaderStatus::NoFormat:
        return "The file has no format chunk.";
    case WavHeaderStatus::FormatNotFirst:
        return "The WAVE file does not begin with its format chunk.";
    case WavHeaderStatus::FormatCutShort:
        return "The WAVE file's format chunk is damaged or cut short.";
    case WavHeaderStatus::NoSound:
        return "The file's format chunk describes no playable sound.";
    case WavHeaderStatus::NoData:
        return "The file has no data chunk.";
    }
    return {};
}
