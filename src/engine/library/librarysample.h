#pragma once
// What a library file brings into a document: its metadata (loop, frames, rate, pan, loop flag)
// and the key text in its name ("[low;base;high;velocity low;velocity high;pan]" or
// "[low-base-high]"), turned into the values of one new document sample. Keys and velocities
// are kept within 0..127 and the pan within -500..500.
#include "engine/document/document.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace librarysample {

struct KeyText {
    int32_t low = 60, base = 60, high = 72;
    int32_t velocityLow = 0, velocityHigh = 127;
    int32_t pan = 0;
    // False: the name gives no usable key range (60, 60, 72 stand).
    bool keysGiven = false;
    // The pan the key text sets, when it sets one.
    std::optional<int32_t> panGiven;
};

// Reads the key text of a file name. `anywhere` false: only a "[" within the first 19
// characters counts (the plain add); true: wherever they stand (the automated add).
KeyText readKeyText(std::string_view fileName, bool anywhere);

// The metadata of a library file as the add reads it. A file that is missing or has no
// metadata gets its frames and rate from its own WAV header when it has one.
struct FileFacts {
    bool exists = false;
    bool hasMetadata = false;
    int64_t loopStart = 0, loopEnd = 0; // a loop only when loopStart < loopEnd
    bool loopValid = false;
    bool loopActive = false;
    int32_t frames = 0;
    int32_t rate = 0;
    int32_t pan = 0;
};
FileFacts readFileFacts(const std::filesystem::path& file);

// The loop flag, keys and name the automated add gives; none for the plain add.
struct Automation {
    int32_t low = 60, base = 60, high = 72;
    bool loop = false;
};

// The values of one new sample for the library file `fileName` in `libraryFolder`.
Document::NewSample newSample(const std::string& fileName, const std::filesystem::path& libraryFolder,
                              const std::optional<Automation>& automation = std::nullopt);

// "Kick.wav" -> "Kick.blib"; ".aif" and ".aiff" are dropped too, letter case ignored.
std::string CreateLibraryName(std::string name);

}
