#pragma once
// What a bank (SoundFont 2 or DLS) may carry of one sample, checked before anything is written:
// its rate, its length and its loop. Both bank formats and every bank reader we know of agree on
// these limits, so one document sounds the same in every format and every player.
//
// A rate or length the formats can't carry refuses the sample (the message names it); a loop
// that reaches outside the sample is clamped into it, and one that is empty or reversed after
// clamping is written as unlooped. Such a correction is reported, never silent.
#include <cstdint>
#include <string>

class SampleSettings;

class BankSampleCheck {
public:
    // The fewest frames a sample may have. libinstpatch calls an SF2 sample of 4 frames or
    // fewer invalid and FluidSynth warns about one of a single frame; 7 frames and more load
    // cleanly in every reader we have tried.
    static constexpr uint64_t kMinFrames = 7;
    // The rates a sample may have: libinstpatch refuses a rate outside 100..192000 Hz in both
    // formats (FluidSynth takes any).
    static constexpr int64_t kMinRate = 100;
    static constexpr int64_t kMaxRate = 192000;

    struct Input {
        std::string name;     // the sample's name, as messages give it
        uint64_t frames = 0;  // what the library file holds
        int64_t rate = 0;     // frames per second
        bool looped = false;  // the sample plays its loop
        double loopStart = 0; // frames from the first frame
        double loopEnd = 0;   // the first frame after the loop
    };

    enum class Verdict {
        Ok,        // written as it stands
        Corrected, // written with the loop below, not as the document holds it
        Refused,   // can't be written: message says why, naming the sample
    };

    struct Result {
        Verdict verdict = Verdict::Ok;
        std::string message; // for Refused and Corrected; names the sample
        // What to write. For a looped sample the loop inside 0..frames; for an unlooped one its
        // own points when they lie inside the sample and are not empty, else the whole sample
        // (strict readers reject a loop outside the sample even where it is never played).
        bool looped = false;
        uint32_t loopStart = 0;
        uint32_t loopEnd = 0;

        bool refused() const { return verdict == Verdict::Refused; }
        bool corrected() const { return verdict == Verdict::Corrected; }
    };

    static Result check(const Input& sample);

    // The ranges of a sample's settings that both bank formats carry. Documents are brought
    // into them when they are read; a bank is refused when a sample is still outside them.
    static constexpr int32_t kMaxKey = 127;
    static constexpr int32_t kMaxVelocity = 127;
    static constexpr int32_t kMaxPan = 500; // tenths of a percent either way
    static constexpr int32_t kMaxReverb = 1000;
    static constexpr int32_t kMaxExclusive = 15;
    static bool isLoopMode(int32_t mode) { return mode == 0 || mode == 1 || mode == 3; }

    // Why the settings of the sample `name` can't go into a bank as they stand (a key, velocity,
    // pan, reverb, exclusive class or loop mode outside those ranges, or a key or velocity range
    // whose low end lies above its high end), naming the sample; empty when they can.
    static std::string settingsProblem(const std::string& name, const SampleSettings& settings);
};
