#include "audioconvert/audiomovie.h"

#include "platform/audiodecoder.h"

#include <algorithm>

std::unique_ptr<AudioMovie> AudioMovie::open(const std::filesystem::path& file)
{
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
