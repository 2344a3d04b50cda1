#pragma once
// The decisions of one audio file's import, free of any window and any file: which road a file
// takes, the base name of its library files, the files a stereo split makes with their pans,
// the rate a conversion writes, loop points carried over to a converted file, and the samples
// the document gets with which keys.
#include "engine/core/sampleautomationbundle.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace importplan {

enum class SourceKind {
    OldLibraryFile, // type "WAVE", creator "vUdi": copied as it stands
    CDTrack,        // type "trak": handed to the CD track import
    Aiff,           // type "AIFF"/"AIFC" or named *.aif, *.aiff, *.aifc
    Wav,            // type "WAVE" or named *.wav, *.wave
    Other,          // anything else the converter can open, mixed to one file
};

// The first match of: old library file, CD track, AIFF, WAV, other. Codes compare without
// regard to letter case, and so do the name endings.
SourceKind kindOf(std::string_view finderType, std::string_view finderCreator, std::string_view fileName);

// The name without a known audio extension, cut to 15 characters for a stereo source (room for
// "L"/"R") and to 16 for a mono one. Never splits a UTF-8 character.
std::string baseName(std::string_view fileName, bool stereo);

// One library file an import makes from its source.
struct PlannedFile {
    std::string name; // "<base>.wav", "<base>L.wav" or "<base>R.wav"
    int balance = 0;  // which channel the conversion keeps: -128 left, +128 right, 0 all mixed
    int32_t pan = 0;  // written into the file's metadata: -500 left, +500 right, 0 centre
};

// A stereo AIFF or WAV source splits into a left and a right file; anything else gives one file.
std::vector<PlannedFile> plannedFiles(SourceKind kind, const std::string& base, bool stereo);

// The rate the library file is written at: an AIFF source keeps its own rate (the movie's when
// its header gives none); every other source becomes 44100 Hz.
double conversionRate(SourceKind kind, double aiffHeaderRate, double movieRate);

// A sustain loop in frames; 0 to 0 stands for the whole sample.
struct Loop {
    int64_t start = 0;
    int64_t end = 0;
};
// The source's loop moved to the converted file's frames: scaled by the rates, kept within the
// new file's frames. None when the scaled loop has no length left (0 to 0 stays the whole sample).
std::optional<Loop> loopForConvertedFile(Loop source, double sourceRate, double newRate, int64_t newFrames);

// The name a file found for a missing sample gets in the library: its name up to the first full
// stop, then ".wav". Empty when nothing stands before that full stop.
std::string missingSampleFileName(std::string_view fileName);

// One sample added to the document for a new library file.
struct Addition {
    std::string fileName;
    bool keysFromName = false; // the one-text form: keys from the name's key text, or the defaults
    int32_t low = 60, base = 60, high = 72;
    bool loop = false;
    std::string instrument;
};
// Right after each new file is made: the bundle's keys and loop, when a bundle is given.
std::optional<Addition> bundleAddition(const std::string& fileName, const SampleAutomationBundle* bundle);
// When the import adds to the document: AIFF and WAV files with the keys from their names,
// other kinds on keys 60-60-72 without a loop.
Addition documentAddition(SourceKind kind, const std::string& fileName);

}
