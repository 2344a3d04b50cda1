#pragma once
// Bank and preset pairs of a document's instruments: which pairs are in use, the first free
// preset of a bank, and the General MIDI set laid out so that no member silently shares a pair
// with an instrument already in the document. Pairs are compared as the instrument rows hold
// them: a row uses a pair when its bank and preset cells are exactly the decimal texts of the
// two numbers. GUI-free.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Document;

namespace presetpairs {

inline constexpr int32_t kPresets = 128;
inline constexpr int32_t kDrumBank = 128;
// Banks the editor accepts; a moved set member is never put above this one.
inline constexpr int32_t kLastBank = 255;

// True when some instrument row holds the pair.
bool inUse(const Document& document, int32_t bank, int32_t preset);
// The instrument editor's test: some row holds the pair while the edited instrument does not
// hold it itself (an instrument keeping its own pair passes).
bool takenByAnother(const Document& document, int edited, int32_t bank, int32_t preset);
// The lowest preset 0..127 of the bank that no row holds; none when all 128 are in use.
std::optional<int32_t> firstFreePreset(const Document& document, int32_t bank);

enum class Numbering { None, Append, Prepend };

// A set member's name: the program name, with its number after it or before it.
std::string memberName(int program, Numbering numbering);

struct Member {
    std::string name;
    int32_t bank = 0, preset = 0;
    // The pair the member was meant for when that one was already in use.
    bool moved = false;
    int32_t wantedBank = 0, wantedPreset = 0;
};

// The General MIDI set: programs 1 to 128 at bank 0, presets 0 to 127, then the drum kit at
// bank 128, preset 0 when asked for. A member whose pair an instrument of the document holds
// gets the next pair that is neither in use nor meant for another member (the following
// presets, then on into the next banks); a member that finds none is left out.
std::vector<Member> gmSet(const Document& document, Numbering numbering, bool drumKit);

// The message that tells which members were moved; empty when none was.
std::string movedMembersMessage(const std::vector<Member>& members);

// What the New Instrument sheet's single-instrument page asks for.
struct SingleChoice {
    bool automatic = true; // "Set Bank and Preset Automatically"
    bool drumSet = false;  // "GM Drum Set": bank 128
    int32_t bankSlider = 0, presetSlider = 0;
    std::string title;
};
struct SingleResult {
    bool ok = false;
    int32_t bank = 0, preset = 0;
    // Why the sheet stays open; beep and focusTitle say how it tells the user.
    std::string message;
    bool beep = false;
    bool focusTitle = false;
};
inline constexpr const char* kNoFreePair =
    "No available Bank and Preset combinations. Please delete an instrument and try again.";
inline constexpr const char* kPairInUse = "This Bank and Preset combination is already in use.";
inline constexpr const char* kMissingTitle = "The Instrument is a missing a title.";
// The pair first (found or checked), then the title.
SingleResult chooseSingle(const Document& document, const SingleChoice& choice);

}
