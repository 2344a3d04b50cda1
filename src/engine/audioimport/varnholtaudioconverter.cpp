#include "engine/audioimport/varnholtaudioconverter.h"

#include "engine/core/callbackmodule.h"
#include "engine/core/mono16wavwriter.h"
#include "engine/core/riffreader.h"
#include "engine/core/riffwriter.h"
#include "engine/platform/audiodecoder.h"
#include "engine/platform/durablebatch.h"
#include "engine/platform/lazylibrary.h"
#include "engine/platform/resourcestore.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <vector>

static_assert(std::endian::native == std::endian::little, "WAV samples are written as they lie in memory");

namespace {

struct SwrDeleter {
    void operator()(SwrContext* s) const { swr_free(&s); }
};

// The most data bytes a WAV file can declare after its 36 header bytes.
constexpr uint64_t kMostDataBytes = std::numeric_limits<uint32_t>::max() - 36;

// One output channel from the input's channels: equal parts of all of them at balance 0;
// otherwise the first (left) and second (right) channel weighed by the balance.
std::vector<double> mixWeights(int channels, int balance)
{
    std::vector<double> weights(size_t(channels), 0.0);
    if (channels == 1) {
        weights[0] = 1.0;
    } else if (balance == 0) {
        for (double& w : weights)
            w = 1.0 / channels;
    } else {
        weights[0] = (128.0 - balance) / 256.0;
        weights[1] = (128.0 + balance) / 256.0;
    }
    return weights;
}

// Whole-percent steps of the fraction done, each reported once: to the given sink, or as 16.16
// fixed point to the import sheet.
class ProgressReport {
public:
    ProgressReport(bool on, const std::function<void(double)>& sink) : m_on(on), m_sink(sink)
    {
        if (m_on && !m_sink)
            CallbackModule::MyMovieProgressProc(nullptr, CallbackModule::kMovieProgressOpen, 0, 0, 0);
    }
    ~ProgressReport()
    {
        if (m_on && !m_sink)
            CallbackModule::MyMovieProgressProc(nullptr, CallbackModule::kMovieProgressClose, 0, 0, 0);
    }
    ProgressReport(const ProgressReport&) = delete;
    ProgressReport& operator=(const ProgressReport&) = delete;
    void fraction(double done)
    {
        const int percent = int(done * 100.0);
        if (!m_on || percent <= m_percent)
            return;
        m_percent = percent;
        if (m_sink)
            m_sink(done);
        else
            CallbackModule::MyMovieProgressProc(nullptr, CallbackModule::kMovieProgressUpdatePercent, 0,
                                                int32_t(std::lround(done * CallbackModule::kFractionWhole)), 0);
    }

private:
    bool m_on;
    const std::function<void(double)>& m_sink;
    int m_percent = -1;
};

// Copies the sample frames of a 16-bit mono PCM WAV file as they stand.
int32_t copyFrames(const PcmWavSource& source, const std::filesystem::path& file, RiffWriter& out,
                   ProgressReport& report, uint64_t& dataBytes)
{
    RiffReader in;
    if (!in.openFile(file))
        return VarnholtAudioConverter::kSourceUnreadable;
    constexpr size_t kBlock = size_t(1) << 18;
    std::vector<uint8_t> buffer(kBlock);
    const uint64_t total = source.dataBytes();
    while (dataBytes < total) {
        const size_t count = size_t(std::min<uint64_t>(kBlock, total - dataBytes));
        if (!in.readExact(source.dataOffset + dataBytes, buffer.data(), count))
            return VarnholtAudioConverter::kDecodeFailed;
        out.writeBytes(buffer.data(), count);
        if (!out.ok())
            return VarnholtAudioConverter::kWriteFailed;
        dataBytes += count;
        report.fraction(double(dataBytes) / double(total));
    }
    return VarnholtAudioConverter::kConverted;
}

// Mixes sample frames to one channel by the balance, resamples them to `rate` and hands them on
// as 16-bit samples, counting their bytes.
class MonoWriter {
public:
    // Takes the converted samples; false when they could not be written.
    using Sink = std::function<bool(const int16_t* samples, size_t count)>;

