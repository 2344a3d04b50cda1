#pragma once
// Everything a SoundFont 2 bank is written from, worked out before the first byte is written:
// the presets, the instruments with their zones' generator lists, and the library files whose
// sample data the bank carries. The build writer and the two preview writers each fill one plan
// in their own layout; SF2BankWriter turns any plan into the file. The plan holds copies, never
// references into a document, so a worker thread can write it while the document is edited.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/sampledatacopier.h"
#include "engine/soundfont/sf2records.h"

class SampleSettings;

class SF2BankPlan {
public:
    static constexpr size_t kNameBytes = sf2::kNameBytes;
    // Zero bytes after each sample (54 sample points): the format asks for at least 46 points.
    static constexpr uint32_t kZeroBytesAfterSample = 108;

    // One sfGenList record: the generator and its 16-bit amount.
    using Generator = SF2GeneratorRecord;
    struct Preset {
        std::string name; // exactly kNameBytes
        uint16_t preset = 0;
        uint16_t bank = 0;
    };
    struct Zone {
        int32_t sampleNumber = 0; // 1-based number of the zone's sample
        std::vector<Generator> generators;
    };
    struct Instrument {
        std::string name; // exactly kNameBytes
        std::vector<Zone> zones;
    };
    struct Sample {
        std::filesystem::path file;
        std::string name; // exactly kNameBytes
        SampleDataCopier::Probe data;
        // The loop as the bank carries it, in sample points from the sample's first point, kept
        // inside the sample. `looped`: its zones play the loop.
        bool looped = false;
        uint32_t loopStart = 0;
        uint32_t loopEnd = 0;
    };

    // Preset i has one zone whose only generator selects instrument i: the two lists pair up.
    std::vector<Preset> presets;
    std::vector<Instrument> instruments;
    std::vector<Sample> samples;
    // One sentence for each sample whose loop was corrected to fit it (it names the sample).
    std::vector<std::string> loopCorrections;

    // The generator list of one instrument zone, from the zone's sample settings, in the order
    // each writer's layout gives it (keyRange first, velRange second, sampleID last); the
    // layouts differ only in where, and whether, the velocity generator stands:
    //  Build:               43 44 47(127) 58 17 16 57 54 33 34 35 36 37 38 21 22 5 13 53
    //  SampleEditorPreview: 43 44 58 17 16 57 54 33 34 35 36 37 38 21 22 5 13 47(velocity) 53
    //  InstrumentPreview:   43 44 58 17 16 57 54 33 34 35 36 37 38 21 22 5 13 53
    enum class ZoneLayout { Build, SampleEditorPreview, InstrumentPreview };
    static std::vector<Generator> zoneGenerators(const SampleSettings& settings, int32_t sampleId, ZoneLayout layout);

    // Appends a library file whose probe succeeded, with its loop checked against its length.
    // Throws BuildFailure naming the file when the probe failed, the sound is not 16-bit mono,
    // there is not one whole sample point, or its rate or length is one that bank readers
    // refuse. A trailing odd byte (half a sample point) is left out, so every sample starts on a
    // whole point. A loop reaching outside the sample is clamped into it, and one left empty or
    // reversed is dropped; both are recorded in loopCorrections.
    void addSample(const std::filesystem::path& file, const SampleDataCopier::Probe& probe, std::string name,
                   const SampleSettings& settings);
    // After the samples are in: a zone whose sample's loop was dropped plays it unlooped.
    void unloopZonesOfUnloopedSamples();

    // The build's last message: "Complete!", then the loop corrections when there were any.
    std::string completionMessage() const;

    // A range amount: the low 8 bits of each value, low first.
    static Generator range(SF2Generator oper, int32_t low, int32_t high);
    // The low 16 bits of the value.
    static Generator amount(SF2Generator oper, int32_t value);
    // A value held as a double: toInt32 (fraction cut off, saturated), then its low 16 bits.
    static Generator real(SF2Generator oper, double value);

    // `text` cut to at most maxBytes without splitting a UTF-8 character.
    static std::string cutUtf8(std::string_view text, size_t maxBytes);
    // A 20-byte name field: the text cut to 19 bytes (at a character boundary), filled up to 19
    // bytes with `fill`, then one zero byte.
    static std::string nameField(std::string_view text, char fill);

    size_t zoneCount() const;
    size_t generatorCount() const;
    // Bytes of the "smpl" data: every sample's data bytes and its zero points.
    uint64_t sampleDataBytes() const;
    // Bytes from "LIST" of the articulation list to its end.
    uint64_t articulationBytes() const;

    // Why this bank can't be written as SoundFont 2 (a 16-bit table index would overflow, or
    // the file would reach 2 GB), as a sentence for the user; empty when it can. `headBytes` is
    // what precedes the sample data list (the RIFF header and the INFO list).
    std::string limitProblem(uint64_t headBytes) const;
};
