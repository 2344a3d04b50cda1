#pragma once
// The audio-file test the single-file import asks before it splits a file into left and right.
#include <filesystem>

namespace CoreMIDIModule {

// True when the last format chunk of a WAV file ("fmt ") or of an AIFF file ("COMM") gives more
// than one channel. False for any other file, for AIFC, and for a file without a format chunk.
// The chunks are walked to the end of the file with the RIFF reader's bounds.
bool AudioFileIsStereo(const std::filesystem::path& file);

} // namespace CoreMIDIModule
