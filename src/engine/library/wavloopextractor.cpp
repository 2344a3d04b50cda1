#include "engine/library/wavloopextractor.h"

#include "engine/core/riffreader.h"
#include "engine/core/vnglobals.h"

#include <optional>

bool WAVLoopExtractor::ScanForLoops(const std::filesystem::path& file)
{
    VNLogAction("WAVLoopExtractor Method: ScanForLoops");
    totalLength = 0;
    if (file.empty()) {
        m_status = Status::NoFile;
        return false;
    }
    loopStart = 0;
    loopEnd = 0;
    loopActive = false;
    m_status = walk(file);
    return m_status == Status::Ok;
}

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
    const auto root = reader.root("RIFF", {}, true);
    if (!root)
        return Status::NotWave;
    std::optional<RiffChunk> format, data, sampler;
    auto walker = reader.children(*root);
    RiffChunk chunk;
    // A later chunk of the same kind replaces an earlier one.
    while (walker.next(chunk)) {
        if (chunk.isIgnoringCase("fmt "))
            format = chunk;
        else if (chunk.isIgnoringCase("data"))
            data = chunk;
        else if (chunk.isIgnoringCase("smpl"))
            sampler = chunk;
    }
    if (walker.status() == RiffReader::WalkStatus::ReadError)
        return Status::Unreadable;
    if (!format)
        return Status::NoFormat;
    if (!data)
        return Status::NoData;
    if (!ParseFMTChunk(reader, &*format, &*data))
        return format->dataSize < 16 ? Status::NoFormat : Status::BadFormat;
    if (sampler)
        ParseSMPL(reader, *sampler);
    return Status::Ok;
}

bool WAVLoopExtractor::ParseFMTChunk(const RiffReader& reader, const RiffChunk* format, const RiffChunk* data)
{
    VNLogAction("WAVLoopExtractor Method: ParseFMTChunk");
    uint8_t f[16];
    if (!format || !reader.readInChunk(*format, 0, f, sizeof f))
        return false;
    const int32_t channels = reader.u16(f + 2);
    const uint32_t rate = reader.u32(f + 4);
    const int32_t align = reader.u16(f + 12);
    const int32_t bits = reader.u16(f + 14);
    if (channels == 0 || rate == 0 || rate > uint32_t(INT32_MAX) || align == 0 || bits == 0)
        return false;
    numChannels = channels;
    sampleRate = int32_t(rate);
    wBlockAlign = align;
    sampleSize = bits;
    // A data chunk cut short by the end of the file counts the frames it really holds.
    sampleFrameCount = data ? int64_t(data->dataSize / uint64_t(align)) : 0;
    return true;
}

void WAVLoopExtractor::ParseSMPL(const RiffReader& reader, const RiffChunk& sampler)
{
    // Nine header fields, then the first loop: identifier, type, start, end, fraction, play count.
    uint8_t s[60];
    if (!reader.readInChunk(sampler, 0, s, sizeof s))
        return;
    const uint32_t loops = reader.u32(s + 28);
    if (loops == 0)
        return;
    const uint64_t start = reader.u32(s + 44);
    uint64_t end = reader.u32(s + 48);
    const uint64_t frames = uint64_t(sampleFrameCount);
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
    return {};
}
