// Building a DLS bank from library WAV files totalling over 200 MB, timed next to a plain copy
// of the same sample bytes in the same run. Target: the build takes at most 1.5 times the copy.
// Counters: copy_s and build_s (seconds per iteration), build_per_copy (the ratio), and
// peak_rss_MB (the process's peak resident memory, which must not grow with the bank's size).
#include "core/folders.h"
#include "core/samplesettings.h"
#include "core/bankbuildobserver.h"
#include "dls/dlscreator.h"
#include "dls/dlsthreadmulti.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 48;
constexpr uint32_t kBytesPerFile = 4500 * 1024; // 48 x 4.4 MB = 211 MB

std::string le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// A private home for the run: the library lives in its XDG data folder.
struct Library {
    fs::path root;
    fs::path folder;
    std::vector<std::string> names;

    Library()
    {
        char pattern[] = "/tmp/zl-bench-dls-XXXXXX";
        if (!::mkdtemp(pattern))
            throw std::runtime_error("mkdtemp");
        root = pattern;
        ::setenv("HOME", root.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        const auto lib = fiLibraryFolder();
        if (!lib)
            throw std::runtime_error("no library folder");
        folder = *lib;
        std::vector<char> data(kBytesPerFile);
        for (uint32_t i = 0; i + 1 < kBytesPerFile; i += 2) {
            const auto v = int16_t(9000 * std::sin(double(i) * 0.01));
            data[i] = char(v & 0xFF);
            data[i + 1] = char(v >> 8);
        }
        for (int f = 0; f < kFiles; ++f) {
            names.push_back("bench" + std::to_string(f) + ".wav");
            std::ofstream out(folder / names.back(), std::ios::binary);
            out << "RIFF" << le32(36 + kBytesPerFile) << "WAVE" << "fmt " << le32(16)
                << std::string("\x01\x00\x01\x00", 4) << le32(44100) << le32(88200) << std::string("\x02\x00\x10\x00", 4)
                << "data" << le32(kBytesPerFile);
            out.write(data.data(), std::streamsize(data.size()));
        }
    }
    ~Library()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

class Quiet : public BankBuildObserver {
public:
    void buildProgress(int32_t, const std::string&) override {}
    void buildFinished(Outcome o, const std::string& m, const fs::path&) override
    {
        outcome = o;
        message = m;
    }
    Outcome outcome = Outcome::Failed;
    std::string message;
};

// The same sample bytes, read from every library file and written to one file, in the same
// large blocks, flushed to disk as the bank is.
void plainCopy(const Library& lib, const fs::path& target)
{
    std::vector<char> block(1 << 20);
    std::FILE* out = std::fopen(target.c_str(), "wb");
    for (const auto& name : lib.names) {
        std::FILE* in = std::fopen((lib.folder / name).c_str(), "rb");
        std::fseek(in, 44, SEEK_SET);
        size_t n;
        while ((n = std::fread(block.data(), 1, block.size(), in)) > 0)
            std::fwrite(block.data(), 1, n, out);
        std::fclose(in);
    }
    std::fflush(out);
    ::fsync(::fileno(out));
    std::fclose(out);
}

void buildBank(const Library& lib, const fs::path& target)
{
    auto c = std::make_shared<DLSCreator>();
    c->SetSoundFontBankName("Bench");
    // Eight instruments of six regions each, every sample used once.
    for (int i = 0; i < 8; ++i) {
        c->SetBankAndPreset(0, i);
        c->SetPresetArray("Instrument " + std::to_string(i));
        c->SetPresetSampleCountArray(6);
        for (int j = 0; j < 6; ++j)
            c->SetPresetIndexArray(i * 6 + j);
    }
    for (int f = 0; f < kFiles; ++f) {
        auto r = std::make_shared<SampleSettings>();
        r->sampleName = lib.names[size_t(f)];
        r->keyboardLow = r->keyboardHigh = r->keyboardBase = 36 + f;
        r->loopEnabled = 1;
        r->loopStart = 1000;
        r->loopEnd = 100000;
        c->SetBlibFileArray(r->sampleName);
        c->SetSampleLoop(r->loopEnabled);
        c->SetSampleLoopStart(r->loopStart);
        c->SetSampleLoopEnd(r->loopEnd);
        c->SetSampleDelay(-12000);
        c->SetSampleAttackVolume(-12000);
        c->SetSampleHold(-12000);
        c->SetSampleDecayVolEnv(-12000);
        c->SetSampleReleaseVolEnv(-12000);
        c->currentSamplesSettings.push_back(r);
    }
    { std::ofstream(target).close(); }
    c->sf2file = target;
    auto observer = std::make_shared<Quiet>();
    auto thread = std::make_shared<DLSThreadMulti>(c, observer);
    thread->Init(false);
    thread->Event_Run();
    if (observer->outcome != BankBuildObserver::Outcome::Completed)
        throw std::runtime_error(observer->message);
}

double seconds(auto&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_DLSBuildVersusCopy(benchmark::State& state)
{
    Library lib;
    const fs::path copyFile = lib.root / "copy.bin", bankFile = lib.root / "bank.dls";
    double copyTotal = 0, buildTotal = 0;
    bool copyFirst = true;
    for (auto _ : state) {
        // Alternate which goes first, so neither always meets a page cache the other filled.
        double copy = 0, build = 0;
        if (copyFirst)
            copy = seconds([&] { plainCopy(lib, copyFile); });
        build = seconds([&] { buildBank(lib, bankFile); });
        if (!copyFirst)
            copy = seconds([&] { plainCopy(lib, copyFile); });
        copyFirst = !copyFirst;
        fs::remove(copyFile);
        fs::remove(bankFile);
        copyTotal += copy;
        buildTotal += build;
        state.SetIterationTime(build);
    }
    const double n = double(state.iterations());
    state.counters["copy_s"] = copyTotal / n;
    state.counters["build_s"] = buildTotal / n;
    state.counters["build_per_copy"] = buildTotal / copyTotal;
    state.counters["MB"] = double(kFiles) * kBytesPerFile / 1e6;
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.SetBytesProcessed(int64_t(state.iterations()) * kFiles * int64_t(kBytesPerFile));
}

}

BENCHMARK(BM_DLSBuildVersusCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
