#pragma once
// The records of a SoundFont 2 articulation list ("pdta"), one type per record kind, each with
// its size on disk, its own write and its own read (from exactly kSize bytes). Every table ends
// with a terminal record, named here. Name fields hold their 20 bytes as they stand in the file.
#include <cstdint>
#include <string>

#include "engine/soundfont/sf2format.h"

class RiffWriter;

// Writes a 20-byte name field: the text, cut or filled with NULs to exactly 20 bytes.
void writeSf2Name(RiffWriter& out, const std::string& field);
// A name field's text: its bytes up to the first zero byte (all 20 when none is zero), undecoded.
std::string sf2NameText(const std::string& field);

// sfPresetHeader ("phdr").
struct SF2PresetHeader {
    static constexpr uint32_t kSize = sf2::kPresetHeaderSize;
    std::string name; // 20 bytes
    uint16_t preset = 0;
    uint16_t bank = 0;
    uint16_t presetBagIndex = 0;
    // Reserved by the format: our banks write 0.
    uint32_t library = 0;
    uint32_t genre = 0;
    uint32_t morphology = 0;
    void write(RiffWriter& out) const;
    static SF2PresetHeader read(const uint8_t* bytes);
    // "EOP", closing the table: its bag index is the number of preset bags. Its preset and bank
    // numbers are 255, above the 0-127 a real preset uses.
    static SF2PresetHeader terminal(uint16_t presetBags);
};

// sfPresetBag ("pbag") and sfInstBag ("ibag"): where a zone's generators and modulators begin.
struct SF2Bag {
    static constexpr uint32_t kSize = sf2::kBagSize;
    uint16_t generatorIndex = 0;
    uint16_t modulatorIndex = 0;
    void write(RiffWriter& out) const;
    static SF2Bag read(const uint8_t* bytes);
};

// sfModList ("pmod", "imod"). The banks carry no modulator, only the terminal record.
struct SF2Modulator {
    static constexpr uint32_t kSize = sf2::kModulatorSize;
    uint16_t sourceOper = 0;
    uint16_t destinationOper = 0;
    int16_t amount = 0;
    uint16_t amountSourceOper = 0;
    uint16_t transformOper = 0;
    void write(RiffWriter& out) const;
    static SF2Modulator read(const uint8_t* bytes);
    // The terminal records as every bank has carried them. Readers skip a terminal modulator
    // whatever it holds, so these values (a transform of 1 in "pmod", an amount source of
    // 3682 in "imod") change no sound; they stay for byte-identical banks.
    static constexpr SF2Modulator presetTerminal() { return {0, 0, 0, 0, 1}; }
    static constexpr SF2Modulator instrumentTerminal() { return {0, 0, 0, 3682, 0}; }
};

// sfGenList ("pgen", "igen"): a generator and its 16-bit amount. A bank may hold operator numbers
// the format does not name; they are kept as they stand.
struct SF2GeneratorRecord {
    static constexpr uint32_t kSize = sf2::kGeneratorSize;
    SF2Generator oper = SF2Generator::StartAddrsOffset;
    uint16_t amount = 0;
    bool operator==(const SF2GeneratorRecord&) const = default;
    void write(RiffWriter& out) const;
    static SF2GeneratorRecord read(const uint8_t* bytes);
    // The amount as a signed value, and as the two bytes of a range (low key or velocity first).
    int16_t signedAmount() const { return int16_t(amount); }
    uint8_t rangeLow() const { return uint8_t(amount & 0xFF); }
    uint8_t rangeHigh() const { return uint8_t(amount >> 8); }
    // The terminal record: all zeros.
    static constexpr SF2GeneratorRecord terminal() { return {}; }
};

// sfInst ("inst").
struct SF2InstrumentHeader {
    static constexpr uint32_t kSize = sf2::kInstrumentHeaderSize;
    std::string name; // 20 bytes
    uint16_t instrumentBagIndex = 0;
    void write(RiffWriter& out) const;
    static SF2InstrumentHeader read(const uint8_t* bytes);
    // "EOI", closing the table: its bag index is the number of instrument bags.
    static SF2InstrumentHeader terminal(uint16_t instrumentBags);
};

// sfSample ("shdr"). Points count 16-bit sample points from the start of the "smpl" data.
struct SF2SampleHeader {
    static constexpr uint32_t kSize = sf2::kSampleHeaderSize;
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
    // Every sample our banks carry is mono.
    uint16_t sampleType = sf2::kMonoSample;
    void write(RiffWriter& out) const;
    static SF2SampleHeader read(const uint8_t* bytes);
    // "EOS", closing the table, with every other field 0.
    static SF2SampleHeader terminal();
};
