#pragma once
// The sample editor's control values in the units of a SoundFont preview bank, and the keyboard's
// velocity from the height at which a key is struck.
#include <cstdint>

namespace previewunits {

// Seconds to timecents; 0.001 s and below is the shortest time, -12000.
double envelopeTime(double seconds);
// Sustain in percent to centibels of attenuation, kept within 0..1000.
double sustain(double percent);
// Millihertz to cents relative to 8.176 Hz.
double lfoFrequency(double millihertz);
// Milliseconds to timecents; 1 ms (and less) is -12000.
double lfoDelay(double milliseconds);
// Slider 0..100 to tenths of a percent, -500 full left to +500 full right.
int32_t pan(int32_t slider);

bool isBlackKey(int32_t key);
// The velocity as a real, unclamped: y over the key's height (52 black, 88 white) times 128.
double volumeFromPosition(int32_t key, int32_t y);

}
