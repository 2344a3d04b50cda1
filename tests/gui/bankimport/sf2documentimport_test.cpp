#include "engine/bankimport/sf2massimportclass.h"
#include "engine/bankimport/vnsf2importclass.h"
#include "engine/core/privatetempdir.h"
#include "engine/document/document.h"
#include "engine/document/documentwriter.h"
#include "engine/document/recordinghost.h"
#include "engine/platform/resourcestore.h"
#include "gui/bankimport/parallelsamples.h"
#include "gui/bankimport/sf2documentimport.h"
#include "gui/bankimport/sf2zonelinker.h"

#include "support/sf2readback.h"
#include "support/sf2testbank.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <regex>
#include <set>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// The import of a bank into a document with the conversion replaced by a copy, so the run is
// checked on its own; the real conversion is checked by the oracle tests.
struct ImportFixture {
    TempDir home;
    fs::path library = home / "Library";
    SF2MassImportClass bank;
    Document document;
    std::vector<std::string> asked;
    std::string answer;
    SF2DocumentImport::Outcome outcome;

    ImportFixture() { fs::create_directories(library); }

    SF2DocumentImport::Environment environment()
    {
        SF2DocumentImport::Environment env;
        env.libraryFolder = library;
        env.convert = [](const fs::path& from, const fs::path& to, int32_t) {
            return fs::copy_file(from, to, fs::copy_options::overwrite_existing) ? 0 : 6;
        };
        env.chooseOtherName = [this](const std::string& taken) {
            asked.push_back(taken);
            return answer;
        };
        return env;
    }

    void import(const std::string& bytes)
    {
        const fs::path file = home / "Bank.sf2";
        writeFile(file, bytes);
        ASSERT_EQ(bank.ImportFile(file), SF2MassImportClass::Outcome::Read);
        outcome = SF2DocumentImport::run(bank, document, environment());
    }
    void import(const TestBank& testBank) { import(testBankBytes(testBank)); }

    SampleSettingsConstPtr record(const std::string& libraryName) const
    {
        for (int r = 0; r < document.sampleRowCount(); ++r)
            if (document.sampleRow(r).name() == libraryName)
                return document.recordForRow(r);
        return nullptr;
    }
    std::string cells(const std::string& libraryName) const
    {
        for (int r = 0; r < document.sampleRowCount(); ++r)
            if (document.sampleRow(r).name() == libraryName) {
                const SampleRow& row = document.sampleRow(r);
                return std::string(row.cell(1)) + "/" + std::string(row.cell(2)) + "/" + std::string(row.cell(3));
            }
        return "missing";
    }
};

std::vector<int16_t> points(size_t n)
{
    return std::vector<int16_t>(n, 100);
}

TestBank zonesBank()
{
    TestBank bank;
    bank.samples = {{"Low", points(400), 44100, 48, 100, 300},
                    {"Mid", points(200), 22050, 64, 20, 180},
                    {"High", points(100), 44100, 255, 0, 0},
                    {"Pad", points(100), 44100, 70, 10, 90}};
    bank.instruments = {
        // A global zone's key range and mode serve the zones that give none.
        {"Keys", {{-1, 10, 20, -1000, 1}, {0, 36, 48, 40, 3}, {1}, {2, -1, -1, -1000, 2}}},
        {"Pad", {{3, 0, 127, 72, 1}}},
        // Plays Low once more as it is and once otherwise.
        {"Layer", {{0, 36, 48, 40, 3}, {0, 60, 72, 40, 1}}},
    };
    // Preset 0 plays the second instrument, preset 1 the first.
    bank.presets = {{"Pad Preset", 0, 5, 1}, {"Keys Preset", 0, 0, 0}, {"Layer", 1, 0, 2}};
    return bank;
}

} // namespace

