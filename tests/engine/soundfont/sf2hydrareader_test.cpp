// The articulation table reader: every record kind read back as the writers wrote it, and one
// rule for damaged tables (cut short, not whole records, no records at all), the same for all
// nine tables.
#include "engine/soundfont/sf2hydrareader.h"

#include "engine/core/riffreader.h"
#include "engine/core/riffwriter.h"
#include "engine/soundfont/sf2format.h"
#include "support/riffbytes.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <optional>

using namespace testsupport;

namespace {

// The first sub-chunk of the "pdta" list that makes up the whole of `bytes`, walked as the bank
// readers walk it: to the end of the list or of the bytes, whichever comes first.
std::optional<RiffChunk> firstTable(const RiffReader& reader)
{
    const auto pdta = reader.chunkAt(0);
    if (!pdta)
        return std::nullopt;
    // The first four data bytes are the list's type, "pdta", so the sub-chunks start behind them.
    auto walker = reader.walk(pdta->dataOffset + 4, pdta->dataOffset + pdta->size);
    RiffChunk table;
    if (!walker.next(table))
        return std::nullopt;
    return table;
}

// The outcome of a read without its record type, so that tables of different records can be
// checked by the same loop.
struct Read {
    SF2TableStatus status;
    size_t records;
    std::string message;
};

// Turns the typed read into one plain function signature per record type. It also checks in each
// read that the result converts to true for the status Ok and for no other.
template <typename Record>
Read readAs(const RiffReader& reader, const RiffChunk& chunk)
{
    const SF2Table<Record> table = SF2HydraReader(reader).read<Record>(chunk);
    EXPECT_EQ(static_cast<bool>(table.result), table.result.status == SF2TableStatus::Ok);
    return {table.result.status, table.records.size(), table.result.message};
}

// One table kind: its chunk id, the size of a record on disk, and the instance of readAs that
// reads it.
struct Kind {
    std::string_view id;
    size_t size;
    Read (*read)(const RiffReader&, const RiffChunk&);
};

// Nine tables but six record types: bags, modulators and generators have the same layout for
// presets and for instruments.
const Kind kKinds[] = {
    {sf2::kPresetHeaders, sf2::kPresetHeaderSize, readAs<SF2PresetHeader>},
    {sf2::kPresetBags, sf2::kBagSize, readAs<SF2Bag>},
    {sf2::kPresetModulators, sf2::kModulatorSize, readAs<SF2Modulator>},
    {sf2::kPresetGenerators, sf2::kGeneratorSize, readAs<SF2GeneratorRecord>},
    {sf2::kInstrumentHeaders, sf2::kInstrumentHeaderSize, readAs<SF2InstrumentHeader>},
    {sf2::kInstrumentBags, sf2::kBagSize, readAs<SF2Bag>},
    {sf2::kInstrumentModulators, sf2::kModulatorSize, readAs<SF2Modulator>},
    {sf2::kInstrumentGenerators, sf2::kGeneratorSize, readAs<SF2GeneratorRecord>},
    {sf2::kSampleHeaders, sf2::kSampleHeaderSize, readAs<SF2SampleHeader>},
};

// A "pdta" list holding one table of `bytes` bytes, declared as `declared` bytes.
std::string pdtaWith(std::string_view id, size_t bytes, size_t declared)
{
    // Bytes 4 to 7 of a chunk are its size field. It is overwritten before the list is built
    // around the table, so the list's own size stays true and just the table's size can be wrong.
    std::string table = chunk(id, std::string(bytes, '\x01'));
    table.replace(4, 4, le32(uint32_t(declared)));
    return list("LIST", "pdta", table);
}

} // namespace

