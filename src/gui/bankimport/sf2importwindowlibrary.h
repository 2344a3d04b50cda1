#pragma once
// The library side of the SoundFont sample import, without widgets: the library file name a bank
// sample gets, the choice of its library file (asking before a library file is replaced), and
// the writing of the chosen samples into the library, several at once, on a worker.
#include "gui/bankimport/libraryimportwrites.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class LibraryFolder;

namespace sf2importlibrary {

// The sample's name up to its first ".", made safe as a library file name, then ".wav". A name
// that gives nothing before its first "." (empty, or beginning with one) becomes "Sample <row>",
// with the row counted from 1.
std::string libraryFileName(std::string_view sampleName, size_t rowNumber);

struct Target {
    enum class Kind { Chosen, Skipped, Failed };
    Kind kind = Kind::Failed;
    std::filesystem::path libraryFile; // when chosen
    std::string problem;               // when failed: why, as a sentence
};

// The library file for `fileName`. When that name is taken (by a file, a link, a left-over
// sidecar, or a file this import has chosen already: `chosen`), the name-conflict prompt is
// asked: its Skip gives Skipped, its new name is used instead. Nothing existing is ever replaced.
// A chosen file is added to `chosen`.
Target chooseTarget(const std::optional<LibraryFolder>& library, const std::string& fileName,
                    std::set<std::filesystem::path>& chosen);

// One chosen bank sample: its points [start, end) at `sampleRate`, and its library file.
struct Planned {
    std::string name;
    uint32_t start = 0, end = 0, sampleRate = 0;
    std::filesystem::path libraryFile;
};

// The bank the samples come from.
struct Bank {
    std::filesystem::path file;
    uint64_t dataOffset = 0;
    uint64_t samplePoints = 0;
};

// Writes the sample as a 44.1 kHz 16-bit mono library file: points at that rate are copied as
// they are, others converted. Empty when written, else why not, as a sentence.
std::string writeIntoLibrary(const Bank& bank, const Planned& sample, const LibraryImportWrites& writes);

struct Written {
    // Per planned sample: "" when written (or not reached), else why not.
    std::vector<std::string> problem;
    // The planned samples reached before a stop (all of them when not stopped).
    size_t reached = 0;
    bool commitFailed = false;
};

// Writes the planned samples, up to `threads` at once (0: as many as this process has cores
// to run on), telling `status` each sample's name as it begins; stops handing out samples once
// `stop` is set. The files written are made durable together before this returns.
Written writeAll(const Bank& bank, const std::vector<Planned>& samples, LibraryImportWrites& writes, unsigned threads,
                 const std::atomic<bool>& stop, const std::function<void(size_t index)>& status = {});

}
