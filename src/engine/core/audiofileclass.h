#pragma once
// Reads the format chunk of a library WAV file without decoding its sound. The bank writers
// make one reader per library file, take the channel count, rate and sample size from it, and
// read the data chunk's header at wavLastPosition. The reader never shows anything: what went
// wrong is in its result, for the caller to report.
#include "engine/core/wavheader.h"
#include "engine/platform/readresult.h"

#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>

class AudioFileClass {
public:
    // Why the last WAVParseFormatChunk or WAVIsValid answered false.
    enum class Failure {
        None,
        Missing,        // no file given, or it does not exist
        Unreadable,     // it cannot be opened for reading
        NotRiff,        // does not begin with "RIFF"
        NotWave,        // the RIFF form is not "WAVE"
        FormatNotFirst, // the first chunk is not "fmt " (no other chunk is searched)
        Truncated,      // the file or the format chunk ends inside the format fields
        NotPCM,         // format code other than 1
    };

    // The status, the offset of the field that failed and a sentence for the user or the log.
    using Result = platform::ReadResult<Failure, Failure::None>;

    // Reads the format chunk: succeeds for a PCM WAV file whose first chunk is "fmt " with the 16
    // basic format fields, and fills the wav* values. wavLastPosition is the stream position just
    // after those 16 bytes (36 for a canonical file), whatever the format chunk's declared size.
    // A non-PCM file fails with kNotPCMMessage, which the caller shows as its Stop alert.
    Result readFormatChunk(const std::filesystem::path& file);
    // readFormatChunk, answered as true or false.
    bool WAVParseFormatChunk(const std::filesystem::path& file) { return bool(readFormatChunk(file)); }
    // Whether the file begins "RIFF", a length, "WAVE".
    Result checkRiffWave(const std::filesystem::path& file);
    bool WAVIsValid(const std::filesystem::path& file) { return bool(checkRiffWave(file)); }
    // An unsigned 8-bit sample (0..255) as a signed one (-128..127).
    int32_t Convert8BitToTwosComplement(int32_t value);
    // Records its action line and reads nothing.
    void AIFParseTheChunk(std::string_view chunkId, std::istream& stream);

    // The result of the last read.
    const Result& lastResult() const { return m_last; }
    Failure failure() const { return m_last.status; }
    // A sentence for the user or the log; empty when the last read succeeded.
    std::string failureMessage() const { return m_last.message; }
    static std::string messageFor(Failure failure);

    int32_t wavCompressionCode = 0;
    int32_t wavNumOfChannels = 0;
    int32_t wavSamplesPerSecond = 0;
    int32_t wavAvgBytesPerSecond = 0;
    int32_t wavBlockAlignment = 0;
    int32_t wavBitsPerSample = 0;
    int32_t wavLastPosition = 0;

    // Kept for callers that read them; nothing here sets them.
    int32_t aifNumberOfChannels = 0;
    int32_t aifnumSampleFrames = 0;
    double aifSamplesPerSecond = 0;
    int32_t aifSSNDPosition = 0;
    int32_t aifSSNDStartPosition = 0;
    int32_t aifBlockAlignment = 0;
    int32_t aifBitsPerSample = 0;

    // How the format chunk is read: the first chunk, without a data chunk, the fields as they
    // stand.
    static WavHeaderOptions formatChunkOptions();
    // The failure a read with those options comes to. Only format code 1 is PCM, unless
    // extensiblePcm also lets the extensible format with the PCM sub-format through.
    static Failure failureFor(const WavHeaderResult& read, const WavHeader& header, bool extensiblePcm);

    // The text of the alert shown for a non-PCM file.
    static constexpr std::string_view kNotPCMMessage = "This file is not a PCM WAVE file and cannot be opened.";

private:
    Result fail(Failure failure, int64_t offset = Result::kNoOffset);

    Result m_last;
};
