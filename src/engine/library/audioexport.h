#pragma once
// Export of a library file to another audio format through FFmpeg: decode the first audio
// stream, convert it to what the encoder takes, encode and write. The copy is written to a
// temporary file beside the target and renamed over it when complete, so a failed or cancelled
// export leaves nothing behind. The library file itself is only read.
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

namespace audioexport {

enum class Format { Wav, Aiff, Flac, Mp3, OggVorbis };

struct FormatInfo {
    Format format;
    std::string name;      // as the settings dialog lists it
    std::string extension; // with its dot
};

// Every format in the order the dialog lists them, and the ones this FFmpeg can write.
std::vector<FormatInfo> allFormats();
std::vector<FormatInfo> availableFormats();
bool isAvailable(Format format);
FormatInfo info(Format format);

struct Result {
    bool ok = false;
    std::string message; // why it failed, for the user
    explicit operator bool() const { return ok; }
};

// Writes `source` as `target` in `format`. `stop`, when given and set, ends the export (a
// failure, nothing written).
Result exportFile(const std::filesystem::path& source, const std::filesystem::path& target, Format format,
                  const std::atomic<bool>* stop = nullptr);

}
