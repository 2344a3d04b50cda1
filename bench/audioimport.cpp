// Converting outside audio into library files: 100 MB of 48 kHz stereo 16-bit WAV (about 520 s
// of sound), and the same sound as a 192 kbit/s MP3, each written as a 44.1 kHz mono library
// file by VarnholtAudioConverter. FFmpeg's own command line makes the same conversion in the same
// run, as the yardstick: our converter should keep within a small factor of it. The sources are
// made with sox and ffmpeg when the benchmark starts, in a private temporary folder.
// Bytes per second count the source file's bytes.
#include "engine/audioimport/audiomovie.h"
#include "engine/audioimport/varnholtaudioconverter.h"
#include "engine/core/privatetempdir.h"

#include "runtool.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr double kWavBytes = 100e6;
constexpr int kRate = 48000;

struct Sources {
    fs::path folder, wav, mp3;
    bool ok = false;
    Sources()
    {
        folder = PrivateTempDir::process().path() / "bench-import";
        fs::remove_all(folder);
        fs::create_directories(folder);
        wav = folder / "source.wav";
        mp3 = folder / "source.mp3";
        const double seconds = kWavBytes / (kRate * 4.0);
        ok = runTool({"sox", "-q", "-n", "-r", std::to_string(kRate), "-c", "2", "-b", "16", wav.string(), "synth",
                      std::to_string(seconds), "sine", "440", "sine", "1500", "vol", "0.5"}) &&
             runTool({"ffmpeg", "-v", "error", "-y", "-i", wav.string(), "-c:a", "libmp3lame", "-b:a", "192k",
                      mp3.string()});
    }
};

Sources& sources()
{
    static Sources s;
    return s;
}

void convertWith(benchmark::State& state, const fs::path& source)
{
    if (!sources().ok) {
        state.SkipWithError("sox or ffmpeg could not make the sources");
        return;
    }
    const fs::path target = sources().folder / "library.wav";
    auto movie = AudioMovie::open(source);
    if (!movie) {
        state.SkipWithError("the source does not open");
        return;
    }
    for (auto _ : state) {
        if (VarnholtAudioConverter().VNConvertMovieToFileNoProgress(*movie, target) != 0)
            state.SkipWithError("the conversion failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(source)));
}

void commandLine(benchmark::State& state, const fs::path& source)
{
    if (!sources().ok) {
        state.SkipWithError("sox or ffmpeg could not make the sources");
        return;
    }
    const fs::path target = sources().folder / "ffmpeg.wav";
    for (auto _ : state) {
        if (!runTool({"ffmpeg", "-v", "error", "-y", "-i", source.string(), "-map", "0:a:0", "-ac", "1", "-ar", "44100",
                      "-c:a", "pcm_s16le", target.string()}))
            state.SkipWithError("ffmpeg failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(source)));
}

void ConvertWav(benchmark::State& state)
{
    convertWith(state, sources().wav);
}
void FFmpegCommandLineWav(benchmark::State& state)
{
    commandLine(state, sources().wav);
}
void ConvertMp3(benchmark::State& state)
{
    convertWith(state, sources().mp3);
}
void FFmpegCommandLineMp3(benchmark::State& state)
{
    commandLine(state, sources().mp3);
}

}

BENCHMARK(ConvertWav)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FFmpegCommandLineWav)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ConvertMp3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FFmpegCommandLineMp3)->Unit(benchmark::kMillisecond)->UseRealTime();
