#pragma once
// The sample editor's value holders: the articulation values that no page shows but the editor's
// loader, its preview and its commit read and write as they do the visible controls. Each holder
// keeps the name of the control it stands for; a slider holder is a SliderModel (range, value,
// and SetValue reporting only a value other than the one last reported), the pitch envelope an
// EnvelopeModel, a switch its state, a display its text.
//
// A new record holds the design values; open() gives the values the holders take when the
// window opens. Nothing here is ever shown.
#include "gui/controls/envelopemodel.h"
#include "gui/controls/slidermodel.h"

#include <array>
#include <cstdint>
#include <string>

struct EditorState {
    EditorState();

    // The holders' values once the window has opened. modLFOPitch is the window's
    // sampleEditorModLFOPitch: the LFO pitch depth in semitones (-60..60) when true, else in
    // decibels (-96..96).
    void open(bool modLFOPitch = true);

    // ---- tuning: coarse in semitones, fine in cents; previews read them.
    SliderModel CoarseSlider;
    std::string CoarseDisplay = "99.99";
    SliderModel FineSlider;
    std::string FineDisplay = "99.99";

    // ---- pitch envelope: the loader writes the six stages (0 delay, 1 attack, 2 hold, 3 decay,
    // 4 sustain in percent, 5 release) into the fields and the envelope; previews read them with
    // the sustain handle's height and the four amounts (0 shutdown, 1 velocity to attack, 2 key
    // to hold, 3 range).
    std::array<std::string, 6> ADSRPitchField{"0.001", "0.001", "0.001", "0.001", "100", "0.001"};
    EnvelopeModel EnvelopeView2;
    static constexpr int kEnvelopeView2Width = 220;
    static constexpr int kEnvelopeView2Height = 90;
    std::array<SliderModel, 4> ADSRPitchSliders;
    SliderModel ResolutionSliderPitch;
    std::string ResolutionLabelPitch;

    // ---- members 3 and 4 of the modulation LFO: volume depth (loaded, snapshot and committed)
    // and channel pressure to pitch (read by previews only).
    SliderModel VibLFOSlider3;
    std::string VibLFOLabel3 = "99.99";
    SliderModel VibLFOSlider4;
    std::string VibLFOLabel4 = "99.99";

    // ---- pitch bend range in semitones and reverb send in tenths of a percent: loaded,
    // previewed and committed.
    SliderModel PitchBendSlider;
    std::string PitchBendDisplay = "2";
    SliderModel ReverbSlider;
    bool ReverbSliderEnabled = true;
    std::string ReverbDisplay = "0";

    // ---- the vibrato LFO previews read: frequency in millihertz, delay in milliseconds, pitch
    // depth, with their range switches (states 1 to 3).
    SliderModel freqVibLFOSlider;
    std::string freqVibLFODisplay = "99.99";
    std::string freqVibLFOSecDisplay = "mHz";
    int freqVibLFOMultiplier = 1;
    SliderModel vibLFODelaySlider;
    std::string VibLFODelayDisplay = "99.99";
    std::string VibLFODelaySecDisplay = "msec.";
    int vibLFODelayMultiplier = 1;
    SliderModel VibLFOPitchSlider;
    std::string VibLFOPitchDisplay = "99.99";
    std::string VibLFOPitchUnitsDisplay = "semitones";

    // ---- modulation routing amounts previews read (mod wheel to volume and to pitch, channel
    // pressure to gain, to pitch and to filter cutoff); nothing sets them.
    std::array<SliderModel, 5> ADSRModLFOSliders;
    std::array<std::string, 5> ADSRModLFOLabel{"99.99", "99.99", "99.99", "99.99", "99.99"};

    // Display rules: the tuning and pitch displays ("+7", "0", "-3") and the reverb display
    // (tenths of a percent as a whole percentage followed by "%").
    static std::string signedText(int32_t value);
    static std::string reverbText(int32_t value);
};
