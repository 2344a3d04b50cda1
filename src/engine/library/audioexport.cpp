/*
 * Converts an audio file to one of a fixed table of formats with FFmpeg. exportFile() checks the
 * paths, lets an Exporter write to a temporary path and puts the result in place if that
 * succeeded. Inside run(), samples go from the decoder through the resampler into a FIFO,
 * writeFifo() cuts them into frames for the encoder, and drainEncoder() moves the finished packets
 * to the muxer. At the end the stages are emptied in that same order before the trailer is
 * written. The functions that list formats read the same table.
 */
#include "engine/library/audioexport.h"

#include "engine/platform/atomicfile.h"
#include "engine/platform/audiodecoder.h"
#include "engine/platform/lazylibrary.h"
#include "engine/platform/savetarget.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <memory>
#include <system_error>

namespace audioexport {

namespace {

// One row of the format table. `muxer` is the short name FFmpeg knows the container by, and a null
// encoderName means that the codec's default encoder will do.
struct Codec {
    Format format;
    const char* name;
    const char* extension;
    const char* muxer;
    AVCodecID codec;
    const char* encoderName; // preferred encoder, when the codec has several
};

const Codec kCodecs[] = {
    {Format::Wav, "WAV", ".wav", "wav", AV_CODEC_ID_PCM_S16LE, nullptr},
    {Format::Aiff, "AIFF", ".aiff", "aiff", AV_CODEC_ID_PCM_S16BE, nullptr},
    {Format::Flac, "FLAC", ".flac", "flac", AV_CODEC_ID_FLAC, nullptr},
    {Format::Mp3, "MP3", ".mp3", "mp3", AV_CODEC_ID_MP3, "libmp3lame"},
    {Format::OggVorbis, "Ogg Vorbis", ".ogg", "ogg", AV_CODEC_ID_VORBIS, "libvorbis"},
};

// A format without a row falls back to the first one, WAV, so a new Format needs its own row.
const Codec& codecOf(Format format)
{
    for (const Codec& c : kCodecs)
        if (c.format == format)
            return c;
    return kCodecs[0];
}

// The encoder named in the table goes first. If this FFmpeg build lacks it, the codec's default
// one is taken, unless that is experimental; null then means that the format cannot be written.
const AVCodec* encoderOf(const Codec& c)
{
    if (c.encoderName)
        if (const AVCodec* named = avcodec_find_encoder_by_name(c.encoderName))
            return named;
    const AVCodec* encoder = avcodec_find_encoder(c.codec);
    // The native Vorbis encoder is experimental: only the real one counts.
    if (encoder && c.encoderName && (encoder->capabilities & AV_CODEC_CAP_EXPERIMENTAL))
        return nullptr;
    return encoder;
}

std::string errorText(int code)
{
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}

// avformat_free_context() does not close the file, so that is done first. After a good run
// avio_closep() has already set pb to null, and nothing is closed twice.
struct OutputDeleter {
    void operator()(AVFormatContext* c) const
    {
        if (c && c->pb)
            avio_closep(&c->pb);
        avformat_free_context(c);
    }
};
struct CodecDeleter {
    // The FFmpeg call takes the address of a pointer in order to null it; here that is the
    // deleter's own parameter.
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwrDeleter {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
struct FifoDeleter {
    void operator()(AVAudioFifo* f) const { av_audio_fifo_free(f); }
};

Result fail(std::string message)
{
    return {false, std::move(message)};
}

// Gives the wanted rate if the encoder takes it, or else the nearest in its zero-terminated list;
// a missing list sets no limit. With 44100, 48000 and 32000 on offer, a wanted 96000 gives 48000.
// Of two equally near rates the earlier one stays.
int pickRate(const AVCodec* encoder, int wanted)
{
    if (!encoder->supported_samplerates)
        return wanted;
    int best = encoder->supported_samplerates[0];
    for (const int* r = encoder->supported_samplerates; *r; ++r) {
        if (*r == wanted)
            return wanted;
        if (std::abs(*r - wanted) < std::abs(best - wanted))
            best = *r;
    }
    return best;
}

// Good for a single run(), as m_pts is not set back. The members own the FFmpeg objects, so run()
// can return at any step without freeing them by hand.
class Exporter {
public:
    Result run(const std::filesystem::path& source, const std::filesystem::path& part, const Codec& codec,
               const std::atomic<bool>* stop);

private:
    Result encodeFrom(AVFrame* converted);
    Result drainEncoder(bool flush);
    Result writeFifo(bool all);

    std::unique_ptr<AVFormatContext, OutputDeleter> m_out;
    std::unique_ptr<AVCodecContext, CodecDeleter> m_encoder;
    std::unique_ptr<AVAudioFifo, FifoDeleter> m_fifo;
    // Belongs to m_out and is freed with it.
    AVStream* m_stream = nullptr;
    // Samples sent to the encoder so far. The encoder's time base is one sample, so this is also
    // the next frame's timestamp.
    int64_t m_pts = 0;
};

// Writes out the packets the encoder has ready. With `flush` it first sends a null frame, which
// tells the encoder that no more input comes; after that no frame may be sent.
Result Exporter::drainEncoder(bool flush)
{
    if (flush)
        avcodec_send_frame(m_encoder.get(), nullptr);
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    for (;;) {
        const int r = avcodec_receive_packet(m_encoder.get(), packet.get());
        // EAGAIN means that the encoder wants more input and EOF that it is empty after a flush,
        // so both are a normal end.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return {true, {}};
        if (r < 0)
            return fail("The audio could not be encoded (" + errorText(r) + ").");
        // The encoder counts in samples, but avformat_write_header() may have given the stream
        // another time base, so the timestamps are converted.
        av_packet_rescale_ts(packet.get(), m_encoder->time_base, m_stream->time_base);
        packet->stream_index = m_stream->index;
        // The muxer takes over the packet's data and leaves the packet blank, so the same one
        // serves the next round.
        const int w = av_interleaved_write_frame(m_out.get(), packet.get());
        if (w < 0)
            return fail("The exported file could not be written (" + errorText(w) + ").");
    }
}

// Encodes whole frames and leaves a remainder in the FIFO for later samples; with `all` the
// remainder goes out as a shorter last frame. With a frame size of 1152, 10000 samples give 8 full
// frames and, with `all`, one of 784. An encoder with a fixed frame size takes a short frame only
// as its last, so `all` belongs at the end of the sound.
Result Exporter::writeFifo(bool all)
{
    // PCM encoders report a frame size of 0, as they take any number of samples.
    const int frameSize = m_encoder->frame_size > 0 ? m_encoder->frame_size : 4096;
    while (av_audio_fifo_size(m_fifo.get()) >= frameSize || (all && av_audio_fifo_size(m_fifo.get()) > 0)) {
        const int n = std::min(frameSize, av_audio_fifo_size(m_fifo.get()));
        std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
        frame->nb_samples = n;
        frame->format = m_encoder->sample_fmt;
        frame->sample_rate = m_encoder->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &m_encoder->ch_layout);
        if (av_frame_get_buffer(frame.get(), 0) < 0)
            return fail("Out of memory while exporting.");
        if (av_audio_fifo_read(m_fifo.get(), reinterpret_cast<void**>(frame->data), n) < n)
            return fail("The audio could not be converted.");
        frame->pts = m_pts;
        m_pts += n;
        const int s = avcodec_send_frame(m_encoder.get(), frame.get());
        if (s < 0)
            return fail("The audio could not be encoded (" + errorText(s) + ").");
        // Draining after each frame keeps room in the encoder, so the next send is not turned away
        // with EAGAIN.
        if (Result r = drainEncoder(false); !r)
            return r;
    }
    return {true, {}};
}

Result Exporter::run(const std::filesystem::path& source, const std::filesystem::path& part, const Codec& codec,
                     const std::atomic<bool>* stop)
{
    const std::unique_ptr<platform::AudioDecoder> input = platform::AudioDecoder::open(source);
    if (!input)
        return fail("The file holds no audio that can be decoded.");
    const AVCodecContext* decoder = &input->codec();

    const AVCodec* encoderCodec = encoderOf(codec);
    if (!encoderCodec)
        return fail("This system has no encoder for " + std::string(codec.name) + ".");
    // The muxer is given by name, so the extension of the temporary path does not decide the
    // container.
    AVFormatContext* rawOut = nullptr;
    if (avformat_alloc_output_context2(&rawOut, nullptr, codec.muxer, part.c_str()) < 0 || !rawOut)
        return fail("This system cannot write " + std::string(codec.name) + " files.");
    m_out.reset(rawOut);
    m_encoder.reset(avcodec_alloc_context3(encoderCodec));
    if (!m_encoder)
        return fail("Out of memory while exporting.");
    m_encoder->sample_rate = pickRate(encoderCodec, decoder->sample_rate);
    // Mono stays mono, and anything above two channels is mixed down to stereo by the resampler.
    const int channels = std::min(decoder->ch_layout.nb_channels, 2);
    av_channel_layout_default(&m_encoder->ch_layout, channels);
    m_encoder->sample_fmt = encoderCodec->sample_fmts ? encoderCodec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    m_encoder->time_base = AVRational{1, m_encoder->sample_rate};
    if (codec.format == Format::Mp3 || codec.format == Format::OggVorbis)
        m_encoder->bit_rate = 192000;
    // Such containers keep the codec's headers in the file header instead of in the packets. The
    // encoder has to know this before it is opened.
    if (m_out->oformat->flags & AVFMT_GLOBALHEADER)
        m_encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int r = avcodec_open2(m_encoder.get(), encoderCodec, nullptr); r < 0)
        return fail("The " + std::string(codec.name) + " encoder could not be started (" + errorText(r) + ").");
    // Follows avcodec_open2(), which fills in the encoder data that is copied to the stream here.
    m_stream = avformat_new_stream(m_out.get(), nullptr);
    if (!m_stream || avcodec_parameters_from_context(m_stream->codecpar, m_encoder.get()) < 0)
        return fail("Out of memory while exporting.");
    m_stream->time_base = m_encoder->time_base;
    if (const int r = avio_open(&m_out->pb, part.c_str(), AVIO_FLAG_WRITE); r < 0)
        return fail("The exported file could not be created (" + errorText(r) + ").");
    if (const int r = avformat_write_header(m_out.get(), nullptr); r < 0)
        return fail("The exported file could not be written (" + errorText(r) + ").");

