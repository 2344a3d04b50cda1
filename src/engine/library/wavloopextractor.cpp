/*
 * Scans a WAVE file into the object's public fields and turns those fields into metadata values to
 * write. Both scans go through walk, which has ParseFMTChunk store the format and frame count
 * before ParseSMPL checks a loop against that count. The outcome stays in m_status, and
 * resourceValues gives nothing unless it is Ok, so a good scan must come before WriteResources.
 * The fields outlive a scan, which matters when one object is used for several files.
 */
#include "engine/library/wavloopextractor.h"

#include "engine/core/riffreader.h"
#include "engine/core/vnglobals.h"
#include "engine/core/wavheader.h"

#include <optional>

bool WAVLoopExtractor::ScanForLoops(const std::filesystem::path& file)
{
    VNLogAction("WAVLoopExtractor Method: ScanForLoops");
    totalLength = 0;
    if (file.empty()) {
        m_status = Status::NoFile;
        return false;
    }
    // ParseSMPL leaves the loop fields alone when it finds no usable loop. Without this reset a
    // file without a loop would inherit the loop of the file scanned before it.
    loopStart = 0;
    loopEnd = 0;
    loopActive = false;
    m_status = walk(file);
    return m_status == Status::Ok;
}

// Loop values from an earlier scan stay unless this file's sampler chunk replaces them. The
// outcome is read through status().
void WAVLoopExtractor::ScanForFileData(const std::filesystem::path& file)
{
    VNLogAction("WAVLoopExtractor Method: ScanForFileData");
    m_status = file.empty() ? Status::NoFile : walk(file);
}

WAVLoopExtractor::Status WAVLoopExtractor::walk(const std::filesystem::path& file)
{
    RiffReader reader(RiffReader::ByteOrder::Little);
    if (!reader.openFile(file))
        return Status::Unreadable;
    // Any RIFF form is walked, and a later chunk of a kind replaces an earlier one.
    WavHeaderOptions options;
    options.lastChunkWins = true;
    options.anyFormType = true;
    WavHeader header;
    // Several header results share one Status: a file that isn't RIFF and one of the wrong form
    // both become NotWave, and the three format chunk failures become NoFormat.
    switch (readWavHeader(reader, header, options).status) {
    case WavHeaderStatus::Ok:
        break;
    case WavHeaderStatus::Unreadable:
        return Status::Unreadable;
    case WavHeaderStatus::NotRiff:
    case WavHeaderStatus::NotWave:
        return Status::NotWave;
    case WavHeaderStatus::NoFormat:
    case WavHeaderStatus::FormatNotFirst:
    case WavHeaderStatus::FormatCutShort:
        return Status::NoFormat;
    case WavHeaderStatus::NoSound:
        return Status::BadFormat;
    case WavHeaderStatus::NoData:
        return Status::NoData;
    }
    // Must come before ParseSMPL, which needs sampleFrameCount to limit the loop end.
    if (!ParseFMTChunk(header))
        return Status::BadFormat;
    std::optional<RiffChunk> sampler;
    // The chunks after "RIFF", its size and its form type, to the end of the file.
    auto walker = reader.walk(12, reader.size());
    RiffChunk chunk;
    // Each match overwrites the one before, so the last sampler chunk counts, as with the format
    // and data chunks.
    while (walker.next(chunk))
        if (chunk.isIgnoringCase("smpl"))
            sampler = chunk;
    // A sampler chunk that can't be used doesn't fail the scan; the file then simply adds no loop.
    if (sampler)
        ParseSMPL(reader, *sampler);
    return Status::Ok;
}

bool WAVLoopExtractor::ParseFMTChunk(const WavHeader& header)
{
    VNLogAction("WAVLoopExtractor Method: ParseFMTChunk");
    // The test comes before the first assignment, so a refused header leaves the format fields as
    // they were. A rate above INT32_MAX would not fit sampleRate.
    if (header.blockAlign == 0 || header.bitsPerSample == 0 || header.sampleRate > uint32_t(INT32_MAX))
        return false;
    numChannels = header.channels;
    sampleRate = int32_t(header.sampleRate);
    wBlockAlign = header.blockAlign;
    sampleSize = header.bitsPerSample;
    // A data chunk cut short by the end of the file counts the frames it really holds.
    sampleFrameCount = int64_t(header.frames());
    return true;
}

void WAVLoopExtractor::ParseSMPL(const RiffReader& reader, const RiffChunk& sampler)
{
    // Nine header fields, then the first loop: identifier, type, start, end, fraction, play count.
    uint8_t s[60];
    // The 60 bytes are 36 of header and 24 for the first loop. A shorter chunk can't hold a whole
    // loop and is ignored.
    if (!reader.readInChunk(sampler, 0, s, sizeof s))
        return;
    const uint32_t loops = reader.u32(s + 28);
    if (loops == 0)
        return;
    // The first loop begins at byte 36; its start is 8 bytes in, at 44, and its end 12 bytes in,
    // at 48.
    const uint64_t start = reader.u32(s + 44);
    uint64_t end = reader.u32(s + 48);
    const uint64_t frames = uint64_t(sampleFrameCount);
    // With 1000 frames, a loop from 200 to 1500 is cut to 200 to 1000. One from 1000 to 1500
    // becomes 1000 to 1000 and is refused below for having no length.
    if (end > frames)
        end = frames;
    // A loop from 0 to 0 stands for the whole sample; any other loop must have a length.
    if (!(start == 0 && end == 0) && start >= end)
        return;
    loopActive = true;
    loopStart = int64_t(start);
    loopEnd = int64_t(end);
}

std::optional<blup::Values> WAVLoopExtractor::resourceValues(int32_t pan)
{
    // Only the values of a good scan are ever written.
    if (m_status != Status::Ok)
        return std::nullopt;
    // Changes the object, not just the result: a 0 to 0 loop, or no loop at all, becomes the whole
    // sample. loopActive still tells the two apart.
    if (loopStart == 0 && loopEnd == 0)
        loopEnd = sampleFrameCount;
    blup::Values v;
    v.loopStart = loopStart;
    v.loopEnd = loopEnd;
    v.totalLength = totalLength;
    v.channels = numChannels;
    v.frames = sampleFrameCount;
    v.sampleSize = sampleSize;
    v.rate = sampleRate;
    v.longName = "hello";
    v.pan = pan;
    v.loopActive = loopActive;
    return v;
}

// `file` is not compared with the scanned path, so the caller must pass the file these values
// belong to. False comes from an empty path, a scan that was not good, or blup::write itself.
bool WAVLoopExtractor::WriteResources(const std::filesystem::path& file, int32_t pan, platform::DurableBatch* batch)
{
    VNLogAction("WAVLoopExtractor Method: WriteResources");
    bool written = false;
    if (!file.empty())
        if (const std::optional<blup::Values> v = resourceValues(pan))
            written = blup::write(file, *v, blup::Names::Wave, batch);
    VNLogAction("WAVLoopExtractor Method: Exit WriteResources");
    return written;
}

std::string WAVLoopExtractor::failureMessage() const
{
    switch (m_status) {
    case Status::Ok:
        return {};
    case Status::NoFile:
        return "No file was given.";
    case Status::Unreadable:
        return "The file could not be read.";
    case Status::NotWave:
        return "The file is not a WAVE file.";
    case Status::NoFormat:
        return "The file has no complete format chunk.";
    case Status::NoData:
        return "The file has no data chunk.";
    case Status::BadFormat:
        return "The file's format chunk describes no playable sound.";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return {};
}
