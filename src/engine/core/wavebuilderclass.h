#pragma once
// Writes one sample of a SoundFont 2 bank as a stand-alone mono 16-bit PCM WAV file. The
// sample points are copied unchanged, in blocks, from the bank's sample data.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/privatetempdir.h"

class WaveBuilderClass {
public:
    enum class Status {
        Ok,
        Missing,     // no source or no target given, or the source does not exist
        BadRange,    // start/end/offset outside the bank's sample data, or too long for a WAV
        SourceError, // the bank cannot be opened or read
        TargetError, // the target cannot be created or written (nothing is left of it)
    };

    // Writes `target` (replacing a file of that name) from the bank `source`: the sample points
    // [start, end) of the sample data that begins at byte `dataOffset`, at `sampleRate` Hz.
    // The range must satisfy 0 <= start <= end <= the number of sample points, which is
    // `sampleCount` when the caller knows it (the size of the bank's "smpl" chunk over 2) and
    // in any case no more than the file holds after dataOffset. A failure found before writing
    // leaves `target` untouched; one found while writing removes the partial file.
    Status CreateWaveFile(const std::filesystem::path& source, const std::filesystem::path& target, int32_t sampleRate,
                          int64_t dataOffset, int64_t start, int64_t end,
                          std::optional<uint64_t> sampleCount = std::nullopt);

    // The points [start, end) themselves, checked as CreateWaveFile checks them: for a caller
    // that writes them on (a library file) without a temporary file between.
    Status ReadSamplePoints(const std::filesystem::path& source, int64_t dataOffset, int64_t start, int64_t end,
                            std::optional<uint64_t> sampleCount, std::vector<int16_t>& points);

    // The same into a new file with a generated name ending in ".wav" inside a private
    // temporary folder. Returns the file, or an empty path with the reason in `status`.
    std::filesystem::path CreateWaveFileInTemp(const std::filesystem::path& source, int32_t sampleRate,
                                               int64_t dataOffset, int64_t start, int64_t end,
                                               std::optional<uint64_t> sampleCount, Status& status,
                                               PrivateTempDir& folder = PrivateTempDir::process());

    static std::string statusMessage(Status status);
};
