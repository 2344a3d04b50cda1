#include "engine/audioimport/audiomovie.h"

#include "engine/platform/audiodecoder.h"

#include <algorithm>
#include <system_error>

std::unique_ptr<AudioMovie> AudioMovie::open(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return nullptr;
    if (std::optional<PcmWavSource> wav = PcmWavSource::read(file)) {
        std::unique_ptr<AudioMovie> movie(new AudioMovie);
        movie->m_file = file;
        movie->m_channels = wav->channels;
        movie->m_rate = wav->rate;
        movie->m_duration = double(wav->frames) / wav->rate;
        movie->m_pcmWav = wav;
        return movie;
    }
    const auto decoder = platform::AudioDecoder::open(file);
    if (!decoder)
        return nullptr;
    std::unique_ptr<AudioMovie> movie(new AudioMovie);
    movie->m_file = file;
    movie->m_channels = decoder->channels();
    movie->m_rate = decoder->sampleRate();
    movie->m_duration = decoder->durationSeconds();
    return movie;
}

void AudioMovie::setBalance(int balance)
{
    m_balance = std::clamp(balance, -128, 128);
}
