#pragma once
// The records of a SoundFont 2 articulation list ("pdta"), one type per record kind, each with
// its size on disk and its own write. Every table ends with a terminal record, named here.
#include <cstdint>
#include <string>

#include "engine/soundfont/sf2generator.h"

class RiffWriter;

// Writes a 20-byte name field: the text, cut or filled with NULs to exactly 20 bytes.
void writeSf2Name(RiffWriter& out, const std::string& field);

// sfPresetHeader ("phdr").
struct SF2PresetHeader {
    static constexpr uint32_t kSize = 38;
    std::string name; // 20 bytes
    uint16_t preset = 0;
    uint16_t bank = 0;
    uint16_t presetBagIndex = 0;
    // dwLibrary, dwGenre and dwMorphology are reserved and written as 0.
    void write(RiffWriter& out) const;
    // "EOP", closing the table: its bag index is the number of preset bags. Its preset and bank
    // numbers are 255, above the 0-127 a real preset uses.
    static SF2PresetHeader terminal(uint16_t presetBags);
};

// sfPresetBag ("pbag") and sfInstBag ("ibag"): where a zone's generators and modulators begin.
struct SF2Bag {
    static constexpr uint32_t kSize = 4;
    uint16_t generatorIndex = 0;
    uint16_t modulatorIndex = 0;
    void write(RiffWriter& out) const;
};

// sfModList ("pmod", "imod"). The banks carry no modulator, only the terminal record.
struct SF2Modulator {
    static constexpr uint32_t kSize = 10;
    uint16_t sourceOper = 0;
    uint16_t destinationOper = 0;
    int16_t amount = 0;
    uint16_t amountSourceOper = 0;
    uint16_t transformOper = 0;
    void write(RiffWriter& out) const;
    // The terminal records as every bank has carried them. Readers skip a terminal modulator
    // whatever it holds, so these values (a transform of 1 in "pmod", an amount source of
    // 3682 in "imod") change no sound; they stay for byte-identical banks.
    static constexpr SF2Modulator presetTerminal() { return {0, 0, 0, 0, 1}; }
    static constexpr SF2Modulator instrumentTerminal() { return {0, 0, 0, 3682, 0}; }
};

// sfGenList ("pgen", "igen"): a generator and its 16-bit amount.
struct SF2GeneratorRecord {
    static constexpr uint32_t kSize = 4;
    SF2Generator oper = SF2Generator::StartAddrsOffset;
    uint16_t amount = 0;
    bool operator==(const SF2GeneratorRecord&) const = default;
    void write(RiffWriter& out) const;
    // The terminal record: all zeros.
    static constexpr SF2GeneratorRecord terminal() { return {}; }
};

// sfInst ("inst").
struct SF2InstrumentHeader {
    static constexpr uint32_t kSize = 22;
    std::string name; // 20 bytes
    uint16_t instrumentBagIndex = 0;
    void write(RiffWriter& out) const;
    // "EOI", closing the table: its bag index is the number of instrument bags.
    static SF2InstrumentHeader terminal(uint16_t instrumentBags);
};

// sfSample ("shdr"). Points count 16-bit sample points from the start of the "smpl" data.
struct SF2SampleHeader {
    static constexpr uint32_t kSize = 46;
    // sfSampleType monoSample: every sample the banks carry is mono.
    static constexpr uint16_t kMonoSample = 1;
    // The original pitch written for every sample: middle C. The zones' root key overrides it.
    static constexpr uint8_t kMiddleC = 60;

    std::string name; // 20 bytes
    int32_t start = 0;
    int32_t end = 0;
    int32_t startLoop = 0;
    int32_t endLoop = 0;
    int32_t sampleRate = 0;
    uint8_t originalPitch = kMiddleC;
    int8_t pitchCorrection = 0;
    uint16_t sampleLink = 0;
    uint16_t sampleType = kMonoSample;
    void write(RiffWriter& out) const;
    // "EOS", closing the table, with every other field 0.
    static SF2SampleHeader terminal();
};
