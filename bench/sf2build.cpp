// Building a SoundFont 2 bank next to a plain copy of the same sample bytes, on banks of the
// shapes people really build: a large General MIDI bank (1,418 samples averaging 104 KB), a small
// one (520 samples averaging 11 KB) and a bank of many tiny samples (65,536 of 64 frames).
//
// Each iteration copies, then builds, so both see the same page cache and the same disk; the
// ratio is the build's time over the copy's. Run with and without flushing to disk (the build's
// own durable flag; fsync for the copy). Targets: at most 1.2 times the copy with the flush, 1.5
// times without. The build's peak resident memory (VmHWM after resetting it) is reported for each
// shape, so the sizes show that it does not grow with the bank.
//
// The build here is what a Build click does on the asking thread and on the worker: the creator
// filled through its setters (library files resolved), the bank planned (every file probed), then
// written and put in place.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/folders.h"
#include "engine/core/samplesettings.h"
#include "engine/soundfont/sf2creator.h"
#include "engine/soundfont/soundfontthreadmulti.h"

namespace fs = std::filesystem;

namespace {

struct Shape {
    const char* prefix;
    int samples;
    uint32_t meanFrames; // frames vary from a quarter to 1.75 times this, averaging it
    bool varied;
};

// 104 KB and 11 KB of 16-bit mono data on average; 64 frames exactly.
constexpr Shape kLargeGm{"gml", 1418, 53248, true};
constexpr Shape kSmallGm{"gms", 520, 5632, true};
constexpr Shape kTiny{"tiny", 65536, 64, false};

// Zones per instrument, and the most zones a build bank's generator table can index.
constexpr int kZonesPerInstrument = 16;
constexpr int kMaxZones = 3400;

uint32_t framesOf(const Shape& shape, int i)
{
    if (!shape.varied)
        return shape.meanFrames;
    const double spread = 0.25 + 1.5 * double((uint64_t(i) * 7919u) % 1000u) / 999.0;
    return uint32_t(double(shape.meanFrames) * spread);
}

void putLe(std::string& s, uint32_t v, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        s.push_back(char((v >> (8 * k)) & 0xFF));
}

std::string wavHeader(uint32_t dataBytes)
{
    std::string h = "RIFF";
    putLe(h, 36 + dataBytes, 4);
    h += "WAVEfmt ";
    putLe(h, 16, 4);
    putLe(h, 1, 2);     // PCM
    putLe(h, 1, 2);     // mono
    putLe(h, 44100, 4); // rate
    putLe(h, 88200, 4); // bytes per second
    putLe(h, 2, 2);     // block alignment
    putLe(h, 16, 2);    // bits
    h += "data";
    putLe(h, dataBytes, 4);
    return h;
}

struct Library {
    fs::path root, library, output;
    std::map<std::string, std::vector<std::string>> names; // per shape prefix
    uint64_t bytesOf(const Shape& shape) const
    {
        uint64_t n = 0;
        for (int i = 0; i < shape.samples; ++i)
            n += 2 * uint64_t(framesOf(shape, i));
        return n;
    }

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
    }
    ~Library()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    const std::vector<std::string>& make(const Shape& shape)
    {
        auto& list = names[shape.prefix];
        if (!list.empty())
            return list;
        std::string data;
        for (int i = 0; i < shape.samples; ++i) {
            const uint32_t bytes = 2 * framesOf(shape, i);
            data.resize(bytes);
            for (uint32_t k = 0; k < bytes; ++k)
                data[k] = char((k * 31u + uint32_t(i)) & 0xFF);
            list.push_back(std::string(shape.prefix) + std::to_string(i) + ".wav");
            std::ofstream out(library / list.back(), std::ios::binary);
            out << wavHeader(bytes) << data;
        }
        return list;
    }
};

Library& library()
{
    static Library lib;
    return lib;
}

// Resets the peak resident size, so the next read shows the peak of what ran in between.
void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double peakMemoryMB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

double secondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void copyBytes(const Library& lib, const std::vector<std::string>& names, bool flush)
{
    static std::vector<char> buffer(size_t(1) << 20);
    std::FILE* out = std::fopen((lib.output / "copy.bin").c_str(), "wb");
    for (const auto& name : names) {
        std::FILE* in = std::fopen((lib.library / name).c_str(), "rb");
        std::fseek(in, 44, SEEK_SET);
        size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
            std::fwrite(buffer.data(), 1, n, out);
        std::fclose(in);
    }
    std::fflush(out);
    if (flush)
        fsync(fileno(out));
    std::fclose(out);
}

