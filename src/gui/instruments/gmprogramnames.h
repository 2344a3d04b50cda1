#pragma once
// The General MIDI program names of the New Instrument sheet: entries 1 to 128 in General MIDI
// program order, 129 the drum kit. GUI-free.
#include <string>

namespace gmprogramnames {

inline constexpr int kDrumKit = 129;

// Entry n (1 to 129); the empty text for any other number.
std::string name(int n);

}
