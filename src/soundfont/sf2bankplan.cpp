#include "soundfont/sf2bankplan.h"

#include <limits>

#include "core/numbertext.h"
#include "core/samplesettings.h"
#include "core/alerts.h"
#include "core/buildfailure.h"

SF2BankPlan::Generator SF2BankPlan::range(uint16_t oper, int32_t low, int32_t high)
{
    return {oper, uint16_t((uint32_t(low) & 0xFF) | (uint32_t(high) & 0xFF) << 8)};
}

SF2BankPlan::Generator SF2BankPlan::amount(uint16_t oper, int32_t value)
{
    return {oper, uint16_t(uint32_t(value) & 0xFFFF)};
}

SF2BankPlan::Generator SF2BankPlan::real(uint16_t oper, double value)
{
    return amount(oper, toInt32(value));
}

std::string SF2BankPlan::cutUtf8(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return std::string(text);
    size_t cut = maxBytes;
    // Step back over continuation bytes so the cut falls before a character's first byte.
    while (cut > 0 && (uint8_t(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut));
}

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

uint64_t SF2BankPlan::sampleDataBytes() const
{
    uint64_t n = 0;
    for (const auto& s : samples)
        if (s.data.dataBytes > 0)
            n += s.data.dataBytes + kZeroBytesAfterSample;
    return n;
}

uint64_t SF2BankPlan::articulationBytes() const
{
    const uint64_t p = presets.size(), i = instruments.size(), z = zoneCount(), g = generatorCount();
    return 12 + 8 + 38 * (p + 1) + 8 + 4 * (p + 1) + 8 + 10 + 8 + 4 * (p + 1) + 8 + 22 * (i + 1) + 8 +
           4 * (z + 1) + 8 + 10 + 8 + 4 * (g + 1) + 8 + 46 * (samples.size() + 1);
}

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
        return tooMany(zoneCount(), "instrument zones", kMaxIndex / perZone);
    }
    if (samples.size() > kMaxIndex + 1)
        return tooMany(samples.size(), "samples", kMaxIndex + 1);
    uint64_t sdta = sampleDataBytes();
    const uint64_t total = headBytes + 20 + sdta + (sdta & 1) + articulationBytes();
    if (total > uint64_t(std::numeric_limits<int32_t>::max()))
        return "The bank would be larger than 2 GB, the most a SoundFont 2 bank can be. Build it from fewer samples.";
    return {};
}

std::vector<SF2BankPlan::Generator> SF2BankPlan::zoneGenerators(const SampleSettings& s, int32_t sampleId,
                                                                ZoneLayout layout)
{
    std::vector<Generator> g;
    g.reserve(19);
    g.push_back(range(43, s.keyboardLow, s.keyboardHigh));
    g.push_back(range(44, s.velocityRangeBottom, s.velocityRangeTop));
    if (layout == ZoneLayout::Build)
        g.push_back(amount(47, 127));
    g.push_back(amount(58, s.keyboardBase));
    g.push_back(amount(17, s.outputPan));
    g.push_back(amount(16, s.outputReverb));
    g.push_back(amount(57, s.exclusive));
    g.push_back(amount(54, s.loopEnabled));
    g.push_back(real(33, s.envVolumeDelay));
    g.push_back(real(34, s.envVolumeAttack));
    g.push_back(real(35, s.envVolumeHold));
    g.push_back(real(36, s.envVolumeDecay));
    g.push_back(real(37, s.envVolumeSustain));
    g.push_back(real(38, s.envVolumeRelease));
    g.push_back(real(21, s.envVibLFODelay));
    g.push_back(real(22, s.envVibLFOFrequency));
    g.push_back(real(5, s.envVibLFOPitchRange));
    g.push_back(real(13, s.envVibLFOVolume));
    if (layout == ZoneLayout::SampleEditorPreview)
        g.push_back(amount(47, s.velocity));
    g.push_back(amount(53, sampleId));
    return g;
}

void SF2BankPlan::addSample(const std::filesystem::path& file, const SampleDataCopier::Probe& probe, std::string name,
                            const SampleSettings& settings)
{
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
    sample.data.dataBytes &= ~uint64_t(1);
    // An empty sample is refused by synthesizers and strict readers alike.
    if (sample.data.dataBytes == 0)
        throw BuildFailure::libraryFile(file, SampleDataCopier::Status::NoSound);
    sample.loopStart = settings.loopStart;
    sample.loopEnd = settings.loopEnd;
    sample.looped = settings.loopEnabled != 0;
    samples.push_back(std::move(sample));
}

std::pair<int32_t, int32_t> SF2BankPlan::loopPoints(const Sample& sample, double start, double end)
{
    const int32_t first = toInt32(start), last = toInt32(end);
    const int32_t loopStart = toInt32(sample.loopStart + start), loopEnd = toInt32(sample.loopEnd + start);
    const bool inside = first <= loopStart && loopStart < loopEnd && loopEnd <= last;
    if (sample.looped || inside || first >= last)
        return {loopStart, loopEnd};
    return {first, last};
}
