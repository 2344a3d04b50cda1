// Building DLS banks of the shapes real banks have, timed next to a plain copy of the same sample
// bytes in the same process, the two alternated so neither always meets a page cache the other
// filled. Targets: the build takes at most 1.2 times the copy when both flush to disk, and at
// most 1.5 times when neither does.
//
// Shapes: a General MIDI bank like the large one Debian ships (1,418 samples averaging 104 KB),
// one like the small one (520 samples averaging 11 KB), and 65,536 tiny samples of 64 frames;
// the first also at half its size, so the memory columns show whether memory grows with the bank.
// Sample sizes spread from a quarter to seven quarters of the average, in a fixed order.
//
// Counters: copy_s and build_s (seconds per run; the build includes laying the bank out, which
// probes every library file), build_per_copy (the ratio of the totals), MB (sample bytes), and
// build_peak_MB (the peak resident memory of a process that only lays out and writes the bank,
// measured in a child so earlier runs do not mask it).
#include "engine/core/bankbuildobserver.h"
#include "engine/core/folders.h"
#include "engine/core/samplesettings.h"
#include "engine/dls/dlscreator.h"
#include "engine/dls/dlsthreadmulti.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string le32(uint32_t v)
{
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

struct Shape {
    int samples;
    uint32_t averageBytes;
    bool spread; // sizes spread around the average, or all the same
};

// A private home for the run whose library holds the shape's files.
struct Library {
    fs::path root;
    fs::path folder;
    std::vector<std::string> names;
    uint64_t dataBytes = 0;

    explicit Library(const Shape& shape)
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
        std::vector<char> data(size_t(shape.averageBytes) * 2);
        for (size_t i = 0; i + 1 < data.size(); i += 2) {
            const auto v = int16_t(9000 * std::sin(double(i) * 0.01));
            data[i] = char(v & 0xFF);
            data[i + 1] = char(v >> 8);
        }
        uint32_t seed = 12345;
        for (int f = 0; f < shape.samples; ++f) {
            seed = seed * 1664525u + 1013904223u;
            const double quarter = 0.25 + 1.5 * double(seed >> 8) / double(1u << 24);
            const uint32_t bytes = shape.spread ? uint32_t(shape.averageBytes * quarter) & ~1u : shape.averageBytes;
            names.push_back("s" + std::to_string(f) + ".wav");
            std::ofstream out(folder / names.back(), std::ios::binary);
            out << "RIFF" << le32(36 + bytes) << "WAVE"
                << "fmt " << le32(16) << std::string("\x01\x00\x01\x00", 4) << le32(44100) << le32(88200)
                << std::string("\x02\x00\x10\x00", 4) << "data" << le32(bytes);
            out.write(data.data(), std::streamsize(bytes));
            dataBytes += bytes;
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

// The same sample bytes, read from every library file and written to one file in large blocks,
// flushed to disk when the build flushes too.
void plainCopy(const Library& lib, const fs::path& target, bool flush)
{
    std::vector<char> block(1 << 20);
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    for (const auto& name : lib.names) {
        const int in = ::open((lib.folder / name).c_str(), O_RDONLY | O_CLOEXEC);
        off_t at = 44;
        ssize_t n;
        while ((n = ::pread(in, block.data(), block.size(), at)) > 0) {
            if (::write(out, block.data(), size_t(n)) != n)
                throw std::runtime_error("copy");
            at += n;
        }
        ::close(in);
    }
    if (flush)
        ::fsync(out);
    ::close(out);
}

// Fills a creator as the document window's transfer does: instruments of up to 16 regions,
// every sample used once and looped inside itself.
std::shared_ptr<DLSCreator> creatorFor(const Library& lib)
{
    auto c = std::make_shared<DLSCreator>();
    c->SetSoundFontBankName("Bench");
    const int samples = int(lib.names.size());
    for (int first = 0, i = 0; first < samples; first += 16, ++i) {
        const int regions = std::min(16, samples - first);
        c->SetBankAndPreset(i / 128, i % 128);
        c->SetPresetArray("Instrument " + std::to_string(i));
        c->SetPresetSampleCountArray(regions);
        for (int j = 0; j < regions; ++j)
            c->SetPresetIndexArray(first + j);
    }
    for (int f = 0; f < samples; ++f) {
        auto r = std::make_shared<SampleSettings>();
        r->sampleName = lib.names[size_t(f)];
        r->keyboardLow = r->keyboardHigh = r->keyboardBase = 36 + f % 60;
        r->loopEnabled = 1;
        r->loopStart = 8;
        r->loopEnd = 40;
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
    return c;
}

double seconds(auto&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Lays the bank out and writes it, as the build start and its writer thread do.
void buildBank(const std::shared_ptr<DLSCreator>& c, const fs::path& target, bool flush)
{
    c->PlanBuild();
    {
        std::ofstream(target).close();
    }
    c->sf2file = target;
    c->flushToDisk = flush;
    auto observer = std::make_shared<Quiet>();
    auto thread = std::make_shared<DLSThreadMulti>(c, observer);
    thread->Init(false);
    thread->Event_Run();
    if (observer->outcome != BankBuildObserver::Outcome::Completed)
        throw std::runtime_error(observer->message);
}

long residentKB()
{
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The peak memory one build adds to the process, measured in a child so earlier runs don't mask
// it.
double buildPeakMB(const Library& lib, const fs::path& target)
{
    const long before = residentKB();
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            buildBank(creatorFor(lib), target, false);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    (void)before;
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_DLSBuildVersusCopy(benchmark::State& state)
{
    const Shape shape{int(state.range(0)), uint32_t(state.range(1)), state.range(2) != 0};
    const bool flush = state.range(3) != 0;
    Library lib(shape);
    const fs::path copyFile = lib.root / "copy.bin", bankFile = lib.root / "bank.dls";
    double copyTotal = 0, buildTotal = 0;
    bool copyFirst = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto creator = creatorFor(lib); // the document window's transfer is not the writer's time
        state.ResumeTiming();
        double copy = 0, build = 0;
        if (copyFirst)
            copy = seconds([&] { plainCopy(lib, copyFile, flush); });
        build = seconds([&] { buildBank(creator, bankFile, flush); });
        if (!copyFirst)
            copy = seconds([&] { plainCopy(lib, copyFile, flush); });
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
    state.counters["MB"] = double(lib.dataBytes) / 1e6;
    state.counters["build_peak_MB"] = buildPeakMB(lib, bankFile);
    fs::remove(bankFile);
}

// samples, average bytes, spread, flush to disk
void shapes(benchmark::internal::Benchmark* b)
{
    // The tiny samples last: their many records raise the process's memory, which the memory
    // column of a later run would include.
    for (int flush : {1, 0}) {
        b->Args({520, 11 * 1024, 1, flush});
        b->Args({709, 104 * 1024, 1, flush});
        b->Args({1418, 104 * 1024, 1, flush});
    }
    for (int flush : {1, 0})
        b->Args({65536, 128, 0, flush});
    b->ArgNames({"samples", "avg_bytes", "spread", "fsync"});
}

}

BENCHMARK(BM_DLSBuildVersusCopy)->Apply(shapes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
