#include "engine/soundfont/sf2records.h"

#include "engine/core/riffwriter.h"

namespace {

constexpr size_t kNameBytes = 20;

}

void writeSf2Name(RiffWriter& out, const std::string& field)
{
    // Plans hold exactly 20-byte fields; anything else would shift every later record.
    std::string name = field;
    name.resize(kNameBytes, '\0');
    out.writeBytes(name.data(), name.size());
}

void SF2PresetHeader::write(RiffWriter& out) const
{
    writeSf2Name(out, name);
    out.writeU16(preset);
    out.writeU16(bank);
    out.writeU16(presetBagIndex);
    out.writeZeros(12); // dwLibrary, dwGenre, dwMorphology
}

SF2PresetHeader SF2PresetHeader::terminal(uint16_t presetBags)
{
    return {std::string("EOP", 3), 255, 255, presetBags};
}

void SF2Bag::write(RiffWriter& out) const
{
    out.writeU16(generatorIndex);
    out.writeU16(modulatorIndex);
}

void SF2Modulator::write(RiffWriter& out) const
{
    out.writeU16(sourceOper);
    out.writeU16(destinationOper);
    out.writeS16(amount);
    out.writeU16(amountSourceOper);
    out.writeU16(transformOper);
}

void SF2GeneratorRecord::write(RiffWriter& out) const
{
    out.writeU16(uint16_t(oper));
    out.writeU16(amount);
}

void SF2InstrumentHeader::write(RiffWriter& out) const
{
    writeSf2Name(out, name);
    out.writeU16(instrumentBagIndex);
}

SF2InstrumentHeader SF2InstrumentHeader::terminal(uint16_t instrumentBags)
{
    return {std::string("EOI", 3), instrumentBags};
}

void SF2SampleHeader::write(RiffWriter& out) const
{
    writeSf2Name(out, name);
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

SF2SampleHeader SF2SampleHeader::terminal()
{
    SF2SampleHeader eos;
    eos.name = std::string("EOS", 3);
    eos.originalPitch = 0;
    eos.sampleType = 0;
    return eos;
}
