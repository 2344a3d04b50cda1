#pragma once
// The fixed-size records of a SoundFont 2 bank's "pdta" list as the bank reader takes them:
// record sizes and the byte offsets of the fields it reads, and the generator operators the
// zone linking looks at. All fields are little-endian.
#include <cstddef>
#include <cstdint>

namespace sf2records {

constexpr std::size_t kNameBytes = 20;

// "phdr": preset header.
constexpr std::size_t kPresetHeaderSize = 38;
constexpr std::size_t kPresetNumberAt = 20;     // 16 bits
constexpr std::size_t kPresetBankAt = 22;       // 16 bits
constexpr std::size_t kPresetBagIndexAt = 24;   // 16 bits
constexpr std::size_t kPresetLibraryAt = 26;    // 32 bits
constexpr std::size_t kPresetGenreAt = 30;      // 32 bits
constexpr std::size_t kPresetMorphologyAt = 34; // 32 bits

// "pbag" and "ibag": zone (bag) records.
constexpr std::size_t kBagSize = 4;
constexpr std::size_t kBagGeneratorIndexAt = 0; // 16 bits
constexpr std::size_t kBagModulatorIndexAt = 2; // 16 bits

// "pgen" and "igen": generator records.
constexpr std::size_t kGeneratorSize = 4;
constexpr std::size_t kGeneratorOperatorAt = 0; // 16 bits
constexpr std::size_t kGeneratorAmountAt = 2;   // 16 bits, or two bytes of a range

// "inst": instrument header.
constexpr std::size_t kInstrumentHeaderSize = 22;
constexpr std::size_t kInstrumentBagIndexAt = 20; // 16 bits

// "shdr": sample header.
constexpr std::size_t kSampleHeaderSize = 46;
constexpr std::size_t kSampleStartAt = 20;           // 32 bits, in sample points of the "smpl" data
constexpr std::size_t kSampleEndAt = 24;             // 32 bits, first point after the sample
constexpr std::size_t kSampleLoopStartAt = 28;       // 32 bits
constexpr std::size_t kSampleLoopEndAt = 32;         // 32 bits
constexpr std::size_t kSampleRateAt = 36;            // 32 bits
constexpr std::size_t kSampleOriginalPitchAt = 40;   // 8 bits
constexpr std::size_t kSamplePitchCorrectionAt = 41; // 8 bits, signed
constexpr std::size_t kSampleLinkAt = 42;            // 16 bits
constexpr std::size_t kSampleTypeAt = 44;            // 16 bits

// "smpl": 16-bit sample points.
constexpr std::size_t kSamplePointBytes = 2;

// Generator operators the zone linking reads.
enum Generator : int32_t {
    kCoarseTune = 51,
    kFineTune = 52,
    kKeyRange = 43,
    kSampleID = 53,
    kSampleModes = 54,
    kOverridingRootKey = 58,
};

} // namespace sf2records