    MonoWriter(Sink sink, uint64_t& dataBytes) : m_sink(std::move(sink)), m_dataBytes(dataBytes) {}
    MonoWriter(RiffWriter& out, uint64_t& dataBytes)
        : MonoWriter(
              [&out](const int16_t* samples, size_t count) {
                  out.writeBytes(samples, count * 2);
                  return out.ok();
              },
              dataBytes)
    {
    }

    // False (status() says why) when the resampler refuses the input's format.
    bool open(const AVChannelLayout& layout, AVSampleFormat format, int inRate, int balance, int32_t rate)
    {
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        SwrContext* raw = nullptr;
        // FFmpeg takes the layouts by non-const pointer but only reads them.
        if (swr_alloc_set_opts2(&raw, &mono, AV_SAMPLE_FMT_S16, rate, const_cast<AVChannelLayout*>(&layout), format,
                                inRate, 0, nullptr) < 0) {
            swr_free(&raw);
            return fail(VarnholtAudioConverter::kMixFailed);
        }
        m_swr.reset(raw);
        const std::vector<double> weights = mixWeights(layout.nb_channels, balance);
        if (swr_set_matrix(m_swr.get(), weights.data(), int(weights.size())) < 0 || swr_init(m_swr.get()) < 0)
            return fail(VarnholtAudioConverter::kMixFailed);
        return true;
    }

    // Converts `count` input frames (none: drains what the resampler still holds) and hands
    // them on. False when that failed.
    bool put(const uint8_t* const* data, int count)
    {
        for (;;) {
            const int room = swr_get_out_samples(m_swr.get(), count);
            if (room < 0)
                return fail(VarnholtAudioConverter::kMixFailed);
            if (room == 0)
                return true;
            m_samples.resize(size_t(room));
            uint8_t* buffer = reinterpret_cast<uint8_t*>(m_samples.data());
            const int got = swr_convert(m_swr.get(), &buffer, room, const_cast<const uint8_t**>(data), count);
            if (got < 0)
                return fail(VarnholtAudioConverter::kMixFailed);
            m_dataBytes += uint64_t(got) * 2;
            if (m_dataBytes > kMostDataBytes)
                return fail(VarnholtAudioConverter::kTooLong);
            if (!m_sink(m_samples.data(), size_t(got)))
                return fail(VarnholtAudioConverter::kWriteFailed);
            // Input is taken whole in one call; only a drain may need several.
            if (data || got == 0)
                return true;
        }
    }

    int32_t status() const { return m_status; }

private:
    bool fail(int32_t status)
    {
        m_status = status;
        return false;
    }

    Sink m_sink;
    uint64_t& m_dataBytes;
    std::unique_ptr<SwrContext, SwrDeleter> m_swr;
    std::vector<int16_t> m_samples;
    int32_t m_status = VarnholtAudioConverter::kConverted;
};

// Frames handed to the resampler at a time, from a file or from memory alike.
constexpr uint64_t kFramesPerBlock = 16384;

// Decodes, mixes to one channel by the balance, resamples to `rate` and writes 16-bit samples.
int32_t decodeInto(platform::AudioDecoder& decoder, int balance, int32_t rate, RiffWriter& out, ProgressReport& report,
                   uint64_t& dataBytes)
{
    using Converter = VarnholtAudioConverter;
    const AVCodecContext& in = decoder.codec();
    MonoWriter writer(out, dataBytes);
    if (!writer.open(in.ch_layout, in.sample_fmt, in.sample_rate, balance, rate))
        return writer.status();
    const int decoded =
        decoder.decode([&](const AVFrame& frame) { return writer.put(frame.extended_data, frame.nb_samples) ? 0 : 1; },
                       [&](double done) { report.fraction(done); });
    if (writer.status() == Converter::kConverted && decoded != 0)
        return Converter::kDecodeFailed;
    if (writer.status() == Converter::kConverted)
        writer.put(nullptr, 0);
    return writer.status();
}

// The same from a plain PCM WAV file, read block by block by our own reader: the frames are
// what a decoder would give (8-bit unsigned, 16- and 32-bit signed as they lie, 24-bit widened
// to 32), so the result is the decoder's to the bit, without a demuxer probing the file.
int32_t resampleFrames(const PcmWavSource& source, const std::filesystem::path& file, int balance, int32_t rate,
                       RiffWriter& out, ProgressReport& report, uint64_t& dataBytes)
{
    using Converter = VarnholtAudioConverter;
    RiffReader in;
    if (!in.openFile(file))
        return Converter::kSourceUnreadable;
    AVChannelLayout layout{}; // a default layout owns nothing to free
    av_channel_layout_default(&layout, source.channels);
    const AVSampleFormat format = source.bits == 8    ? AV_SAMPLE_FMT_U8
                                  : source.bits == 16 ? AV_SAMPLE_FMT_S16
                                                      : AV_SAMPLE_FMT_S32;
    MonoWriter writer(out, dataBytes);
    if (!writer.open(layout, format, source.rate, balance, rate))
        return writer.status();
    const size_t frameBytes = size_t(source.blockAlign);
    std::vector<uint8_t> block(size_t(kFramesPerBlock) * frameBytes);
    std::vector<int32_t> widened;
    for (uint64_t done = 0; done < source.frames;) {
        const uint64_t frames = std::min(kFramesPerBlock, source.frames - done);
        const size_t bytes = size_t(frames) * frameBytes;
        if (!in.readExact(source.dataOffset + done * frameBytes, block.data(), bytes))
            return Converter::kDecodeFailed;
        const uint8_t* data = block.data();
        if (source.bits == 24) {
            widened.resize(bytes / 3);
            for (size_t i = 0; i < widened.size(); ++i) {
                const uint8_t* b = block.data() + 3 * i;
                widened[i] = int32_t(uint32_t(b[0]) << 8 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 24);
            }
            data = reinterpret_cast<const uint8_t*>(widened.data());
        }
        if (!writer.put(&data, int(frames)))
            return writer.status();
        done += frames;
        report.fraction(double(done) / double(source.frames));
    }
    writer.put(nullptr, 0);
    return writer.status();
}

}

