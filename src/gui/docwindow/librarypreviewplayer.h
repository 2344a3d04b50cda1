#pragma once
// The window's hidden player of library files. It reads a library WAV file (16-bit or 8-bit PCM,
// mono or stereo) and plays it through the program's preview synthesizer, in a sound slot of its
// own; Stop is raised on the GUI thread when the sound has ended or was stopped. With no
// synthesizer, or none with a free slot, it stays silent and says nothing.
#include <QObject>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <vector>

namespace platform {
class PreviewSynth;
}

class LibraryPreviewPlayer : public QObject {
    Q_OBJECT
public:
    // Where a player finds the synthesizer, asked at its first play; null: none (silent).
    using SynthSource = std::function<platform::PreviewSynth*()>;
    // The source of players made without one; the application installs its synthesizer here.
    // None installed: silent.
    static SynthSource& defaultSource();

    explicit LibraryPreviewPlayer(SynthSource synth = {}, QObject* parent = nullptr);
    ~LibraryPreviewPlayer() override;

    // Plays the file from its start; false (and silence) when it can't be read or played.
    bool play(const std::filesystem::path& file);
    void stop();
    bool isPlaying() const { return m_playing; }
    // The sound of a file as the player plays it: interleaved stereo floats and the rate; empty
    // when the file is no PCM WAV file.
    static std::vector<float> decode(const std::filesystem::path& file, int* rate);

    // How often the GUI thread looks whether the sound has played to its end.
    static constexpr int kEndCheckMs = 40;

signals:
    void Stop();

private:
    platform::PreviewSynth* synth();
    void checkEnd();

    SynthSource m_source;
    platform::PreviewSynth* m_synth = nullptr;
    bool m_asked = false;
    int m_slot = -1;
    bool m_playing = false;
    QTimer m_endCheck;
};
