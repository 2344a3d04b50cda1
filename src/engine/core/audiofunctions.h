#pragma once
// Whether a file chosen for import is an audio file the importer accepts: an AIFF or AIFC file,
// a WAV file, or a file whose name ends in ".mp3". Decided from the first twelve bytes or the
// name; nothing is decoded and nothing is reported.
#include <filesystem>
#include <istream>

namespace AudioFunctions {

// A regular file that is AIFF/AIFC, WAV, or named "*.mp3" (letter case ignored).
bool IsAPermittedAudioFile(const std::filesystem::path& file);
// "FORM", a length, then "AIFF" or "AIFC", read from the start of the stream. False without one.
bool isAnAIFFile(const std::filesystem::path& file, std::istream* stream);
// "RIFF", a length, then "WAVE".
bool isAWAVFile(const std::filesystem::path& file, std::istream* stream);
// The name ends in ".mp3", letter case ignored; the stream is not read.
bool isAnMP3File(const std::filesystem::path& file, std::istream* stream);

} // namespace AudioFunctions