TEST(SF2DocumentImport, ZonesGiveTheSamplesTheirKeysLoopsAndInstruments)
{
    ImportFixture f;
    f.import(zonesBank());
    ASSERT_EQ(f.outcome.samplesAdded, 4);
    ASSERT_EQ(f.document.instrumentCount(), 3);

    struct Expect {
        const char* file;
        const char* keys; // low/base/high cells
        int32_t loop;
        double loopStart, loopEnd, frames;
        int32_t rate;
    };
    const Expect table[] = {
        {"Low.wav", "36/40/48", 3, 100, 300, 400, 44100},
        {"Mid.wav", "10/64/20", 1, 20, 180, 200, 22050}, // global zone's range and mode, header's pitch
        {"High.wav", "10/60/20", 0, 0, 0, 100, 44100},   // unpitched header: 60; mode 2 does not loop
        {"Pad.wav", "0/72/127", 1, 10, 90, 100, 44100},
    };
    for (const Expect& e : table) {
        SCOPED_TRACE(e.file);
        const SampleSettingsConstPtr r = f.record(e.file);
        ASSERT_TRUE(r);
        EXPECT_EQ(f.cells(e.file), e.keys);
        EXPECT_EQ(std::to_string(r->keyboardLow) + "/" + std::to_string(r->keyboardBase) + "/" +
                      std::to_string(r->keyboardHigh),
                  e.keys);
        EXPECT_EQ(r->loopEnabled, e.loop);
        EXPECT_EQ(r->loopStart, e.loopStart);
        EXPECT_EQ(r->loopEnd, e.loopEnd);
        EXPECT_EQ(r->numSampleFrames, e.frames);
        EXPECT_EQ(r->sampleRate, e.rate);
    }
    // A zone that plays a sample otherwise than an earlier zone gets a document sample of its
    // own, on the same library file; a zone that plays it the same way shares it.
    ASSERT_EQ(f.document.sampleRowCount(), 5);
    const SampleSettingsConstPtr again = f.document.recordForRow(4);
    EXPECT_EQ(f.document.sampleRow(4).name(), "Low.wav");
    EXPECT_EQ(again->keyboardLow, 60);
    EXPECT_EQ(again->loopEnabled, 1);
    EXPECT_EQ(again->loopEnd, 300);
    EXPECT_EQ(f.document.cell(2, InstrumentRow::Guids), f.record("Low.wav")->guid + ":" + again->guid);
    EXPECT_EQ(f.document.cell(2, InstrumentRow::Files), "Low.wav:Low.wav");

    // Each instrument row holds what its preset plays, not the instrument of its own position.
    EXPECT_EQ(f.document.cell(0, InstrumentRow::Name), "Pad Preset");
    EXPECT_EQ(f.document.cell(0, InstrumentRow::Files), "Pad.wav");
    EXPECT_EQ(f.document.cell(0, InstrumentRow::Preset), "5");
    EXPECT_EQ(f.document.cell(1, InstrumentRow::Files), "Low.wav:Mid.wav:High.wav");
    EXPECT_EQ(f.document.cell(1, InstrumentRow::Guids),
              f.record("Low.wav")->guid + ":" + f.record("Mid.wav")->guid + ":" + f.record("High.wav")->guid);
    EXPECT_TRUE(f.document.dirty());
    EXPECT_TRUE(f.document.timetobuild());
}

TEST(SF2DocumentImport, ASkippedSampleShiftsNoOtherAndEarlierRowsStayAsTheyWere)
{
    ImportFixture f;
    // The document already holds a sample and an instrument of its own.
    Document::NewSample own;
    own.sampleName = "Own.wav";
    own.lowKey = "1", own.baseKey = "2", own.highKey = "3";
    f.document.AddSampleToDoc(own);
    const std::string ownGuid = f.document.SamplesSettings().back()->guid;
    f.document.CreateNewPresetFull("Own", 0, 0, ownGuid, "Own.wav");

    auto chunks = testBankChunks(zonesBank());
    chunks["shdr"].replace(24, 4, le32(9'999'999)); // sample 0 ends past the sample data
    f.import(assembleTestBank(chunks));

    EXPECT_EQ(f.outcome.samplesAdded, 3);
    ASSERT_EQ(f.outcome.skipped.size(), 1u);
    EXPECT_FALSE(f.record("Low.wav"));
    EXPECT_EQ(f.cells("Mid.wav"), "10/64/20");
    EXPECT_EQ(f.record("Mid.wav")->loopEnd, 180);
    EXPECT_EQ(f.document.cell(2, InstrumentRow::Files), "Mid.wav:High.wav");

    EXPECT_EQ(f.cells("Own.wav"), "1/2/3");
    EXPECT_EQ(f.record("Own.wav")->numSampleFrames, 0);
    EXPECT_EQ(f.document.cell(0, InstrumentRow::Guids), ownGuid);
}

