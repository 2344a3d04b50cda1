#pragma once
// What the sample editor's controls hold, as plain values: the visible controls, the window's key
// state and the hidden value holders the loader, the snapshot, the change test and the commit
// read and write. The controller copies the page into one of these and back; the rules work on
// it alone.
#include <array>
#include <cstdint>
#include <string>

namespace sampleedit {

struct EditorValues {
    // The window's key state (what the labels, the preview and the commit take) and the three key
    // sliders (what the snapshot compares).
    int32_t lowKey = 60, baseKey = 60, highKey = 72, gmDrum = 0;
    int32_t lowSlider = 60, baseSlider = 60, highSlider = 72;
    int32_t volume = 127;  // the audition velocity
    int32_t pan = 50;      // slider 0..100
    int32_t reverb = 0;    // hidden, tenths of a percent
    int32_t pitchBend = 2; // hidden, semitones
    // Modulation LFO: pitch depth (semitones), frequency (mHz), delay (ms), volume depth (hidden);
    // the two visible range switches and the hidden one the commit stores.
    int32_t vibPitch = 0, vibFrequency = 1, vibDelay = 1, vibVolume = 0;
    int frequencySwitch = 1, delaySwitch = 1;
    int freqMultiplier = 1;
    int32_t exclusive = 0, velocityBottom = 0, velocityTop = 127;
    // Volume envelope: the resolution slider, the six field texts (delay, attack, hold, decay in
    // seconds, sustain in percent, release in seconds) and the sustain handle's height.
    int32_t resolution = 12;
    std::array<std::string, 6> envelope{"0.001", "0.001", "0.001", "0.001", "100", "0.001"};
    int32_t sustainY = 0;
    // Loop: the switch and the two fields' texts.
    bool loopOn = false;
    std::string loopStartText = "000000000", loopEndText = "000000000";
};

// The editor's values when it opened on several samples: the slider and field slots of the
// window's snapshot arrays, and the values the designed snapshot leaves out but a commit of
// changed values alone must compare too.
struct Snapshot {
    std::array<double, 12> slider{};
    std::array<std::string, 9> field{};
    int32_t volume = 127, pitchBend = 2, resolution = 12;
};

}
