#pragma once
// Writes a DLS bank from a finished DLSBankPlan, in file order, on whatever thread runs it. It
// resolves nothing and asks nothing: it only streams the planned records and the library files'
// sample data into the output. Every chunk's size is known from the plan before the chunk is
// written, so the output is never read back or patched.
//
// A step that can't be completed (cancel, a library file that changed, a write error) throws
// BuildFailure; the caller drops the output, which removes the partial file.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/dls/dlsbankplan.h"

class RiffWriter;

class DLSBankWriter {
public:
    // Progress reports: the copy of every 1000th block of 2048 bytes of a wave ("Writing sample
    // # " and the block count, value count - 1) and the end of every wave with data ("Closing
    // file...", value the 1-based wave number). A report may throw to stop the build.
    using Report = std::function<void(int32_t value, const std::string& message)>;

    DLSBankWriter(RiffWriter& out, const DLSBankPlan& plan, Report report, const std::atomic<bool>* cancel);

    // "RIFF" "DLS " and the collection header.
    void writeHead();
    void writeInstruments();
    void writePoolTable();
    void writeWavePool();
    void writeInfo();
    // Ends the RIFF form. The caller commits the output.
    void writeEnd();

    // Where the writer put things, for the creator's work lists: the file positions of the loop
    // records of regions (with each region's 1-based sample) and of waves, each wave's cue, and
    // the position of the first wave's data size field.
    struct LoopRecord {
        int64_t position = 0;
        int32_t sample = 0;
    };
    std::vector<LoopRecord> regionLoops;
    std::vector<int64_t> waveLoops;
    std::vector<uint32_t> cues;
    int64_t firstDataSize = 0;

    // The bytes of a data chunk's progress step: 1000 blocks of 2048 bytes.
    static constexpr uint64_t kReportBytes = uint64_t{2048} * 1000;

private:
    void checkCancel() const;
    void checkOutput() const;
    void writeRegion(const DLSBankPlan::Region& region);
    void writeArticulationList(const dls::ConnectionList& list);
    void copySampleData(const DLSBankPlan::Wave& wave);

    RiffWriter& m_out;
    const DLSBankPlan& m_plan;
    Report m_report;
    const std::atomic<bool>* m_cancel;
    SampleDataCopier m_copier; // one for all waves: its block buffer is made once
};
