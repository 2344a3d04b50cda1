#pragma once
// An audio file opened for conversion: its first audio stream, and which of its channels a
// conversion keeps (the balance). A plain PCM WAV file is read by its header alone.
#include "engine/audioimport/pcmwavsource.h"

#include <filesystem>
#include <memory>
#include <optional>

class AudioMovie {
public:
    // Null when the file can't be opened or has no audio stream.
    static std::unique_ptr<AudioMovie> open(const std::filesystem::path& file);

    const std::filesystem::path& file() const { return m_file; }
    int channels() const { return m_channels; }
    bool isStereo() const { return m_channels >= 2; } // two or more channels
    double sampleRate() const { return m_rate; }
    // 0 when the file doesn't say.
    double durationSeconds() const { return m_duration; }

    // -128 keeps the left (first) channel only, +128 the right (second) only, 0 mixes all
    // channels equally; between, the left and right channels are weighed against each other.
    // Clamped to -128..128. A mono file ignores it.
    void setBalance(int balance);
    int balance() const { return m_balance; }

    // The file's PCM WAV header, when it is a plain PCM WAV file.
    const std::optional<PcmWavSource>& pcmWav() const { return m_pcmWav; }

private:
    AudioMovie() = default;

    std::filesystem::path m_file;
    int m_channels = 0;
    double m_rate = 0;
    double m_duration = 0;
    int m_balance = 0;
    std::optional<PcmWavSource> m_pcmWav;
};
