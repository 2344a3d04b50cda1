// Importing every sample of the large General MIDI bank Debian ships (FluidR3_GM.sf2, 148 MB) as
// the SoundFont Sample Import window does it, without its widgets: the reader lists the samples,
// each one is written into a 44.1 kHz library file (copied as it is when at that rate, else
// converted), several at once. Against it, a plain copy of the bank's sample bytes into one file: the least any import
// must spend reading and writing them. Both run once.
//
// Targets: the reader lists the 1,418 samples in under 50 ms; the import takes under 100 ms a
// sample on average. First run (debug build, busy shared machine, every sample converted and
// synced one after another): listing 4 ms, plain copy 73 ms, import 58 s for 1,417 files.
//
// A bank of 65,535 presets (the most its 16-bit preset numbers tell apart) is read with nobody
// listening to the trace, as the import window reads it, and with a listener that keeps every
// line. Target: both well under a second. First run (release build, busy shared machine): 34 ms
// of CPU without a listener, 638 ms with one keeping its 524,363 lines.
#include "engine/bankimport/vnsf2importclass.h"
#include "engine/core/libraryfolder.h"
#include "engine/core/privatetempdir.h"
#include "engine/core/riffreader.h"
#include "engine/core/wavebuilderclass.h"
#include "gui/bankimport/sf2importwindowlibrary.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kLargeGmBank = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

class Rows final : public SF2ImportCaller {
public:
    void setBankFile(const fs::path&) override {}
    void setSampleData(uint64_t dataOffset, uint64_t dataPoints) override
    {
        offset = dataOffset;
        points = dataPoints;
    }
    void clearSampleRows() override { rows.clear(); }
    void addSampleRow(const SF2SampleRow& row) override { rows.push_back(row); }
    void addPresetRow(const std::string&) override {}

    uint64_t offset = 0;
    uint64_t points = 0;
    std::vector<SF2SampleRow> rows;
};

// A private home whose library receives the imported files.
fs::path privateHome()
{
    static const fs::path home = [] {
        const fs::path h = PrivateTempDir::process().path() / "bench-home";
        fs::create_directories(h);
        setenv("XDG_DATA_HOME", (h / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (h / "config").c_str(), 1);
        return h;
    }();
    return home;
}

bool haveBank(benchmark::State& state)
{
    if (fs::exists(kLargeGmBank))
        return true;
    state.SkipWithError("FluidR3_GM.sf2 is not installed");
    return false;
}

void ListSamples(benchmark::State& state)
{
    if (!haveBank(state))
        return;
    size_t rows = 0;
    for (auto _ : state) {
        Rows caller;
        VNSF2ImportClass reader;
        reader.caller = &caller;
        reader.ImportFile(kLargeGmBank);
        rows = caller.rows.size();
    }
    state.counters["samples"] = double(rows);
}

void ImportEverySample(benchmark::State& state)
{
    if (!haveBank(state))
        return;
    const fs::path library = privateHome() / "data" / "Zelvarachord" / "Library";
    size_t converted = 0, skipped = 0, failed = 0;
    uint64_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(library);
        state.ResumeTiming();
        Rows caller;
        VNSF2ImportClass reader;
        reader.caller = &caller;
        reader.ImportFile(kLargeGmBank);
        // Names that repeat go to the name prompt, which a run without one answers with Skip.
        const std::optional<LibraryFolder> folder = LibraryFolder::library();
        std::set<fs::path> chosen;
        std::vector<sf2importlibrary::Planned> planned;
        for (size_t i = 0; i < caller.rows.size(); ++i) {
            const SF2SampleRow& row = caller.rows[i];
            const auto target =
                sf2importlibrary::chooseTarget(folder, sf2importlibrary::libraryFileName(row.name, i + 1), chosen);
            if (target.kind == sf2importlibrary::Target::Kind::Chosen)
                planned.push_back({row.name, row.start, row.end, row.sampleRate, target.libraryFile});
            else
                ++(target.kind == sf2importlibrary::Target::Kind::Skipped ? skipped : failed);
        }
        LibraryImportWrites writes;
        const std::atomic<bool> never{false};
        const sf2importlibrary::Written written =
            sf2importlibrary::writeAll({kLargeGmBank, caller.offset, caller.points}, planned, writes, 0, never);
        for (size_t k = 0; k < planned.size(); ++k) {
            if (!written.problem[k].empty()) {
                ++failed;
                continue;
            }
            ++converted;
            bytes += 2 * uint64_t(planned[k].end - planned[k].start);
        }
    }
    state.counters["converted"] = double(converted);
    state.counters["skipped"] = double(skipped);
    state.counters["failed"] = double(failed);
    state.SetBytesProcessed(int64_t(bytes));
}

