/*
 * Holds the list of sample fields as data: box index, label, bold flag and a function that reads
 * the value out of a SampleSettings. A report writer walks the table in order, tests the box and
 * calls the function, so it needs no knowledge of the single fields.
 */
#include "engine/reports/samplefields.h"

#include "engine/reports/reportnumbers.h"

namespace samplefields {

namespace {

using namespace reportnumbers;

std::string loopText(int32_t mode)
{
    // Mode 1 alone counts as on; 0, 2 or a negative mode gives "OFF".
    return mode == 1 ? "ON" : "OFF";
}

} // namespace

// The reference stays valid for the rest of the program, as the table is a local static built
// once, on the first call.
const std::array<SampleField, 22>& table()
{
    // A row's place sets the output order and its first number the box that governs it, so the two
    // can be changed independently. The size must match the rows: with too few, the array would be
    // filled up with entries whose value pointer is null. The functions capture nothing, which
    // lets them convert to plain function pointers. The LFO and VCA rows read the members ending
    // in Last or LastValue.
    static const std::array<SampleField, 22> fields{{
        {1, "Sample Rate", true, [](const SampleSettings& s) { return wholeNumberText(s.sampleRate); }},
        {2, "Sample Frames", true, [](const SampleSettings& s) { return wholeNumberText(s.numSampleFrames); }},
        {22, "GUID", false, [](const SampleSettings& s) { return s.guid; }},
        {3, "Keyboard Bottom", false, [](const SampleSettings& s) { return integerText(s.keyboardLow); }},
        {4, "Keyboard Base", false, [](const SampleSettings& s) { return integerText(s.keyboardBase); }},
        {5, "Keyboard Top", false, [](const SampleSettings& s) { return integerText(s.keyboardHigh); }},
        {8, "Loop", false, [](const SampleSettings& s) { return loopText(s.loopEnabled); }},
        {9, "Loop Start", false, [](const SampleSettings& s) { return wholeNumberText(s.loopStart); }},
        {10, "Loop End", false, [](const SampleSettings& s) { return wholeNumberText(s.loopEnd); }},
        {21, "Pan", false, [](const SampleSettings& s) { return integerText(s.outputPan); }},
        {11, "Reverb", false, [](const SampleSettings& s) { return integerText(s.outputReverb); }},
        {12, "Mod LFO Frequency", false,
         [](const SampleSettings& s) { return doubleText(s.envVibLFOFrequencyLastValue); }},
        {13, "Mod LFO Delay", false, [](const SampleSettings& s) { return doubleText(s.envVibLFODelayLastValue); }},
        {14, "Mod LFO Pitch Range", false,
         [](const SampleSettings& s) { return doubleText(s.envVibLFOPitchRangeLastValue); }},
        {6, "Velocity Range Bottom", false, [](const SampleSettings& s) { return integerText(s.velocityRangeBottom); }},
        {7, "Velocity Range Top", false, [](const SampleSettings& s) { return integerText(s.velocityRangeTop); }},
        {15, "VCA Delay", false, [](const SampleSettings& s) { return doubleText(s.envVolumeDelayLast); }},
        {16, "VCA Attack", false, [](const SampleSettings& s) { return doubleText(s.envVolumeAttackLast); }},
        {17, "VCA Hold", false, [](const SampleSettings& s) { return doubleText(s.envVolumeHoldLast); }},
        {18, "VCA Decay", false, [](const SampleSettings& s) { return doubleText(s.envVolumeDecayLast); }},
        {19, "VCA Sustain", false, [](const SampleSettings& s) { return doubleText(s.envVolumeSustainLast); }},
        {20, "VCA Release", false, [](const SampleSettings& s) { return doubleText(s.envVolumeReleaseLast); }},
    }};
    return fields;
}

}