// Seconds spent filling the creator, planning and writing, summed over the builds.
struct BuildParts {
    double fill = 0, plan = 0, write = 0;
};

bool buildBank(const Library& lib, const std::vector<std::string>& names, bool flush, std::string& error,
               BuildParts& parts)
{
    auto t0 = std::chrono::steady_clock::now();
    auto creator = std::make_shared<SF2Creator>();
    creator->SetSoundFontBankName("Bench");
    creator->SetSoundcard("EMU8000");
    const int samples = int(names.size());
    const int zones = std::min(samples, kMaxZones);
    for (int first = 0, preset = 0; first < zones; first += kZonesPerInstrument, ++preset) {
        const int count = std::min(kZonesPerInstrument, zones - first);
        creator->SetBankAndPreset(0, preset % 128);
        creator->SetPresetArray("Instrument " + std::to_string(preset));
        creator->SetPresetInstCountArray(count);
        for (int z = 0; z < count; ++z)
            creator->SetPresetIndexArray(first + z);
    }
    auto settings = std::make_shared<SampleSettings>();
    for (const auto& name : names) {
        creator->SetBlibFileArray(name);
        creator->currentSamplesSettings.push_back(settings);
    }
    SoundFontThreadMulti thread;
    thread.sf2 = creator;
    parts.fill += secondsSince(t0);
    try {
        t0 = std::chrono::steady_clock::now();
        thread.plan = thread.planBuild();
        parts.plan += secondsSince(t0);
        t0 = std::chrono::steady_clock::now();
        if (!creator->beginBankFile(lib.output / "Bench.sf2")) {
            error = "the bank file could not be made";
            return false;
        }
        // The build's own progress points, as its worker reports them.
        creator->writeBank(thread.plan, thread, nullptr, flush);
        parts.write += secondsSince(t0);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

void runShape(benchmark::State& state, const Shape& shape, bool flush)
{
    Library& lib = library();
    const auto& names = lib.make(shape);
    double copySeconds = 0, buildSeconds = 0, peak = 0, peakRss = 0;
    BuildParts parts;
    std::error_code ec;
    for (auto _ : state) {
        // Each side writes a new file, as a build into a new name does.
        fs::remove(lib.output / "copy.bin", ec);
        fs::remove(lib.output / "Bench.sf2", ec);
        auto t0 = std::chrono::steady_clock::now();
        copyBytes(lib, names, flush);
        copySeconds += secondsSince(t0);

        resetPeakMemory();
        const double before = peakMemoryMB();
        t0 = std::chrono::steady_clock::now();
        std::string error;
        if (!buildBank(lib, names, flush, error, parts)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const double build = secondsSince(t0);
        buildSeconds += build;
        peak = std::max(peak, peakMemoryMB() - before);
        peakRss = std::max(peakRss, peakMemoryMB());
        state.SetIterationTime(build);
    }
    const double n = double(state.iterations());
    state.counters["copy_s"] = copySeconds / n;
    state.counters["build_s"] = buildSeconds / n;
    state.counters["ratio"] = buildSeconds / copySeconds; // targets: 1.2 flushed, 1.5 not
    state.counters["fill_s"] = parts.fill / n;
    state.counters["plan_s"] = parts.plan / n;
    state.counters["write_s"] = parts.write / n;
    // The process's peak while building, and how far it rose above what the process held before.
    state.counters["build_peak_rss_MB"] = peakRss;
    state.counters["build_peak_growth_MB"] = peak;
    state.counters["bank_MB"] = double(lib.bytesOf(shape)) / 1e6;
    state.counters["per_sample_us"] = (buildSeconds - copySeconds) / n / double(shape.samples) * 1e6;
    fs::remove(lib.output / "Bench.sf2", ec);
    fs::remove(lib.output / "copy.bin", ec);
}

void BM_LargeGmBank(benchmark::State& state)
{
    runShape(state, kLargeGm, state.range(0) != 0);
}
void BM_SmallGmBank(benchmark::State& state)
{
    runShape(state, kSmallGm, state.range(0) != 0);
}
void BM_TinySamples(benchmark::State& state)
{
    runShape(state, kTiny, state.range(0) != 0);
}

}

// Argument: 1 flushes both outputs to disk, 0 does not.
BENCHMARK(BM_SmallGmBank)->Arg(1)->Arg(0)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeGmBank)->Arg(1)->Arg(0)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TinySamples)->Arg(1)->Arg(0)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
