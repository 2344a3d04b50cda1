/*
 * Plays SoundFont presets through one FluidSynth engine and mixes sampled stereo sounds on top.
 * Callers take a channel or a sound slot, use it and give it back; -1 means none could be had.
 * Audio leaves through a driver whose thread calls renderToDriver() or, without a driver, through
 * render(); both add the slots with mixSounds(). m_mutex guards the channel table and m_soundMutex
 * the slots, so handing out channels does not hold up the mixing.
 */
#include "engine/platform/previewsynth.h"

#include "engine/platform/lazylibrary.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {
// Library previews of several windows may sound at once.
constexpr size_t kSoundSlots = 8;
}

struct PreviewSynth::Impl {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;

    // Deletes in reverse order of creation: the driver's thread uses the synth, and the synth was
    // built on the settings. Each may be null after an incomplete set-up.
    ~Impl()
    {
        if (driver)
            delete_fluid_audio_driver(driver);
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }
};

PreviewSynth::PreviewSynth(Options options) : d(std::make_unique<Impl>()), m_sampleRate(options.sampleRate)
{
    // Rounds down to whole groups of 16, with 16 as the least: 40 gives 32, and 5 gives 16.
    const int channels = options.channels < 16 ? 16 : options.channels / 16 * 16;
    m_taken.assign(size_t(channels), false);
    // Sized before a driver starts, because its thread may walk the slots at once.
    m_sounds.resize(kSoundSlots);
    // Without the library the engine has no synthesizer: every call answers "none" and stays silent.
    if (!libfluidsynth().available())
        return;
    d->settings = new_fluid_settings();
    fluid_settings_setnum(d->settings, "synth.sample-rate", options.sampleRate);
    fluid_settings_setint(d->settings, "synth.midi-channels", channels);
    // The preview banks carry their own reverb sends; the engine's reverb stays off.
    fluid_settings_setint(d->settings, "synth.reverb.active", 0);
    d->synth = new_fluid_synth(d->settings);
    if (!options.audioOutput || !d->synth)
        return;
    // Tries the drivers in this order and keeps the first that starts. If none does, render()
    // remains the way to get audio.
    for (const char* name : {"pulseaudio", "alsa", "sdl2"}) {
        if (fluid_settings_setstr(d->settings, "audio.driver", name) != FLUID_OK)
            continue;
        d->driver = new_fluid_audio_driver2(d->settings, &PreviewSynth::renderToDriver, this);
        if (d->driver) {
            m_driver = name;
            break;
        }
    }
}

// The driver goes first: its thread mixes the sound slots until it has stopped.
PreviewSynth::~PreviewSynth()
{
    d.reset();
}

PreviewSynth& PreviewSynth::shared()
{
    static PreviewSynth engine(Options{});
    return engine;
}

int PreviewSynth::openChannel()
{
    std::lock_guard lock(m_mutex);
    if (!d->synth)
        return -1;
    for (size_t c = 0; c < m_taken.size(); ++c) {
        // Index 9 in each group of 16 is the General MIDI percussion channel, so it is not handed
        // out: 16 channels give 15 usable ones.
        if (c % 16 == 9 || m_taken[c])
            continue;
        m_taken[c] = true;
        return int(c);
    }
    return -1;
}

void PreviewSynth::closeChannel(int channel)
{
    // Silenced and cleared before it is marked free; otherwise openChannel() could hand it to a
    // new user whose notes and preset would then be wiped.
    allSoundsOff(channel);
    // The channel lets go of its preset, so an unloaded bank is not kept alive by it.
    if (d->synth && channel >= 0)
        fluid_synth_unset_program(d->synth, channel);
    std::lock_guard lock(m_mutex);
    if (channel >= 0 && size_t(channel) < m_taken.size())
        m_taken[size_t(channel)] = false;
}

int PreviewSynth::channelsInUse() const
{
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (bool taken : m_taken)
        n += taken ? 1 : 0;
    return n;
}

