#pragma once
// The SoundFont 2 format as our writers and readers know it: the chunk identifiers, the size of
// every articulation ("pdta") record, the sample types and every generator number. Nothing else
// names these numbers; all fields of the file are little-endian.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sf2 {

// The RIFF form and its three lists.
constexpr std::string_view kFormType = "sfbk";
constexpr std::string_view kInfoList = "INFO";
constexpr std::string_view kSampleDataList = "sdta";
constexpr std::string_view kHydraList = "pdta";

// INFO sub-chunks.
constexpr std::string_view kVersionChunk = "ifil";
constexpr std::string_view kSoundEngineChunk = "isng";
constexpr std::string_view kBankNameChunk = "INAM";
constexpr std::string_view kEngineerChunk = "IENG";
constexpr std::string_view kCommentsChunk = "ICMT";
constexpr std::string_view kSoftwareChunk = "ISFT";
// The longest INFO text the format allows ("ICMT").
constexpr size_t kMaxInfoBytes = 65536;

// Sample data: 16-bit points, and the low bytes of 24-bit points in an optional extension.
constexpr std::string_view kSampleDataChunk = "smpl";
constexpr std::string_view kSampleData24Chunk = "sm24";
constexpr size_t kSamplePointBytes = 2;

// The nine articulation tables, in the order a bank holds them.
constexpr std::string_view kPresetHeaders = "phdr";
constexpr std::string_view kPresetBags = "pbag";
constexpr std::string_view kPresetModulators = "pmod";
constexpr std::string_view kPresetGenerators = "pgen";
constexpr std::string_view kInstrumentHeaders = "inst";
constexpr std::string_view kInstrumentBags = "ibag";
constexpr std::string_view kInstrumentModulators = "imod";
constexpr std::string_view kInstrumentGenerators = "igen";
constexpr std::string_view kSampleHeaders = "shdr";

// Record sizes on disk. Every table ends with one terminal record.
constexpr size_t kNameBytes = 20;
constexpr size_t kPresetHeaderSize = 38;
constexpr size_t kBagSize = 4;
constexpr size_t kModulatorSize = 10;
constexpr size_t kGeneratorSize = 4;
constexpr size_t kInstrumentHeaderSize = 22;
constexpr size_t kSampleHeaderSize = 46;

// sfSampleType: the link kinds, and the flag of samples held in a synthesizer's ROM.
enum SampleType : uint16_t {
    kMonoSample = 1,
    kRightSample = 2,
    kLeftSample = 4,
    kLinkedSample = 8,
    kRomSample = 0x8000,
};

} // namespace sf2

enum class SF2Generator : uint16_t {
    StartAddrsOffset = 0,
    EndAddrsOffset = 1,
    StartloopAddrsOffset = 2,
    EndloopAddrsOffset = 3,
    StartAddrsCoarseOffset = 4,
    ModLfoToPitch = 5,
    VibLfoToPitch = 6,
    ModEnvToPitch = 7,
    InitialFilterFc = 8,
    InitialFilterQ = 9,
    ModLfoToFilterFc = 10,
    ModEnvToFilterFc = 11,
    EndAddrsCoarseOffset = 12,
    ModLfoToVolume = 13,
    Unused1 = 14,
    ChorusEffectsSend = 15,
    ReverbEffectsSend = 16,
    Pan = 17,
    Unused2 = 18,
    Unused3 = 19,
    Unused4 = 20,
    DelayModLfo = 21,
    FreqModLfo = 22,
    DelayVibLfo = 23,
    FreqVibLfo = 24,
    DelayModEnv = 25,
    AttackModEnv = 26,
    HoldModEnv = 27,
    DecayModEnv = 28,
    SustainModEnv = 29,
    ReleaseModEnv = 30,
    KeynumToModEnvHold = 31,
    KeynumToModEnvDecay = 32,
    DelayVolEnv = 33,
    AttackVolEnv = 34,
    HoldVolEnv = 35,
    DecayVolEnv = 36,
    SustainVolEnv = 37,
    ReleaseVolEnv = 38,
    KeynumToVolEnvHold = 39,
    KeynumToVolEnvDecay = 40,
    Instrument = 41,
    Reserved1 = 42,
    KeyRange = 43,
    VelRange = 44,
    StartloopAddrsCoarseOffset = 45,
    Keynum = 46,
    Velocity = 47,
    InitialAttenuation = 48,
    Reserved2 = 49,
    EndloopAddrsCoarseOffset = 50,
    CoarseTune = 51,
    FineTune = 52,
    SampleId = 53,
    SampleModes = 54,
    Reserved3 = 55,
    ScaleTuning = 56,
    ExclusiveClass = 57,
    OverridingRootKey = 58,
    Unused5 = 59,
    EndOper = 60,
};
