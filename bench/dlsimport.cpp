// Importing every wave of a DLS bank, timed next to a plain copy of the same wave bytes into as
// many files, in the same process, the two alternated so neither always meets a page cache the
// other filled. The bank is built at bench time with our own DLS writer from library files of
// the shapes real banks have: one like the large General MIDI bank Debian ships (1,418 waves
// averaging 104 KB, about 148 MB) and one like the small one (520 waves averaging 11 KB).
//
// The import is what the import window does for each wave minus its GUI share: the bank's wave
// list is read once, then each wave is written as a WAV file of its own, flushed to disk and
// renamed into place. The copy reads each wave's data bytes from the bank and writes them to a
// file of its own, made as durable as a library file is: the file flushed, then its folder.
// Target: the import takes at most 1.3 times the copy.
//
// Counters: copy_s and import_s (seconds per run), import_per_copy (the ratio of the totals),
// MB (wave bytes), waves.
#include "engine/bankimport/dlswaveextractor.h"
#include "engine/bankimport/vndlsimportclass.h"
#include "engine/core/bankbuildobserver.h"
#include "engine/core/folders.h"
#include "engine/core/riffreader.h"
#include "engine/core/samplesettings.h"
#include "engine/dls/dlscreator.h"
#include "engine/dls/dlsthreadmulti.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string le32(uint32_t v)
{
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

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

// A private home whose library holds the waves' source files, and the bank built from them.
struct Bank {
    fs::path root;
    fs::path file;
    uint64_t dataBytes = 0;
    int waves = 0;

    Bank(int count, uint32_t averageBytes)
    {
        char pattern[] = "/tmp/zl-bench-dlsimport-XXXXXX";
        if (!::mkdtemp(pattern))
            throw std::runtime_error("mkdtemp");
        root = pattern;
        ::setenv("HOME", root.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        const auto library = fiLibraryFolder();
        if (!library)
            throw std::runtime_error("no library folder");
        std::vector<char> data(size_t(averageBytes) * 2);
        for (size_t i = 0; i + 1 < data.size(); i += 2) {
            const auto v = int16_t(9000 * std::sin(double(i) * 0.01));
            data[i] = char(v & 0xFF);
            data[i + 1] = char(v >> 8);
        }
        auto creator = std::make_shared<DLSCreator>();
        creator->SetSoundFontBankName("Bench");
        creator->SetBankAndPreset(0, 0);
        creator->SetPresetArray("Everything");
        creator->SetPresetSampleCountArray(count);
        uint32_t seed = 12345;
        for (int f = 0; f < count; ++f) {
            seed = seed * 1664525u + 1013904223u;
            const double quarter = 0.25 + 1.5 * double(seed >> 8) / double(1u << 24);
            const uint32_t bytes = uint32_t(averageBytes * quarter) & ~1u;
            const std::string name = "w" + std::to_string(f) + ".wav";
            std::ofstream out(*library / name, std::ios::binary);
            out << "RIFF" << le32(36 + bytes) << "WAVE"
                << "fmt " << le32(16) << std::string("\x01\x00\x01\x00", 4) << le32(44100) << le32(88200)
                << std::string("\x02\x00\x10\x00", 4) << "data" << le32(bytes);
            out.write(data.data(), std::streamsize(bytes));
            dataBytes += bytes;
            creator->SetPresetIndexArray(f);
            auto r = std::make_shared<SampleSettings>();
            r->sampleName = name;
            r->keyboardLow = r->keyboardHigh = r->keyboardBase = 36 + f % 60;
            creator->SetBlibFileArray(name);
            creator->SetSampleLoop(0);
            creator->SetSampleLoopStart(0);
            creator->SetSampleLoopEnd(0);
            creator->SetSampleDelay(-12000);
            creator->SetSampleAttackVolume(-12000);
            creator->SetSampleHold(-12000);
            creator->SetSampleDecayVolEnv(-12000);
            creator->SetSampleReleaseVolEnv(-12000);
            creator->currentSamplesSettings.push_back(r);
        }
        waves = count;
        file = root / "bank.dls";
        creator->PlanBuild();
        std::ofstream(file).close();
        creator->sf2file = file;
        auto observer = std::make_shared<Quiet>();
        auto thread = std::make_shared<DLSThreadMulti>(creator, observer);
        thread->Init(false);
        thread->Event_Run();
        if (observer->outcome != BankBuildObserver::Outcome::Completed)
            throw std::runtime_error(observer->message);
    }
    ~Bank()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

void importAll(const Bank& bank, const fs::path& folder)
{
    VNDLSImportClass reader;
    reader.ImportFile(bank.file);
    if (int(reader.smplBininPosition.size()) != bank.waves)
        throw std::runtime_error("the bank's waves were not all listed");
    for (size_t k = 0; k < reader.smplBininPosition.size(); ++k)
        if (DLSWaveExtractor::write(bank.file, reader.smplBininPosition[k], folder / (reader.smplNames[k] + ".wav")) !=
            DLSWaveExtractor::Status::Ok)
            throw std::runtime_error("a wave could not be written");
}

// Where each wave's data lie in the bank, found before the copy is timed.
std::vector<std::pair<uint64_t, uint64_t>> dataRanges(const Bank& bank)
{
    VNDLSImportClass reader;
    reader.ImportFile(bank.file);
    RiffReader in;
    in.openFile(bank.file);
    std::vector<std::pair<uint64_t, uint64_t>> out;
    for (uint64_t at : reader.smplBininPosition)
        if (auto wave = in.chunkAt(at))
            if (auto data = in.find(*wave, "data"))
                out.emplace_back(data->dataOffset, data->dataSize);
    return out;
}

void plainCopy(const Bank& bank, const std::vector<std::pair<uint64_t, uint64_t>>& ranges, const fs::path& folder)
{
    std::vector<char> block(1 << 20);
    const int in = ::open(bank.file.c_str(), O_RDONLY | O_CLOEXEC);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int k = 0;
    for (const auto& [offset, size] : ranges) {
        const fs::path target = folder / ("c" + std::to_string(k++) + ".raw");
        const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        uint64_t done = 0;
        while (done < size) {
            const size_t want = size_t(std::min<uint64_t>(block.size(), size - done));
            const ssize_t n = ::pread(in, block.data(), want, off_t(offset + done));
            if (n <= 0 || ::write(out, block.data(), size_t(n)) != n)
                throw std::runtime_error("copy");
            done += uint64_t(n);
        }
        ::fsync(out);
        ::close(out);
        ::fsync(dir);
    }
    ::close(dir);
    ::close(in);
}

double seconds(auto&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_DLSImportVersusCopy(benchmark::State& state)
{
    const Bank bank(int(state.range(0)), uint32_t(state.range(1)));
    const auto ranges = dataRanges(bank);
    const fs::path imported = bank.root / "imported", copied = bank.root / "copied";
    double copyTotal = 0, importTotal = 0;
    bool copyFirst = true;
    for (auto _ : state) {
        fs::create_directory(imported);
        fs::create_directory(copied);
        double copy = 0, import = 0;
        if (copyFirst)
            copy = seconds([&] { plainCopy(bank, ranges, copied); });
        import = seconds([&] { importAll(bank, imported);
    });
    if (!copyFirst)
        copy = seconds([&] { plainCopy(bank, ranges, copied); });
    copyFirst = !copyFirst;
    fs::remove_all(imported);
    fs::remove_all(copied);
    copyTotal += copy;
    importTotal += import;
    state.SetIterationTime(import);
}
const double n = double(state.iterations());
state.counters["copy_s"] = copyTotal / n;
state.counters["import_s"] = importTotal / n;
state.counters["import_per_copy"] = importTotal / copyTotal;
state.counters["MB"] = double(bank.dataBytes) / 1e6;
state.counters["waves"] = bank.waves;
}
}

BENCHMARK(BM_DLSImportVersusCopy)
    ->Args({520, 11 * 1024})
    ->Args({1418, 104 * 1024})
    ->ArgNames({"waves", "avg_bytes"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);
