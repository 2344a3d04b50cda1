#include "core/audiofileclass.h"

#include "core/alerts.h"
#include "core/riffreader.h"
#include "core/vnglobals.h"

#include <system_error>

namespace {

bool fileExists(const std::filesystem::path& file)
{
    std::error_code ec;
    return !file.empty() && std::filesystem::exists(file, ec);
}

bool headerMatches(const uint8_t* bytes, size_t have, size_t at, std::string_view code)
{
    return have >= at + 4 && sameFourCC(std::string_view(reinterpret_cast<const char*>(bytes + at), 4), code);
}

} // namespace

bool AudioFileClass::WAVParseFormatChunk(const std::filesystem::path& file, Alert alert)
{
    VNLogAction("AudioFileClass Method: WAVParseFormatChunk");
    m_failure = Failure::None;
    if (!fileExists(file)) {
        m_failure = Failure::Missing;
        return false;
    }
    RiffReader reader(RiffReader::ByteOrder::Little);
    if (!reader.openFile(file)) {
        m_failure = Failure::Unreadable;
        return false;
    }
    // "RIFF", size, "WAVE", "fmt ", size, then the 16 bytes of PCM format fields.
    uint8_t h[36] = {};
    const size_t have = reader.readAt(0, h, sizeof h);
    if (!headerMatches(h, have, 0, "RIFF")) {
        m_failure = Failure::NotRiff;
        return false;
    }
    if (!headerMatches(h, have, 8, "WAVE")) {
        m_failure = Failure::NotWave;
        return false;
    }
    if (!headerMatches(h, have, 12, "fmt ")) {
        m_failure = Failure::FormatNotFirst;
        return false;
    }
    if (have < 22) {
        m_failure = Failure::Truncated;
        return false;
    }
    wavCompressionCode = reader.u16(h + 20);
    if (wavCompressionCode != 1) {
        m_failure = Failure::NotPCM;
        if (alert == Alert::Show)
            VNAlert("Stop", std::string(kNotPCMMessage), "", "", "OK", "", true, false);
        return false;
    }
    // A format chunk that declares fewer than 16 bytes, or a file that ends inside them, has no
    // format fields to give.
    if (have < sizeof h || reader.u32(h + 16) < 16) {
        m_failure = Failure::Truncated;
        return false;
    }
    wavNumOfChannels = reader.u16(h + 22);
    wavSamplesPerSecond = int32_t(reader.u32(h + 24));
    wavAvgBytesPerSecond = int32_t(reader.u32(h + 28));
    wavBlockAlignment = reader.u16(h + 32);
    wavBitsPerSample = reader.u16(h + 34);
    wavLastPosition = int32_t(sizeof h);
    return true;
}

bool AudioFileClass::WAVIsValid(const std::filesystem::path& file)
{
    VNLogAction("AudioFileClass Method: WAVIsValid");
    m_failure = Failure::None;
    if (!fileExists(file)) {
        m_failure = Failure::Missing;
        return false;
    }
    RiffReader reader;
    if (!reader.openFile(file)) {
        m_failure = Failure::Unreadable;
        return false;
    }
    uint8_t h[12] = {};
    const size_t have = reader.readAt(0, h, sizeof h);
    if (!headerMatches(h, have, 0, "RIFF"))
        m_failure = Failure::NotRiff;
    else if (!headerMatches(h, have, 8, "WAVE"))
        m_failure = Failure::NotWave;
    return m_failure == Failure::None;
}

int32_t AudioFileClass::Convert8BitToTwosComplement(int32_t value)
{
    VNLogAction("AudioFileClass Method: Convert8BitToTwosComplement");
    return int32_t(int64_t(value) - 128);
}

void AudioFileClass::AIFParseTheChunk(std::string_view, std::istream&)
{
    VNLogAction("AudioFileClass Method: AIFParseTheChunk");
}

std::string AudioFileClass::failureMessage() const
{
    switch (m_failure) {
    case Failure::None:
        return {};
    case Failure::Missing:
        return "The file does not exist.";
    case Failure::Unreadable:
        return "The file could not be opened for reading.";
    case Failure::NotRiff:
    case Failure::NotWave:
        return "The file is not a WAVE file.";
    case Failure::FormatNotFirst:
        return "The WAVE file does not begin with its format chunk.";
    case Failure::Truncated:
        return "The WAVE file's format chunk is damaged or cut short.";
    case Failure::NotPCM:
        return std::string(kNotPCMMessage);
    }
    return {};
}