TEST(SF2HydraReader, EveryTableRefusesWhatIsCutShortAndSaysWhatIsNotWhole)
{
    // Each row describes one damage in terms of records and bytes, so it fits all record sizes.
    // The damaged sizes are worked out per kind in the loop.
    struct Damage {
        const char* what;
        size_t records;   // whole records written
        int bytesOver;    // bytes added to (or taken from) the table's size
        int cutFile;      // bytes cut from the end of the list
        int declaredOver; // bytes the size declares beyond those written
        SF2TableStatus status;
        size_t recordsGiven;
        const char* message; // after "The bank's "xxxx" table", or nullptr for none
    };
    // A table that is not whole still gives the records that are: three 4-byte bags less one byte
    // are 11 bytes, which hold 2 records and 3 bytes left over. One that is cut short gives none,
    // even if whole records come before the cut.
    const Damage damages[] = {
        {"whole", 3, 0, 0, 0, SF2TableStatus::Ok, 3, nullptr},
        {"only the terminal record", 1, 0, 0, 0, SF2TableStatus::Ok, 1, nullptr},
        {"short by one byte", 3, -1, 0, 0, SF2TableStatus::NotWholeRecords, 2, " is not a whole number of records."},
        {"one byte over", 3, 1, 0, 0, SF2TableStatus::NotWholeRecords, 3, " is not a whole number of records."},
        {"the file ends one byte early", 3, 0, 1, 0, SF2TableStatus::CutShort, 0, " is cut short."},
        {"declaring a record more than its list holds", 3, 0, 0, 1000, SF2TableStatus::CutShort, 0, " is cut short."},
        {"no record, not even the terminal one", 0, 0, 0, 0, SF2TableStatus::NoTerminal, 0,
         " holds no record, not even its terminal one."},
    };
    for (const Kind& kind : kKinds) {
        for (const Damage& d : damages) {
            SCOPED_TRACE(std::string(kind.id) + ": " + d.what);
            // A bytesOver of -1 becomes the largest size_t, and the unsigned sum wraps round to
            // one less: 12 bytes become 11.
            const size_t written = d.records * kind.size + size_t(int64_t(d.bytesOver));
            std::string bytes = pdtaWith(kind.id, written, written + size_t(d.declaredOver));
            // The bytes go after all sizes are written, so the headers still promise them. Three
            // records have an even length in every kind, so the byte lost is table data and not a
            // pad byte.
            bytes.resize(bytes.size() - size_t(d.cutFile));
            RiffReader reader;
            reader.openMemory(bytes.data(), bytes.size());
            const auto table = firstTable(reader);
            // The walk must hand out even a damaged table, because the verdict on it is expected
            // from the table reader.
            ASSERT_TRUE(table);
            const Read read = kind.read(reader, *table);
            EXPECT_EQ(read.status, d.status);
            EXPECT_EQ(read.records, d.recordsGiven);
            EXPECT_EQ(read.message, d.message ? "The bank's \"" + std::string(kind.id) + "\" table" + d.message : "");
        }
    }
}

