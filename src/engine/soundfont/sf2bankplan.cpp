/*
 * Gathers the samples, zones and generator amounts of a SoundFont 2 bank and works out from them
 * how large it will be. addSample checks one sample and throws BuildFailure if it cannot be used,
 * while zoneGenerators turns settings into a zone's generator list. A loop may be dropped while a
 * sample is added, so unloopZonesOfUnloopedSamples has to run once the samples and zones are in
 * place. limitProblem measures the plan against the format's limits, and completionMessage passes
 * on the loop corrections.
 */
#include "engine/soundfont/sf2bankplan.h"

#include <limits>

#include "engine/core/alerts.h"
#include "engine/core/banksamplecheck.h"
#include "engine/core/buildfailure.h"
#include "engine/core/numbertext.h"
#include "engine/core/samplesettings.h"

namespace {

// Why a value of the settings that a zone carries as a 16-bit generator amount does not fit one;
// empty when every value does.
std::string amountProblem(const std::string& name, const SampleSettings& s)
{
    // These are the values zoneGenerators passes through real(). One added there belongs here too,
    // because amount() drops the higher bits without a word.
    const std::pair<const char*, double> values[] = {
        {"a volume envelope delay", s.envVolumeDelay},
        {"a volume envelope attack", s.envVolumeAttack},
        {"a volume envelope hold", s.envVolumeHold},
        {"a volume envelope decay", s.envVolumeDecay},
        {"a volume envelope sustain", s.envVolumeSustain},
        {"a volume envelope release", s.envVolumeRelease},
        {"an LFO delay", s.envVibLFODelay},
        {"an LFO frequency", s.envVibLFOFrequency},
        {"an LFO pitch depth", s.envVibLFOPitchRange},
        {"an LFO volume depth", s.envVibLFOVolume},
    };
    for (const auto& [what, value] : values) {
        // Tests the converted integer, since that is what gets stored: 40000 would otherwise read
        // back as -25536. The message shows the value as it was set.
        const int32_t amount = toInt32(value);
        if (amount < std::numeric_limits<int16_t>::min() || amount > std::numeric_limits<int16_t>::max())
            return "The sample " + Quote() + name + EndQuote() + " has " + what + " of " + Str(value) +
                   ", more than a SoundFont 2 bank can hold.";
    }
    return {};
}

}

// Packs both ends into one amount, low end in the low byte: keys 36 to 60 give 0x3C24. Each end is
// cut to 8 bits.
SF2BankPlan::Generator SF2BankPlan::range(SF2Generator oper, int32_t low, int32_t high)
{
    return {oper, uint16_t((uint32_t(low) & 0xFF) | (uint32_t(high) & 0xFF) << 8)};
}

// Keeps the low 16 bits, so a negative value is stored in two's complement: -200 becomes 0xFF38.
SF2BankPlan::Generator SF2BankPlan::amount(SF2Generator oper, int32_t value)
{
    return {oper, uint16_t(uint32_t(value) & 0xFFFF)};
}

SF2BankPlan::Generator SF2BankPlan::real(SF2Generator oper, double value)
{
    return amount(oper, toInt32(value));
}