TEST(SF2DocumentImport, ATakenLibraryNameIsAskedAboutOnce)
{
    ImportFixture f;
    writeFile(f.library / "Low.wav", "taken");
    f.answer = ""; // skip
    TestBank bank = zonesBank();
    f.import(bank);
    EXPECT_EQ(f.asked, (std::vector<std::string>{"Low.wav"}));
    EXPECT_EQ(readFile(f.library / "Low.wav"), "taken");
    EXPECT_EQ(f.outcome.samplesAdded, 3);

    ImportFixture g;
    writeFile(g.library / "Low.wav", "taken");
    g.answer = "Low2.wav";
    g.import(bank);
    EXPECT_TRUE(g.record("Low2.wav"));
    EXPECT_EQ(g.cells("Low2.wav"), "36/40/48");
}

TEST(SF2DocumentImport, ADamagedBankLinksNothingOutsideTheDocument)
{
    // Zones whose sample IDs, bag and generator indexes point past every table.
    auto chunks = testBankChunks(zonesBank());
    chunks["igen"].replace(2, 2, le16(0xFFFF));                   // a key range of 255..255
    chunks["igen"] += le16(53) + le16(40000) + std::string(4, 0); // a sample ID past the samples
    chunks["ibag"].replace(4, 2, le16(9000));                     // a zone's generators past the list
    chunks["pgen"].replace(2, 2, le16(7));                        // a preset playing no instrument
    ImportFixture f;
    f.import(assembleTestBank(chunks));
    EXPECT_EQ(f.outcome.samplesAdded, 4);
    EXPECT_EQ(f.document.cell(0, InstrumentRow::Guids), "");
}

TEST(SF2DocumentImport, NamesOfDocumentsAndLibraryFiles)
{
    const std::pair<const char*, const char*> documents[] = {
        {"Piano.sf2", "Piano [NEW]"},   {"Strings.SF2", "Strings [NEW]"}, {"Mixed.Sf2", "Mixed [NEW]"},
        {"a.sf2.sf2", "a [NEW] [NEW]"}, {"Strings", "Strings"},           {"bank.sf2.bak", "bank.sf2.bak"},
    };
    for (const auto& [file, name] : documents)
        EXPECT_EQ(SF2DocumentImport::documentName(fs::path("/x") / file), name) << file;

    const std::tuple<const char*, size_t, const char*> files[] = {
        {"Flute 1.2", 0, "Flute 1.wav"}, {"a/b", 0, "a-b.wav"},     {"", 2, "Sample 3.wav"},
        {".hidden", 4, "Sample 5.wav"},  {"  ", 0, "Sample 1.wav"}, {"..", 0, "Sample 1.wav"},
    };
    for (const auto& [sample, index, file] : files)
        EXPECT_EQ(SF2DocumentImport::libraryFileName(sample, index), file) << sample;
}

