#include "bankreaders/dlswaveextractor.h"

#include "core/riffreader.h"
#include "core/riffwriter.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace {
// A plain PCM format chunk's fields; an 18-byte chunk adds only the extension size after them.
constexpr uint32_t kPcmFormatBytes = 16;
}

DLSWaveExtractor::Status DLSWaveExtractor::write(const std::filesystem::path& bank, uint64_t wavePosition,
                                                 const std::filesystem::path& target)
{
    RiffReader in;
    if (!in.openFile(bank))
        return Status::BankUnreadable;
    const auto wave = in.chunkAt(wavePosition);
    if (!wave || !wave->is("LIST") || !wave->container)
        return Status::NotAWave;

    std::optional<RiffChunk> format;
    std::optional<RiffChunk> data;
    auto walk = in.children(*wave);
    RiffChunk chunk;
    while ((!format || !data) && walk.next(chunk)) {
        if (!format && chunk.is("fmt "))
            format = chunk;
        else if (!data && chunk.is("data"))
            data = chunk;
    }
    if (!format || format->truncated() || format->size < kPcmFormatBytes || format->size > kMaxFormatBytes)
        return Status::NoFormat;
    if (!data || data->truncated())
        return Status::NoData;

    auto fields = in.readChunk(*format, kMaxFormatBytes);
    if (!fields)
        return Status::BankUnreadable;
    if (fields->size() == kPcmFormatBytes + 2)
        fields->resize(kPcmFormatBytes);

    const uint64_t wavBytes = 4 + 8 + fields->size() + (fields->size() & 1u) + 8 + data->size + (data->size & 1u);
    if (wavBytes > std::numeric_limits<uint32_t>::max())
        return Status::TooLarge;

    RiffWriter out;
    if (!out.openReplacing(target))
        return Status::TargetError;
    out.beginList("RIFF", "WAVE", uint32_t(wavBytes));
    out.writeChunk("fmt ", fields->data(), uint32_t(fields->size()));
    out.beginChunk("data", data->size);
    std::vector<uint8_t> block(size_t(std::min<uint64_t>(kBlockBytes, data->size)));
    uint64_t from = data->dataOffset;
    uint64_t left = data->size;
    while (left > 0 && out.ok()) {
        const size_t n = size_t(std::min<uint64_t>(left, block.size()));
        if (!in.readExact(from, block.data(), n))
            return Status::BankUnreadable; // the writer removes its temporary file
        out.writeBytes(block.data(), n);
        from += n;
        left -= n;
    }
    out.endChunk();
    out.endChunk();
    return out.commit() ? Status::Ok : Status::TargetError;
}

std::string DLSWaveExtractor::statusMessage(Status status)
{
    switch (status) {
    case Status::Ok:
        return {};
    case Status::BankUnreadable:
        return "the sound bank could not be read";
    case Status::NotAWave:
        return "no wave stands where the bank's wave pool places it";
    case Status::NoFormat:
        return "the wave has no usable format chunk";
    case Status::NoData:
        return "the wave's sample data are missing or cut short";
    case Status::TooLarge:
        return "the wave is too large for a WAV file";
    case Status::TargetError:
        return "the library file could not be written";
    }
    return {};
}