std::string SF2BankPlan::cutUtf8(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return std::string(text);
    // text[cut] is the first byte to be dropped, and it exists because the text is longer than
    // maxBytes. With a limit of 4, the five bytes of "abcé" would split the last character, so the
    // cut moves back to 3.
    size_t cut = maxBytes;
    // Step back over continuation bytes so the cut falls before a character's first byte.
    while (cut > 0 && (uint8_t(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut));
}

// The result is exactly kNameBytes long: the text cut to leave one byte free, then the fill, then
// a zero that is there even when the text takes all the room.
std::string SF2BankPlan::nameField(std::string_view text, char fill)
{
    std::string name = cutUtf8(text, kNameBytes - 1);
    name.resize(kNameBytes - 1, fill);
    name.push_back('\0');
    return name;
}

size_t SF2BankPlan::zoneCount() const
{
    size_t n = 0;
    for (const auto& inst : instruments)
        n += inst.zones.size();
    return n;
}

size_t SF2BankPlan::generatorCount() const
{
    size_t n = 0;
    for (const auto& inst : instruments)
        for (const auto& zone : inst.zones)
            n += zone.generators.size();
    return n;
}

// A sample without data adds nothing, not even the zero bytes that follow the others.
uint64_t SF2BankPlan::sampleDataBytes() const
{
    uint64_t n = 0;
    for (const auto& s : samples)
        if (s.data.dataBytes > 0)
            n += s.data.dataBytes + kZeroBytesAfterSample;
    return n;
}

// Computes the size of the preset and instrument tables without building them. The preset count
// also serves for pbag and pgen, and the two modulator tables hold nothing but their terminal
// record.
uint64_t SF2BankPlan::articulationBytes() const
{
    // Every table holds its records and one terminal record; preset zones hold one generator each.
    const uint64_t p = presets.size(), i = instruments.size(), z = zoneCount(), g = generatorCount();
    constexpr uint64_t kListHead = 12; // "LIST", size, "pdta"
    constexpr uint64_t kChunkHead = 8; // id, size
    constexpr uint64_t kTables = 9;    // phdr pbag pmod pgen inst ibag imod igen shdr
    return kListHead + kTables * kChunkHead + SF2PresetHeader::kSize * (p + 1) + SF2Bag::kSize * (p + 1) +
           SF2Modulator::kSize + SF2GeneratorRecord::kSize * (p + 1) + SF2InstrumentHeader::kSize * (i + 1) +
           SF2Bag::kSize * (z + 1) + SF2Modulator::kSize + SF2GeneratorRecord::kSize * (g + 1) +
           SF2SampleHeader::kSize * (samples.size() + 1);
}

// Gives the first limit exceeded, or an empty string when the plan fits. The zone count is tested
// before the generator count, which the division further down relies on.
std::string SF2BankPlan::limitProblem(uint64_t headBytes) const
{
    constexpr uint64_t kMaxIndex = std::numeric_limits<uint16_t>::max();
    auto tooMany = [](uint64_t count, const char* what, uint64_t limit) {
        return "The bank has " + Str(int64_t(count)) + " " + what + ", but a SoundFont 2 bank can hold at most " +
               Str(int64_t(limit)) + ".";
    };
    if (presets.size() > kMaxIndex)
        return tooMany(presets.size(), "instruments", kMaxIndex);
    if (zoneCount() > kMaxIndex)
        return tooMany(zoneCount(), "instrument zones", kMaxIndex);
    if (generatorCount() > kMaxIndex) {
        // Every zone of a plan carries the same number of generators.
        const uint64_t perZone = zoneCount() ? generatorCount() / zoneCount() : 1;
        // States the limit in zones: at the 19 generators zoneGenerators makes, 65535 / 19 allows
        // 3449. perZone cannot be zero here, as there are more generators than 65535 and no more
        // zones than that.
        return tooMany(zoneCount(), "instrument zones", kMaxIndex / perZone);
    }
    // One more than the other limits, because sample numbers count from zero: 65536 samples use 0
    // to 65535.
    if (samples.size() > kMaxIndex + 1)
        return tooMany(samples.size(), "samples", kMaxIndex + 1);
    uint64_t sdta = sampleDataBytes();
    // RIFF pads a chunk of odd length with one byte, hence the sdta & 1.
    const uint64_t total = headBytes + 20 + sdta + (sdta & 1) + articulationBytes();
    if (total > uint64_t(std::numeric_limits<int32_t>::max()))
        return "The bank would be larger than 2 GB, the most a SoundFont 2 bank can be. Build it from fewer samples.";
    return {};
}

// The order is part of the format: the key range comes first, the velocity range next, and the
// sample id last, since readers ignore generators after it. Both layouts give 19 generators.
std::vector<SF2BankPlan::Generator> SF2BankPlan::zoneGenerators(const SampleSettings& s, int32_t sampleId,
                                                                ZoneLayout layout)
{
    using G = SF2Generator;
    std::vector<Generator> g;
    g.reserve(19);
    g.push_back(range(G::KeyRange, s.keyboardLow, s.keyboardHigh));
    g.push_back(range(G::VelRange, s.velocityRangeBottom, s.velocityRangeTop));
    // Build puts a fixed 127 here; the preview layout instead adds the sample's own velocity after
    // the LFO amounts.
    if (layout == ZoneLayout::Build)
        g.push_back(amount(G::Velocity, 127));
    g.push_back(amount(G::OverridingRootKey, s.keyboardBase));
    g.push_back(amount(G::Pan, s.outputPan));
    g.push_back(amount(G::ReverbEffectsSend, s.outputReverb));
    g.push_back(amount(G::ExclusiveClass, s.exclusive));
    g.push_back(amount(G::SampleModes, s.loopEnabled));
    g.push_back(real(G::DelayVolEnv, s.envVolumeDelay));
    g.push_back(real(G::AttackVolEnv, s.envVolumeAttack));
    g.push_back(real(G::HoldVolEnv, s.envVolumeHold));
    g.push_back(real(G::DecayVolEnv, s.envVolumeDecay));
    g.push_back(real(G::SustainVolEnv, s.envVolumeSustain));
    g.push_back(real(G::ReleaseVolEnv, s.envVolumeRelease));
    // The settings' vibrato is carried by the bank's modulation LFO, which alone can reach
    // both pitch and volume.
    g.push_back(real(G::DelayModLfo, s.envVibLFODelay));
    g.push_back(real(G::FreqModLfo, s.envVibLFOFrequency));
    g.push_back(real(G::ModLfoToPitch, s.envVibLFOPitchRange));
    g.push_back(real(G::ModLfoToVolume, s.envVibLFOVolume));
    if (layout == ZoneLayout::SampleEditorPreview)
        g.push_back(amount(G::Velocity, s.velocity));
    g.push_back(amount(G::SampleId, sampleId));
    return g;
}

// Checks the settings before the file, and appends the sample as the last step, so a throw leaves
// the samples list as it was.
void SF2BankPlan::addSample(const std::filesystem::path& file, const SampleDataCopier::Probe& probe, std::string name,
                            const SampleSettings& settings)
{
    const std::string shownName = settings.sampleName.empty() ? file.filename().string() : settings.sampleName;
    if (std::string problem = BankSampleCheck::settingsProblem(shownName, settings); !problem.empty())
        throw BuildFailure::plan(problem);
    if (std::string problem = amountProblem(shownName, settings); !problem.empty())
        throw BuildFailure::plan(problem);
    if (!probe.ok())
        throw BuildFailure::libraryFile(file, probe.status);
    if (probe.channels != 1 || probe.bitsPerSample != 16)
        throw BuildFailure(BuildFailure::Kind::LibraryFile,
                           "The file " + Quote() + file.filename().string() + EndQuote() +
                               " does not hold 16-bit mono sound, the only kind a SoundFont 2 bank can carry.",
                           file, SampleDataCopier::Status::BadFormat);
    Sample sample;
    sample.file = file;
    sample.name = std::move(name);
    sample.data = probe;
    // Drops an odd last byte, as a 16-bit mono frame takes two: 1001 bytes become 1000, or 500
    // frames. A file with a single byte thus counts as empty below.
    sample.data.dataBytes &= ~uint64_t(1);
    // An empty sample is refused by synthesizers and strict readers alike.
    if (sample.data.dataBytes == 0)
        throw BuildFailure::libraryFile(file, SampleDataCopier::Status::NoSound);
    BankSampleCheck::Input input;
    input.name = shownName;
    input.frames = sample.data.dataBytes / 2;
    input.rate = probe.sampleRate;
    input.looped = settings.loopEnabled != 0;
    input.loopStart = settings.loopStart;
    input.loopEnd = settings.loopEnd;
    const BankSampleCheck::Result checked = BankSampleCheck::check(input);
    if (checked.refused())
        throw BuildFailure(BuildFailure::Kind::LibraryFile, checked.message, file);
    // A corrected loop does not stop the build; its message is kept for completionMessage.
    if (checked.corrected())
        loopCorrections.push_back(checked.message);
    // The checked loop goes into the sample, while the settings stay unchanged. Generators made
    // from those settings may therefore still ask for a loop.
    sample.looped = checked.looped;
    sample.loopStart = checked.loopStart;
    sample.loopEnd = checked.loopEnd;
    samples.push_back(std::move(sample));
}

void SF2BankPlan::unloopZonesOfUnloopedSamples()
{
    for (auto& inst : instruments)
        for (auto& zone : inst.zones) {
            // Sample numbers in zones count from 1. The range tests must come before the lookup,
            // and a zone whose number matches no sample is left alone.
            if (zone.sampleNumber < 1 || size_t(zone.sampleNumber) > samples.size() ||
                samples[size_t(zone.sampleNumber - 1)].looped)
                continue;
            for (auto& g : zone.generators)
                if (g.oper == SF2Generator::SampleModes)
                    g.amount = 0;
        }
}

// Without corrections the text is just "Complete!"; otherwise each message follows after a space,
// in the order the samples were added.
std::string SF2BankPlan::completionMessage() const
{
    std::string message = "Complete!";
    for (const auto& correction : loopCorrections)
        message += " " + correction;
    return message;
}
