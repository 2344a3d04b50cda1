// Importing the large General MIDI bank Debian ships (FluidR3_GM.sf2, 148 MB) into a document,
// next to a plain copy of the bank's sample bytes, in one run.
//
// Each iteration copies the "smpl" data into one file, then imports the whole bank into an
// empty document: the bank read, every sample written to a temporary WAV file and converted into
// the library at its own rate, the instruments made and the zones linked. The ratio is the
// import's time over the copy's; the conversion through FFmpeg is most of it, and the import's
// other parts are reported apart (read_s, link_s) to show they stay small.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bankimport/sf2documentimport.h"
#include "bankreaders/sf2massimportclass.h"
#include "core/folders.h"
#include "document/document.h"

namespace fs = std::filesystem;

namespace {

const fs::path kLargeBank = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Home {
    fs::path root;
    Home()
    {
        std::string pattern = (fs::temp_directory_path() / "zlbench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        root = pattern;
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        fs::create_directories(root / "home");
    }
    ~Home()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

void copySampleBytes(const SF2MassImportClass& bank, const fs::path& to)
{
    std::ifstream in(bank.theFile, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    in.seekg(bank.iSDTAPosition);
    std::vector<char> buffer(1 << 20);
    uint64_t left = bank.sampleDataPoints * 2;
    while (left > 0 && in) {
        const auto n = std::streamsize(std::min<uint64_t>(left, buffer.size()));
        in.read(buffer.data(), n);
        out.write(buffer.data(), in.gcount());
        left -= uint64_t(in.gcount());
    }
}

void BM_ImportLargeGeneralMidiBank(benchmark::State& state)
{
    if (!fs::exists(kLargeBank)) {
        state.SkipWithError("FluidR3_GM.sf2 is not installed");
        return;
    }
    double copy = 0, import = 0, read = 0, link = 0;
    int samples = 0;
    for (auto _ : state) {
        Home home;
        const fs::path library = *fiLibraryFolder();

        auto t = std::chrono::steady_clock::now();
        SF2MassImportClass probe;
        probe.ImportFile(kLargeBank);
        copySampleBytes(probe, home.root / "smpl.raw");
        copy += secondsSince(t);

        t = std::chrono::steady_clock::now();
        SF2MassImportClass bank;
        bank.ImportFile(kLargeBank);
        read += secondsSince(t);
        Document document;
        SF2DocumentImport::Environment env;
        env.libraryFolder = library;
        int renamed = 0;
        env.chooseOtherName = [&renamed](const std::string& taken) {
            return taken.substr(0, taken.size() - 4) + " " + std::to_string(++renamed) + ".wav";
        };
        SF2DocumentImport::Outcome outcome;
        SF2DocumentImport::importSamples(bank, document, env, outcome);
        SF2DocumentImport::createInstruments(bank, document, outcome);
        const auto linkStart = std::chrono::steady_clock::now();
        SF2ZoneLinker::docLinkSamplesToPresets(bank, document, outcome.samples, outcome.presets);
        link += secondsSince(linkStart);
        import += secondsSince(t);
        samples = outcome.samplesAdded;
        benchmark::DoNotOptimize(document.sampleRowCount());
    }
    const double n = double(state.iterations());
    state.counters["copy_s"] = copy / n;
    state.counters["import_s"] = import / n;
    state.counters["ratio"] = import / copy;
    state.counters["read_s"] = read / n;
    state.counters["link_s"] = link / n;
    state.counters["samples"] = samples;
}

} // namespace

BENCHMARK(BM_ImportLargeGeneralMidiBank)->Unit(benchmark::kSecond)->Iterations(1);
