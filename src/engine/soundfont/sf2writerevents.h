#pragma once
// The points at which SF2BankWriter reports its progress. Each writer object derives from this
// and turns the points into its own progress calls; the defaults are the build's texts, which the
// preview writers share where they report at all.
#include <cstdint>
#include <string>

class SF2WriterEvents {
public:
    // The articulation list's steps, with the progress value each reports.
    enum class HydraStep { Begin = 10, Pdta = 20, Phdr = 30, Pbag = 40, Pmod = 50, Pgen = 60, Ibag = 70, Imod = 80 };

    virtual ~SF2WriterEvents() = default;

    // The progress call itself (UpdateProgress of the writer objects).
    virtual void report(int32_t value, const std::string& message) = 0;

    // After the "LIST" "sdta" "smpl" heads.
    virtual void sampleDataBegun();
    // Before sample i of n is opened.
    virtual void sampleBegun(int32_t i, int32_t n);
    // Before the 1000th, 2000th, ... block of 2048 bytes of sample i.
    virtual void thousandthBlock(int32_t i);
    // After sample i's whole 2048-byte blocks, before its last partial block; only for a sample
    // with data.
    virtual void wholeBlocksCopied(int32_t i);
    // After both sizes of the sample data list are final.
    virtual void sampleDataEnded(int32_t n);
    virtual void hydraStep(HydraStep step);
    // Before zone `zone` (1-based over the bank, of `zones`) of the instrument generators;
    // `previousSample` is the previous zone's sample number (the number of instruments plus one
    // before the first zone).
    virtual void zoneBegun(int32_t zone, int32_t zones, int32_t previousSample);
    // Before the header of sample i.
    virtual void sampleHeaderBegun(int32_t i);
};