TEST(SF2ZoneLinker, PositionsFollowAConvertedRate)
{
    EXPECT_EQ(SF2ZoneLinker::rescale(1000, 22050, 44100), 2000);
    EXPECT_EQ(SF2ZoneLinker::rescale(1000, 44100, 44100), 1000);
    EXPECT_EQ(SF2ZoneLinker::rescale(-1000, 32000, 44100), -1378);
    EXPECT_EQ(SF2ZoneLinker::rescale(7, 0, 44100), 7);
    EXPECT_EQ(SF2DocumentImport::libraryRate(22050), 22050);
    EXPECT_EQ(SF2DocumentImport::libraryRate(4'000'000), 44100);
}

// Loops as the sample headers give them, in absolute points: each becomes a loop inside its
// sample, or no loop points at all, never a position before the sample or past its end.
TEST(SF2DocumentImport, LoopsOutsideTheirSamplesAreBroughtInside)
{
    struct Case {
        const char* name;
        int64_t loopStart, loopEnd; // from the sample's first point; may lie before it
        double start, end;          // the document's loop points
    } cases[] = {
        {"Inside", 20, 180, 20, 180},           {"Around", -50, 800, 0, 200},   {"Reversed", 150, 50, 0, 0},
        {"Huge", 10, 4'290'000'000LL, 10, 200}, {"Unlooped", -200, -200, 0, 0}, // 0 and 0 in a sample that starts at point 200 and more
        {"AtTheEnd", 200, 200, 0, 0},
    };
    TestBank bank;
    for (const Case& c : cases) {
        bank.samples.push_back({c.name, points(200), 44100, 60, 0, 0});
        bank.instruments.push_back({c.name, {{int(bank.samples.size() - 1), 0, 127, -1000, 1}}});
        bank.presets.push_back({c.name, 0, int(bank.presets.size()), int(bank.instruments.size() - 1)});
    }
    // The first sample starts at point 0: give the cases after it their absolute loop points.
    bank.samples.insert(bank.samples.begin(), {"First", points(200), 44100, 60, 0, 0});
    for (auto& inst : bank.instruments)
        ++inst.zones[0].sample;
    auto chunks = testBankChunks(bank);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const size_t header = (i + 1) * 46;
        const uint32_t start = uint8_t(chunks["shdr"][header + 20]) | uint8_t(chunks["shdr"][header + 21]) << 8 |
                               uint8_t(chunks["shdr"][header + 22]) << 16 |
                               uint32_t(uint8_t(chunks["shdr"][header + 23])) << 24;
        ASSERT_GE(start, 200u);
        chunks["shdr"].replace(header + 28, 4, le32(uint32_t(int64_t(start) + cases[i].loopStart)));
        chunks["shdr"].replace(header + 32, 4, le32(uint32_t(int64_t(start) + cases[i].loopEnd)));
    }
    ImportFixture f;
    f.import(assembleTestBank(chunks));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SampleSettingsConstPtr r = f.record(std::string(c.name) + ".wav");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->loopStart, c.start);
        EXPECT_EQ(r->loopEnd, c.end);
        EXPECT_EQ(r->numSampleFrames, 200);
    }
}

// One rate rule for both SoundFont imports: a sample the sample import refuses for its rate is
// not taken into a document either, and the import names it and why.
TEST(SF2DocumentImport, SampleRatesTheSampleImportRefusesAreSkipped)
{
    const uint32_t rates[] = {0, 1, 399, 400, 192000, 192001, 500000, 0xFFFFFFFF};
    TestBank bank;
    for (const uint32_t rate : rates)
        bank.samples.push_back({"Rate " + std::to_string(rate), points(100), rate, 60, 0, 0});
    ImportFixture f;
    f.import(bank);
    EXPECT_EQ(f.outcome.samplesAdded, 2);
    EXPECT_TRUE(f.record("Rate 400.wav"));
    EXPECT_TRUE(f.record("Rate 192000.wav"));
    std::vector<std::string> expected;
    for (const uint32_t rate : rates)
        if (rate < 400 || rate > 192000)
            expected.push_back("Rate " + std::to_string(rate) + ": its sample rate of " + std::to_string(rate) +
                               " Hz is not usable");
    EXPECT_EQ(f.outcome.skipped, expected);
    for (const auto& sample : f.bank.samples)
        EXPECT_EQ(sample.usable, VNSF2ImportClass::sampleProblem(
                                     {.start = sample.start, .end = sample.end, .sampleRate = sample.sampleRate},
                                     f.bank.sampleDataPoints)
                                     .empty())
            << sample.name;
}

