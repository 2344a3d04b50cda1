#pragma once
// The metadata a library file carries in its sidecar: ten text resources of type "BLup", ids 128
// to 137 (loop start, loop end, total length, channels, frames, sample size, rate, long name,
// pan, loop active). Numbers are written as whole decimal numbers ("0" for zero), the pan with
// its minus sign. A missing resource reads as an empty text.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {
class DurableBatch;
class ResourceFork;
}

namespace blup {

inline constexpr const char* kType = "BLup";
inline constexpr int32_t kLoopStart = 128, kLoopEnd = 129, kTotalLength = 130, kChannels = 131, kFrames = 132,
                         kSampleSize = 133, kRate = 134, kLongName = 135, kPan = 136, kLoopActive = 137;
// The kind a library file's sidecar is created under.
inline constexpr const char* kLibraryFileKind = "Zelvarachord Library File";

// The values of one scan, ready to be written.
struct Values {
    int64_t loopStart = 0;
    int64_t loopEnd = 0;
    int64_t totalLength = 0;
    int64_t channels = 0;
    int64_t frames = 0;
    int64_t sampleSize = 0;
    double rate = 0;
    std::string longName;
    int32_t pan = 0;
    bool loopActive = false;
};

// The resource names differ between the two readers that write them.
enum class Names { Wave, Aiff };

// Adds the ten resources to a sidecar's fork (replacing those of the same ids).
void addTo(platform::ResourceFork& fork, const Values& values, Names names);

// Writes the ten resources into the file's sidecar in one atomic replacement, creating the
// sidecar under the library file kind when the file has none (or has no codes recorded yet).
// False when the file does not exist or its sidecar can't be read or written.
bool write(const std::filesystem::path& file, const Values& values, Names names,
           platform::DurableBatch* batch = nullptr);

// The texts of the resources the other parts read.
struct Texts {
    std::string loopStart, loopEnd, frames, sampleSize, rate, pan, loopActive;
};
// None when the file has no readable sidecar.
std::optional<Texts> read(const std::filesystem::path& file);

// The whole-number text the metadata uses: "0" for zero, "-" before a negative number.
std::string numberText(double value);

}
