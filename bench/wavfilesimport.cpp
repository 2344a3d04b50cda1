// The single-file import of 100 WAV files into the library, next to a durable copy of the same
// bytes (one file written and synced), in one run. Half the sources are already 16-bit mono at
// 44.1 kHz (copied frame for frame), half are 48 kHz stereo (decoded, mixed and resampled). Each
// iteration plans every file (names, road, loop) as the GUI thread does, then converts them on
// the import's pool and writes their metadata and waveform overviews, all staged in one batch made
// durable at the end (as the window's import does). The ratio (counter `ratio`) is the import's
// time over the copy's; the goal is at most 3.
#include "engine/core/durablebatch.h"
#include "engine/core/privatetempdir.h"
#include "engine/core/usablecores.h"
#include "gui/audioimport/importbatch.h"
#include "gui/audioimport/libraryfileoverview.h"
#include "gui/audioimport/singlefileimport.h"

#include "runtool.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 100;

struct Sources {
    fs::path folder, library;
    std::vector<fs::path> files;
    uint64_t bytes = 0;
    bool ok = true;
    Sources()
    {
        folder = PrivateTempDir::process().path() / "bench-wavfiles";
        fs::remove_all(folder);
        fs::create_directories(folder / "sources");
        library = folder / "Library";
        const fs::path mono = folder / "mono.wav", stereo = folder / "stereo.wav";
        ok = runTool({"sox", "-q", "-n", "-r", "44100", "-c", "1", "-b", "16", mono.string(), "synth", "1.5", "sine",
                      "440", "vol", "0.5"}) &&
             runTool({"sox", "-q", "-n", "-r", "48000", "-c", "2", "-b", "16", stereo.string(), "synth", "1.5", "sine",
                      "440", "sine", "660", "vol", "0.5"});
        for (int i = 0; ok && i < kFiles; ++i) {
            const fs::path file = folder / "sources" / ("Sample " + std::to_string(i) + ".wav");
            fs::copy_file(i % 2 ? stereo : mono, file, fs::copy_options::overwrite_existing);
            files.push_back(file);
            bytes += fs::file_size(file);
        }
    }
};

Sources& sources()
{
    static Sources s;
    return s;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Writes `bytes` bytes into one file and syncs it and its folder.
double durableCopySeconds(const fs::path& folder, uint64_t bytes)
{
    const fs::path to = folder / "copy.bin";
    std::vector<char> block(1 << 20, 'x');
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    for (uint64_t left = bytes; fd >= 0 && left > 0;) {
        const size_t n = size_t(std::min<uint64_t>(left, block.size()));
        if (::write(fd, block.data(), n) != ssize_t(n))
            break;
        left -= n;
    }
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    const double seconds = secondsSince(start);
    fs::remove(to);
    return seconds;
}

double importSeconds(const Sources& s)
{
    fs::remove_all(s.library);
    fs::create_directories(s.library);
    const auto start = std::chrono::steady_clock::now();
    SingleFileImport::Reserved reserved;
    std::vector<SingleFileImport::Plan> plans;
    for (const fs::path& f : s.files) {
        plans.push_back(SingleFileImport::plan(f, s.library, {}, true, reserved));
        plans.back().overview = [](const fs::path& written, const std::function<void(double)>& progress) {
            return libraryfileoverview::draw(written, libraryfileoverview::sizeFor({}), Qt::black, progress);
        };
    }
    std::vector<SingleFileImport::Outcome> outcomes(plans.size());
    platform::DurableBatch durable;
    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;
    ImportBatch batch(usableCoreCount());
    ImportBatch::Events events;
    events.beforeEnd = [&] { durable.commit(); };
    events.ended = [&](bool) {
        std::lock_guard lock(mutex);
        ended = true;
        changed.notify_all();
    };
    batch.start(
        plans.size(),
        [&](size_t i, const ImportBatch::Feedback& feedback) {
            outcomes[i] = SingleFileImport::perform(plans[i], {feedback.status, feedback.progress}, &durable);
        },
        events, [](std::function<void()> f) { f(); });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return ended; });
    }
    batch.wait();
    return secondsSince(start);
}

void ImportHundredWavFiles(benchmark::State& state)
{
    Sources& s = sources();
    if (!s.ok) {
        state.SkipWithError("sox could not make the sources");
        return;
    }
    double copy = 0, import = 0;
    for (auto _ : state) {
        copy += durableCopySeconds(s.folder, s.bytes);
        import += importSeconds(s);
    }
    state.counters["import_s"] = import / double(state.iterations());
    state.counters["copy_s"] = copy / double(state.iterations());
    state.counters["ratio"] = copy > 0 ? import / copy : 0;
    state.counters["threads"] = double(usableCoreCount());
}

}

BENCHMARK(ImportHundredWavFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
