/*
 * Reads the header of a WAV file and reports the outcome as a Result that is both returned and
 * kept in m_last. Each read clears m_last, checks that the file exists and opens, then inspects
 * the header; failures leave through fail(), which pairs the code with its text from messageFor.
 * readFormatChunk leaves the parsing to readWavHeader and lets failureFor translate its status,
 * while checkRiffWave compares the first twelve bytes itself. The wav* fields are filled only by a
 * successful format read, apart from the compression code, so after a failure they may still hold
 * values from an earlier file.
 */
#include "engine/core/audiofileclass.h"

#include "engine/core/riffreader.h"
#include "engine/core/vnglobals.h"

#include <system_error>

namespace {

bool fileExists(const std::filesystem::path& file)
{
    // The error_code overload keeps a failing file system query from throwing; such a file counts
    // as missing.
    std::error_code ec;
    return !file.empty() && std::filesystem::exists(file, ec);
}

bool headerMatches(const uint8_t* bytes, size_t have, size_t at, std::string_view code)
{
    // `have` is the number of bytes really read, so a short file fails here instead of matching
    // against the zeros that fill the rest of the buffer.
    return have >= at + 4 && sameFourCC(std::string_view(reinterpret_cast<const char*>(bytes + at), 4), code);
}

} // namespace

AudioFileClass::Result AudioFileClass::fail(Failure failure, int64_t offset)
{
    // Storing the failure before returning it keeps lastResult(), failure() and failureMessage()
    // in step with what the caller receives.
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
    WavHeader header;
    const WavHeaderResult read = readWavHeader(reader, header, formatChunkOptions());
    // With extensiblePcm false, a file in the extensible format is refused even when its
    // sub-format is PCM.
    const Failure failure = failureFor(read, header, false);
    // NotPCM is handled apart from the other failures so that the caller can still read the
    // refused format code from wavCompressionCode. The offset reported is where the format chunk's
    // data begins, since the read itself may have ended well and have no failing position.
    if (failure == Failure::NotPCM) {
        wavCompressionCode = header.formatTag;
        return fail(failure, int64_t(header.format.dataOffset));
    }
    if (failure != Failure::None)
        return fail(failure, read.offset);
    wavCompressionCode = header.formatTag;
    wavNumOfChannels = header.channels;
    wavSamplesPerSecond = int32_t(header.sampleRate);
    wavAvgBytesPerSecond = int32_t(header.byteRate);
    wavBlockAlignment = header.blockAlign;
    wavBitsPerSample = header.bitsPerSample;
    wavLastPosition = int32_t(header.formatFieldsEnd());
    return m_last;
}

WavHeaderOptions AudioFileClass::formatChunkOptions()
{
    WavHeaderOptions options;
    options.formatFirst = true;
    options.needData = false;
    options.refuseNoSound = false;
    return options;
}

AudioFileClass::Failure AudioFileClass::failureFor(const WavHeaderResult& read, const WavHeader& header,
                                                   bool extensiblePcm)
{
    const bool pcm = header.formatTag == WavHeader::kPcm || (extensiblePcm && header.isPcm());
    switch (read.status) {
    // A missing or empty data chunk is no failure here: the format fields have been read, so only
    // the format code decides.
    case WavHeaderStatus::Ok:
    case WavHeaderStatus::NoSound:
    case WavHeaderStatus::NoData:
        return pcm ? Failure::None : Failure::NotPCM;
    case WavHeaderStatus::Unreadable:
        return Failure::Unreadable;
    case WavHeaderStatus::NotRiff:
        return Failure::NotRiff;
    case WavHeaderStatus::NotWave:
        return Failure::NotWave;
    case WavHeaderStatus::NoFormat:
    case WavHeaderStatus::FormatNotFirst:
        return Failure::FormatNotFirst;
    // With extensiblePcm false, a cut-short chunk with code 3 gives NotPCM, while code 1, or 0 for
    // a code that was never read, gives Truncated. With extensiblePcm true the result is Truncated
    // whatever the code.
    case WavHeaderStatus::FormatCutShort:
        // The format code, when it is there, is judged before the fields that are missing.
        return header.formatTag != 0 && header.formatTag != WavHeader::kPcm && !extensiblePcm ? Failure::NotPCM
                                                                                              : Failure::Truncated;
    }
    return Failure::Truncated;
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
    // A file shorter than twelve bytes is not an error at this point. One of 10 bytes that starts
    // with "RIFF" passes the first test and fails the second as NotWave at offset 8.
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
    // Moves the midpoint 128 to 0, so 0 becomes -128 and 255 becomes 127. Subtracting in 64 bits
    // avoids signed overflow for values near the bottom of int32_t.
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
