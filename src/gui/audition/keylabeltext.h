#pragma once
// Key numbers as the window shows them: flat note name, octave number in the chosen numbering,
// " - " and the key number ("C4 - 60").
#include <cstdint>
#include <string>

namespace keylabel {

// octaveLabel 0 names key 60 "C3", 1 "C4", anything else "C5". Empty for a key outside 0..127.
std::string text(int32_t key, int32_t octaveLabel);
// Sharp-spelled name of a pitch class 0..11; empty for anything else.
std::string sharpName(int32_t pitchClass);

}
