/*
 * Converts each record between its fields and its bytes on disk. A write sends the fields in file
 * order, so the order of its calls is the layout; the matching read picks the same fields from a
 * raw buffer by fixed offsets. The two must therefore change together, and both must add up to the
 * record's kSize.
 */
#include "engine/soundfont/sf2records.h"

#include "engine/core/riffwriter.h"

#include <algorithm>

namespace {

using sf2::kNameBytes;

// The one reader of the records' little-endian fields.
class LittleEndian {
public:
    // Holds a bare pointer without copying or checking bounds: the buffer must outlive the reader,
    // and each offset plus its field's width must stay inside the record.
    explicit LittleEndian(const uint8_t* bytes) : m_bytes(bytes) {}
    uint8_t u8(size_t at) const { return m_bytes[at]; }
    uint16_t u16(size_t at) const { return uint16_t(m_bytes[at] | m_bytes[at + 1] << 8); }
    uint32_t u32(size_t at) const
    {
        // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would
        // be shifted into the sign bit.
        return uint32_t(m_bytes[at]) | uint32_t(m_bytes[at + 1]) << 8 | uint32_t(m_bytes[at + 2]) << 16 |
               uint32_t(m_bytes[at + 3]) << 24;
    }
    // The length is given explicitly, so zero bytes inside the field are kept instead of ending
    // the string.
    std::string name(size_t at) const { return {reinterpret_cast<const char*>(m_bytes + at), kNameBytes}; }

private:
    const uint8_t* m_bytes;
};

} // namespace

void writeSf2Name(RiffWriter& out, const std::string& field)
{
    // Plans hold exactly 20-byte fields; anything else would shift every later record.
    std::string name = field;
    // "EOP" gains 17 NULs here, while a text of 25 bytes loses its last 5.
    name.resize(kNameBytes, '\0');
    out.writeBytes(name.data(), name.size());
}

std::string sf2NameText(const std::string& field)
{
    // Without a zero byte, find returns npos, the largest size_t, so the minimum falls back to the
    // field's size or 20.
    return field.substr(0, std::min({field.size(), kNameBytes, field.find('\0')}));
}

void SF2PresetHeader::write(RiffWriter& out) const
{
    writeSf2Name(out, name);
    out.writeU16(preset);
    out.writeU16(bank);
    out.writeU16(presetBagIndex);
    out.writeU32(library);
    out.writeU32(genre);
    out.writeU32(morphology);
}

SF2PresetHeader SF2PresetHeader::read(const uint8_t* bytes)
{
    const LittleEndian r(bytes);
    return {r.name(0), r.u16(20), r.u16(22), r.u16(24), r.u32(26), r.u32(30), r.u32(34)};
}

SF2PresetHeader SF2PresetHeader::terminal(uint16_t presetBags)
{
    // The name stays 3 bytes long until it is written, whereas one read from a file has 20;
    // compare them through sf2NameText. The reserved fields keep their default 0.
    return {std::string("EOP", 3), 255, 255, presetBags};
}

void SF2Bag::write(RiffWriter& out) const
{
    out.writeU16(generatorIndex);
    out.writeU16(modulatorIndex);
}

SF2Bag SF2Bag::read(const uint8_t* bytes)
{
    const LittleEndian r(bytes);
    return {r.u16(0), r.u16(2)};
}

void SF2Modulator::write(RiffWriter& out) const
{
    out.writeU16(sourceOper);
    out.writeU16(destinationOper);
    out.writeS16(amount);
    out.writeU16(amountSourceOper);
    out.writeU16(transformOper);
}

SF2Modulator SF2Modulator::read(const uint8_t* bytes)
{
    const LittleEndian r(bytes);
    // The 16 bits are taken as signed: 0xFFFF becomes -1.
    return {r.u16(0), r.u16(2), int16_t(r.u16(4)), r.u16(6), r.u16(8)};
}

void SF2GeneratorRecord::write(RiffWriter& out) const
{
    out.writeU16(uint16_t(oper));
    out.writeU16(amount);
}

SF2GeneratorRecord SF2GeneratorRecord::read(const uint8_t* bytes)
{
    const LittleEndian r(bytes);
    // The enum's underlying type is uint16_t, so a number it does not name, such as 61, survives
    // the cast and is written back unchanged.
    return {SF2Generator(r.u16(0)), r.u16(2)};
}

void SF2InstrumentHeader::write(RiffWriter& out) const
{
    writeSf2Name(out, name);
    out.writeU16(instrumentBagIndex);
}

SF2InstrumentHeader SF2InstrumentHeader::read(const uint8_t* bytes)
{
    const LittleEndian r(bytes);
    return {r.name(0), r.u16(20)};
}

SF2InstrumentHeader SF2InstrumentHeader::terminal(uint16_t instrumentBags)
{
    return {std::string("EOI", 3), instrumentBags};
}

void SF2SampleHeader::write(RiffWriter& out) const
{
    writeSf2Name(out, name);
    // The 20 name bytes, five 4-byte values, two single bytes and two 16-bit values make the 46
    // bytes of kSize.
    out.writeS32(start);
    out.writeS32(end);
    out.writeS32(startLoop);
    out.writeS32(endLoop);
    out.writeS32(sampleRate);
    out.writeU8(originalPitch);
    out.writeU8(uint8_t(pitchCorrection));
    out.writeU16(sampleLink);
    out.writeU16(sampleType);
}

SF2SampleHeader SF2SampleHeader::read(const uint8_t* bytes)
{
    const LittleEndian r(bytes);
    SF2SampleHeader h;
    h.name = r.name(0);
    // A stored value from 2^31 up comes out negative, here and in the four fields below.
    h.start = int32_t(r.u32(20));
    h.end = int32_t(r.u32(24));
    h.startLoop = int32_t(r.u32(28));
    h.endLoop = int32_t(r.u32(32));
    h.sampleRate = int32_t(r.u32(36));
    h.originalPitch = r.u8(40);
    h.pitchCorrection = int8_t(r.u8(41));
    h.sampleLink = r.u16(42);
    h.sampleType = r.u16(44);
    return h;
}

SF2SampleHeader SF2SampleHeader::terminal()
{
    SF2SampleHeader eos;
    eos.name = std::string("EOS", 3);
    // These two have defaults other than 0 (60 and 1), so they are cleared by hand.
    eos.originalPitch = 0;
    eos.sampleType = 0;
    return eos;
}
