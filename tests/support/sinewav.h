#pragma once
// Library WAV files for the bank writers' tests: a sine as 16-bit PCM in a canonical WAV file,
// or a file bent in one of the ways the writers must notice (another data id, a chunk between
// the format and the data chunk, another channel count or sample size).
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "support/riffbytes.h"

namespace testsupport {

// `frames` 16-bit mono little-endian samples of a sine at `hz`.
inline std::string sinePcm(size_t frames, double hz = 440.0, uint32_t rate = 44100)
{
    std::string data;
    data.reserve(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const auto v = int16_t(std::lround(12000.0 * std::sin(2.0 * M_PI * hz * double(i) / rate)));
        data += char(uint16_t(v) & 0xFF);
        data += char(uint16_t(v) >> 8);
    }
    return data;
}

struct SineWav {
    uint32_t rate = 44100;
    uint16_t channels = 1;
    uint16_t bits = 16;
    uint32_t dataBytes = 8820; // 4410 frames of 16-bit mono; an odd count ends in a zero byte
    std::string dataId = "data";
    std::string chunkBeforeData{}; // a whole chunk (id, size, body) put before the data chunk
    double hz = 440.0;
};

// The format fields describe `channels` and `bits`; the data are the sine's bytes all the same.
inline std::string sineWavFile(const SineWav& spec)
{
    std::string data = sinePcm(spec.dataBytes / 2, spec.hz, spec.rate);
    data.resize(spec.dataBytes, '\0');
    return list("RIFF", "WAVE",
                chunk("fmt ", fmtFields(1, spec.channels, spec.rate, spec.bits)) + spec.chunkBeforeData +
                    chunk(spec.dataId, data));
}

inline void writeSineWav(const std::filesystem::path& file, const SineWav& spec = {})
{
    writeFile(file, sineWavFile(spec));
}

}
