/*
 * Streams 16-bit PCM blocks into a QuickTime file through libavformat, with all state held in one
 * Muxer. The constructor checks its arguments, opens the temporary file and writes the header;
 * write() appends one packet per non-empty block, timed by a running frame count; finish() writes
 * the trailer, closes the file and commits it. Failure is sticky: once failed is set, write() and
 * finish() return false without touching the file.
 */
#include "gui/audioimportsheets/pcmmoviewriter.h"

#include "engine/platform/lazylibrary.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <string>
#include <system_error>

#include "engine/platform/atomicfile.h"

namespace fs = std::filesystem;

struct PcmMovieWriter::Muxer {
    fs::path target;
    std::unique_ptr<platform::AtomicFile> file; // removes its temporary file unless committed
    int32_t rate = 0;
    int channels = 0;
    AVFormatContext* format = nullptr;
    AVStream* stream = nullptr;
    AVPacket* packet = nullptr;
    int64_t frames = 0;
    bool headerWritten = false;
    bool failed = false;
    bool finished = false;

    // The output is closed before the context that refers to it is freed. Members go after this
    // body, so the file handle is already closed when AtomicFile removes an uncommitted temporary
    // file.
    ~Muxer()
    {
        av_packet_free(&packet);
        if (format) {
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

PcmMovieWriter::PcmMovieWriter(fs::path target, int32_t rate, int channels) : m(std::make_unique<Muxer>())
{
    m->target = std::move(target);
    m->rate = rate;
    m->channels = channels;
    if (rate <= 0 || channels < 1 || channels > 8 || m->target.filename().empty() || !platform::ffmpegAvailable()) {
        m->failed = true;
        return;
    }
    std::error_code ec;
    const fs::path absolute = fs::absolute(m->target, ec);
    if (ec) {
        m->failed = true;
        return;
    }
    m->file = std::make_unique<platform::AtomicFile>(absolute);
    if (!m->file->ok()) {
        m->failed = true;
        return;
    }
    // Always the file protocol: a name with a colon never chooses another one.
    const std::string path = "file:" + m->file->temporaryPath().string();
    if (avformat_alloc_output_context2(&m->format, nullptr, "mov", path.c_str()) < 0 || !m->format) {
        m->failed = true;
        return;
    }
    m->stream = avformat_new_stream(m->format, nullptr);
    m->packet = av_packet_alloc();
    if (!m->stream || !m->packet) {
        m->failed = true;
        return;
    }
    AVCodecParameters* par = m->stream->codecpar;
    par->codec_type = AVMEDIA_TYPE_AUDIO;
    par->codec_id = AV_CODEC_ID_PCM_S16LE;
    par->sample_rate = rate;
    av_channel_layout_default(&par->ch_layout, channels);
    par->bits_per_coded_sample = 16;
    // One frame across all channels, in bytes: stereo gives 4, and at 44100 Hz a bit rate of 44100
    // * 16 * 2 = 1411200.
    par->block_align = 2 * channels;
    par->bit_rate = int64_t(rate) * 16 * channels;
    m->stream->time_base = AVRational{1, rate};
    if (avio_open(&m->format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(m->format, nullptr) < 0) {
        m->failed = true;
        return;
    }
    m->headerWritten = true;
}

PcmMovieWriter::~PcmMovieWriter() = default;

bool PcmMovieWriter::ok() const
{
    return !m->failed;
}

bool PcmMovieWriter::write(const int16_t* interleaved, size_t frames)
{
    if (m->failed || m->finished)
        return false;
    if (frames == 0)
        return true;
    const size_t bytes = frames * size_t(m->channels) * 2;
    // av_new_packet() takes an int size, so a larger block fails the writer instead of being cut.
    // In stereo the limit is 536870911 frames in one call.
    if (bytes > size_t(INT32_MAX) || av_new_packet(m->packet, int(bytes)) < 0) {
        m->failed = true;
        return false;
    }
    for (size_t i = 0; i < bytes / 2; ++i) {
        // Little-endian samples whatever the machine.
        const auto v = uint16_t(interleaved[i]);
        m->packet->data[2 * i] = uint8_t(v & 0xFF);
        m->packet->data[2 * i + 1] = uint8_t(v >> 8);
    }
    const AVRational samples{1, m->rate};
    // Writing the header may change the stream's time base, so times are rescaled from samples
    // rather than used as they are.
    m->packet->pts = m->packet->dts = av_rescale_q(m->frames, samples, m->stream->time_base);
    m->packet->duration = av_rescale_q(int64_t(frames), samples, m->stream->time_base);
    m->packet->stream_index = m->stream->index;
    const int written = av_write_frame(m->format, m->packet);
    // av_write_frame() leaves the packet's data with the caller; it is released here, on failure
    // too, so the packet can be filled again by the next call.
    av_packet_unref(m->packet);
    if (written < 0) {
        m->failed = true;
        return false;
    }
    m->frames += int64_t(frames);
    return true;
}

bool PcmMovieWriter::finish()
{
    if (m->failed || m->finished || !m->headerWritten)
        return false;
    // Closing flushes what is still buffered, so its result counts as much as the trailer's, and
    // the commit must wait for it. A successful close also nulls pb, which keeps the destructor
    // from closing it twice.
    if (av_write_trailer(m->format) < 0 || avio_closep(&m->format->pb) < 0) {
        m->failed = true;
        return false;
    }
    if (!m->file->commit()) {
        m->failed = true;
        return false;
    }
    m->finished = true;
    return true;
}
