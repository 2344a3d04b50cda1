#pragma once
// The modulation LFO's range switches and readouts, in one place for the editor's opening, the
// switches' clicks and the loading of a sample. A switch state is 1, 2 or 3; any other state
// counts as 1.
#include <cstdint>
#include <string>

namespace vibrato {

// The frequency slider's maximum in millihertz: 1000, 10000 or 100000.
int32_t frequencyMaximum(int state);
// The delay slider's maximum in milliseconds: 2500, 5000 or 10000.
int32_t delayMaximum(int state);
// The switch state whose range holds a loaded value: the smallest range that holds it.
int frequencyState(int32_t millihertz);
int delayState(int32_t milliseconds);

// Readouts of the visible LFO sliders: "999 mHz" / "1.0 Hz", "999 msec" / "1.5 sec", and a
// signed whole number ("+5", "0", "-5").
std::string frequencyReadout(int32_t millihertz);
std::string delayReadout(int32_t milliseconds);
std::string signedReadout(int32_t value);

// The hidden holders' value and unit texts, which stand apart: value "999" with unit "mHz" or
// value "1.0" with unit "Hz"; value "999" with "msec." or "1.5" with "sec.".
struct ValueAndUnit {
    std::string value;
    std::string unit;
};
ValueAndUnit frequencyDisplay(int32_t millihertz);
ValueAndUnit delayDisplay(int32_t milliseconds);

}
