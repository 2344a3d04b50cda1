/*
 * Formats key numbers and pitch classes as note names from two fixed tables of twelve, answering
 * with an empty string outside their ranges.
 */
#include "gui/audition/keylabeltext.h"

#include <array>

namespace keylabel {

std::string text(int32_t key, int32_t octaveLabel)
{
    static constexpr std::array<const char*, 12> kFlatNames{"C",  "Db", "D",  "Eb", "E",  "F",
                                                            "Gb", "G",  "Ab", "A",  "Bb", "B"};
    if (key < 0 || key > 127)
        return {};
    // Key 61 with octaveLabel 1 gives 61 / 12 - 1 = 4, so "Db4 - 61"; with octaveLabel 0, key 0
    // gives "C-2 - 0".
    const int32_t shift = octaveLabel == 0 ? 2 : octaveLabel == 1 ? 1 : 0;
    return std::string(kFlatNames[size_t(key % 12)]) + std::to_string(key / 12 - shift) + " - " + std::to_string(key);
}

std::string sharpName(int32_t pitchClass)
{
    static constexpr std::array<const char*, 12> kSharpNames{"C",  "C#", "D",  "D#", "E",  "F",
                                                             "F#", "G",  "G#", "A",  "A#", "B"};
    return pitchClass >= 0 && pitchClass < 12 ? kSharpNames[size_t(pitchClass)] : "";
}

}
