#include "engine/audioimport/pcmwavsource.h"

#include "engine/core/riffreader.h"

#include <array>

std::optional<PcmWavSource> PcmWavSource::read(const std::filesystem::path& file)
{
    RiffReader reader;
    if (!reader.openFile(file))
        return std::nullopt;
    const std::optional<RiffChunk> root = reader.root("RIFF", "WAVE");
    if (!root)
        return std::nullopt;
    const std::optional<RiffChunk> fmt = reader.find(*root, "fmt ");
    const std::optional<RiffChunk> data = reader.find(*root, "data");
    std::array<uint8_t, 16> f{};
    if (!fmt || !data || !reader.readInChunk(*fmt, 0, f.data(), f.size()))
        return std::nullopt;
    PcmWavSource s;
    const uint16_t format = reader.u16(&f[0]);
    s.channels = reader.u16(&f[2]);
    const uint32_t rate = reader.u32(&f[4]);
    s.blockAlign = reader.u16(&f[12]);
    s.bits = reader.u16(&f[14]);
    const bool bitsOk = s.bits == 8 || s.bits == 16 || s.bits == 24 || s.bits == 32;
    if (format != 1 || s.channels < 1 || s.channels > 8 || rate < 1 || rate > 0x7FFFFFFF || !bitsOk ||
        s.blockAlign != s.channels * s.bits / 8)
        return std::nullopt;
    s.rate = int32_t(rate);
    s.dataOffset = data->dataOffset;
    s.frames = data->dataSize / uint64_t(s.blockAlign);
    return s;
}
