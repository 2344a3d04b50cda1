/*
 * Answers which keys a percussion level covers and what each is called. One table holds the names
 * for the wider Level 2 range, and firstKey() and lastKey() decide which part of it a level may
 * see, so drumName() checks its key against them before it indexes.
 */
#include "gui/audioimportsheets/gmdrumkeys.h"

#include <array>

namespace gmdrumkeys {

namespace {

constexpr std::array<const char*, 12> kNotes{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// Keys 27 to 87 in order.
constexpr std::array<const char*, kLastLevel2 - kFirstLevel2 + 1> kDrums{
    "High Q",         "Slap",           "Scratch",
    "Scratch",        "Sticks",         "Square",
    "Metronome",      "Metronome",      "Acoustic Bass Drum",
    "Bass Drum 1",    "Side Stick",     "Acoustic Snare",
    "Hand Clap",      "Electric Snare", "Low Floor Tom",
    "Closed Hi Hat",  "High Floor Tom", "Pedal Hi-Hat",
    "Low Tom",        "Open Hi-Hat",    "Low-Mid Tom",
    "Hi-Mid Tom",     "Crash Cymbal 1", "High Tom",
    "Ride Cymbal 1",  "Chinese Cymbal", "Ride Bell",
    "Tambourine",     "Splash Cymbal",  "Cowbell",
    "Crash Cymbal 2", "Vibraslap",      "Ride Cymbal 2",
    "Hi Bongo",       "Low Bongo",      "Mute Hi Conga",
    "Open Hi Conga",  "Low Conga",      "High Timbale",
    "Low Timbale",    "High Agogo",     "Low Agogo",
    "Cabasa",         "Maracas",        "Short Whistle",
    "Long Whistle",   "Short Guiro",    "Long Guiro",
    "Claves",         "Hi Wood Block",  "Low Wood Block",
    "Mute Cuica",     "Open Cuica",     "Mute Triangle",
    "Open Triangle",  "Shaker",         "Jingle Bell",
    "Belltree",       "Castanets",      "Mute Surdo",
    "Open Surdo"};

}

std::string noteName(int32_t position)
{
    // The test comes before the cast, as a negative position would turn into a huge index.
    return position >= 0 && position < 12 ? kNotes[size_t(position)] : "";
}

int32_t firstKey(Level level)
{
    switch (level) {
    case Level::GM1:
        return kFirstLevel1;
    case Level::GM2:
        return kFirstLevel2;
    case Level::None:
        break;
    }
    // With lastKey() answering 0, a loop from first to last runs zero times and drumName() rejects
    // every key.
    return 1;
}

int32_t lastKey(Level level)
{
    switch (level) {
    case Level::GM1:
        return kLastLevel1;
    case Level::GM2:
        return kLastLevel2;
    case Level::None:
        break;
    }
    return 0;
}

std::string drumName(int32_t key, Level level)
{
    // Both levels lie within 27 to 87, so a key that passes gives an index of 0 to 60. Key 42 is
    // entry 15, "Closed Hi Hat"; key 27 is "High Q" under GM2 but empty under GM1.
    if (key < firstKey(level) || key > lastKey(level))
        return {};
    return kDrums[size_t(key - kFirstLevel2)];
}

}
