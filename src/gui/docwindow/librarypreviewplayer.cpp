/*
 * Decodes a PCM sound file to stereo floats and plays it through a synthesizer slot that is opened
 * once and held until destruction. A play stops the earlier sound, decodes the file, fetches the
 * synthesizer and starts a polling timer; the timer's check ends in stop once the synthesizer
 * reports the sound over. The m_playing flag ties these together and lets stop raise its signal
 * once for each sound that was started.
 */
#include "gui/docwindow/librarypreviewplayer.h"

#include "engine/core/sampledatacopier.h"
#include "engine/platform/previewsynth.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <utility>

LibraryPreviewPlayer::SynthSource& LibraryPreviewPlayer::defaultSource()
{
    static SynthSource source;
    return source;
}

LibraryPreviewPlayer::LibraryPreviewPlayer(SynthSource synth, QObject* parent)
    : QObject(parent), m_source(std::move(synth))
{
    // The end of a sound is looked for here rather than told from the audio thread, which
    // neither allocates nor posts events.
    m_endCheck.setInterval(kEndCheckMs);
    connect(&m_endCheck, &QTimer::timeout, this, &LibraryPreviewPlayer::checkEnd);
}

LibraryPreviewPlayer::~LibraryPreviewPlayer()
{
    // Only the slot is given back. The synthesizer is not owned here, so it must outlive the
    // player.
    if (m_synth && m_slot >= 0)
        m_synth->closeSound(m_slot);
}

platform::PreviewSynth* LibraryPreviewPlayer::synth()
{
    if (!m_asked) {
        // Set before the source is asked, so a null synthesizer or a refused slot is remembered
        // too. A source installed after the first play goes unnoticed by this player.
        m_asked = true;
        const SynthSource& source = m_source ? m_source : defaultSource();
        m_synth = source ? source() : nullptr;
        if (m_synth)
            m_slot = m_synth->openSound();
    }
    return m_slot >= 0 ? m_synth : nullptr;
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
    // A file shorter than its header claims is cut to what was read. The division below then drops
    // a partial frame: 10 bytes of 16-bit stereo make 2 frames.
    data.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    const size_t frameBytes = static_cast<size_t>(bytes) * static_cast<size_t>(probe.channels);
    const size_t frames = data.size() / frameBytes;
    std::vector<float> stereo(frames * 2);
    for (size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < 2; ++c) {
            // The min sends both outputs to the single channel of a mono file. In 16-bit data,
            // frame 3 on the right is read at byte 3 * 4 + 2 = 14 for stereo and at byte 6 for
            // mono.
            const size_t at = f * frameBytes + static_cast<size_t>(std::min(c, probe.channels - 1) * bytes);
            float v;
            // 8-bit samples are unsigned around 128, so 0 gives -1.0 and 128 gives 0. 16-bit
            // samples are signed with the low byte first, so bytes 0x00 0x80 give -32768, which is
            // -1.0.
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
    // This raises Stop for a sound still playing, even if the new file then turns out to be
    // unplayable.
    stop();
    int rate = 0;
    auto sound = std::make_shared<const std::vector<float>>(decode(file, &rate));
    platform::PreviewSynth* engine = synth();
    if (sound->empty() || !engine)
        return false;
    m_playing = engine->playSound(m_slot, std::move(sound), rate);
    if (m_playing)
        m_endCheck.start();
    return m_playing;
}

void LibraryPreviewPlayer::checkEnd()
{
    if (m_playing && m_synth && m_synth->soundPlaying(m_slot))
        return;
    stop();
}

void LibraryPreviewPlayer::stop()
{
    m_endCheck.stop();
    // The flag is set only after playSound succeeded, so past this point m_synth is not null and
    // the slot is open.
    if (!m_playing)
        return;
    m_synth->stopSound(m_slot);
    // Cleared before the signal: a slot that calls play again runs into stop, which would
    // otherwise raise Stop a second time.
    m_playing = false;
    emit Stop();
}
