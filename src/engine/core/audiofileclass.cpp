#include "engine/core/audiofileclass.h"

#include "engine/core/riffreader.h"
#include "engine/core/vnglobals.h"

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

AudioFileClass::Result AudioFileClass::fail(Failure failure, int64_t offset)
{
    m_last = Result::failure(failure, messageFor(failure), offset);
    return m_last;
}

AudioFileClass::Result AudioFileClass::readFormatChunk(const std::filesystem::path& file)
{
    VNLogAction("AudioFileClass Method: WAVParseFormatChunk");
    m_last = {};
    if (!fileExists(file))
        return fail(Failure::Missing);
    RiffReader reader(RiffReader::ByteOrder::Little);
    if (!reader.openFile(file))
        return fail(Failure::Unreadable);
    // "RIFF", size, "WAVE", "fmt ", size, then the 16 bytes of PCM format fields.
    uint8_t h[36] = {};
    const size_t have = reader.readAt(0, h, sizeof h);
    if (!headerMatches(h, have, 0, "RIFF"))
        return fail(Failure::NotRiff, 0);
    if (!headerMatches(h, have, 8, "WAVE"))
        return fail(Failure::NotWave, 8);
    if (!headerMatches(h, have, 12, "fmt "))
        return fail(Failure::FormatNotFirst, 12);
    if (have < 22)
        return fail(Failure::Truncated, int64_t(have));
    wavCompressionCode = reader.u16(h + 20);
    if (wavCompressionCode != 1)
        return fail(Failure::NotPCM, 20);
    // A format chunk that declares fewer than 16 bytes, or a file that ends inside them, has no
    // format fields to give.
    if (have < sizeof h)
        return fail(Failure::Truncated, int64_t(have));
    if (reader.u32(h + 16) < 16)
        return fail(Failure::Truncated, 16);
    wavNumOfChannels = reader.u16(h + 22);
    wavSamplesPerSecond = int32_t(reader.u32(h + 24));
    wavAvgBytesPerSecond = int32_t(reader.u32(h + 28));
    wavBlockAlignment = reader.u16(h + 32);
    wavBitsPerSample = reader.u16(h + 34);
    wavLastPosition = int32_t(sizeof h);
    return m_last;
}

AudioFileClass::Result AudioFileClass::checkRiffWave(const std::filesystem::path& file)
{
    VNLogAction("AudioFileClass Method: WAVIsValid");
    m_last = {};
    if (!fileExists(file))
        return fail(Failure::Missing);
    RiffReader reader;
    if (!reader.openFile(file))
        return fail(Failure::Unreadable);
    uint8_t h[12] = {};
    const size_t have = reader.readAt(0, h, sizeof h);
    if (!headerMatches(h, have, 0, "RIFF"))
        return fail(Failure::NotRiff, 0);
    if (!headerMatches(h, have, 8, "WAVE"))
        return fail(Failure::NotWave, 8);
    return m_last;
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

std::string AudioFileClass::messageFor(Failure failure)
{
    switch (failure) {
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