namespace {

// Many samples of unequal lengths, two of one name, and presets that play them all.
TestBank manySamplesBank()
{
    TestBank bank;
    TestBankInstrument everything{"All", {}};
    for (int i = 0; i < 24; ++i) {
        std::vector<int16_t> wave(size_t(50 + 37 * i));
        for (size_t k = 0; k < wave.size(); ++k)
            wave[k] = int16_t((k * 97 + size_t(i) * 1013) % 20000 - 10000);
        const std::string name = i == 7 ? "Sample 3" : "Sample " + std::to_string(i);
        bank.samples.push_back(
            {name, wave, i % 3 == 0 ? 22050u : 44100u, uint8_t(40 + i), 5, uint32_t(wave.size() - 5)});
        everything.zones.push_back({i, 4 * i, 4 * i + 3, -1000, i % 2});
    }
    bank.instruments = {everything};
    bank.presets = {{"All", 0, 0, 0}, {"All Again", 1, 3, 0}};
    return bank;
}

// The saved document with its guids numbered in order of first appearance: guids are new for
// every import, everything else must be the same.
std::string documentWithoutGuids(const Document& document)
{
    RecordingHost host;
    const std::string text = DocumentWriter::documentText(document, host);
    static const std::regex guid(
        "[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}|[0-9A-Fa-f]{32}");
    std::map<std::string, int> numbers;
    std::string out;
    auto from = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), guid), end; it != end; ++it) {
        out.append(from, text.cbegin() + it->position());
        const auto [at, added] = numbers.emplace(it->str(), int(numbers.size()));
        out += "<guid " + std::to_string(at->second) + ">";
        from = text.cbegin() + it->position() + it->length();
    }
    out.append(from, text.cend());
    return out;
}

std::map<std::string, std::string> folderContents(const fs::path& folder)
{
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out[e.path().filename().string()] = readFile(e.path());
    return out;
}

} // namespace

TEST(SF2DocumentImport, ASerialAndAParallelImportGiveTheSameDocumentAndFiles)
{
    std::map<unsigned, std::string> documents;
    std::map<unsigned, std::map<std::string, std::string>> libraries;
    for (const unsigned threads : {1u, 6u}) {
        ImportFixture f;
        f.answer = "Sample 3 again.wav";
        SF2DocumentImport::Environment env = f.environment();
        env.convert = nullptr; // the real writing: points copied straight into the library
        env.threads = threads;
        const fs::path file = f.home / "Many.sf2";
        writeFile(file, testBankBytes(manySamplesBank()));
        ASSERT_EQ(f.bank.ImportFile(file), SF2MassImportClass::Outcome::Read);
        const SF2DocumentImport::Outcome outcome = SF2DocumentImport::run(f.bank, f.document, env);
        EXPECT_EQ(outcome.samplesAdded, 24);
        EXPECT_EQ(f.asked, (std::vector<std::string>{"Sample 3.wav"}));
        documents[threads] = documentWithoutGuids(f.document);
        libraries[threads] = folderContents(f.library);
    }
    EXPECT_EQ(documents[1], documents[6]);
    EXPECT_EQ(libraries[1], libraries[6]);
    // Each file once, with its sidecar: 24 files, 24 sidecars, nothing else.
    EXPECT_EQ(libraries[1].size(), 48u);
    const std::string copied = libraries[1]["Sample 5.wav"];
    ASSERT_EQ(copied.size(), 44u + 2 * (50 + 37 * 5));
    EXPECT_EQ(u32At(copied, 24), 44100u);
    EXPECT_EQ(u32At(libraries[1]["Sample 6.wav"], 24), 22050u); // kept at the bank's own rate
}

