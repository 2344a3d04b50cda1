// Building a SoundFont 2 bank from 200 MB of library WAV files, next to a plain copy of the same
// sample bytes in the same run. Target: the build takes at most 1.5 times the copy, and its
// memory does not grow with the bank (peak resident size is reported).
//
// The files live in a private temporary home (XDG_DATA_HOME), are written once, and are read
// from the page cache by both benchmarks. Both write one output file and flush it to disk, as
// the build does before it puts the bank in place.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/folders.h"
#include "core/samplesettings.h"
#include "platform/filechooser.h"
#include "core/bankbuildobserver.h"
#include "soundfont/sf2creator.h"
#include "soundfont/soundfontthreadmulti.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 50;
constexpr size_t kDataBytes = size_t(4) << 20; // 50 x 4 MB = 200 MB of sample data

double peakRssMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void put32(std::FILE* f, uint32_t v)
{
    const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}
void put16(std::FILE* f, uint16_t v)
{
    const unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

struct Library {
    fs::path root, library, output;
    std::vector<std::string> names;

    Library()
    {
        std::string pattern = (fs::temp_directory_path() / "zlbench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        root = pattern;
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        fs::create_directories(root / "home");
        library = *fiLibraryFolder();
        output = root / "out";
        fs::create_directories(output);
        std::vector<char> block(1 << 16);
        for (int i = 0; i < kFiles; ++i) {
            names.push_back("sample" + std::to_string(i) + ".wav");
            std::FILE* f = std::fopen((library / names.back()).c_str(), "wb");
            std::fwrite("RIFF", 1, 4, f);
            put32(f, uint32_t(36 + kDataBytes));
            std::fwrite("WAVEfmt ", 1, 8, f);
            put32(f, 16);
            put16(f, 1);
            put16(f, 1);
            put32(f, 44100);
            put32(f, 88200);
            put16(f, 2);
            put16(f, 16);
            std::fwrite("data", 1, 4, f);
            put32(f, uint32_t(kDataBytes));
            for (size_t done = 0; done < kDataBytes; done += block.size()) {
                for (size_t k = 0; k < block.size(); k += 2) {
                    const auto v = int16_t(8000 * std::sin(double(done + k + size_t(i)) * 0.01));
                    block[k] = char(uint16_t(v) & 0xFF);
                    block[k + 1] = char(uint16_t(v) >> 8);
                }
                std::fwrite(block.data(), 1, block.size(), f);
            }
            std::fclose(f);
        }
    }
    ~Library()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Library& library()
{
    static Library lib;
    return lib;
}

double g_copySeconds = 0;

class WaitingObserver final : public BankBuildObserver {
public:
    void buildProgress(int32_t, const std::string&) override {}
    void buildFinished(Outcome o, const std::string& m, const fs::path&) override
    {
        std::lock_guard lock(mutex);
        outcome = o;
        message = m;
        done = true;
        cv.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return done; });
    }
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    Outcome outcome = Outcome::Failed;
    std::string message;
};

void BM_PlainCopyOfTheSampleBytes(benchmark::State& state)
{
    Library& lib = library();
    std::vector<char> buffer(size_t(1) << 20);
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::FILE* out = std::fopen((lib.output / "copy.bin").c_str(), "wb");
        for (const auto& name : lib.names) {
            std::FILE* in = std::fopen((lib.library / name).c_str(), "rb");
            std::fseek(in, 44, SEEK_SET);
            size_t n;
            while ((n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
                std::fwrite(buffer.data(), 1, n, out);
            std::fclose(in);
        }
        std::fflush(out);
        fsync(fileno(out));
        std::fclose(out);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    g_copySeconds = total / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * kFiles * int64_t(kDataBytes));
    state.counters["peak_rss_MB"] = peakRssMB();
    fs::remove(lib.output / "copy.bin");
}

void BM_BuildSoundFontBank(benchmark::State& state)
{
    Library& lib = library();
    double total = 0;
    const double rssBefore = peakRssMB();
    for (auto _ : state) {
        auto creator = std::make_shared<SF2Creator>();
        creator->SetSoundFontBankName("Bench");
        creator->SetSoundcard("EMU8000");
        for (int i = 0; i < kFiles; ++i) {
            creator->SetBankAndPreset(0, i);
            creator->SetPresetArray("Instrument " + std::to_string(i));
            creator->SetPresetInstCountArray(1);
            creator->SetPresetIndexArray(i);
            creator->SetBlibFileArray(lib.names[size_t(i)]);
            creator->currentSamplesSettings.push_back(std::make_shared<SampleSettings>());
        }
        platform::FakeFileChooser chooser;
        chooser.answers.push_back(lib.output / "Bench.sf2");
        auto observer = std::make_shared<WaitingObserver>();
        SF2Creator::BuildRequest request;
        request.fileChooser = &chooser;
        request.observer = observer;

        const auto t0 = std::chrono::steady_clock::now();
        auto start = creator->CreateASoundFont2FileWithThread(request);
        if (!start.thread) {
            state.SkipWithError("the build did not start");
            return;
        }
        observer->wait();
        start.thread->wait();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (observer->outcome != BankBuildObserver::Outcome::Completed) {
            state.SkipWithError(observer->message.c_str());
            return;
        }
    }
    const double seconds = total / double(state.iterations());
    state.SetBytesProcessed(int64_t(state.iterations()) * kFiles * int64_t(kDataBytes));
    state.counters["peak_rss_MB"] = peakRssMB();
    state.counters["rss_growth_MB"] = peakRssMB() - rssBefore;
    if (g_copySeconds > 0) {
        state.counters["copy_s"] = g_copySeconds;
        state.counters["build_s"] = seconds;
        state.counters["ratio_to_copy"] = seconds / g_copySeconds; // target: at most 1.5
    }
    fs::remove(lib.output / "Bench.sf2");
}

}

BENCHMARK(BM_PlainCopyOfTheSampleBytes)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_BuildSoundFontBank)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
