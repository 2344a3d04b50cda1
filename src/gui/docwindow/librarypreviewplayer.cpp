#include "gui/docwindow/librarypreviewplayer.h"

#include "engine/core/sampledatacopier.h"
#include "engine/platform/lazylibrary.h"

#include <fluidsynth.h>

#include <QMetaObject>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {

class FluidOutput final : public LibraryPreviewPlayer::Output {
public:
    ~FluidOutput() override { stop(); }

    bool start(std::function<bool(float*, int)> pull, int rate) override
    {
        stop();
        m_pull = std::move(pull);
        if (!platform::libfluidsynth().available())
            return false;
        m_settings = new_fluid_settings();
        if (!m_settings)
            return false;
        fluid_settings_setnum(m_settings, "synth.sample-rate", rate);
        for (const char* driver : {"pulseaudio", "alsa", "sdl2"}) {
            if (fluid_settings_setstr(m_settings, "audio.driver", driver) != FLUID_OK)
                continue;
            m_driver = new_fluid_audio_driver2(m_settings, &FluidOutput::render, this);
            if (m_driver)
                return true;
        }
        stop();
        return false;
    }

    void stop() override
    {
        if (m_driver)
            delete_fluid_audio_driver(m_driver);
        m_driver = nullptr;
        if (m_settings)
            delete_fluid_settings(m_settings);
        m_settings = nullptr;
    }

private:
    static int render(void* data, int len, int, float**, int nout, float** out)
    {
        auto* self = static_cast<FluidOutput*>(data);
        std::vector<float> stereo(static_cast<size_t>(len) * 2, 0.0f);
        self->m_pull(stereo.data(), len);
        for (int i = 0; i < len; ++i)
            for (int c = 0; c < nout; ++c)
                if (out[c])
                    out[c][i] = stereo[static_cast<size_t>(i) * 2 + static_cast<size_t>(c % 2)];
        return FLUID_OK;
    }

    std::function<bool(float*, int)> m_pull;
    fluid_settings_t* m_settings = nullptr;
    fluid_audio_driver_t* m_driver = nullptr;
};

} // namespace

std::unique_ptr<LibraryPreviewPlayer::Output> LibraryPreviewPlayer::systemOutput()
{
    return std::make_unique<FluidOutput>();
}

LibraryPreviewPlayer::LibraryPreviewPlayer(std::unique_ptr<Output> output, QObject* parent)
    : QObject(parent), m_output(std::move(output))
{
}

LibraryPreviewPlayer::~LibraryPreviewPlayer()
{
    if (m_output)
        m_output->stop();
}

std::vector<float> LibraryPreviewPlayer::decode(const std::filesystem::path& file, int* rate)
{
    const SampleDataCopier::Probe probe = SampleDataCopier::probe(file);
    const int bytes = probe.bitsPerSample / 8;
    if (!probe.ok() || (bytes != 1 && bytes != 2) || probe.channels < 1 || probe.channels > 2 || probe.sampleRate <= 0)
        return {};
    std::ifstream in(file, std::ios::binary);
    in.seekg(probe.headerPosition + 8);
    std::vector<unsigned char> data(probe.dataBytes);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    data.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    const size_t frameBytes = static_cast<size_t>(bytes) * static_cast<size_t>(probe.channels);
    const size_t frames = data.size() / frameBytes;
    std::vector<float> stereo(frames * 2);
    for (size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < 2; ++c) {
            const size_t at = f * frameBytes + static_cast<size_t>(std::min(c, probe.channels - 1) * bytes);
            float v;
            if (bytes == 1)
                v = static_cast<float>(static_cast<int>(data[at]) - 128) / 128.0f;
            else
                v = static_cast<float>(static_cast<int16_t>(data[at] | (data[at + 1] << 8))) / 32768.0f;
            stereo[f * 2 + static_cast<size_t>(c)] = v;
        }
    }
    if (rate)
        *rate = probe.sampleRate;
    return stereo;
}

bool LibraryPreviewPlayer::play(const std::filesystem::path& file)
{
    stop();
    int rate = 0;
    std::vector<float> sound = decode(file, &rate);
    if (sound.empty() || !m_output)
        return false;
    m_sound = std::move(sound);
    ++m_generation;
    m_position = 0;
    m_endSignalled = false;
    m_playing = m_output->start([this](float* stereo, int frames) { return pull(stereo, frames); }, rate);
    return m_playing;
}

bool LibraryPreviewPlayer::pull(float* stereo, int frames)
{
    const size_t at = m_position.load();
    const size_t wanted = static_cast<size_t>(frames) * 2;
    const size_t left = at < m_sound.size() ? m_sound.size() - at : 0;
    const size_t n = std::min(wanted, left);
    std::memcpy(stereo, m_sound.data() + at, n * sizeof(float));
    std::fill(stereo + n, stereo + wanted, 0.0f);
    m_position = at + n;
    if (n < wanted && !m_endSignalled.exchange(true)) {
        const unsigned generation = m_generation.load();
        QMetaObject::invokeMethod(
            this, [this, generation] { finished(generation); }, Qt::QueuedConnection);
    }
    return n == wanted;
}

void LibraryPreviewPlayer::finished(unsigned generation)
{
    // The end of a sound that has since been replaced by another one is no news.
    if (!m_playing || generation != m_generation.load())
        return;
    stop();
}

void LibraryPreviewPlayer::stop()
{
    if (!m_playing)
        return;
    m_output->stop();
    m_playing = false;
    m_sound.clear();
    emit Stop();
}
