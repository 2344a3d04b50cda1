#pragma once
// Carries a SoundFont bank's zones into the document its import filled: each new instrument
// row gets the samples its preset plays, each new sample its key range, root key and loop
// mode from the zone that uses it, and its loop points and length from its sample header.
//
// Bank samples and presets are found through what this import created, never by position in
// the document: a bank sample the import skipped has no entry, so it shifts no other sample,
// and rows and records that were in the document before are left alone. Every index read from
// the bank is checked; a damaged zone is passed over. No Qt.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Document;
class SF2MassImportClass;
struct SF2BankSample;

struct SF2ImportedSamples {
    // Per bank sample index: the guid of the document sample made from it, or "" when none was.
    std::vector<std::string> guidOfBankSample;
    // Per bank sample index: the rate of the library file made from it (0 when none was).
    std::vector<int32_t> libraryRate;
};

struct SF2ImportedPresets {
    // Per preset row of the bank (every preset header but the terminal one): the document's
    // instrument row created for it, or -1.
    std::vector<int> instrumentRowOfPreset;
};

class SF2ZoneLinker {
public:
    // The values of one instrument zone. A zone leaves unset what its instrument's global zone
    // gives, and that what the bank format takes by default: the whole keyboard, the sample
    // header's original pitch, no loop. A coarse tuning moves the root key the other way.
    struct Zone {
        int32_t sample = -1; // bank sample index, -1 for none
        int32_t low = -1, high = -1, root = -1, mode = -1;
        // Tuning in semitones and cents: taken into the root key to the nearest semitone, since
        // a document sample has no tuning of its own.
        int32_t coarseTune = 0, fineTune = 0;
    };

    using Progress = std::function<void(const std::string&)>;

    static void docLinkSamplesToPresets(const SF2MassImportClass& bank, Document& document,
                                        const SF2ImportedSamples& samples, const SF2ImportedPresets& presets,
                                        const Progress& progress = {});

    // The zones of bank instrument `instrument` that name a sample, global values applied.
    static std::vector<Zone> instrumentZones(const SF2MassImportClass& bank, size_t instrument);
    // The instruments preset row `preset` plays, in zone order.
    static std::vector<int32_t> presetInstruments(const SF2MassImportClass& bank, size_t preset);
    // A bank sample's loop in frames from its first frame, inside the sample. A loop of no length
    // is 0 and 0 (no loop points); one reaching outside the sample is clamped into it, and one
    // empty or reversed after that is 0 and 0; either change is one session-log notice.
    struct SampleLoop {
        int64_t start = 0, end = 0;
    };
    static SampleLoop sampleLoop(const SF2MassImportClass& bank, const SF2BankSample& sample);
    // A frame position of the bank sample at `bankRate` counted at `libraryRate`.
    static double rescale(double frames, uint32_t bankRate, int32_t libraryRate);
};