std::string VarnholtAudioConverter::statusText(int32_t status)
{
    switch (status) {
    case kConverted:
        return "The file was converted.";
    case kRateRefused:
        return "The sample rate is not one a library file can have.";
    case kSourceUnreadable:
        return "The file could not be opened as audio.";
    case kDecodeFailed:
        return "The file's audio could not be decoded.";
    case kSourceEmpty:
        return "The file holds no sound.";
    case kMixFailed:
        return "The audio could not be converted to one channel at the library's rate.";
    case kWriteFailed:
        return "The library file could not be written.";
    case kTooLong:
        return "The sound is too long for a WAV file.";
    default:
        return "The file could not be converted (status " + std::to_string(status) + ").";
    }
}

int32_t VarnholtAudioConverter::VNConvertMovieToFile(AudioMovie& movie, const std::filesystem::path& target)
{
    return convert(movie, target, kLibraryRate, true);
}

int32_t VarnholtAudioConverter::VNConvertMovieToFileVary(AudioMovie& movie, const std::filesystem::path& target,
                                                         double rate)
{
    return convert(movie, target, wholeHertz(rate), true);
}

int32_t VarnholtAudioConverter::VNConvertMovieToFileNoProgress(AudioMovie& movie, const std::filesystem::path& target)
{
    return convert(movie, target, kLibraryRate, false);
}

int32_t VarnholtAudioConverter::VNConvertMovieToFileNoProgressVary(AudioMovie& movie,
                                                                   const std::filesystem::path& target, double rate)
{
    return convert(movie, target, wholeHertz(rate), false);
}

int32_t VarnholtAudioConverter::wholeHertz(double rate)
{
    if (!std::isfinite(rate))
        return 0;
    const double whole = std::round(rate);
    if (whole < 1 || whole > kHighestRate)
        return 0;
    return int32_t(whole);
}

std::optional<std::vector<int16_t>> VarnholtAudioConverter::resampledPoints(std::span<const int16_t> points,
                                                                            int32_t fromRate, int32_t rate)
{
    if (fromRate <= 0 || rate <= 0 || !platform::ffmpegAvailable())
        return std::nullopt;
    std::vector<int16_t> out;
    out.reserve(size_t(double(points.size()) * rate / fromRate) + 64);
    uint64_t dataBytes = 0;
    MonoWriter writer(
        [&out](const int16_t* samples, size_t count) {
            out.insert(out.end(), samples, samples + count);
            return true;
        },
        dataBytes);
    const AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    if (!writer.open(mono, AV_SAMPLE_FMT_S16, fromRate, 0, rate))
        return std::nullopt;
    for (size_t done = 0; done < points.size();) {
        const size_t frames = std::min<size_t>(kFramesPerBlock, points.size() - done);
        const auto* data = reinterpret_cast<const uint8_t*>(points.data() + done);
        if (!writer.put(&data, int(frames)))
            return std::nullopt;
        done += frames;
    }
    if (!writer.put(nullptr, 0))
        return std::nullopt;
    return out;
}

