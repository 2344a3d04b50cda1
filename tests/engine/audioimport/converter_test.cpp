// Conversion of outside audio into library WAV files, checked by FFmpeg's and sox's own tools:
// the format, rate, channel count and length of what was written, and which tone it holds.
#include "engine/audioimport/audiomovie.h"
#include "engine/audioimport/varnholtaudioconverter.h"
#include "engine/core/callbackmodule.h"
#include "engine/platform/resourcestore.h"
#include "support/externaltool.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

using Converter = VarnholtAudioConverter;

class RecordingSheet : public CallbackModule::ProgressSheet, public CallbackModule::ProgressBarControl {
public:
    ProgressBarControl* findProgressBar(std::string_view name) override
    {
        return name == "ProgressBar1" ? this : nullptr;
    }
    int32_t maximum() const override { return 100; }
    void setValue(int32_t value) override { values.push_back(value); }
    void refresh() override {}
    std::vector<int32_t> values;
};

std::vector<std::string> filesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AudioConverter, StereoBalancePicksOneChannelOrMixesBoth)
{
    TempDir dir;
    const fs::path source = dir / "duet.wav";
    makeToneWav(source, 1.0, 48000, 440, 1500);
    auto movie = AudioMovie::open(source);
    ASSERT_TRUE(movie);
    EXPECT_TRUE(movie->isStereo());
    EXPECT_EQ(movie->sampleRate(), 48000);
    EXPECT_EQ(Converter::VNGetMovieDuration(*movie), 1);

    struct Case {
        int balance;
        bool left, right;
    } cases[] = {{-128, true, false}, {128, false, true}, {0, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        movie->setBalance(c.balance);
        const fs::path target = dir / ("out" + std::to_string(c.balance) + ".wav");
        ASSERT_EQ(Converter().VNConvertMovieToFileNoProgress(*movie, target), Converter::kConverted);
        const ProbedAudio probed = probeAudio(target);
        EXPECT_EQ(probed.codec, "pcm_s16le");
        EXPECT_EQ(probed.rate, 44100);
        EXPECT_EQ(probed.channels, 1);
        EXPECT_NEAR(double(probed.frames), 44100, 64);
        const double left = bandLevel(target, 440), right = bandLevel(target, 1500);
        // sox's tone at "vol 0.5" has an RMS near 0.35; a channel mixed in at half is near 0.18.
        EXPECT_EQ(left > 0.05, c.left) << left;
        EXPECT_EQ(right > 0.05, c.right) << right;
        if (c.left && !c.right)
            EXPECT_NEAR(left, 0.35, 0.05);
    }
}

TEST(AudioConverter, WritesAtTheGivenWholeRate)
{
    TempDir dir;
    const fs::path source = dir / "mono.wav";
    makeToneWav(source, 0.5, 22050, 440);
    auto movie = AudioMovie::open(source);
    ASSERT_TRUE(movie);
    EXPECT_FALSE(movie->isStereo());
    struct Case {
        double rate;
        int written;
    } cases[] = {{22050, 22050}, {96000, 96000}, {192000, 192000}, {11025.4, 11025}, {768000, 768000}, {44100, 44100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        const fs::path target = dir / "out.wav";
        ASSERT_EQ(Converter().VNConvertMovieToFileVary(*movie, target, c.rate), Converter::kConverted);
        const ProbedAudio probed = probeAudio(target);
        EXPECT_EQ(probed.rate, c.written);
        EXPECT_NEAR(double(probed.frames), c.written * 0.5, 64);
        EXPECT_NEAR(bandLevel(target, 440), 0.35, 0.05);
        const auto info = platform::ResourceStore::finderInfo(target);
        EXPECT_EQ(info.type, "WAVE");
        EXPECT_EQ(info.creator, "vUdi");
    }
}

TEST(AudioConverter, CompressedSourcesConvertToo)
{
    TempDir dir;
    makeToneWav(dir / "tone.wav", 1.0, 48000, 440, 440);
    ASSERT_EQ(runTool({"ffmpeg", "-v", "error", "-i", (dir / "tone.wav").string(), "-c:a", "libmp3lame",
                       (dir / "tone.mp3").string()})
                  .exitCode,
              0);
    auto movie = AudioMovie::open(dir / "tone.mp3");
    ASSERT_TRUE(movie);
    ASSERT_EQ(Converter().VNConvertMovieToFile(*movie, dir / "out.wav"), Converter::kConverted);
    const ProbedAudio probed = probeAudio(dir / "out.wav");
    EXPECT_EQ(probed.channels, 1);
    EXPECT_EQ(probed.rate, 44100);
    // MP3 adds an encoder delay and padding of a frame or two.
    EXPECT_NEAR(double(probed.frames), 44100, 3000);
    EXPECT_NEAR(bandLevel(dir / "out.wav", 440), 0.35, 0.05);
}

TEST(AudioConverter, FailuresWriteNothingAndKeepAnOldTarget)
{
    TempDir dir;
    makeToneWav(dir / "tone.wav", 0.2, 44100, 440);
    auto movie = AudioMovie::open(dir / "tone.wav");
    ASSERT_TRUE(movie);
    {
        std::ofstream(dir / "kept.wav") << "old bytes";
    }
    for (const double rate : {0.0, -44100.0, 0.4, 768000.5, 1e12, std::nan("")}) {
        SCOPED_TRACE(rate);
        EXPECT_EQ(Converter().VNConvertMovieToFileVary(*movie, dir / "kept.wav", rate), Converter::kRateRefused);
    }
    // The source goes away after it was opened.
    fs::rename(dir / "tone.wav", dir / "gone.bin");
    EXPECT_EQ(Converter().VNConvertMovieToFile(*movie, dir / "kept.wav"), Converter::kSourceUnreadable);
    // A target in a folder that does not exist.
    fs::rename(dir / "gone.bin", dir / "tone.wav");
    EXPECT_EQ(Converter().VNConvertMovieToFile(*movie, dir / "nowhere" / "x.wav"), Converter::kWriteFailed);

    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"kept.wav", "tone.wav"}));
    std::ifstream kept(dir / "kept.wav");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "old bytes");
}

