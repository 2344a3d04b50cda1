#pragma once
// The header of a plain PCM WAV file, read by our own RIFF reader: its format and where its
// sample frames lie. Opening and converting such a file needs no decoder; a 16-bit mono file at
// the rate wanted is copied into the library file frame for frame.
#include <cstdint>
#include <filesystem>
#include <optional>

struct PcmWavSource {
    int channels = 0;
    int32_t rate = 0;
    int bits = 0;
    int blockAlign = 0;
    uint64_t dataOffset = 0;
    // The whole frames the data chunk really holds (a chunk cut short by the end of the file
    // gives what is there).
    uint64_t frames = 0;

    // None when the file is not a RIFF WAVE with a PCM "fmt " (plain or extensible; 8, 16, 24 or 32 bits;
    // 1 to 8 channels; a whole positive rate) and a "data" chunk.
    static std::optional<PcmWavSource> read(const std::filesystem::path& file);

    bool isLibraryFormatAt(int32_t wantedRate) const { return channels == 1 && bits == 16 && rate == wantedRate; }
    uint64_t dataBytes() const { return frames * uint64_t(blockAlign); }
};
