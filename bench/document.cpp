// Opening and saving generated documents of 1,000, 10,000 and 50,000 samples (a twentieth as
// many instruments of 20 samples each). "per_sample" is the time per sample; it should stay
// flat as the documents grow. Target: 10,000 samples open and save in under 0.5 s each.
// "OpenMemory" opens 10,000, 50,000 and 200,000 samples once each and reports the peak memory
// the open took beside its time: "peak_per_file" is that peak over the file's size, to stay at
// or under 2.
// The "OneBigInstrument" shape puts every sample into one expanded instrument and sorts the
// sample list by name, so a step that walks an instrument's lists once per sample shows.
// Against a reference measured in the same run, each as "ratio": the save of 100,000 samples
// against a write and flush of the same bytes (goal at most 1.5), the open of 100,000 samples
// against one read of the file (goal at most 2); and "OpenSaveMemory" gives the peak memory of an
// open followed by a save over the file's size as "peak_per_file" (goal at most 1.5).
#include "engine/document/document.h"
#include "engine/document/documenthost.h"
#include "engine/document/documentwriter.h"
#include "engine/document/xmldocumentreader.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// How the generated samples are grouped.
enum class Shape { Instruments20, OneBigInstrument };

std::unique_ptr<Document> generated(int samples, Shape shape = Shape::Instruments20)
{
    const int perInstrument = shape == Shape::Instruments20 ? 20 : samples;
    auto doc = std::make_unique<Document>();
    DocBuildSettings b;
    b.docBuildFontBankName = "Benchmark Bank";
    b.docBuildComments = "Generated\nfor timing";
    doc->setBuildSettings(b);
    std::string guids, names;
    for (int i = 0; i < samples; ++i) {
        Document::OpenDocSample v;
        v.guid = "0000" + std::to_string(1000000 + i) + "-ABCD-4EF0-9123-456789ABCDEF";
        v.sampleName = "Sample " + std::to_string(i) + " C" + std::to_string(i % 8) + ".wav";
        v.kbdLow = std::to_string(i % 128);
        v.kbdHigh = "127";
        v.kbdBase = "60";
        v.loop = std::to_string(i % 4 == 0 ? 3 : 1);
        v.pan = std::to_string((i % 11) * 100 - 500);
        v.reverb = "200";
        v.envVolumeAttack = "-1200.5";
        v.envVolumeDecay = "2400";
        v.envVolumeSustain = "150";
        v.envVolumeRelease = "-3600.25";
        v.envVolumeDelay = "-12000";
        v.envVolumeHold = "-12000";
        v.loopStart = "1000";
        v.loopEnd = std::to_string(40000 + i);
        v.numSampleFrames = 44100 + i;
        v.sampleRate = 44100;
        v.envVolumeDelayLast = "0.001";
        v.envVolumeAttackLast = "0.49971";
        v.envVolumeHoldLast = "0.001";
        v.envVolumeDecayLast = "4";
        v.envVolumeSustainLast = "85";
        v.envVolumeReleaseLast = "0.125";
        v.velocityBottom = "0";
        v.velocityTop = "127";
        v.exclusive = "0";
        doc->AddSampleToInstrumentFromOpenDoc(v, Document::Adding::Bulk);
        guids += (guids.empty() ? "" : ":") + v.guid;
        names += (names.empty() ? "" : ":") + v.sampleName;
        if (i % perInstrument == perInstrument - 1) {
            const int n = i / perInstrument;
            doc->CreateNewPresetFull("Instrument " + std::to_string(n), n < 128 ? 0 : 128, n % 128, guids, names,
                                     Document::Adding::Bulk);
            guids.clear();
            names.clear();
        }
    }
    if (shape == Shape::OneBigInstrument) {
        doc->setInstrumentExpanded(0, true);
        doc->setSortState(0, Document::kSortDescending);
        doc->sortSampleRows();
    }
    return doc;
}

