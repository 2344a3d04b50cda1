#pragma once
// The library side of the SoundFont sample import, without widgets: the library file name a bank
// sample gets, the conversion of its temporary WAV file into the library (asking before a library
// file is replaced), and the marks of a library file made from a bank.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace sf2importlibrary {

// The sample's name up to its first ".", made safe as a library file name, then ".wav". A name
// that gives nothing before its first "." (empty, or beginning with one) becomes "Sample <row>",
// with the row counted from 1.
std::string libraryFileName(std::string_view sampleName, size_t rowNumber);

struct Conversion {
    enum class Kind { Converted, Skipped, Failed };
    Kind kind = Kind::Failed;
    std::filesystem::path libraryFile; // when converted
    std::string problem;               // when failed: why, as a sentence
};

// Converts the WAV file `temp` into a 44.1 kHz 16-bit mono library file named `fileName`. When
// that name is taken (by a file, a link or a left-over sidecar), the name-conflict prompt is asked:
// its Skip gives Skipped, its new name is used instead. Nothing existing is ever replaced.
Conversion convertIntoLibrary(const std::filesystem::path& temp, const std::string& fileName);

// Records the file as a library file made from a bank: type "WAVE", creator "zLGb".
bool markAsLibraryFile(const std::filesystem::path& file);

}
