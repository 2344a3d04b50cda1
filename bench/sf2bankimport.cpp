// Importing a General MIDI bank Debian ships into a document and saving it, next to a durable
// copy of the bank's sample bytes (written to one file and synced), in one run: FluidR3_GM.sf2
// (148 MB, 1,418 samples) and TimGM6mb.sf2 (many small samples: the cost per file shows there).
//
// Each iteration first copies the "smpl" data into one file and syncs it, then imports the whole
// bank as the import window does: the bank read, the library files planned, every sample written
// into the library with its sidecar and waveform overview (several at once, as many as this
// process has cores), the library made durable, the samples, instruments and zones applied to an
// empty document, and the document saved. The counter `ratio` is the import's time over the
// copy's; goal: at most 3. The parts are reported apart (read_s, write_s, apply_s, save_s).
//
// First runs (release build, shared machine under a load of 20-35 on 8 cores): FluidR3 import
// and save 4.3-5.7 s against a copy of 0.64-0.72 s, ratio 6.7-7.9 (it was about 80 s before the
// import wrote on a worker, in parallel, without FFmpeg and with one batch of flushes); TimGM6mb
// 1.0-1.35 s, ratio 16-66 (its copy takes 20-60 ms, so the ratio swings with the load). Of the
// writing, about half the CPU is the waveform overviews (drawing and PNG), and the flushes of
// the batches take 0.6-1.6 s.
//
// Later (release build, quiet machine, three runs, medians): FluidR3 ratio 1.82 (0.34 s against
// a copy of 0.17 s), TimGM6mb 11.5 (93 ms against 8 ms), once the overviews were computed rather
// than drawn and scaled and batched files started their write-back when closed. TimGM6mb's 1,040
// library files cost per file: reading the bank, filling the document and saving it alone take
// about 19 ms, and the one flush of the batch about 12 ms.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/bankimport/sf2massimportclass.h"
#include "engine/core/atomicfile.h"
#include "engine/core/folders.h"
#include "engine/core/riffreader.h"
#include "engine/document/document.h"
#include "engine/document/documenthost.h"
#include "engine/document/documentwriter.h"
#include "gui/bankimport/sf2documentimport.h"
#include "gui/controls/overviewrenderer.h"
#include "gui/controls/waveformdrawingclass.h"

namespace fs = std::filesystem;

namespace {

const fs::path kFluidBank = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
const fs::path kTimBank = "/usr/share/sounds/sf2/TimGM6mb.sf2";

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A private home on the same disk as the library the import writes to.
struct Home {
    fs::path root;
    Home()
    {
        const char* base = std::getenv("ZL_BENCH_DIR");
        std::string pattern = ((base ? fs::path(base) : fs::temp_directory_path()) / "zlbench-XXXXXX").string();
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

// Copies the bank's sample bytes into one file and syncs it and its folder: the least a durable
// import must spend.
bool durableCopyOfSampleBytes(const fs::path& bankFile, const fs::path& to)
{
    RiffReader bank;
    if (!bank.openFile(bankFile))
        return false;
    auto root = bank.root("RIFF", "sfbk");
    auto sdta = root ? bank.find(*root, "LIST", "sdta") : std::nullopt;
    auto smpl = sdta ? bank.find(*sdta, "smpl") : std::nullopt;
    if (!smpl)
        return false;
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::vector<char> block(size_t(1) << 20);
    bool ok = true;
    for (uint64_t copied = 0; ok && copied < smpl->dataSize;) {
        const size_t n = bank.readAt(smpl->dataOffset + copied, block.data(),
                                     size_t(std::min<uint64_t>(block.size(), smpl->dataSize - copied)));
        ok = n > 0 && ::write(fd, block.data(), n) == ssize_t(n);
        copied += n;
    }
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    const int dir = ::open(to.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return ok;
}

void importAndSave(benchmark::State& state, const fs::path& bankFile)
{
    if (!fs::exists(bankFile)) {
        state.SkipWithError((bankFile.filename().string() + " is not installed").c_str());
        return;
    }
    double copy = 0, import = 0, read = 0, write = 0, apply = 0, save = 0;
    int samples = 0;
    for (auto _ : state) {
        Home home;
        const fs::path library = *fiLibraryFolder();

        auto t = std::chrono::steady_clock::now();
        if (!durableCopyOfSampleBytes(bankFile, home.root / "smpl.raw")) {
            state.SkipWithError("the sample bytes could not be copied");
            return;
        }
        copy += secondsSince(t);

        const auto started = std::chrono::steady_clock::now();
        t = started;
        SF2MassImportClass bank;
        bank.ImportFile(bankFile);
        SF2DocumentImport::Environment env;
        env.libraryFolder = library;
        int renamed = 0;
        env.chooseOtherName = [&renamed](const std::string& taken) {
            return taken.substr(0, taken.size() - 4) + " " + std::to_string(++renamed) + ".wav";
        };
        // The overview the import window draws at the waveform display's designed size.
        env.overviewOfPoints = [](std::span<const int16_t> points) -> std::optional<platform::Resource> {
            const auto drawn = OverviewRenderer::render(points, QSize(264, 77), Qt::black);
            return drawn.ok ? waveFormDrawingClass::overviewResource(drawn.picture) : std::nullopt;
        };
        const SF2DocumentImport::Plan plan = SF2DocumentImport::plan(bank, env);
        read += secondsSince(t);

        t = std::chrono::steady_clock::now();
        const std::atomic<bool> never{false};
        const SF2DocumentImport::Written written = SF2DocumentImport::writeSamples(bank, plan, env, never);
        write += secondsSince(t);

        t = std::chrono::steady_clock::now();
        Document document;
        const SF2DocumentImport::Outcome outcome = SF2DocumentImport::apply(bank, plan, written, document);
        apply += secondsSince(t);

        t = std::chrono::steady_clock::now();
        DocumentHost host; // shows and asks nothing
        if (!writeFileAtomically(home.root / "Imported.xml", DocumentWriter::documentText(document, host))) {
            state.SkipWithError("the document could not be saved");
            return;
        }
        save += secondsSince(t);
        import += secondsSince(started);
        samples = outcome.samplesAdded;
        benchmark::DoNotOptimize(document.sampleRowCount());
    }
    const double n = double(state.iterations());
    state.counters["copy_s"] = copy / n;
    state.counters["import_s"] = import / n;
    state.counters["ratio"] = import / copy;
    state.counters["read_s"] = read / n;
    state.counters["write_s"] = write / n;
    state.counters["apply_s"] = apply / n;
    state.counters["save_s"] = save / n;
    state.counters["samples"] = samples;
}

void BM_ImportAndSaveFluidR3(benchmark::State& state)
{
    importAndSave(state, kFluidBank);
}

void BM_ImportAndSaveTimGM6mb(benchmark::State& state)
{
    importAndSave(state, kTimBank);
}

} // namespace

BENCHMARK(BM_ImportAndSaveFluidR3)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ImportAndSaveTimGM6mb)->Unit(benchmark::kSecond)->Iterations(1);