    SwrContext* rawSwr = nullptr;
    // Converts rate, channel layout and sample format in one step, from what the decoder gives to
    // what the encoder was opened with.
    if (swr_alloc_set_opts2(&rawSwr, &m_encoder->ch_layout, m_encoder->sample_fmt, m_encoder->sample_rate,
                            const_cast<AVChannelLayout*>(&decoder->ch_layout), decoder->sample_fmt,
                            decoder->sample_rate, 0, nullptr) < 0 ||
        swr_init(rawSwr) < 0) {
        swr_free(&rawSwr);
        return fail("The audio could not be converted.");
    }
    std::unique_ptr<SwrContext, SwrDeleter> swr(rawSwr);
    // 4096 samples is a starting size; the FIFO grows when a write needs more.
    m_fifo.reset(av_audio_fifo_alloc(m_encoder->sample_fmt, channels, 4096));
    if (!m_fifo)
        return fail("Out of memory while exporting.");

    // Resamples one decoded frame into the FIFO and encodes the full frames that gives. A null
    // frame fetches the samples the resampler still holds back.
    const auto convert = [&](const AVFrame* frame) -> Result {
        // An upper bound that includes samples held back from earlier frames, so the buffer is
        // large enough for whatever swr_convert() returns.
        const int most = swr_get_out_samples(swr.get(), frame ? frame->nb_samples : 0);
        if (most <= 0)
            return {true, {}};
        uint8_t** buffers = nullptr;
        if (av_samples_alloc_array_and_samples(&buffers, nullptr, channels, most, m_encoder->sample_fmt, 0) < 0)
            return fail("Out of memory while exporting.");
        const int got =
            swr_convert(swr.get(), buffers, most, frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
                        frame ? frame->nb_samples : 0);
        // Errors are kept in `r` and not returned at once, so that the buffers below are freed in
        // either case.
        Result r{true, {}};
        if (got < 0)
            r = fail("The audio could not be converted.");
        else if (got > 0 && av_audio_fifo_write(m_fifo.get(), reinterpret_cast<void**>(buffers), got) < got)
            r = fail("Out of memory while exporting.");
        // The first pointer owns the samples of every channel and the array holds that pointer, so
        // the samples go first.
        av_freep(&buffers[0]);
        av_freep(&buffers);
        if (r)
            r = writeFifo(false);
        return r;
    };
    // Converts to true while nothing has gone wrong, so `!failure` below means that there was a
    // failure.
    Result failure{true, {}};
    const int decoded = input->decode([&](const AVFrame& frame) {
        // Looked at once per decoded frame, so a stop takes effect at the next frame, and no
        // longer once decoding is over. A null `stop` means that the export cannot be stopped.
        if (stop && stop->load()) {
            failure = fail("The export was stopped.");
            return 1;
        }
        failure = convert(&frame);
        return failure ? 0 : 1;
    });
    // Comes before the decoder's own result, because the message set in the callback tells the
    // exact reason.
    if (!failure)
        return failure;
    if (decoded != 0)
        return fail("The file's audio could not be decoded.");
    // From here on the order counts: the resampler's rest goes into the FIFO, the FIFO's rest into
    // the encoder, and the encoder's rest to the muxer. Swapping two of these steps would lose the
    // end of the sound.
    if (Result r = convert(nullptr); !r)
        return r;
    if (Result r = writeFifo(true); !r)
        return r;
    if (Result r = drainEncoder(true); !r)
        return r;
    if (const int r = av_write_trailer(m_out.get()); r < 0)
        return fail("The exported file could not be finished (" + errorText(r) + ").");
    // Closed here and not left to the deleter, which ignores the result: closing writes out the
    // last buffered bytes, and that can still fail, for example on a full disk.
    if (const int r = avio_closep(&m_out->pb); r < 0)
        return fail("The exported file could not be written (" + errorText(r) + ").");
    return {true, {}};
}

} // namespace

std::vector<FormatInfo> allFormats()
{
    std::vector<FormatInfo> all;
    for (const Codec& c : kCodecs)
        all.push_back({c.format, c.name, c.extension});
    return all;
}

bool isAvailable(Format format)
{
    const Codec& c = codecOf(format);
    // ffmpegAvailable() stands first, so neither FFmpeg lookup is made when it says no. The format
    // needs both a muxer and an encoder.
    return platform::ffmpegAvailable() && av_guess_format(c.muxer, nullptr, nullptr) && encoderOf(c);
}

std::vector<FormatInfo> availableFormats()
{
    std::vector<FormatInfo> formats;
    for (const FormatInfo& f : allFormats())
        if (isAvailable(f.format))
            formats.push_back(f);
    return formats;
}

FormatInfo info(Format format)
{
    const Codec& c = codecOf(format);
    return {c.format, c.name, c.extension};
}

Result exportFile(const std::filesystem::path& source, const std::filesystem::path& target, Format format,
                  const std::atomic<bool>* stop)
{
    std::error_code ec;
    // Only a regular file is opened: a FIFO with an audio name would block the export.
    if (!std::filesystem::is_regular_file(source, ec))
        return fail("The library file is missing.");
    // Compares the files and not the spelling of the paths, so a link to the source is caught as
    // well. A target that does not exist yet gives false, and the export goes on.
    if (std::filesystem::equivalent(source, target, ec))
        return fail("A library file cannot be exported over itself.");
    // A link is written through to its target; what is no regular file is left alone.
    if (platform::resolveSaveTarget(target).status == platform::SaveTarget::Status::NotRegularFile)
        return fail("The chosen place holds something that is not a file.");
    platform::AtomicFile out(target); // removes its temporary file unless committed
    if (!out.ok())
        return fail("The exported file could not be made (" + out.error() + ").");
    Result result;
    {
        // The inner scope destroys the exporter, and with it closes the file even after a failed
        // run, before the temporary file is committed or removed.
        Exporter exporter;
        result = exporter.run(source, out.temporaryPath(), codecOf(format), stop);
    }
    // After a failed or stopped run there is no commit, so the partial output never takes the
    // target's place.
    if (result && !out.commit())
        result = fail("The exported file could not be put in place (" + out.error() + ").");
    return result;
}

}
