#pragma once
// The sample words of a library WAV file for its waveform overview, read within the file's
// bounds: the header comes from the WAV header reader (wavheader.h), a missing or unusable "fmt "
// or a missing "data" chunk is an error, a block alignment of 0 counts 16-bit words, and no word
// is read past the data that is really there.
#include "engine/core/riffreader.h"

#include <cstdint>
#include <filesystem>

class WaveformSource {
public:
    enum class Status { Ok, CannotOpen, NotWave, NoFormat, NoData };

    Status open(const std::filesystem::path& file);
    void close();

    // Frames in the data chunk (data bytes over the block alignment).
    uint64_t frameCount() const { return m_frames; }
    int blockAlign() const { return m_blockAlign; }
    uint64_t dataBytes() const { return m_dataBytes; }
    // Words that lie wholly inside the data.
    uint64_t wordCount() const { return m_dataBytes / 2; }

    // The 16-bit little-endian word at index; false past the data's end or on a read error.
    bool word(uint64_t index, int16_t& out) const;

private:
    RiffReader m_reader;
    RiffChunk m_data;
    uint64_t m_dataBytes = 0;
    uint64_t m_frames = 0;
    int m_blockAlign = 0;
};
