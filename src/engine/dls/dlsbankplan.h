#pragma once
// Everything a DLS bank is written from, worked out on the asking thread before the first byte
// is written: the instruments with their regions and articulations, and the waves with their
// probed library files. Values are zero-based and typed; every list's size follows from them, so
// the writer knows each chunk's size before it writes it. The plan holds copies, never
// references into a document.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/sampledatacopier.h"
#include "engine/dls/dlsrecords.h"

class DLSBankPlan {
public:
    // The ISFT text of every bank (written with its terminating NUL).
    static constexpr const char* kSoftwareName = "Zelvarachord 1.8";

    struct Region {
        int32_t sample = 0; // 0-based wave (sample) number
        dls::RegionHeader header;
        dls::WaveSample waveSample;
        dls::WaveLink link;
        // Level 2: every region's "art2"; Level 1: a drum region's "art1".
        std::optional<dls::ConnectionList> articulation;
    };
    struct Instrument {
        dls::InstrumentHeader header;
        std::vector<Region> regions;
        // The one "art1" of a Level 1 melodic instrument, after its regions.
        std::optional<dls::ConnectionList> articulation;
        dls::InfoText name;
    };
    struct Wave {
        std::filesystem::path file;
        SampleDataCopier::Probe data; // dataBytes is what the "data" chunk holds
        dls::WaveFormat format;
        dls::WaveSample waveSample;
        dls::InfoText name;
    };

    int32_t level = 2; // 1 or 2
    dls::InfoText bankName;
    dls::InfoText software{std::string(kSoftwareName)};
    std::vector<Instrument> instruments;
    std::vector<Wave> waves;

    // List types and chunk ids that differ by level.
    const char* regionListType() const { return level == 2 ? "rgn2" : "rgn "; }
    const char* articulationListType() const { return level == 2 ? "lar2" : "lart"; }
    const char* articulationChunkId() const { return level == 2 ? "art2" : "art1"; }

    // Whole sizes in the file, headers and pad bytes included.
    uint64_t regionBytes(const Region& region) const;
    uint64_t instrumentBytes(const Instrument& instrument) const;
    static uint64_t articulationListBytes(const dls::ConnectionList& list);
    static uint64_t waveBytes(const Wave& wave);
    uint64_t instrumentListBytes() const;
    uint64_t wavePoolBytes() const;
    uint64_t infoBytes() const;
    uint64_t fileBytes() const;
    // The pool table: each wave list's offset from the first byte after "wvpl".
    dls::PoolTable poolTable() const;

    // Why this bank can't be written (it would not fit the file's 32-bit sizes and positions),
    // as a sentence for the user; empty when it can.
    std::string limitProblem() const;
};