void PlainCopyOfSampleBytes(benchmark::State& state)
{
    if (!haveBank(state))
        return;
    const fs::path target = privateHome() / "sample-bytes.raw";
    uint64_t copied = 0;
    for (auto _ : state) {
        RiffReader bank;
        bank.openFile(kLargeGmBank);
        auto root = bank.root("RIFF", "sfbk");
        auto sdta = root ? bank.find(*root, "LIST", "sdta") : std::nullopt;
        auto smpl = sdta ? bank.find(*sdta, "smpl") : std::nullopt;
        if (!smpl) {
            state.SkipWithError("no sample data");
            return;
        }
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        std::vector<char> block(size_t(1) << 20);
        copied = 0;
        while (copied < smpl->dataSize) {
            const size_t n = bank.readAt(smpl->dataOffset + copied, block.data(),
                                         size_t(std::min<uint64_t>(block.size(), smpl->dataSize - copied)));
            if (n == 0)
                break;
            out.write(block.data(), std::streamsize(n));
            copied += n;
        }
    }
    state.SetBytesProcessed(int64_t(copied));
}

std::string le(uint32_t value, size_t bytes)
{
    std::string out;
    for (size_t i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

std::string riffChunk(const std::string& id, const std::string& data)
{
    return id + le(uint32_t(data.size()), 4) + data + (data.size() % 2 ? std::string(1, '\0') : std::string());
}

// A bank of `presets` presets without zones and one sample.
fs::path manyPresetsBank(uint32_t presets)
{
    const fs::path file = privateHome() / ("presets-" + std::to_string(presets) + ".sf2");
    if (fs::exists(file))
        return file;
    const auto name = [](const std::string& text) {
        std::string n = text.substr(0, 20);
        n.resize(20, '\0');
        return n;
    };
    std::string phdr;
    for (uint32_t i = 0; i <= presets; ++i)
        phdr += name(i < presets ? "Preset " + std::to_string(i) : "EOP") + le(i % 128, 2) + le(i / 128, 2) + le(0, 2) +
                std::string(12, '\0');
    const std::string shdr = name("Sine") + le(0, 4) + le(100, 4) + le(10, 4) + le(90, 4) + le(44100, 4) + "\x3C" +
                             std::string(1, '\0') + le(0, 2) + le(1, 2) + name("EOS") + std::string(26, '\0');
    const std::string pdta = "pdta" + riffChunk("phdr", phdr) + riffChunk("pbag", std::string(4, '\0')) +
                             riffChunk("pmod", std::string(10, '\0')) + riffChunk("pgen", std::string(4, '\0')) +
                             riffChunk("inst", name("EOI") + le(0, 2)) + riffChunk("ibag", std::string(4, '\0')) +
                             riffChunk("imod", std::string(10, '\0')) + riffChunk("igen", std::string(4, '\0')) +
                             riffChunk("shdr", shdr);
    const std::string body = "sfbk" + riffChunk("LIST", "INFO" + riffChunk("INAM", std::string("Many\0\0", 6))) +
                             riffChunk("LIST", "sdta" + riffChunk("smpl", std::string(292, '\0'))) +
                             riffChunk("LIST", pdta);
    std::ofstream(file, std::ios::binary) << riffChunk("RIFF", body);
    return file;
}

void ReadBankOfManyPresets(benchmark::State& state)
{
    const fs::path bank = manyPresetsBank(65535);
    const bool listening = state.range(0) != 0;
    size_t presets = 0, lines = 0;
    for (auto _ : state) {
        Rows caller;
        VNSF2ImportClass reader;
        reader.caller = &caller;
        std::vector<std::string> trace;
        if (listening)
            reader.traceSink = [&trace](std::string_view line) { trace.emplace_back(line); };
        reader.ImportFile(bank);
        presets = reader.pPresetName.size() - 1;
        lines = trace.size();
    }
    state.counters["presets"] = double(presets);
    state.counters["trace lines"] = double(lines);
}

} // namespace

BENCHMARK(ReadBankOfManyPresets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ListSamples)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlainCopyOfSampleBytes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ImportEverySample)->Unit(benchmark::kMillisecond)->Iterations(1);
