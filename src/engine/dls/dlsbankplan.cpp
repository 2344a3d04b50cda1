/*
 * Works out how many bytes each part of the bank takes in the file before any of it is written.
 * Sizes add up from the bottom: regions and articulations into instruments, instruments into their
 * list, waves into the pool, and all of these into the whole file. DLSBankWriter puts the same
 * sums into its chunk headers, so a change to what it writes needs the matching change here.
 */
#include "engine/dls/dlsbankplan.h"

#include <limits>

using dls::chunkBytes;
using dls::kListHeaderBytes;

uint64_t DLSBankPlan::articulationListBytes(const dls::ConnectionList& list)
{
    return kListHeaderBytes + chunkBytes(list.bodyBytes());
}

uint64_t DLSBankPlan::regionBytes(const Region& region) const
{
    uint64_t n = kListHeaderBytes + chunkBytes(dls::RegionHeader::kBodyBytes) +
                 chunkBytes(region.waveSample.bodyBytes()) + chunkBytes(dls::WaveLink::kBodyBytes);
    if (region.articulation)
        n += articulationListBytes(*region.articulation);
    return n;
}

uint64_t DLSBankPlan::instrumentBytes(const Instrument& instrument) const
{
    uint64_t regions = kListHeaderBytes; // LIST "lrgn"
    for (const auto& r : instrument.regions)
        regions += regionBytes(r);
    uint64_t n = kListHeaderBytes + chunkBytes(dls::InstrumentHeader::kBodyBytes) + regions;
    if (instrument.articulation)
        n += articulationListBytes(*instrument.articulation);
    return n + kListHeaderBytes + chunkBytes(instrument.name.bodyBytes()); // LIST "INFO" with INAM
}

uint64_t DLSBankPlan::waveBytes(const Wave& wave)
{
    // The sample data is counted by hand: a chunk header, the bytes, and one pad byte when their
    // number is odd, so 5 bytes take 6.
    return kListHeaderBytes + chunkBytes(dls::WaveFormat::kBodyBytes) + chunkBytes(wave.waveSample.bodyBytes()) +
           dls::kChunkHeaderBytes + wave.data.dataBytes + (wave.data.dataBytes & 1) + kListHeaderBytes +
           chunkBytes(wave.name.bodyBytes());
}

uint64_t DLSBankPlan::instrumentListBytes() const
{
    uint64_t n = kListHeaderBytes;
    for (const auto& i : instruments)
        n += instrumentBytes(i);
    return n;
}

uint64_t DLSBankPlan::wavePoolBytes() const
{
    uint64_t n = kListHeaderBytes;
    for (const auto& w : waves)
        n += waveBytes(w);
    return n;
}

uint64_t DLSBankPlan::infoBytes() const
{
    return kListHeaderBytes + chunkBytes(bankName.bodyBytes()) + chunkBytes(software.bodyBytes());
}

uint64_t DLSBankPlan::fileBytes() const
{
    const uint64_t poolTableBody = dls::PoolTable::kHeaderBytes + 4 * uint64_t(waves.size());
    return kListHeaderBytes + chunkBytes(dls::CollectionHeader::kBodyBytes) + instrumentListBytes() +
           dls::kChunkHeaderBytes + poolTableBody + wavePoolBytes() + infoBytes();
}

dls::PoolTable DLSBankPlan::poolTable() const
{
    dls::PoolTable table;
    table.cues.reserve(waves.size());
    uint64_t cue = 0;
    for (const auto& w : waves) {
        // Taken before this wave's size is added, so the first cue is 0; waves of 100 and 60 bytes
        // give cues 0 and 100. The cast loses nothing once limitProblem has passed the plan.
        table.cues.push_back(uint32_t(cue));
        cue += waveBytes(w);
    }
    return table;
}

std::string DLSBankPlan::limitProblem() const
{
    // Positions and sizes in the file are kept as signed 32-bit numbers.
    if (fileBytes() > uint64_t(std::numeric_limits<int32_t>::max()))
        return "The samples are too large for one DLS file.";
    return {};
}
