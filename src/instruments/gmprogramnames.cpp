/*
 * Looks up the display name of an instrument program by its number, counted from 1, with the drum
 * kit as an extra entry after the 128 programs. The table is fixed at compile time and its order
 * is the numbering, so moving an entry renames programs.
 */
#include "instruments/gmprogramnames.h"

#include <array>

namespace gmprogramnames {

namespace {

// The names run in groups of eight, so the group starting at number 41 opens with "Violin" at
// index 40. Keep exactly 129 entries: one more does not compile, while one fewer leaves a null
// pointer at the end, from which no string may be built.
constexpr std::array<const char*, 129> kNames = {
    "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky Tonk Piano",
    "Rhodes Piano", "Chorused Piano", "Harpsichord", "Clavinet",
    "Celesta", "Glockenspiel", "Music Box", "Vibraphone", "Marimba", "Xylophone", "Tubular Bells", "Dulcimer",
    "Draw Organ", "Percussive Organ", "Rock Organ", "Church Organ", "Reed Organ", "Accordion", "Harmonica",
    "Tango Accordion",
    "Acoustic Nylon Guitar", "Acoustic Steel Guitar", "Electric Jazz Guitar", "Electric Clean Guitar",
    "Electric Guitar, Muted", "Overdriven Guitar", "Distortion Guitar", "Harmonics",
    "Wood Bass", "Electric Bass, Fingered", "Electric Bass, Picked", "Fretless Bass", "Slap Bass 1",
    "Slap Bass 2", "Synth Bass 1", "Synth Bass 2",
    "Violin", "Viola", "Cello", "Contrabass", "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp",
    "Timpani",
    "Acoustic String Ensemble 1", "Acoustic String Ensemble 2", "Synth Strings 1", "Synth Strings 2",
    "Aah Choir", "Ooh Choir", "Synvox", "Orchestra Hit",
    "Trumpet", "Trombone", "Tuba", "Muted Trumpet", "French Horn", "Brass Section", "Synth Brass 1",
    "Synth Brass 2",
    "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe", "English Horn", "Bassoon", "Clarinet",
    "Piccolo", "Flute", "Recorder", "Pan Flute", "Bottle Blow", "Shakuhachi", "Whistle", "Ocarina",
    "Square Lead", "Saw Lead", "Calliope", "Chiffer", "Synth Lead 5", "Synth Lead 6", "Synth Lead 7",
    "Synth Lead 8",
    "Synth Pad 1", "Synth Pad 2", "Synth Pad 3", "Synth Pad 4", "Synth Pad 5", "Synth Pad 6", "Synth Pad 7",
    "Synth Pad 8",
    "Ice Rain", "Soundtracks", "Crystal", "Atmosphere", "Bright", "Goblin", "Echoes", "Space",
    "Sitar", "Banjo", "Shamisen", "Koto", "Kalimba", "Bagpipe", "Fiddle", "Shanai",
    "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock", "Taiko Drum", "Melodic Drum", "Synth Tom",
    "Reverse Cymbal",
    "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet", "Telephone Ring", "Helicopter", "Applause",
    "Gunshot Table",
    "Drum Kit",
};

}

// Numbers start at 1, whereas program numbers in MIDI messages start at 0, so a raw message value
// needs 1 added first.
std::string name(int n)
{
    // Zero, negative numbers and those past the drum kit give an empty string rather than an
    // error. The check also keeps the index below within the table, provided kDrumKit does not
    // exceed its size.
    if (n < 1 || n > kDrumKit)
        return {};
    // Number 1 reads index 0, "Acoustic Grand Piano", and 129 reads index 128, "Drum Kit".
    return kNames[static_cast<size_t>(n - 1)];
}

}
