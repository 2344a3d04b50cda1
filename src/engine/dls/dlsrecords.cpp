/*
 * Serializes the records of a DLS bank field by field into a RiffWriter stream. Each chunk is
 * begun with a body size worked out from the record, so the writes up to endChunk must add up to
 * exactly that size, in this order and with these widths. Connection blocks have no chunk of their
 * own and go out through the list that holds them. The methods change no record; the stream is all
 * they share.
 */
#include "engine/dls/dlsrecords.h"

#include "engine/core/riffwriter.h"

namespace dls {

void Connection::write(RiffWriter& out) const
{
    out.writeU16(source);
    out.writeU16(control);
    out.writeU16(destination);
    out.writeU16(transform);
    out.writeS32(scale);
}

void ConnectionList::writeBody(RiffWriter& out) const
{
    // Counts only these two header fields, not the blocks after them: three connections still give
    // 8 here, while bodyBytes() gives 8 + 3 * 12 = 44.
    out.writeU32(kHeaderBytes);
    out.writeU32(uint32_t(connections.size()));
    for (const auto& c : connections)
        c.write(out);
}

void ConnectionList::writeChunk(RiffWriter& out, std::string_view id) const
{
    out.beginChunk(id, bodyBytes());
    writeBody(out);
    out.endChunk();
}

void CollectionHeader::writeChunk(RiffWriter& out) const
{
    out.beginChunk("colh", kBodyBytes);
    out.writeU32(instruments);
    out.endChunk();
}

void InstrumentHeader::writeChunk(RiffWriter& out) const
{
    out.beginChunk("insh", kBodyBytes);
    out.writeU32(regions);
    out.writeU32(bank);
    out.writeU32(program);
    out.endChunk();
}

void RegionHeader::writeChunk(RiffWriter& out) const
{
    out.beginChunk("rgnh", kBodyBytes);
    out.writeU16(lowKey);
    out.writeU16(highKey);
    out.writeU16(lowVelocity);
    out.writeU16(highVelocity);
    out.writeU16(options);
    out.writeU16(keyGroup);
    out.endChunk();
}

void WaveSample::writeChunk(RiffWriter& out) const
{
    out.beginChunk("wsmp", bodyBytes());
    out.writeU32(kFixedBytes);
    out.writeU16(unityNote);
    out.writeS16(fineTune);
    out.writeS32(attenuation);
    out.writeU32(options);
    // The count, the record below and bodyBytes() all depend on the same optional, so they agree:
    // 20 bytes without a loop, 36 with one.
    out.writeU32(loop ? 1 : 0);
    if (loop) {
        out.writeU32(WaveLoop::kBytes);
        out.writeU32(loop->type);
        out.writeU32(loop->start);
        out.writeU32(loop->length);
    }
    out.endChunk();
}

void WaveLink::writeChunk(RiffWriter& out) const
{
    out.beginChunk("wlnk", kBodyBytes);
    out.writeU16(options);
    out.writeU16(phaseGroup);
    out.writeU32(channel);
    out.writeU32(tableIndex);
    out.endChunk();
}

void WaveFormat::writeChunk(RiffWriter& out) const
{
    out.beginChunk("fmt ", kBodyBytes);
    out.writeU16(formatTag);
    out.writeU16(channels);
    out.writeU32(samplesPerSec);
    // Derived from the fields: 16-bit stereo at 44100 gives a block of 4 bytes and 176400 bytes
    // per second.
    out.writeU32(avgBytesPerSec());
    out.writeU16(blockAlign());
    out.writeU16(bitsPerSample);
    out.writeU16(0); // cbSize: no extra format bytes
    out.endChunk();
}

void PoolTable::writeChunk(RiffWriter& out) const
{
    out.beginChunk("ptbl", bodyBytes());
    out.writeU32(kHeaderBytes);
    out.writeU32(uint32_t(cues.size()));
    for (uint32_t cue : cues)
        out.writeU32(cue);
    out.endChunk();
}

void InfoText::writeChunk(RiffWriter& out, std::string_view id) const
{
    out.beginChunk(id, bodyBytes());
    out.writeBytes(text.data(), text.size());
    // Only when bodyBytes() counted a terminator: "abc" takes 4 bytes, an empty text 1, and a text
    // already ending in NUL gets no second one.
    if (bodyBytes() > text.size())
        out.writeU8(0);
    out.endChunk();
}

}
