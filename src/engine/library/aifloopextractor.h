#pragma once
// Reads an AIFF or AIFF-C file's format, length and sustain loop, and writes them as the library
// file metadata (blupmetadata.h). Numbers are big-endian; the chunk walk goes through RiffReader
// (unsigned sizes, pad bytes, nothing read past a chunk or the file). A sustain loop counts only
// when it loops (play mode 1 or 2) between two markers that exist, within the frames.
#include "engine/library/blupmetadata.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class RiffReader;
struct RiffChunk;

class AIFLoopExtractor {
public:
    enum class Status {
        Ok,
        NoFile,     // no file given
        Unreadable, // missing, not a regular file, or can't be read
        NotAiff,    // does not begin with a FORM header
        NoCommon,   // no complete "COMM" chunk
        BadFormat,  // no channels, no sample size, or a rate that is no positive finite number
    };

    int64_t loopStart = 0;
    int64_t loopEnd = 0;
    std::vector<int32_t> markerID;
    std::vector<int64_t> markerPos;
    int32_t INSTBeginLoop = 0;
    int32_t INSTEndLoop = 0;
    int32_t INSTPlayMode = 0;
    int64_t totalLength = 0;
    int32_t numChannels = 0;
    int64_t numSampleFrames = 0;
    int32_t sampleSize = 0;
    double sampleRate = 0;
    std::string longFilename;
    bool loopActive = false;

    // Scans the file afresh. True when it gave a format (COMM) that describes sound.
    bool ScanForLoops(const std::filesystem::path& file);
    // Writes the ten resources; false when nothing was written (no good scan, no file).
    bool WriteResources(const std::filesystem::path& file, int32_t pan);
    double getSampleRate();

    Status status() const { return m_status; }
    std::string failureMessage() const;

    // The highest rate taken as a real one.
    static constexpr double kMaxRate = 10'000'000.0;

private:
    void ParseLoopPoints(const RiffReader& reader, const RiffChunk* inst, const RiffChunk* mark);
    Status walk(const std::filesystem::path& file);

    Status m_status = Status::NoFile;
};