TEST(AudioConverter, OpensOnlyRegularFilesWithAudio)
{
    TempDir dir;
    {
        std::ofstream(dir / "text.wav") << "RIFF but not really";
    }
    fs::create_directory(dir / "folder.wav");
    for (const fs::path& p : {dir / "text.wav", dir / "folder.wav", dir / "absent.wav"}) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(AudioMovie::open(p));
    }
}

TEST(AudioConverter, ProgressFormsMoveTheSheetsBarToTheEnd)
{
    TempDir dir;
    makeToneWav(dir / "tone.wav", 2.0, 44100, 440);
    auto movie = AudioMovie::open(dir / "tone.wav");
    ASSERT_TRUE(movie);
    auto sheet = std::make_shared<RecordingSheet>();
    CallbackModule::setProgressSheet(sheet);
    ASSERT_EQ(Converter().VNConvertMovieToFileNoProgress(*movie, dir / "a.wav"), 0);
    EXPECT_TRUE(sheet->values.empty());
    ASSERT_EQ(Converter().VNConvertMovieToFileVary(*movie, dir / "b.wav", 32000), 0);
    ASSERT_GE(sheet->values.size(), 3u);
    EXPECT_TRUE(std::is_sorted(sheet->values.begin(), sheet->values.end()));
    EXPECT_EQ(sheet->values.back(), 100);
    CallbackModule::setProgressSheet(nullptr);
    // With no sheet stored the file is written all the same.
    EXPECT_EQ(Converter().VNConvertMovieToFile(*movie, dir / "c.wav"), 0);
}

TEST(AudioConverter, CodesAndShortNames)
{
    EXPECT_EQ(Converter::VNOSTypeToLong("soun"), int32_t('s' << 24 | 'o' << 16 | 'u' << 8 | 'n'));
    for (const char* code : {"VN", "", "WAVEs"})
        EXPECT_EQ(Converter::VNOSTypeToLong(code), -1) << code;

    struct Case {
        const char* name;
        const char* shortened;
    } cases[] = {
        {"abcdefghijklmnopqrs", "abcdefghijklmnopqrs"},             // 19: unchanged
        {"abcdefghijklmnop.wav", "abcdefghijklmnop.wav"},           // 20 with a short base
        {"abcdefghijklmnopqrstuv.wav", "abcdefghijklmnopqrst.wav"}, // 22 + extension
        {"abcdefghijklmnopqrstuv", "abcdefghijklmnopqrst"},         // no extension
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.wav",
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.wav"}, // counted in characters
    };
    for (const Case& c : cases)
        EXPECT_EQ(Converter::VNShortFilename(c.name), c.shortened) << c.name;
}

}

namespace {

void put32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s += char((v >> (8 * i)) & 0xFF);
}
void put16(std::string& s, uint16_t v)
{
    s += char(v & 0xFF);
    s += char(v >> 8);
}