// A private folder for the files the benchmark writes, removed at exit.
fs::path benchFolder()
{
    struct Folder {
        fs::path path;
        Folder()
        {
            std::string pattern = (fs::temp_directory_path() / "zlbench-XXXXXX").string();
            if (!mkdtemp(pattern.data()))
                std::abort();
            path = pattern;
        }
        ~Folder()
        {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

void perSample(benchmark::State& state, int samples)
{
    state.counters["per_sample"] =
        benchmark::Counter(samples, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SaveDocument(benchmark::State& state, Shape shape)
{
    const int samples = static_cast<int>(state.range(0));
    auto doc = generated(samples, shape);
    DocumentHost host;
    const fs::path file =
        benchFolder() / ("save-" + std::to_string(static_cast<int>(shape)) + "-" + std::to_string(samples));
    for (auto _ : state) {
        if (!DocumentWriter::WriteSoundBankDocumentToFile(*doc, file, host))
            state.SkipWithError("write failed");
    }
    perSample(state, samples);
    state.counters["bytes"] = static_cast<double>(fs::file_size(file));
}

void BM_OpenDocument(benchmark::State& state, Shape shape)
{
    const int samples = static_cast<int>(state.range(0));
    DocumentHost host;
    const fs::path file =
        benchFolder() / ("open-" + std::to_string(static_cast<int>(shape)) + "-" + std::to_string(samples));
    {
        auto doc = generated(samples, shape);
        if (!DocumentWriter::WriteSoundBankDocumentToFile(*doc, file, host))
            std::abort();
    }
    for (auto _ : state) {
        auto doc = XmlDocumentReader::OpenSoundBankDocumentQVStyle(file, host, "untitled").document;
        if (!doc || doc->recordCount() != samples)
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(doc);
        state.PauseTiming(); // closing the document is not part of opening it
        doc.reset();
        state.ResumeTiming();
    }
    perSample(state, samples);
}

// Resident memory from /proc/self/status: "VmRSS" now, "VmHWM" the peak since the last reset.
double statusBytes(const std::string& field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::strtod(line.c_str() + field.size() + 1, nullptr) * 1024.0;
    return 0;
}

// Makes the peak resident memory start again from what is resident now.
bool resetPeak()
{
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return static_cast<bool>(out);
}

// A generated document of `samples` samples saved in the bench folder under `prefix` and the count.
fs::path savedDocument(int samples, const std::string& prefix, DocumentHost& host)
{
    const fs::path file = benchFolder() / (prefix + std::to_string(samples));
    auto doc = generated(samples);
    if (!DocumentWriter::WriteSoundBankDocumentToFile(*doc, file, host))
        std::abort();
    return file;
}

void BM_OpenDocumentMemory(benchmark::State& state)
{
    const int samples = static_cast<int>(state.range(0));
    DocumentHost host;
    const fs::path file = savedDocument(samples, "memory-", host);
    double peak = 0, kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        const double before = statusBytes("VmRSS");
        if (!resetPeak())
            state.SkipWithError("the peak memory can't be reset");
        state.ResumeTiming();
        auto doc = XmlDocumentReader::OpenSoundBankDocumentQVStyle(file, host, "untitled").document;
        if (!doc || doc->recordCount() != samples)
            state.SkipWithError("open failed");
        state.PauseTiming();
        peak = statusBytes("VmHWM") - before;
        kept = statusBytes("VmRSS") - before;
        doc.reset();
        state.ResumeTiming();
    }
    const double fileBytes = static_cast<double>(fs::file_size(file));
    state.counters["file_MB"] = fileBytes / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_per_file"] = peak / fileBytes;
    state.counters["document_MB"] = kept / 1e6;
    state.counters["peak_per_sample"] = peak / samples;
    perSample(state, samples);
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string fileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<size_t>(fs::file_size(file)), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// What any program pays at least to put those bytes on disk: one write and a flush.
bool writeAndFlush(const fs::path& file, const std::string& bytes)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    const bool ok = done == bytes.size() && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

void BM_SaveAgainstWrite(benchmark::State& state)
{
    const int samples = static_cast<int>(state.range(0));
    auto doc = generated(samples);
    DocumentHost host;
    const fs::path file = benchFolder() / "save-ratio";
    const fs::path copy = benchFolder() / "save-ratio-reference";
    if (!DocumentWriter::WriteSoundBankDocumentToFile(*doc, file, host))
        std::abort();
    const std::string bytes = fileBytes(file);
    double save = 0, reference = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        if (!DocumentWriter::WriteSoundBankDocumentToFile(*doc, file, host))
            state.SkipWithError("write failed");
        const double s = secondsSince(start);
        start = Clock::now();
        if (!writeAndFlush(copy, bytes))
            state.SkipWithError("reference write failed");
        reference += secondsSince(start);
        save += s;
        state.SetIterationTime(s);
    }
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["reference_ms"] = reference * 1e3 / static_cast<double>(state.iterations());
    state.counters["ratio"] = reference > 0 ? save / reference : 0;
}

void BM_OpenAgainstRead(benchmark::State& state)
{
    const int samples = static_cast<int>(state.range(0));
    DocumentHost host;
    const fs::path file = benchFolder() / "open-ratio";
    {
        auto doc = generated(samples);
        if (!DocumentWriter::WriteSoundBankDocumentToFile(*doc, file, host))
            std::abort();
    }
    double open = 0, reference = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        auto doc = XmlDocumentReader::OpenSoundBankDocumentQVStyle(file, host, "untitled").document;
        const double s = secondsSince(start);
        if (!doc || doc->recordCount() != samples)
            state.SkipWithError("open failed");
        doc.reset();
        start = Clock::now();
        benchmark::DoNotOptimize(fileBytes(file));
        reference += secondsSince(start);
        open += s;
        state.SetIterationTime(s);
    }
    state.counters["reference_ms"] = reference * 1e3 / static_cast<double>(state.iterations());
    state.counters["ratio"] = reference > 0 ? open / reference : 0;
}

void BM_OpenSaveMemory(benchmark::State& state)
{
    const int samples = static_cast<int>(state.range(0));
    DocumentHost host;
    const fs::path file = savedDocument(samples, "open-save-memory-", host);
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        const double before = statusBytes("VmRSS");
        if (!resetPeak())
            state.SkipWithError("the peak memory can't be reset");
        state.ResumeTiming();
        auto doc = XmlDocumentReader::OpenSoundBankDocumentQVStyle(file, host, "untitled").document;
        if (!doc || !DocumentWriter::WriteSoundBankDocumentToFile(*doc, file, host))
            state.SkipWithError("open or save failed");
        state.PauseTiming();
        peak = statusBytes("VmHWM") - before;
        doc.reset();
        state.ResumeTiming();
    }
    const double size = static_cast<double>(fs::file_size(file));
    state.counters["file_MB"] = size / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_per_file"] = peak / size;
}
}

BENCHMARK(BM_OpenDocumentMemory)->Arg(10000)->Arg(50000)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveDocument, Instruments20, Shape::Instruments20)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenDocument, Instruments20, Shape::Instruments20)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveDocument, OneBigInstrument, Shape::OneBigInstrument)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenDocument, OneBigInstrument, Shape::OneBigInstrument)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAgainstWrite)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAgainstRead)->Arg(100000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSaveMemory)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
