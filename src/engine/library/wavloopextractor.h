#pragma once
// Reads a RIFF WAVE file's format, frame count and first sampler loop, and writes them as the
// library file metadata (blupmetadata.h). The format and data come from the WAV header reader
// (wavheader.h), the last chunk of each kind counting; the sampler chunk from a RiffReader walk:
// sizes are unsigned, odd chunks are followed by their pad byte, nothing is read past a chunk or
// the file.
// A file without a usable format or data chunk gives no metadata at all: the scan says why.
#include "engine/library/blupmetadata.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

class RiffReader;
struct RiffChunk;
struct WavHeader;

class WAVLoopExtractor {
public:
    enum class Status {
        Ok,
        NoFile,     // no file given
        Unreadable, // missing, not a regular file, or can't be read
        NotWave,    // does not begin with a RIFF header
        NoFormat,   // no "fmt " chunk, or one shorter than its 16 basic fields
        NoData,     // no "data" chunk
        BadFormat,  // no channels, no rate, no sample size or a block alignment of 0
    };

    int64_t loopStart = 0;
    int64_t loopEnd = 0;
    int64_t totalLength = 0;
    int32_t wBlockAlign = 0;
    int64_t sampleFrameCount = 0;
    int32_t sampleRate = 0;
    int32_t sampleSize = 0;
    int32_t numChannels = 0;
    bool loopActive = false;

    // Scans the file afresh (loop values cleared first). True when the file gave a format, a
    // frame count and (when it has one) a loop that lies within the frames.
    bool ScanForLoops(const std::filesystem::path& file);
    // The same walk without clearing the loop values first; no result.
    void ScanForFileData(const std::filesystem::path& file);
    // Writes the ten resources (a scan without a loop gets the whole sample as its loop end).
    // False when nothing was written.
    bool WriteResources(const std::filesystem::path& file, int32_t pan, platform::DurableBatch* batch = nullptr);
    // The resources WriteResources writes, from a good scan; none otherwise.
    std::optional<blup::Values> resourceValues(int32_t pan);

    Status status() const { return m_status; }
    // A sentence for the log; empty after a good scan.
    std::string failureMessage() const;

private:
    Status walk(const std::filesystem::path& file);
    bool ParseFMTChunk(const WavHeader& header);
    void ParseSMPL(const RiffReader& reader, const RiffChunk& sampler);

    Status m_status = Status::NoFile;
};
