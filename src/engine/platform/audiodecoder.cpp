/*
 * Opens an audio file with FFmpeg and hands its decoded frames to a callback. open picks a
 * demuxer, the first audio stream and a decoder, and returns an object only when all of them are
 * ready. decode then moves packets from the demuxer to the codec and passes on the frames that
 * come out. Both FFmpeg contexts belong to the object and are shared by its methods. Nothing here
 * rewinds, so decode is a single pass and a second one needs a freshly opened object.
 */
#include "engine/platform/audiodecoder.h"

#include "engine/platform/lazylibrary.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>
#include <system_error>

namespace platform {

namespace {

// Lets decode return from any point without leaking. The free functions take the pointer's address
// because they also null it; here that is only the local copy.
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

int firstAudioStream(const AVFormatContext& format)
{
    for (unsigned i = 0; i < format.nb_streams; ++i)
        if (format.streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            return int(i);
    return -1;
}

// The demuxer for a file whose first bytes say what it is (the WAV and AIFF files we and most
// tools write); none for anything else, which FFmpeg then probes.
const AVInputFormat* knownFormat(const std::filesystem::path& file)
{
    std::array<char, 12> head{};
    std::ifstream in(file, std::ios::binary);
    // A file shorter than 12 bytes fails this read and is left to FFmpeg's probing.
    if (!in.read(head.data(), head.size()))
        return nullptr;
    // Bytes 0 to 3 hold the container's identifier and bytes 8 to 11 its form; the size between
    // them is not looked at.
    const std::string_view id(head.data(), 4), form(head.data() + 8, 4);
    if ((id == "RIFF" || id == "RF64") && form == "WAVE")
        return av_find_input_format("wav");
    if (id == "FORM" && (form == "AIFF" || form == "AIFC"))
        return av_find_input_format("aiff");
    return nullptr;
}

}

// Gives null on any failure. Once `d` exists, an early return destroys it, and the destructor
// frees whatever had been set up by then.
std::unique_ptr<AudioDecoder> AudioDecoder::open(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || !ffmpegAvailable())
        return nullptr;
    std::unique_ptr<AudioDecoder> d(new AudioDecoder);
    const AVInputFormat* known = knownFormat(file);
    // A failed avformat_open_input frees the context and nulls the pointer, so the second attempt
    // starts clean. Without a known format the first attempt has already probed, and there is no
    // second.
    if (avformat_open_input(&d->m_format, file.c_str(), known, nullptr) < 0) {
        // A damaged header may still be something FFmpeg recognises by probing.
        if (!known || avformat_open_input(&d->m_format, file.c_str(), nullptr, nullptr) < 0)
            return nullptr;
    }
    // Reads some packets to fill in stream details the header may leave out.
    if (avformat_find_stream_info(d->m_format, nullptr) < 0)
        return nullptr;
    d->m_stream = firstAudioStream(*d->m_format);
    if (d->m_stream < 0)
        return nullptr;
    const AVCodecParameters* parameters = d->m_format->streams[d->m_stream]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    if (!decoder)
        return nullptr;
    d->m_codec = avcodec_alloc_context3(decoder);
    if (!d->m_codec || avcodec_parameters_to_context(d->m_codec, parameters) < 0 ||
        avcodec_open2(d->m_codec, decoder, nullptr) < 0)
        return nullptr;
    // A file can state a channel count without saying which channels they are; 2 channels then get
    // FFmpeg's default of stereo.
    if (d->m_codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&d->m_codec->ch_layout, d->m_codec->ch_layout.nb_channels);
    if (d->m_codec->ch_layout.nb_channels < 1 || d->m_codec->sample_rate < 1)
        return nullptr;
    // Only the chosen stream is read.
    for (unsigned i = 0; i < d->m_format->nb_streams; ++i)
        if (int(i) != d->m_stream)
            d->m_format->streams[i]->discard = AVDISCARD_ALL;
    return d;
}

// Also runs on an object that open gave up halfway; both calls accept a pointer to null.
AudioDecoder::~AudioDecoder()
{
    avcodec_free_context(&m_codec);
    avformat_close_input(&m_format);
}

int AudioDecoder::channels() const
{
    return m_codec->ch_layout.nb_channels;
}

int AudioDecoder::sampleRate() const
{
    return m_codec->sample_rate;
}

double AudioDecoder::durationSeconds() const
{
    const AVStream* stream = m_format->streams[m_stream];
    // The stream's own duration comes first, counted in its time base: 441000 units of 1/44100 are
    // 10 seconds. The container's is in units of 1/AV_TIME_BASE, so 10000000 is also 10 seconds.
    // An unknown duration is a negative marker, which fails the tests, and 0 is returned.
    if (stream->duration > 0 && stream->time_base.num > 0 && stream->time_base.den > 0)
        return double(stream->duration) * av_q2d(stream->time_base);
    if (m_format->duration > 0)
        return double(m_format->duration) / AV_TIME_BASE;
    return 0;
}

// A non-zero answer from `onFrame` stops the decoding and is returned as it is. Otherwise the
// result is 0 at the end of the stream or a negative FFmpeg error. `onPacket` may be empty;
// `onFrame` may not.
int AudioDecoder::decode(const std::function<int(const AVFrame&)>& onFrame, const std::function<void(double)>& onPacket)
{
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    if (!packet || !frame)
        return AVERROR(ENOMEM);
    const AVStream* stream = m_format->streams[m_stream];
    const double duration = durationSeconds();
    // A stream need not begin at time 0. With a start of 5 seconds and a duration of 10, a packet
    // at 10 seconds is reported as 0.5.
    const double start =
        stream->start_time != AV_NOPTS_VALUE ? double(stream->start_time) * av_q2d(stream->time_base) : 0;

    // One packet can yield several frames or none, so the codec is emptied until it asks for more
    // input or is drained; both count as success.
    const auto receiveAll = [&]() -> int {
        for (;;) {
            const int r = avcodec_receive_frame(m_codec, frame.get());
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return 0;
            if (r < 0)
                return r;
            const int answer = onFrame(*frame);
            // The frame is reused for the next one, so `onFrame` must copy or reference what it
            // wants to keep.
            av_frame_unref(frame.get());
            if (answer != 0)
                return answer;
        }
    };
    for (;;) {
        const int read = av_read_frame(m_format, packet.get());
        if (read == AVERROR_EOF)
            break;
        if (read < 0) {
            // A damaged tail ends the stream like its end would; a file that gave nothing at all
            // is reported by the caller, which then has no frames.
            break;
        }
        // The discard flags set in open are a request to the demuxer, so the stream is still
        // checked here.
        if (packet->stream_index != m_stream) {
            av_packet_unref(packet.get());
            continue;
        }
        if (onPacket && duration > 0 && packet->pts != AV_NOPTS_VALUE)
            onPacket(std::clamp((double(packet->pts) * av_q2d(stream->time_base) - start) / duration, 0.0, 1.0));
        int sent = avcodec_send_packet(m_codec, packet.get());
        if (sent == AVERROR(EAGAIN)) {
            // The decoder's output is full: take it, then the packet goes in.
            if (const int r = receiveAll(); r != 0) {
                av_packet_unref(packet.get());
                return r;
            }
            sent = avcodec_send_packet(m_codec, packet.get());
        }
        // Each packet is released before the next read, whether or not the codec took it.
        av_packet_unref(packet.get());
        // A damaged packet is left out; the stream goes on.
        if (sent < 0 && sent != AVERROR_INVALIDDATA)
            return sent;
        if (const int r = receiveAll(); r != 0)
            return r;
    }
    // A null packet tells the codec that no more input comes. Without it, frames still held back
    // inside the codec would be lost.
    avcodec_send_packet(m_codec, nullptr);
    return receiveAll();
}

}
