#pragma once
// Runs one of the system's audio tools (ffmpeg, ffprobe, sox) as an independent maker and
// checker of audio files: an argument list, never a shell string; standard output captured.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct ToolRun {
    int exitCode = -1; // -1 when the tool could not be started or did not end normally
    std::string output;
};
ToolRun runTool(const std::vector<std::string>& arguments);

// What ffprobe says of a file's first audio stream.
struct ProbedAudio {
    std::string codec; // "pcm_s16le"
    int rate = 0;
    int channels = 0;
    int64_t frames = 0; // from the duration and the rate
};
ProbedAudio probeAudio(const std::filesystem::path& file);

// Makes a WAV file with sox: `seconds` of a sine at `leftHz` in the first channel and, when
// `rightHz` is not 0, a second channel with a sine at `rightHz`; at `rate` Hz, 16-bit.
void makeToneWav(const std::filesystem::path& file, double seconds, int rate, double leftHz, double rightHz = 0);

// The RMS level (0..1) of the sine at `hz` in the file, as sox decodes it.
double bandLevel(const std::filesystem::path& file, double hz);

}