TEST(SF2DocumentImport, AStoppedImportAppliesExactlyTheSamplesItWroteAndLeavesNoTemporaryFile)
{
    ImportFixture f;
    PrivateTempDir temp;
    std::atomic<bool> stop{false};
    std::atomic<int> converted{0};
    SF2DocumentImport::Environment env = f.environment();
    env.tempFolder = &temp;
    env.threads = 3;
    env.convert = [&](const fs::path& from, const fs::path& to, int32_t) {
        // The stop comes while the fifth sample is being converted.
        if (++converted == 5)
            stop = true;
        return fs::copy_file(from, to, fs::copy_options::overwrite_existing) ? 0 : 6;
    };
    const fs::path file = f.home / "Many.sf2";
    writeFile(file, testBankBytes(manySamplesBank()));
    ASSERT_EQ(f.bank.ImportFile(file), SF2MassImportClass::Outcome::Read);
    f.answer = "Sample 3 again.wav";
    const SF2DocumentImport::Plan plan = SF2DocumentImport::plan(f.bank, env);
    const SF2DocumentImport::Written written = SF2DocumentImport::writeSamples(f.bank, plan, env, stop);
    const SF2DocumentImport::Outcome outcome = SF2DocumentImport::apply(f.bank, plan, written, f.document);

    EXPECT_TRUE(outcome.stopped);
    // Every sample handed out was finished: the first ones, in the bank's order.
    EXPECT_GE(outcome.samplesAdded, 5);
    EXPECT_LT(outcome.samplesAdded, 24);
    EXPECT_EQ(outcome.samplesAdded, converted.load());
    std::set<std::string> inDocument, inLibrary;
    for (int r = 0; r < f.document.sampleRowCount(); ++r)
        inDocument.insert(std::string(f.document.sampleRow(r).name()));
    for (const fs::path& p : platform::ResourceStore::list(f.library))
        inLibrary.insert(p.filename().string());
    EXPECT_EQ(inDocument, inLibrary);
    for (int i = 0; i < outcome.samplesAdded; ++i)
        EXPECT_TRUE(inLibrary.count(SF2DocumentImport::libraryFileName(f.bank.samples[size_t(i)].name, size_t(i))) ||
                    i == 7)
            << i;
    EXPECT_TRUE(outcome.skipped.empty());
    EXPECT_EQ(f.document.instrumentCount(), 2);
    // Nothing half-written: no temporary file here or in the library.
    EXPECT_TRUE(fs::is_empty(temp.path()));
    EXPECT_EQ(folderContents(f.library).size(), 2 * inLibrary.size());
}

TEST(ParallelSamples, HandsOutInOrderStopsCleanlyAndPassesOnAFailure)
{
    for (const unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        std::atomic<bool> stop{false};
        std::mutex m;
        std::set<size_t> done;
        const size_t reached = parallelsamples::run(100, threads, stop, [&](size_t i) {
            if (i == 10)
                stop = true;
            std::lock_guard lock(m);
            done.insert(i);
        });
        // Exactly the first `reached` indexes ran, each once.
        EXPECT_GE(reached, 11u);
        EXPECT_LT(reached, 100u);
        EXPECT_EQ(done.size(), reached);
        EXPECT_EQ(*done.rbegin(), reached - 1);

        const std::atomic<bool> never{false};
        std::atomic<int> ran{0};
        EXPECT_THROW(parallelsamples::run(50, threads, never,
                                          [&](size_t i) {
                                              ++ran;
                                              if (i == 3)
                                                  throw std::runtime_error("no room");
                                          }),
                     std::runtime_error);
        // On one thread nothing runs after the failing task; with more, the tasks already taken
        // by other threads may finish first, and under load they can reach the end of the list.
        if (threads == 1)
            EXPECT_EQ(ran.load(), 4);
        EXPECT_EQ(parallelsamples::run(0, threads, never, [](size_t) { FAIL(); }), 0u);
    }
}
