// The library audit over a library of 2,000 WAV files (4,410 frames of 16-bit mono each, a few
// with a sampler loop): "FirstRun" gives every file its metadata; "UnchangedRerun" finds every
// file carrying it already and writes nothing, which is what every activation of a document
// window asks for. Target: an unchanged re-run of 2,000 files in under 0.5 s, so activating a
// window with a large library never keeps the audit busy for long.
#include "engine/core/privatetempdir.h"
#include "engine/library/libraryauditor.h"
#include "engine/platform/filetyperegistry.h"
#include "engine/platform/resourcestore.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 2000;

std::string le16(uint16_t v)
{
    return {char(v & 0xFF), char(v >> 8)};
}
std::string le32(uint32_t v)
{
    return {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}

std::string wav(int index)
{
    const uint32_t frames = 4410;
    std::string body = "WAVE";
    body += "fmt " + le32(16) + le16(1) + le16(1) + le32(44100) + le32(88200) + le16(2) + le16(16);
    body += "data" + le32(frames * 2) + std::string(frames * 2, char(index & 0x7F));
    if (index % 10 == 0) {
        std::string smpl;
        for (uint32_t v : {0u, 0u, 22675u, 60u, 0u, 0u, 0u, 1u, 0u, 0u, 0u, 100u, 4000u, 0u, 0u})
            smpl += le32(v);
        body += "smpl" + le32(uint32_t(smpl.size())) + smpl;
    }
    return "RIFF" + le32(uint32_t(body.size())) + body;
}

struct Library {
    fs::path folder;
    Library()
    {
        auto& kinds = platform::FileTypeRegistry::instance();
        if (!kinds.byName("Zelvarachord Library File"))
            kinds.registerKind({"Zelvarachord Library File", ".wav", "WAVE", "zLGb"});
        folder = PrivateTempDir::process().path() / "bench-library";
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (int i = 0; i < kFiles; ++i)
            std::ofstream(folder / ("Sample " + std::to_string(i) + ".wav"), std::ios::binary) << wav(i);
    }
    void dropMetadata() const
    {
        for (int i = 0; i < kFiles; ++i) {
            std::error_code ec;
            fs::remove(platform::ResourceStore::sidecarPath(folder / ("Sample " + std::to_string(i) + ".wav")), ec);
        }
    }
};

Library& library()
{
    static Library lib;
    return lib;
}

void FirstRun(benchmark::State& state)
{
    const Library& lib = library();
    int written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        lib.dropMetadata();
        state.ResumeTiming();
        written = LibraryAuditor::auditFolder(lib.folder, {}).written;
    }
    state.counters["written"] = written;
    state.counters["files"] = kFiles;
}

void UnchangedRerun(benchmark::State& state)
{
    const Library& lib = library();
    LibraryAuditor::auditFolder(lib.folder, {});
    int written = 0;
    for (auto _ : state)
        written = LibraryAuditor::auditFolder(lib.folder, {}).written;
    state.counters["written"] = written;
    state.counters["files"] = kFiles;
}

} // namespace

BENCHMARK(FirstRun)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(UnchangedRerun)->Unit(benchmark::kMillisecond)->Iterations(5);
