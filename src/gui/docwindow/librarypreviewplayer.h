#pragma once
// The window's hidden player of library files. It reads a library WAV file (16-bit or 8-bit PCM,
// mono or stereo) and plays it through an audio output; Stop is raised on the GUI thread when
// the sound has ended or was stopped. With no audio output it stays silent and says nothing.
#include <QObject>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class LibraryPreviewPlayer : public QObject {
    Q_OBJECT
public:
    // Where decoded sound goes: start() gets a pull function (fills frames of interleaved stereo
    // floats, answers false once the sound is over) and the rate; false when there is no output.
    class Output {
    public:
        virtual ~Output() = default;
        virtual bool start(std::function<bool(float* stereo, int frames)> pull, int rate) = 0;
        virtual void stop() = 0;
    };
    // The FluidSynth audio drivers in the program's order (pulseaudio, alsa, sdl2); an output
    // that starts nothing when none of them opens.
    static std::unique_ptr<Output> systemOutput();

    explicit LibraryPreviewPlayer(std::unique_ptr<Output> output, QObject* parent = nullptr);
    ~LibraryPreviewPlayer() override;

    // Plays the file from its start; false (and silence) when it can't be read or played.
    bool play(const std::filesystem::path& file);
    void stop();
    bool isPlaying() const { return m_playing; }
    // The sound of a file as the player plays it: stereo floats and the rate; empty when the
    // file is no PCM WAV file.
    static std::vector<float> decode(const std::filesystem::path& file, int* rate);

signals:
    void Stop();

private:
    bool pull(float* stereo, int frames);
    void finished(unsigned generation);

    std::unique_ptr<Output> m_output;
    std::vector<float> m_sound;
    std::atomic<size_t> m_position{0};
    std::atomic<bool> m_endSignalled{false};
    std::atomic<unsigned> m_generation{0};
    bool m_playing = false;
};