int PreviewSynth::loadBank(const std::filesystem::path& file)
{
    if (!d->synth)
        return -1;
    // The error_code overload makes a failed file check count as no file instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return -1;
    // Ids are FluidSynth's own, counted up: a bank is never found by searching the loaded ones.
    const int id = fluid_synth_sfload(d->synth, file.c_str(), 0);
    return id == FLUID_FAILED ? -1 : id;
}

void PreviewSynth::unloadBank(int bankId)
{
    if (d->synth && bankId >= 0)
        fluid_synth_sfunload(d->synth, bankId, 0);
}

std::vector<PreviewSynth::Preset> PreviewSynth::presets(int bankId) const
{
    std::vector<Preset> list;
    if (!d->synth || bankId < 0)
        return list;
    fluid_sfont_t* sfont = fluid_synth_get_sfont_by_id(d->synth, bankId);
    if (!sfont)
        return list;
    // The iteration position is kept in the sound font, so it must be rewound before the first
    // preset is asked for.
    fluid_sfont_iteration_start(sfont);
    while (fluid_preset_t* preset = fluid_sfont_iteration_next(sfont)) {
        const char* name = fluid_preset_get_name(preset);
        list.push_back({fluid_preset_get_banknum(preset), fluid_preset_get_num(preset), name ? name : ""});
    }
    return list;
}

bool PreviewSynth::selectPreset(int channel, int bankId, int bank, int program)
{
    return d->synth && fluid_synth_program_select(d->synth, channel, bankId, bank, program) == FLUID_OK;
}

void PreviewSynth::noteOn(int channel, int key, int velocity)
{
    if (!d->synth)
        return;
    // FluidSynth turns a note-on of velocity 0 into the note-off, as MIDI has it.
    fluid_synth_noteon(d->synth, channel, key, velocity);
}

void PreviewSynth::allSoundsOff(int channel)
{
    if (d->synth && channel >= 0)
        fluid_synth_all_sounds_off(d->synth, channel);
}

std::vector<PreviewSynth::Voice> PreviewSynth::voices(int channel) const
{
    std::vector<Voice> list;
    if (!d->synth)
        return list;
    // Asks for the voices of all channels, since -1 sets no limit by id, and takes at most 256. A
    // shorter list ends in null.
    std::vector<fluid_voice_t*> all(256, nullptr);
    fluid_synth_get_voicelist(d->synth, all.data(), int(all.size()), -1);
    for (fluid_voice_t* v : all) {
        if (!v)
            break;
        if (fluid_voice_get_channel(v) == channel && fluid_voice_is_on(v))
            list.push_back({fluid_voice_get_key(v), fluid_voice_get_velocity(v)});
    }
    return list;
}

void PreviewSynth::render(float* left, float* right, int frames)
{
    // With a driver, its thread already advances the synth and the slots, and rendering here too
    // would take samples from it. The buffers are then left untouched.
    if (d->synth && !d->driver) {
        // The synth overwrites the buffers and mixSounds() adds to them, so the order matters.
        fluid_synth_write_float(d->synth, frames, left, 0, 1, right, 0, 1);
        mixSounds(left, right, frames);
    }
}

int PreviewSynth::renderToDriver(void* data, int frames, int, float*[], int nout, float* out[])
{
    auto* self = static_cast<PreviewSynth*>(data);
    // Without both a left and a right buffer, those present get silence, and neither notes nor
    // sounds advance.
    if (nout < 2 || !out[0] || !out[1]) {
        for (int c = 0; c < nout; ++c)
            if (out[c])
                std::fill(out[c], out[c] + frames, 0.0f);
        return FLUID_OK;
    }
    // The engine's notes with their effects, as its own driver would write them, then the sounds.
    fluid_synth_write_float(self->d->synth, frames, out[0], 0, 1, out[1], 0, 1);
    self->mixSounds(out[0], out[1], frames);
    for (int c = 2; c < nout; ++c)
        if (out[c])
            std::fill(out[c], out[c] + frames, 0.0f);
    return FLUID_OK;
}

