// Writing a library's worth of files durably: one fsync (and folder fsync) per file, as every
// writer does alone, against one DurableBatch for them all (which syncs the file system once),
// against the same syncfs without the batch's bookkeeping. 500 files of 64 KiB each with a sidecar, like an import of a
// bank's small samples. The batch should cost a small fraction of the one-by-one writes.
#include "engine/core/durablebatch.h"
#include "engine/core/privatetempdir.h"
#include "engine/platform/atomicfile.h"
#include "engine/platform/resourcestore.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 500;
const std::string kBytes(64 * 1024, 'x');

fs::path freshFolder()
{
    fs::path folder = PrivateTempDir::process().path() / "bench-durable";
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void writeAll(const fs::path& folder, platform::DurableBatch* batch)
{
    platform::ResourceFork fork;
    fork.finderType = "WAVE";
    for (int i = 0; i < kFiles; ++i) {
        const fs::path file = folder / ("Sample " + std::to_string(i) + ".wav");
        platform::AtomicFile::writeWhole(file, kBytes, nullptr, batch);
        platform::ResourceStore::save(file, fork, batch);
    }
}

void OneByOne(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = freshFolder();
        state.ResumeTiming();
        writeAll(folder, nullptr);
    }
}
BENCHMARK(OneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

void Batch(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = freshFolder();
        state.ResumeTiming();
        platform::DurableBatch batch;
        writeAll(folder, &batch);
        if (!batch.commit())
            state.SkipWithError("the batch did not commit");
    }
}
BENCHMARK(Batch)->Unit(benchmark::kMillisecond)->UseRealTime();

// Unflushed writes and one sync of the whole file system: the floor for the batch.
void UnflushedThenSyncfs(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = freshFolder();
        state.ResumeTiming();
        platform::ResourceFork fork;
        for (int i = 0; i < kFiles; ++i) {
            const fs::path file = folder / ("Sample " + std::to_string(i) + ".wav");
            platform::AtomicFile data(file);
            data.write(kBytes);
            data.commit(false);
            platform::AtomicFile sidecar(platform::ResourceStore::sidecarPath(file));
            sidecar.write(fork.toXml());
            sidecar.commit(false);
        }
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::syncfs(fd);
        ::close(fd);
    }
}
BENCHMARK(UnflushedThenSyncfs)->Unit(benchmark::kMillisecond)->UseRealTime();

}
