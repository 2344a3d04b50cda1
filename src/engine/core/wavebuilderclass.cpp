/*
 * Cuts a run of 16-bit points out of a sound bank, either into a mono WAV file or into memory.
 * Both routes test the requested range against the bank's real size before a point is copied, and
 * they answer with a Status that statusMessage turns into a sentence. The temporary-file route
 * gets a file from the private folder first and then passes its path to the same WAV writer, so it
 * shares those tests. No state is kept between calls.
 */
#include "engine/core/wavebuilderclass.h"

#include "engine/core/exceptions.h"
#include "engine/core/mono16wavwriter.h"
#include "engine/core/riffreader.h"
#include "engine/core/riffwriter.h"
#include "engine/core/vnglobals.h"

#include <bit>
#include <limits>
#include <system_error>
#include <vector>

// ReadSamplePoints puts the bank's bytes straight into int16_t values, so the bytes 0x34 0x12
// become 0x1234 only on a little-endian machine.
static_assert(std::endian::native == std::endian::little, "bank points are read into memory as they lie");

namespace {
// The most that one read takes, 1 MiB, so memory use stays bounded however long the sample is.
constexpr size_t kBlockSize = size_t(1) << 20;
// Taken off the 32-bit limit below, so that header and data together still fit a 32-bit size.
constexpr uint64_t kHeaderSize = 44;
}

WaveBuilderClass::Status WaveBuilderClass::CreateWaveFile(const std::filesystem::path& source,
                                                          const std::filesystem::path& target, int32_t sampleRate,
                                                          int64_t dataOffset, int64_t start, int64_t end,
                                                          std::optional<uint64_t> sampleCount)
{
    VNLogAction("WaveBuilderClass Method: CreateWaveFile");
    if (source.empty() || target.empty())
        return Status::Missing;
    std::error_code ec;
    if (!std::filesystem::exists(source, ec))
        return Status::Missing;

    RiffReader bank;
    if (!bank.openFile(source))
        return Status::SourceError;
    // These tests come before the arithmetic: they keep end - start from overflowing and the
    // subtraction from bank.size() from wrapping around.
    if (dataOffset < 0 || start < 0 || end < start || uint64_t(dataOffset) > bank.size())
        return Status::BadRange;
    // An odd last byte is dropped: a bank of 1041 bytes with dataOffset 1000 has 41 / 2 = 20
    // points. The caller's count can lower this number but not raise it.
    uint64_t points = (bank.size() - uint64_t(dataOffset)) / 2;
    if (sampleCount && *sampleCount < points)
        points = *sampleCount;
    // The difference is below 2^63, so doubling it can't overflow. The largest even count that
    // passes is 4294967250 bytes, or 2147483625 points.
    const uint64_t byteCount = 2 * uint64_t(end - start);
    if (uint64_t(end) > points || byteCount > std::numeric_limits<uint32_t>::max() - kHeaderSize)
        return Status::BadRange;

    // Two different paths can lead to one file, through a link for example, and writing the target
    // would then destroy the bank. For a target that doesn't exist yet the call gives false and
    // the work goes on.
    if (std::filesystem::equivalent(source, target, ec))
        return Status::TargetError;
    RiffWriter wav;
    if (!wav.open(target))
        return Status::TargetError;
    beginMono16Wave(wav, uint32_t(sampleRate));

    // An empty range (start equal to end) gives an empty block and skips the loop, so the WAV gets
    // no sample bytes.
    std::vector<uint8_t> block(size_t(std::min<uint64_t>(kBlockSize, byteCount)));
    // With dataOffset 1000, start 10 and end 20, reading begins at byte 1020 and takes 20 bytes.
    uint64_t from = uint64_t(dataOffset) + 2 * uint64_t(start);
    uint64_t left = byteCount;
    bool readOk = true;
    while (left > 0 && wav.ok()) {
        const size_t n = size_t(std::min<uint64_t>(left, block.size()));
        if (!bank.readExact(from, block.data(), n)) {
            readOk = false;
            break;
        }
        wav.writeBytes(block.data(), n);
        from += n;
        left -= n;
    }
    endMono16Wave(wav);
    const bool written = wav.close();
    // A failed read is reported ahead of a failed write; either way the partial file goes.
    if (!readOk || !written) {
        std::filesystem::remove(target, ec);
        return readOk ? Status::TargetError : Status::SourceError;
    }
    return Status::Ok;
}

WaveBuilderClass::Status WaveBuilderClass::ReadSamplePoints(const std::filesystem::path& source, int64_t dataOffset,
                                                            int64_t start, int64_t end,
                                                            std::optional<uint64_t> sampleCount,
                                                            std::vector<int16_t>& points)
{
    // Cleared first, so a failed call never leaves the points of an earlier one.
    points.clear();
    if (source.empty())
        return Status::Missing;
    RiffReader bank;
    if (!bank.openFile(source)) {
        std::error_code ec;
        // Asked only after the open failed, to tell an absent bank from an unreadable one.
        return std::filesystem::exists(source, ec) ? Status::SourceError : Status::Missing;
    }
    if (dataOffset < 0 || start < 0 || end < start || uint64_t(dataOffset) > bank.size())
        return Status::BadRange;
    uint64_t available = (bank.size() - uint64_t(dataOffset)) / 2;
    if (sampleCount && *sampleCount < available)
        available = *sampleCount;
    const uint64_t byteCount = 2 * uint64_t(end - start);
    // The WAV size limit holds here too, so both methods accept the same ranges.
    if (uint64_t(end) > available || byteCount > std::numeric_limits<uint32_t>::max() - kHeaderSize)
        return Status::BadRange;
    // The file holds at least this much (checked above), so the allocation is bounded by it.
    points.resize(size_t(end - start));
    // The bank's points are little-endian, as this machine's are.
    if (!bank.readExact(uint64_t(dataOffset) + 2 * uint64_t(start), points.data(), size_t(byteCount))) {
        // A failed read may have filled part of the buffer; the caller gets none of it.
        points.clear();
        return Status::SourceError;
    }
    return Status::Ok;
}

std::filesystem::path WaveBuilderClass::CreateWaveFileInTemp(const std::filesystem::path& source, int32_t sampleRate,
                                                             int64_t dataOffset, int64_t start, int64_t end,
                                                             std::optional<uint64_t> sampleCount, Status& status,
                                                             PrivateTempDir& folder)
{
    std::filesystem::path target;
    try {
        target = folder.createFile(".wav");
    } catch (const RuntimeException&) {
        status = Status::TargetError;
        return {};
    }
    status = CreateWaveFile(source, target, sampleRate, dataOffset, start, end, sampleCount);
    // A range refused before writing leaves the file from createFile in place, so it is removed
    // here. If CreateWaveFile has already removed it, this second remove does nothing.
    if (status != Status::Ok) {
        std::error_code ec;
        std::filesystem::remove(target, ec);
        return {};
    }
    return target;
}

std::string WaveBuilderClass::statusMessage(Status status)
{
    switch (status) {
    case Status::Ok:
        return {};
    case Status::Missing:
        return "The sound bank file could not be found.";
    case Status::BadRange:
        return "The sample lies outside the sound bank's sample data.";
    case Status::SourceError:
        return "The sound bank file could not be read.";
    case Status::TargetError:
        return "The temporary audio file could not be written.";
    }
    return {};
}
