#pragma once
// The sample editor's units and texts: how the editor's values become the SoundFont and DLS
// units a sample record keeps, and the read-outs and list cells the editor writes. Free of any
// widget, so the rules are tested as tables.
#include <cstdint>
#include <string>

namespace sampleedit {

// The shortest loop the editor lets the user make, in frames.
constexpr int32_t kMinimumLoop = 8;

// ln(x) / ln(base). Throws TypeMismatchException for an x that is not above 0 or a base that is
// not above 1, which no caller passes.
double LogBase(double x, int32_t base);

// An envelope time field: more than 0.001 seconds becomes 1200 x log2(t) timecents; anything
// else (0.001 or less, no number) becomes -12000 and the field is reset to "0.001".
struct EnvelopeTime {
    double timecents = -12000;
    double seconds = 0.001;  // the value the field holds afterwards
    bool resetField = false; // the field's text becomes "0.001"
};
EnvelopeTime envelopeTime(double seconds);

// Sustain percent to centibels of attenuation, 1000 - 10 x percent within 0..1000.
double sustainCentibels(double percent);

// Vibrato frequency in millihertz to SoundFont absolute cents (0 is 8.176 Hz) and to DLS
// absolute pitch cents (6900 is 440 Hz). A value below the slider's minimum of 1 counts as 1.
double vibratoFrequencyCents(double millihertz);
double vibratoFrequencyDLS(double millihertz);
// Vibrato delay in milliseconds to timecents; 1 millisecond or less means no delay (-12000).
double vibratoDelayTimecents(double milliseconds);

// Pan slider (0..100, 50 centre) to the record's -500..500.
constexpr int32_t panFromSlider(int32_t sliderValue)
{
    return sliderValue * 10 - 500;
}
// The pan read-out and the pan cell for a slider value: "L 500" .. "Center" .. "R 500".
std::string panText(int32_t sliderValue);
// The read-out the loader writes for a stored pan: the slider's side, the stored magnitude.
std::string loadedPanText(int32_t storedPan);
// The slider value a stored pan loads as.
int32_t panSliderFromStored(int32_t storedPan);
// The reverb cell ("300%": tenths of a percent as stored, then "%") and read-out ("30%").
std::string reverbCell(int32_t reverb);
std::string reverbReadout(int32_t reverb);

// The envelope view's span read-out: the seconds with "#.00" and " sec." (".02 sec.").
std::string resolutionLabel(double seconds);
// "Sample Frames: 88200 (2.00 sec.)"; a rate of 0 gives 0 seconds.
std::string totalSamplesText(double frames, int32_t rate);

// The General MIDI percussion number of a one-key range on its base key (35..81 give 1..47),
// 0 for any other selection.
int32_t gmDrum(int low, int high, int base);

// Whole frames of a sample's loop point, kept within 0..frames (a non-finite value counts as 0).
double clampToSample(double frame, double frames);

}
