#pragma once
// The program's one software synthesizer for auditions: a FluidSynth engine whose MIDI channels
// are handed out to preview players, each of which loads its own bank and selects presets of that
// bank by the bank's id. With an audio output it plays through the first driver that opens
// (pulseaudio, alsa, sdl2); when none opens it runs with no output ("null") and stays silent.
// Without an output (tests, benchmarks) its sound is pulled with render().
//
// Beside the notes it plays recorded sound (a library file's preview): each player of such sound
// takes a sound slot, and the slots are mixed into the same output, resampled to its rate. The
// audio thread neither allocates nor frees for them: a sound is handed over whole, and the
// thread that replaces or stops it lets it go.
//
// Every call may come from any thread: FluidSynth's own lock guards the engine, and small locks
// guard the channel table and the sound slots.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class PreviewSynth {
public:
    struct Options {
        bool audioOutput = true;
        double sampleRate = 44100.0;
        int channels = 64; // a multiple of 16
    };
    explicit PreviewSynth(Options options);
    ~PreviewSynth();
    PreviewSynth(const PreviewSynth&) = delete;
    PreviewSynth& operator=(const PreviewSynth&) = delete;

    // The application's engine, with an audio output, made on first use; its driver is written
    // to the session log then.
    static PreviewSynth& shared();

    // "pulseaudio", "alsa", "sdl2", or "null" when no output runs.
    const std::string& driverName() const { return m_driver; }
    double sampleRate() const { return m_sampleRate; }

    // A free channel, never a drum channel (9 of each 16); -1 when none is free.
    int openChannel();
    // Silences the channel and gives it back.
    void closeChannel(int channel);
    int channelsInUse() const;

    // Loads a SoundFont bank; its id (0 or more), or -1 when it can't be read.
    int loadBank(const std::filesystem::path& file);
    void unloadBank(int bankId);
    // The presets of a loaded bank in the bank's order.
    struct Preset {
        int bank = 0;
        int program = 0;
        std::string name;
    };
    std::vector<Preset> presets(int bankId) const;
    // Puts a preset of that bank (found by its id) on the channel; false when it has none such.
    bool selectPreset(int channel, int bankId, int bank, int program);

    // A note-on; velocity 0 ends the note.
    void noteOn(int channel, int key, int velocity);
    void allSoundsOff(int channel);

    // The notes sounding on a channel now: key and velocity of each voice not yet released.
    struct Voice {
        int key = 0;
        int velocity = 0;
    };
    std::vector<Voice> voices(int channel) const;

    // ---- recorded sound
    // A free sound slot; -1 when none is free or there is no engine.
    int openSound();
    // Stops the slot's sound and gives the slot back.
    void closeSound(int slot);
    // Plays interleaved stereo frames recorded at `rate` in the slot from their start, in place
    // of what it played; false for an empty sound, a rate of 0 or less, or a slot not open.
    bool playSound(int slot, std::shared_ptr<const std::vector<float>> stereo, double rate);
    void stopSound(int slot);
    // Whether the slot's sound is still playing: false once it has played to its end or stopped.
    bool soundPlaying(int slot) const;

    // Renders frames of stereo sound (an engine without an output only).
    void render(float* left, float* right, int frames);

private:
    struct Impl;
    struct SoundSlot {
        bool taken = false;
        bool playing = false;
        std::shared_ptr<const std::vector<float>> stereo;
        double step = 1.0;     // recorded frames per output frame
        double position = 0.0; // in recorded frames
    };
    static int renderToDriver(void* data, int frames, int nfx, float* fx[], int nout, float* out[]);
    // Adds the playing sounds to the frames (any thread, the audio thread's included).
    void mixSounds(float* left, float* right, int frames);

    std::unique_ptr<Impl> d;
    std::string m_driver = "null";
    double m_sampleRate;
    mutable std::mutex m_mutex;
    std::vector<bool> m_taken;
    mutable std::mutex m_soundMutex;
    std::vector<SoundSlot> m_sounds;
};

}