// A WAV file written by hand: an odd-sized chunk before "fmt ", the data, and a LIST after it.
// `declaredData` may claim more bytes than follow (a file cut short).
std::string handWav(int channels, int bits, uint32_t rate, const std::string& samples, uint32_t declaredData)
{
    std::string body = "WAVE";
    body += "junk";
    put32(body, 3);
    body += std::string("abc") + '\0';
    body += "fmt ";
    put32(body, 16);
    put16(body, 1);
    put16(body, uint16_t(channels));
    put32(body, rate);
    put32(body, rate * uint32_t(channels * bits / 8));
    put16(body, uint16_t(channels * bits / 8));
    put16(body, uint16_t(bits));
    body += "data";
    put32(body, declaredData);
    body += samples;
    if (declaredData == samples.size()) {
        if (samples.size() % 2)
            body += '\0';
        body += "LIST";
        put32(body, 8);
        body += "INFOtail";
    }
    std::string file = "RIFF";
    put32(file, uint32_t(body.size()));
    return file + body;
}

std::string dataOf(const fs::path& wav)
{
    std::ifstream in(wav, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Our writer puts "fmt " then "data" right after the 12-byte header.
    return bytes.size() < 44 ? std::string() : bytes.substr(44);
}

}

TEST(AudioConverter, LibraryFormatSourcesAreCopiedFrameForFrame)
{
    TempDir dir;
    std::string samples;
    for (int i = 0; i < 1001; ++i)
        put16(samples, uint16_t(i * 37 - 9000));
    struct Case {
        const char* name;
        int channels, bits;
        uint32_t rate;
        std::string data;
        uint32_t declared;
        std::string expected; // the library file's sample bytes, when they are the source's
    } cases[] = {
        {"exact", 1, 16, 44100, samples, uint32_t(samples.size()), samples},
        // Cut short inside its last frame: the whole frames there are.
        {"cut", 1, 16, 44100, samples.substr(0, 1501), 4000, samples.substr(0, 1500)},
        // Not the library's format: decoded and converted, so the bytes differ.
        {"stereo", 2, 16, 44100, samples.substr(0, 2000), 2000, {}},
        {"22k", 1, 16, 22050, samples, uint32_t(samples.size()), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path source = dir / (std::string(c.name) + ".wav");
        {
            std::ofstream(source, std::ios::binary) << handWav(c.channels, c.bits, c.rate, c.data, c.declared);
        }
        auto movie = AudioMovie::open(source);
        ASSERT_TRUE(movie);
        EXPECT_EQ(movie->channels(), c.channels);
        EXPECT_EQ(movie->sampleRate(), c.rate);
        const fs::path target = dir / (std::string(c.name) + "-out.wav");
        ASSERT_EQ(Converter().VNConvertMovieToFile(*movie, target), Converter::kConverted);
        const ProbedAudio probed = probeAudio(target);
        EXPECT_EQ(probed.codec, "pcm_s16le");
        EXPECT_EQ(probed.channels, 1);
        EXPECT_EQ(probed.rate, 44100);
        if (!c.expected.empty()) {
            EXPECT_EQ(dataOf(target), c.expected);
            EXPECT_EQ(probed.frames, int64_t(c.expected.size() / 2));
        } else {
            EXPECT_NE(dataOf(target), c.data);
        }
        EXPECT_EQ(platform::ResourceStore::finderInfo(target).creator, "vUdi");
    }
    // A copied source with no frames is refused like a decoded one.
    std::ofstream(dir / "empty.wav", std::ios::binary) << handWav(1, 16, 44100, {}, 0);
    auto empty = AudioMovie::open(dir / "empty.wav");
    ASSERT_TRUE(empty);
    EXPECT_EQ(Converter().VNConvertMovieToFile(*empty, dir / "empty-out.wav"), Converter::kSourceEmpty);
    EXPECT_FALSE(fs::exists(dir / "empty-out.wav"));
}

TEST(AudioConverter, PlainWavSourcesConvertAsTheDecoderWouldToTheBit)
{
    // A plain PCM WAV file is resampled without FFmpeg's demuxer; the same sound as an AIFF file
    // goes through the decoder. Both must write the same bytes, for every sample size.
    TempDir dir;
    struct Case {
        int bits, channels, rate, balance;
    } cases[] = {{8, 2, 48000, 0}, {16, 2, 48000, -64}, {24, 2, 22050, 128}, {32, 1, 96000, 0}, {16, 3, 44100, 0}};
    for (const Case& c : cases) {
        const std::string name =
            std::to_string(c.bits) + "-" + std::to_string(c.channels) + "-" + std::to_string(c.rate);
        SCOPED_TRACE(name);
        const fs::path wav = dir / (name + ".wav"), aiff = dir / (name + ".aiff");
        std::vector<std::string> synth = {"sox",
                                          "-q",
                                          "-n",
                                          "-r",
                                          std::to_string(c.rate),
                                          "-c",
                                          std::to_string(c.channels),
                                          "-b",
                                          std::to_string(c.bits),
                                          wav.string(),
                                          "synth",
                                          "0.4",
                                          "sine",
                                          "440",
                                          "sine",
                                          "1500",
                                          "sine",
                                          "700",
                                          "vol",
                                          "0.7"};
        ASSERT_EQ(runTool(synth).exitCode, 0);
        ASSERT_EQ(runTool({"sox", "-q", wav.string(), aiff.string()}).exitCode, 0);
        std::string written[2];
        for (int i = 0; i < 2; ++i) {
            auto movie = AudioMovie::open(i == 0 ? wav : aiff);
            ASSERT_TRUE(movie);
            EXPECT_EQ(movie->pcmWav().has_value(), i == 0);
            movie->setBalance(c.balance);
            const fs::path target = dir / (name + "-out" + std::to_string(i) + ".wav");
            ASSERT_EQ(Converter().VNConvertMovieToFile(*movie, target), Converter::kConverted);
            written[i] = dataOf(target);
        }
        EXPECT_GT(written[0].size(), 30000u);
        EXPECT_TRUE(written[0] == written[1]);
    }
}

TEST(AudioConverter, PointsResampledInMemoryAreTheFilesConversion)
{
    // Points resampled in memory must give what converting a WAV file of them writes, for rates
    // above and below the library's and lengths around the resampler's block.
    TempDir dir;
    std::vector<int16_t> points(40000);
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = int16_t(12000 * std::sin(double(i) / 7.0) + 3000 * std::sin(double(i) / 53.0));
    struct Case {
        int32_t rate;
        size_t frames;
    } cases[] = {{22050, 40000}, {32000, 16384}, {48000, 16385}, {96000, 1000}, {8000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.frames) + " frames");
        const std::span<const int16_t> some(points.data(), c.frames);
        std::string bytes;
        for (const int16_t v : some)
            put16(bytes, uint16_t(v));
        const fs::path source = dir / "points.wav", target = dir / "converted.wav";
        {
            std::ofstream(source, std::ios::binary) << handWav(1, 16, uint32_t(c.rate), bytes, uint32_t(bytes.size()));
        }
        auto movie = AudioMovie::open(source);
        ASSERT_TRUE(movie);
        const int32_t status = Converter().VNConvertMovieToFile(*movie, target);
        const auto resampled = Converter::resampledPoints(some, c.rate, Converter::kLibraryRate);
        ASSERT_TRUE(resampled);
        // One frame at 8 kHz comes out as no sound at all, both ways.
        if (c.frames == 1) {
            EXPECT_EQ(status, Converter::kSourceEmpty);
            EXPECT_TRUE(resampled->empty());
            continue;
        }
        ASSERT_EQ(status, Converter::kConverted);
        const std::string written = dataOf(target);
        ASSERT_EQ(written.size(), resampled->size() * 2);
        EXPECT_TRUE(std::memcmp(written.data(), resampled->data(), written.size()) == 0);
    }
    EXPECT_FALSE(Converter::resampledPoints(points, 0, Converter::kLibraryRate));
}

TEST(AudioConverter, AProgressSinkHearsTheFractionInsteadOfTheSheet)
{
    TempDir dir;
    makeToneWav(dir / "tone.wav", 1.0, 48000, 440);
    auto movie = AudioMovie::open(dir / "tone.wav");
    ASSERT_TRUE(movie);
    auto sheet = std::make_shared<RecordingSheet>();
    CallbackModule::setProgressSheet(sheet);
    std::vector<double> heard;
    Converter converter;
    converter.setProgressSink([&](double done) { heard.push_back(done); });
    ASSERT_EQ(converter.VNConvertMovieToFile(*movie, dir / "out.wav"), Converter::kConverted);
    CallbackModule::setProgressSheet(nullptr);
    EXPECT_TRUE(sheet->values.empty());
    ASSERT_GE(heard.size(), 3u);
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
    EXPECT_EQ(heard.back(), 1.0);
}
