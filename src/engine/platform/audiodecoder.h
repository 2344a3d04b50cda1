#pragma once
// The first audio stream of a file, decoded through FFmpeg. Shared by everything that reads
// outside audio: the import converter and the library export. Only a regular file is opened (a
// FIFO with an audio name would block). A WAV or AIFF file, told by its first bytes, is opened
// with its demuxer named rather than probed for.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

extern "C" {
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
}

namespace platform {

class AudioDecoder {
public:
    // Null when the file can't be opened, holds no audio stream, or its decoder can't start.
    static std::unique_ptr<AudioDecoder> open(const std::filesystem::path& file);
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    // The decoder, opened, with a known channel layout (a default one when the file gives none),
    // at least one channel and a positive rate.
    const AVCodecContext& codec() const { return *m_codec; }
    int channels() const;
    int sampleRate() const;
    // The stream's (or else the file's) duration in seconds; 0 when the file doesn't say.
    double durationSeconds() const;

    // Decodes the stream to its end, handing over every decoded frame. A non-zero answer of
    // onFrame ends the decoding and is returned; otherwise 0 at the end, or a negative FFmpeg
    // error when the stream can't be decoded. onPacket, when given, hears the fraction done
    // (0 to 1, from the packet's time over the duration) before each packet of the stream is
    // decoded; it stays silent when the duration is unknown.
    int decode(const std::function<int(const AVFrame&)>& onFrame, const std::function<void(double)>& onPacket = {});

private:
    AudioDecoder() = default;

    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    int m_stream = -1;
};

}