// What the writers write, the reader gives back field for field, high bits and signs included.
TEST(SF2HydraReader, ReadsBackEveryRecordAsWritten)
{
    // Values with the top bit set would come back negative or cut if a field were read with the
    // wrong sign or width. The name is given all its 20 bytes, zeros included, as it is compared
    // whole.
    const SF2PresetHeader preset{
        std::string("Grand Piano\0\0\0\0\0\0\0\0\0", 20), 127, 128, 0xFFFE, 0xFFFFFFFFu, 0x80000001u, 7};
    const SF2Bag bag{0x8001, 2};
    const SF2Modulator modulator{0x0502, 48, -960, 0x8000, 2};
    const SF2GeneratorRecord generator{SF2Generator::KeyRange, 0x7F24};
    // A name that fills all 20 bytes leaves no room for a NUL, so its reader has to stop at the
    // field's end.
    const SF2InstrumentHeader instrument{std::string("ABCDEFGHIJKLMNOPQRST", 20), 0xBEEF};
    SF2SampleHeader sample;
    sample.name = std::string("Str:ings\0\0\0\0\0\0\0\0\0\0\0\0", 20);
    sample.start = -2; // 0xFFFFFFFE on disk
    sample.end = 0x7FFFFFFF;
    sample.startLoop = 100;
    sample.endLoop = 200;
    sample.sampleRate = 96000;
    // 255 and the correction of -50 below show the two signs side by side: the pitch must not come
    // back as -1, nor the correction as 206.
    sample.originalPitch = 255;
    sample.pitchCorrection = -50;
    sample.sampleLink = 3;
    sample.sampleType = sf2::kRomSample | sf2::kLeftSample;

    const std::filesystem::path file = artifactDir("soundfont") / "hydra-round-trip.pdta";
    RiffWriter out;
    ASSERT_TRUE(out.open(file));
    out.beginList("LIST", sf2::kHydraList);
    // Puts a single record into a table of its own, with no terminal record behind it. The reader
    // takes that as Ok, since it asks for at least one whole record.
    const auto table = [&](std::string_view id, const auto& record) {
        out.beginChunk(id);
        record.write(out);
        out.endChunk();
    };
    // One table for each record type is enough here; the instrument's bags, modulators and
    // generators would repeat the preset's types.
    table(sf2::kPresetHeaders, preset);
    table(sf2::kPresetBags, bag);
    table(sf2::kPresetModulators, modulator);
    table(sf2::kPresetGenerators, generator);
    table(sf2::kInstrumentHeaders, instrument);
    table(sf2::kSampleHeaders, sample);
    // Ends the list itself; each table was already ended in the lambda.
    out.endChunk();
    ASSERT_TRUE(out.close());

    RiffReader reader;
    ASSERT_TRUE(reader.openFile(file));
    const auto pdta = reader.chunkAt(0);
    ASSERT_TRUE(pdta);
    auto walker = reader.children(*pdta);
    const SF2HydraReader hydra(reader);
    RiffChunk c;
    std::vector<RiffChunk> chunks;
    while (walker.next(c))
        chunks.push_back(c);
    // The reads below pick chunks by position, in the order they were written, so a missing one
    // has to stop the test here.
    ASSERT_EQ(chunks.size(), 6u);
    // End tells that the walk stopped because the list was used up, not because it met a damaged
    // chunk.
    EXPECT_EQ(walker.status(), RiffReader::WalkStatus::End);

    const auto p = hydra.read<SF2PresetHeader>(chunks[0]);
    ASSERT_TRUE(p.result) << p.result.message;
    ASSERT_EQ(p.records.size(), 1u);
    EXPECT_EQ(p.records[0].name, preset.name);
    // The record keeps the raw 20 bytes, and sf2NameText cuts them at the first NUL.
    EXPECT_EQ(sf2NameText(p.records[0].name), "Grand Piano");
    EXPECT_EQ(p.records[0].preset, 127);
    EXPECT_EQ(p.records[0].bank, 128);
    EXPECT_EQ(p.records[0].presetBagIndex, 0xFFFE);
    EXPECT_EQ(p.records[0].library, 0xFFFFFFFFu);
    EXPECT_EQ(p.records[0].genre, 0x80000001u);
    EXPECT_EQ(p.records[0].morphology, 7u);

    // at() throws on an empty table, so a failed read ends the test instead of reading past the
    // vector.
    const auto b = hydra.read<SF2Bag>(chunks[1]).records.at(0);
    EXPECT_EQ(b.generatorIndex, 0x8001);
    EXPECT_EQ(b.modulatorIndex, 2);

    const auto m = hydra.read<SF2Modulator>(chunks[2]).records.at(0);
    EXPECT_EQ(m.sourceOper, 0x0502);
    EXPECT_EQ(m.destinationOper, 48);
    EXPECT_EQ(m.amount, -960);
    EXPECT_EQ(m.amountSourceOper, 0x8000);
    EXPECT_EQ(m.transformOper, 2);

    const auto g = hydra.read<SF2GeneratorRecord>(chunks[3]).records.at(0);
    EXPECT_EQ(g, generator);
    // 0x7F24 splits into the low key 0x24 = 36 in the low byte and the high key 0x7F = 127 in the
    // high byte.
    EXPECT_EQ(g.rangeLow(), 0x24);
    EXPECT_EQ(g.rangeHigh(), 0x7F);

    const auto i = hydra.read<SF2InstrumentHeader>(chunks[4]).records.at(0);
    EXPECT_EQ(sf2NameText(i.name), "ABCDEFGHIJKLMNOPQRST"); // no zero byte: all 20
    EXPECT_EQ(i.instrumentBagIndex, 0xBEEF);

    const auto s = hydra.read<SF2SampleHeader>(chunks[5]).records.at(0);
    EXPECT_EQ(sf2NameText(s.name), "Str:ings");
    // The field is signed in memory, so it is cast to compare the 32 bits as they stand on disk.
    EXPECT_EQ(uint32_t(s.start), 0xFFFFFFFEu);
    EXPECT_EQ(s.end, 0x7FFFFFFF);
    EXPECT_EQ(s.startLoop, 100);
    EXPECT_EQ(s.endLoop, 200);
    EXPECT_EQ(s.sampleRate, 96000);
    EXPECT_EQ(s.originalPitch, 255);
    EXPECT_EQ(s.pitchCorrection, -50);
    EXPECT_EQ(s.sampleLink, 3);
    EXPECT_EQ(s.sampleType, 0x8004);
}
