#pragma once
// The instrument-object text: selected instruments with the sample rows they use, as one plain
// text that a drop on the instrument list reads into a document. The text comes from outside, so
// it is read whole and checked field by field before anything is added: guids of hexadecimal
// digits and "-", sample names that can be library file names, keys 0 to 127, bounded size.
//
//   ****VNInstrumentObject****
//   VN_Instruments
//   name TAB i TAB guids TAB names TAB spare      (one line per instrument)
//   VN_Instruments
//   VN_Samples
//   the 42 cells of a sample row, TAB-separated   (one line per instrument and sample)
//   VN_Samples
//   ****VNInstrumentObject****                    (no line end after it)
#include "engine/platform/readresult.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class Document;
class LibraryMetadataSource;

namespace instrumentobject {

inline constexpr std::string_view kMarker = "****VNInstrumentObject****";
inline constexpr std::string_view kInstrumentsWord = "VN_Instruments";
inline constexpr std::string_view kSamplesWord = "VN_Samples";
// The line end of the texts the lists exchange; a CR before it is taken as part of it.
inline constexpr std::string_view kLineEnd = "\n";
inline constexpr std::size_t kMaxBytes = 16u << 20;
inline constexpr std::size_t kMaxNameBytes = 255;

struct Instrument {
    std::string name, guids, names, spare;
    bool operator==(const Instrument&) const = default;
};

// The cells of a sample line that a reader uses.
struct Sample {
    std::string name, low, base, high, loop, reverb, guid, loopStart, loopEnd;
    bool operator==(const Sample&) const = default;
};

struct Object {
    std::vector<Instrument> instruments;
    std::vector<Sample> samples;
};

enum class ParseStatus {
    Ok,
    TooLarge,  // larger than any instrument object
    NoMarker,  // does not begin with the instrument-object marker
    Malformed, // a line is not what the text must hold there
};

struct ParseResult {
    Object object; // empty unless the text was read
    // On failure, what is wrong (with its line for a malformed text).
    platform::ReadResult<ParseStatus> result;
    explicit operator bool() const { return static_cast<bool>(result); }
};

// The text of the given instrument rows (rows that are no instrument, repeats and rows that don't
// exist are left out), in list order, with the sample rows each holds, in sample-list order.
std::string write(const Document& document, std::vector<int> instruments);

ParseResult parse(std::string_view text);

// Whether an object read from a text may go into the document: refused when one of its
// instruments lists exactly the samples of an instrument of the document (a drop back onto the
// document it came from), or when it names a sample the document shows as a child row of an
// expanded instrument. Guids are compared as whole fields; an instrument without samples matches
// nothing.
bool acceptable(const Document& document, const Object& object);

struct ReadCounts {
    int samplesAdded = 0;
    int instrumentsAdded = 0;
};

// Adds the samples the document does not hold yet (their frames, rate and missing loop points
// from the library file; the loop state of the text's loop cell), then one instrument row per
// instrument, bank and preset empty. Marks the document modified and renews its build state.
ReadCounts read(Document& document, const Object& object, LibraryMetadataSource& library);

}
