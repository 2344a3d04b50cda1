#pragma once
// The General MIDI percussion keys by name, and the texts both import sheets build from them.
// Level 1 names the keys 35 to 81, Level 2 the keys 27 to 87.
#include <cstdint>
#include <string>

namespace gmdrumkeys {

enum class Level { None, GM1, GM2 };

constexpr int32_t kFirstLevel1 = 35, kLastLevel1 = 81;
constexpr int32_t kFirstLevel2 = 27, kLastLevel2 = 87;

// "C", "C#", ... "B" for a position 0 to 11 in the octave; "" for any other number.
std::string noteName(int32_t position);
// The percussion name of a key under a level; "" outside that level's keys and for None.
std::string drumName(int32_t key, Level level);

// The keys a level lists (None lists none: first > last).
int32_t firstKey(Level level);
int32_t lastKey(Level level);

}
