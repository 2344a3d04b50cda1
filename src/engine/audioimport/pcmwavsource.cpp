#include "engine/audioimport/pcmwavsource.h"

#include "engine/core/wavheader.h"

std::optional<PcmWavSource> PcmWavSource::read(const std::filesystem::path& file)
{
    WavHeader header;
    if (!readWavHeader(file, header))
        return std::nullopt;
    PcmWavSource s;
    s.channels = header.channels;
    s.blockAlign = header.blockAlign;
    s.bits = header.bitsPerSample;
    const bool bitsOk = s.bits == 8 || s.bits == 16 || s.bits == 24 || s.bits == 32;
    if (!header.isPcm() || s.channels > 8 || header.sampleRate > 0x7FFFFFFF || !bitsOk ||
        s.blockAlign != s.channels * s.bits / 8)
        return std::nullopt;
    s.rate = int32_t(header.sampleRate);
    s.dataOffset = header.dataOffset();
    s.frames = header.frames();
    return s;
}
