#pragma once
// Writes the sample data list and the articulation list of a SoundFont 2 bank from a plan,
// after the RIFF header and INFO list (SF2Creator) and before the RIFF size is completed.
// Shared by the build writer and both preview writers, which differ only in their plans and in
// how they turn the progress points into progress calls.
//
// Sample data is streamed from each library file in large blocks; the offsets recorded count the
// bytes actually copied. Anything that goes wrong throws BuildFailure; the cancel flag is
// tested between blocks and at every record loop. The writer leaves the output open.
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/soundfont/sf2bankplan.h"

class RiffWriter;
class SF2WriterEvents;

class SF2BankWriter {
public:
    // Where a sample's data lies in the "smpl" data, in bytes: [start, end) without its zero points.
    struct Span {
        uint32_t start = 0;
        uint32_t end = 0;
    };

    // Sample data is read in blocks of this size from the writers' point of view: progress
    // points fall on its multiples, whatever size the copier really moves at once.
    static constexpr uint64_t kProgressBlock = 2048;

    SF2BankWriter(RiffWriter& out, const SF2BankPlan& plan, SF2WriterEvents& events,
                  const std::atomic<bool>* cancel = nullptr);

    // LIST sdta with its smpl chunk; fills spans().
    void writeSampleData();
    // LIST pdta: phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr. Needs spans().
    void writeArticulation();

    const std::vector<Span>& spans() const { return m_spans; }

private:
    void checkCancel() const;
    void checkOutput() const;
    // Copies one sample's data; returns the bytes actually copied (all the plan promised, or it
    // throws).
    uint64_t copySample(int32_t number, const SF2BankPlan::Sample& sample);

    RiffWriter& m_out;
    const SF2BankPlan& m_plan;
    SF2WriterEvents& m_events;
    const std::atomic<bool>* m_cancel;
    std::vector<Span> m_spans;
};