void PreviewSynth::mixSounds(float* left, float* right, int frames)
{
    std::lock_guard lock(m_soundMutex);
    for (SoundSlot& slot : m_sounds) {
        if (!slot.playing || !slot.stereo)
            continue;
        const std::vector<float>& s = *slot.stereo;
        const size_t count = s.size() / 2;
        int i = 0;
        for (; i < frames; ++i) {
            // The position counts recorded frames, with a fraction. At 2.25 the output is frame 2
            // plus a quarter of the way to frame 3; the last frame has no successor and is held.
            const double at = std::floor(slot.position);
            const auto frame = static_cast<size_t>(at);
            if (frame >= count)
                break;
            // Straight-line interpolation between neighbouring recorded frames.
            const auto t = static_cast<float>(slot.position - at);
            const size_t next = frame + 1 < count ? frame + 1 : frame;
            left[i] += s[frame * 2] + (s[next * 2] - s[frame * 2]) * t;
            right[i] += s[frame * 2 + 1] + (s[next * 2 + 1] - s[frame * 2 + 1]) * t;
            slot.position += slot.step;
        }
        // Ends the sound if its frames ran out within this block, or if the next position is
        // already past the end, so soundPlaying() need not wait for another block.
        if (i < frames || static_cast<size_t>(slot.position) >= count)
            slot.playing = false;
    }
}

int PreviewSynth::openSound()
{
    // Both ways of rendering need the synth, so without it a slot could not be heard.
    if (!d->synth)
        return -1;
    std::lock_guard lock(m_soundMutex);
    for (size_t s = 0; s < m_sounds.size(); ++s) {
        if (m_sounds[s].taken)
            continue;
        m_sounds[s].taken = true;
        return int(s);
    }
    return -1;
}

void PreviewSynth::closeSound(int slot)
{
    std::shared_ptr<const std::vector<float>> released;
    {
        std::lock_guard lock(m_soundMutex);
        if (slot < 0 || size_t(slot) >= m_sounds.size())
            return;
        SoundSlot& s = m_sounds[size_t(slot)];
        // Moved out first, as the reset below could otherwise free the samples while the lock is
        // held.
        released = std::exchange(s.stereo, nullptr);
        s = SoundSlot{};
    }
    // The sound's memory goes here, outside the lock the audio thread takes.
}

bool PreviewSynth::playSound(int slot, std::shared_ptr<const std::vector<float>> stereo, double rate)
{
    // One stereo frame takes two floats. Written as !(rate > 0), the test turns away NaN as well
    // as zero and negative rates.
    if (!stereo || stereo->size() < 2 || !(rate > 0))
        return false;
    {
        std::lock_guard lock(m_soundMutex);
        if (slot < 0 || size_t(slot) >= m_sounds.size() || !m_sounds[size_t(slot)].taken)
            return false;
        SoundSlot& s = m_sounds[size_t(slot)];
        std::swap(s.stereo, stereo);
        // Recorded frames to advance per output frame: a 22050 Hz sound in a 44100 Hz engine moves
        // on by 0.5.
        s.step = rate / m_sampleRate;
        s.position = 0.0;
        s.playing = true;
    }
    // `stereo` now holds the sound replaced, let go outside the lock.
    return true;
}

void PreviewSynth::stopSound(int slot)
{
    // Declared before the lock and so destroyed after it, which frees the samples with the mutex
    // released. The slot itself stays taken until closeSound().
    std::shared_ptr<const std::vector<float>> released;
    std::lock_guard lock(m_soundMutex);
    if (slot < 0 || size_t(slot) >= m_sounds.size())
        return;
    SoundSlot& s = m_sounds[size_t(slot)];
    s.playing = false;
    released = std::exchange(s.stereo, nullptr);
}

bool PreviewSynth::soundPlaying(int slot) const
{
    std::lock_guard lock(m_soundMutex);
    return slot >= 0 && size_t(slot) < m_sounds.size() && m_sounds[size_t(slot)].playing;
}

}