int32_t VarnholtAudioConverter::VNGetMovieDuration(const AudioMovie& movie)
{
    const double seconds = movie.durationSeconds();
    if (!(seconds > 0))
        return 0;
    if (seconds >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(seconds);
}

int32_t VarnholtAudioConverter::VNOSTypeToLong(std::string_view code)
{
    if (code.size() != 4)
        return -1;
    uint32_t packed = 0;
    for (const char c : code)
        packed = (packed << 8) | uint8_t(c);
    return int32_t(packed);
}

std::string VarnholtAudioConverter::VNShortFilename(std::string_view name)
{
    // Counted in characters; a cut never splits a UTF-8 sequence.
    const auto prefixBytes = [](std::string_view text, size_t characters) {
        size_t count = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if ((uint8_t(text[i]) & 0xC0) != 0x80) {
                if (count == characters)
                    return i;
                ++count;
            }
        }
        return text.size();
    };
    const auto length = [](std::string_view text) {
        size_t count = 0;
        for (const char c : text)
            count += (uint8_t(c) & 0xC0) != 0x80;
        return count;
    };
    if (length(name) <= 19)
        return std::string(name);
    if (name.size() >= 4 && name[name.size() - 4] == '.') {
        const std::string_view base = name.substr(0, name.size() - 4);
        return std::string(base.substr(0, prefixBytes(base, 20))) + std::string(name.substr(name.size() - 4));
    }
    return std::string(name.substr(0, prefixBytes(name, 20)));
}

int32_t VarnholtAudioConverter::convert(AudioMovie& movie, const std::filesystem::path& target, int32_t rate,
                                        bool progress)
{
    if (rate <= 0)
        return kRateRefused;
    // Read again: the file may have changed since the movie was opened.
    const std::optional<PcmWavSource> wav = PcmWavSource::read(movie.file());
    const bool copy = wav && wav->isLibraryFormatAt(rate);
    // Other plain PCM WAV files need only the resampler; anything else is decoded.
    const bool resample = wav && !copy && platform::ffmpegAvailable();
    std::unique_ptr<platform::AudioDecoder> decoder;
    if (!copy && !resample) {
        decoder = platform::AudioDecoder::open(movie.file());
        if (!decoder)
            return kSourceUnreadable;
    }

    RiffWriter out;
    if (!out.openReplacing(target, m_batch))
        return kWriteFailed;
    beginMono16Wave(out, uint32_t(rate));

    uint64_t dataBytes = 0;
    int32_t status = kConverted;
    {
        ProgressReport report(progress, m_progress);
        if (copy)
            status = copyFrames(*wav, movie.file(), out, report, dataBytes);
        else if (resample)
            status = resampleFrames(*wav, movie.file(), movie.balance(), rate, out, report, dataBytes);
        else
            status = decodeInto(*decoder, movie.balance(), rate, out, report, dataBytes);
        if (status == kConverted)
            report.fraction(1.0);
    }
    if (status == kConverted && dataBytes == 0)
        status = kSourceEmpty;
    if (status != kConverted)
        return status; // the writer removes its temporary file
    endMono16Wave(out);
    if (!out.commit())
        return kWriteFailed;

    // A new file: a fresh sidecar with the library's type and creator, nothing of an older file's,
    // and what the caller adds from the written sound; written once.
    platform::ResourceFork fork;
    fork.finderType = "WAVE";
    fork.finderCreator = "vUdi";
    if (m_sidecar) {
        const std::optional<std::filesystem::path> staged = m_batch ? m_batch->staged(target) : std::nullopt;
        m_sidecar(fork, staged ? *staged : target);
    }
    if (!platform::ResourceStore::save(target, fork, m_batch)) {
        // No library file without its sidecar: a staged one is taken back from the batch.
        if (m_batch)
            m_batch->unstage(target);
        else
            platform::ResourceStore::removeFile(target);
        return kWriteFailed;
    }
    return kConverted;
}
