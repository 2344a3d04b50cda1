#pragma once
// Reads the format chunk of a library WAV file without decoding its sound. The bank writers
// make one reader per library file, take the channel count, rate and sample size from it, and
// read the data chunk's header at wavLastPosition.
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

    // Whether a non-PCM file is reported to the user with the Stop alert. Code on a worker
    // thread passes Silent and reports failureMessage() through its own channel instead.
    enum class Alert { Show, Silent };

    // True for a PCM WAV file whose first chunk is "fmt " with the 16 basic format fields; fills
    // the wav* values. wavLastPosition is the stream position just after those 16 bytes (36 for
    // a canonical file), whatever the format chunk's declared size.
    bool WAVParseFormatChunk(const std::filesystem::path& file, Alert alert = Alert::Show);
    // True when the file begins "RIFF", a length, "WAVE". Never alerts.
    bool WAVIsValid(const std::filesystem::path& file);
    // An unsigned 8-bit sample (0..255) as a signed one (-128..127).
    int32_t Convert8BitToTwosComplement(int32_t value);
    // Records its action line and reads nothing.
    void AIFParseTheChunk(std::string_view chunkId, std::istream& stream);

    Failure failure() const { return m_failure; }
    // A sentence for the user or the log; empty when the last call succeeded.
    std::string failureMessage() const;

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

    // The text of the alert shown for a non-PCM file.
    static constexpr std::string_view kNotPCMMessage =
        "This file is not a PCM WAVE file and cannot be opened.";

private:
    Failure m_failure = Failure::None;
};
