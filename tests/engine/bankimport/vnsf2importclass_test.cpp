// The SoundFont sample reader over small banks made byte by byte (with a table of damage), over a
// bank libinstpatch writes, and over the General MIDI bank Debian ships, whose samples libinstpatch
// lists independently.
#include "engine/bankimport/vnsf2importclass.h"

#include "engine/platform/alertpresenter.h"
#include "engine/platform/services.h"
#include "support/instpatchoracle.h"
#include "support/riffbytes.h"
#include "support/testpaths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace fs = std::filesystem;
using namespace testsupport;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Each test here turns plain C++ values into the bytes of a SoundFont file, lets VNSF2ImportClass
// read that file, and compares what the reader reported with what went in. Bank and its helpers
// build the bytes, the fixture writes them to a temporary file and calls ImportFile, and
// RecordingCaller collects the calls the reader makes back. Results gather in the fixture's
// caller, reader and trace, so a test that reads several banks has to reset them between reads.
// The damage table runs many broken banks through one set of checks, and the last tests compare
// the reader with libinstpatch and with itself when no trace sink is set.
const fs::path kSmallGmBank = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// The defaults are chosen so that a test names just the fields it cares about. Positions count
// sample points from the start of the "smpl" data, not bytes, and the end is exclusive: 0 to 40 is
// 40 points.
struct Header {
    std::string name; // raw bytes, cut or padded to 20
    uint32_t start = 0, end = 0, rate = 44100;
    uint32_t loopStart = 0, loopEnd = 0;
    uint8_t pitch = 60;
    int8_t correction = 0;
    uint16_t link = 0, type = 1;
};

// A name of 20 bytes or more leaves no room for a closing zero, which gives the reader a field it
// must end by its width.
std::string name20(std::string name)
{
    name.resize(20, '\0');
    return name;
}

// Each record takes 46 bytes: 20 for the name, five 32-bit numbers, two single bytes and two
// 16-bit numbers. The closing record of 46 zero bytes keeps the table a whole number of records,
// and the reader leaves the last record out of its list.
std::string shdr(const std::vector<Header>& headers)
{
    std::string out;
    for (const Header& h : headers)
        out += name20(h.name) + le32(h.start) + le32(h.end) + le32(h.loopStart) + le32(h.loopEnd) + le32(h.rate) +
               char(h.pitch) + char(h.correction) + le16(h.link) + le16(h.type);
    return out + std::string(46, '\0'); // "EOS"
}

// Each record takes 38 bytes. Presets are numbered from 0 in list order, and the closing "EOP"
// record carries the number of names as its bag index, so two names end with a 2.
std::string phdr(const std::vector<std::string>& names)
{
    std::string out;
    uint16_t preset = 0;
    for (const std::string& n : names)
        out += name20(n) + le16(preset++) + le16(0) + le16(0) + le32(0) + le32(0) + le32(0);
    return out + name20("EOP") + le16(0) + le16(0) + le16(uint16_t(names.size())) + le32(0) + le32(0) + le32(0);
}

// The parts of a bank, each as the bytes of its chunk, put together in order by bytes().
struct Bank {
    std::string form = "sfbk";
    // The explicit length of 8 keeps the zero byte after "Fixture" in the data; a plain literal
    // would stop before it.
    std::string info = chunk("ifil", le16(2) + le16(1)) + chunk("INAM", std::string("Fixture\0", 8));
    std::string smpl = std::string(200, '\x11'); // 100 points
    std::string sdtaExtra;                       // sub-chunks after "smpl"
    // The four samples fill the 100 points without a gap, so moving one end by a single point
    // already leaves the data. The names cover a colon, a field filled to its last byte and a
    // leading zero byte; that last one needs its explicit length, or the string would come out
    // empty.
    std::vector<Header> headers = {
        {"Piano C4", 0, 40, 44100},
        {"Str:Ens", 40, 60, 22050},
        {"ABCDEFGHIJKLMNOPQRST", 60, 80, 32000},
        {std::string("\0Hidden", 7), 80, 100, 11025},
    };
    std::vector<std::string> presets = {"Grand:Piano", "Strings"};
    // The tables are built when bytes() runs, from the bank passed in, so changes made to headers
    // or presets after construction still reach the file. A test replaces this function to reorder
    // or spoil single tables.
    std::function<std::string(const Bank&)> pdtaBody = [](const Bank& b) {
        return chunk("phdr", phdr(b.presets)) + chunk("pbag", std::string(4 * 3, '\0')) + chunk("pmod", "") +
               chunk("pgen", std::string(4, '\0')) + chunk("inst", name20("Inst") + le16(0) + name20("EOI") + le16(2)) +
               chunk("ibag", std::string(4 * 2, '\0')) + chunk("imod", "") +
               chunk("igen", le16(53) + le16(3) + le16(43) + le16(0x7F00) + std::string(4, '\0')) +
               chunk("shdr", shdr(b.headers));
    };
    // With the tables first, cutting the end of the file shortens the sample data and leaves the
    // tables whole.
    bool pdtaFirst = false;
    bool withSdta = true;

    std::string sdta() const { return withSdta ? list("LIST", "sdta", chunk("smpl", smpl) + sdtaExtra) : ""; }
    std::string bytes() const
    {
        // The sizes of the chunks and lists are computed here from the finished contents, so a
        // changed part still gives a consistent file. A wrong size has to be patched in
        // afterwards.
        const std::string pdta = list("LIST", "pdta", pdtaBody(*this));
        return list("RIFF", form, list("LIST", "INFO", info) + (pdtaFirst ? pdta + sdta() : sdta() + pdta));
    }
};

// Where the "smpl" data begin in a bank made by Bank with the default INFO list.
uint64_t smplDataOffset(const std::string& bytes)
{
    // The 8 bytes skipped are the chunk's four-letter id and its 32-bit size. The first match is
    // the right one as long as no earlier text in the file contains "smpl".
    return bytes.find("smpl") + 8;
}

class RecordingCaller final : public SF2ImportCaller {
public:
    void setBankFile(const fs::path& file) override { bankFile = file; }
    // The optional tells a bank whose sample data was not reported from one reported with zero
    // points.
    void setSampleData(uint64_t offset, uint64_t points) override { sampleData = {offset, points}; }
    // Rows go but preset names stay, so a second read into the same object would add its presets
    // to the first one's.
    void clearSampleRows() override
    {
        ++clears;
        rows.clear();
    }
    void addSampleRow(const SF2SampleRow& row) override { rows.push_back(row); }
    void addPresetRow(const std::string& name) override { presets.push_back(name); }

    fs::path bankFile;
    std::optional<std::pair<uint64_t, uint64_t>> sampleData;
    std::vector<SF2SampleRow> rows;
    std::vector<std::string> presets;
    int clears = 0;
};

// Starting from the current services and replacing one member keeps the others as they were.
platform::Services withAlerts(std::shared_ptr<platform::FakeAlertPresenter> alerts)
{
    platform::Services s = platform::currentServices();
    s.alertPresenter = std::move(alerts);
    return s;
}

class SF2ReaderTest : public ::testing::Test {
protected:
    VNSF2ImportClass::Result read(const std::string& bytes)
    {
        writeFile(bankFile, bytes);
        return readFile(bankFile);
    }
    // The caller and the sink are set on each read because a test may have put a fresh reader in
    // place, which has neither. The trace grows from read to read until a test clears it.
    VNSF2ImportClass::Result readFile(const fs::path& file)
    {
        reader.caller = &caller;
        reader.traceSink = [this](std::string_view line) { trace.emplace_back(line); };
        return reader.ImportFile(file);
    }
    std::vector<std::string> rowNames() const
    {
        std::vector<std::string> names;
        for (const auto& r : caller.rows)
            names.push_back(r.name);
        return names;
    }
    // The whole line has to match, and its position in the trace does not matter.
    bool traced(std::string_view line) const { return std::find(trace.begin(), trace.end(), line) != trace.end(); }

    TempDir dir;
    fs::path bankFile = dir / "bank.sf2";
    // Members are built in the order written: the presenter must exist before the services that
    // hold it, and the services are in place before the reader is made.
    std::shared_ptr<platform::FakeAlertPresenter> alerts = std::make_shared<platform::FakeAlertPresenter>();
    platform::ScopedServices services{withAlerts(alerts)};
    RecordingCaller caller;
    VNSF2ImportClass reader;
    std::vector<std::string> trace;
};

TEST_F(SF2ReaderTest, ListsEverySampleHeaderButTheLastWithItsCellsAndThePresetNames)
{
    const std::string bytes = Bank().bytes();
    ASSERT_EQ(read(bytes), VNSF2ImportClass::Result::Read);

    EXPECT_EQ(caller.bankFile, bankFile);
    ASSERT_TRUE(caller.sampleData);
    EXPECT_EQ(caller.sampleData->first, smplDataOffset(bytes));
    EXPECT_EQ(caller.sampleData->second, 100u);
    // A colon in a sample name becomes a hyphen; a name without a zero byte keeps all 20 bytes;
    // one that begins with a zero byte is empty.
    EXPECT_THAT(rowNames(), ElementsAre("Piano C4", "Str-Ens", "ABCDEFGHIJKLMNOPQRST", ""));
    // The first sample starts at 0: its start cell is empty.
    using Cells = std::array<std::string, 10>;
    // The cells follow the order name, start, end, loop start, loop end, rate, pitch, correction,
    // link, type. Loop points of 0 are empty like the start, while a correction or link of 0 shows
    // its digit.
    EXPECT_EQ(caller.rows[0].cells(), (Cells{"Piano C4", "", "40", "", "", "44100", "60", "0", "0", "1"}));
    EXPECT_EQ(caller.rows[1].cells()[1], "40");
    EXPECT_EQ(caller.rows[3].cells()[5], "11025");
    // Preset names keep their colons; the hidden list gets no row for the terminal header.
    EXPECT_THAT(caller.presets, ElementsAre("Grand:Piano", "Strings"));
    EXPECT_TRUE(alerts->events().empty());
    EXPECT_TRUE(reader.skippedSamples.empty());

    // The bank's tables, each after its placeholder.
    EXPECT_EQ(reader.paramFontBankName, std::string("Fixture\0", 8));
    // The count of 3 is one placeholder and two presets, so preset number 1 sits at index 2 on the
    // next line.
    EXPECT_EQ(reader.pPresetName.size(), 3u);
    EXPECT_EQ(reader.pPreset[2], 1);
    // After the placeholder come the bag indices of "Inst" and of the closing "EOI", 0 and 2.
    EXPECT_THAT(reader.instIndx, ElementsAre(0, 0, 2));
    EXPECT_THAT(reader.igenIndx, ElementsAre(0, 3));

    // The trace of the structure, every record, the terminal ones too.
    EXPECT_TRUE(traced("RIFF len=" + std::to_string(bytes.size() - 8)));
    EXPECT_TRUE(traced("Chunk name?: pdta"));
    EXPECT_TRUE(traced("PRESET NAME: EOP"));
    EXPECT_TRUE(traced("SAMPLE NAME: Str-Ens"));
    EXPECT_TRUE(traced("SAMPLE SAMPLE RATE: 22050"));
    // A line of 44 asterisks is expected once per record: two presets and their terminal make 3,
    // four samples and theirs make 5.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), std::string(44, '*')), 3 + 5);
}

TEST_F(SF2ReaderTest, TraceLinesShowBinaryBytesEscapedAndLongDataCut)
{
    Bank bank;
    // The text is 11 bytes with a newline and a control byte, then 1000 more, which makes 1011.
    // The trace may cut it, but paramComments must hold all of it.
    bank.info += chunk("ICMT", std::string("line\nbreak\x01", 11) + std::string(1000, 'x'));
    bank.headers[3].name = "Left\nout\xFF";
    // An end of 500 lies past the 100 points, so this sample, whose name holds a newline and a
    // byte above ASCII, is left out.
    bank.headers[3].end = 500;
    ASSERT_EQ(read(bank.bytes()), VNSF2ImportClass::Result::Read);
    ASSERT_EQ(reader.skippedSamples.size(), 1u);
    for (const std::string& line : trace) {
        // An escaped byte such as \x00 takes four characters, hence four times the data limit,
        // with 64 more for the label around it.
        EXPECT_LE(line.size(), 4 * VNSF2ImportClass::kTraceDataBytes + 64) << line.substr(0, 40);
        for (unsigned char c : line)
            ASSERT_TRUE(c >= 0x20 && c < 0x7F) << line;
    }
    EXPECT_TRUE(traced("tempdata=Fixture\\x00"));
    EXPECT_EQ(reader.paramComments.size(), 1011u);
}

// A Latin-1 byte from 0x80 up becomes two bytes of UTF-8. For 0xE9 the top two bits give 0xC3 and
// the low six bits, 0x29, give 0xA9.
TEST_F(SF2ReaderTest, NamesAreDecodedFromLatin1)
{
    Bank bank;
    bank.headers[0].name = "Caf\xE9 Pad";
    bank.presets[0] = "R\xF6hre";
    // This INFO list has no "ifil" chunk and its name has no closing zero; the bank must be read
    // all the same.
    bank.info = chunk("INAM", "B\xE4nk");
    ASSERT_EQ(read(bank.bytes()), VNSF2ImportClass::Result::Read);
    EXPECT_EQ(caller.rows[0].name, "Caf\xC3\xA9 Pad");
    EXPECT_EQ(caller.presets[0], "R\xC3\xB6hre");
    EXPECT_EQ(reader.paramFontBankName, "B\xC3\xA4nk");
}

TEST_F(SF2ReaderTest, AFileOfAnotherKindIsRefusedAndFillsNothing)
{
    Bank dls;
    dls.form = "DLS ";
    // The three inputs are a well-formed RIFF file of another form type, a file that ends after
    // its first id, and an empty file.
    for (const std::string& bytes : {dls.bytes(), std::string("RIFF"), std::string()}) {
        RecordingCaller fresh;
        // The earlier file path and any rows must be gone before the next read, or the checks
        // below could pass on old values.
        caller = fresh;
        EXPECT_EQ(read(bytes), VNSF2ImportClass::Result::NotSoundFont);
        EXPECT_TRUE(caller.rows.empty());
        EXPECT_FALSE(caller.sampleData);
        EXPECT_EQ(caller.bankFile, bankFile); // the window keeps the file
    }
    EXPECT_TRUE(alerts->events().empty()) << "the reader reports; its caller warns";

    // A path that cannot be opened gives the same result as a file of another kind, while an empty
    // path has a result of its own.
    EXPECT_EQ(readFile(dir / "missing.sf2"), VNSF2ImportClass::Result::NotSoundFont);
    EXPECT_EQ(reader.ImportFile({}), VNSF2ImportClass::Result::NoFile);
}

// Damage to a good bank, and what the reader still makes of it.
struct Damage {
    const char* what;
    // A function rather than a string, so a case's bytes are made when the case runs.
    std::function<std::string()> bytes;
    std::vector<std::string> rows; // names of the rows listed
    size_t skipped;                // sample headers left out with a message
    size_t presets;
    // Whether the reader is expected to call setSampleData at all.
    bool sampleDataFound;
    const char* traceLine; // a line the trace must hold, or nullptr
};

// The length to keep must not exceed the size, because resize would then add zero bytes instead of
// cutting.
std::string cut(std::string bytes, size_t keep)
{
    bytes.resize(keep);
    return bytes;
}

// Overwrites four bytes in place, low byte first, so nothing after them moves. Offset 4 is the
// size field of the RIFF header, right after its id.
std::string patch32(std::string bytes, size_t at, uint32_t value)
{
    bytes.replace(at, 4, le32(value));
    return bytes;
}

const std::vector<std::string> kAllRows = {"Piano C4", "Str-Ens", "ABCDEFGHIJKLMNOPQRST", ""};

std::vector<Damage> damages()
{
    return {
        {"a sample header running past the sample data",
         [] {
             Bank b;
             // One point past the 100 there are; the same sample with its end at 100 is accepted
             // in the undamaged bank.
             b.headers[3].end = 101;
             return b.bytes();
         },
         {"Piano C4", "Str-Ens", "ABCDEFGHIJKLMNOPQRST"},
         1,
         2,
         true,
         nullptr},
        {"a sample whose start is not before its end",
         [] {
             Bank b;
             // Start and end are now both 60, an empty sample, and the next line puts a start of
             // 81 after an end of 80. Both kinds must be left out.
             b.headers[1].start = 60;
             b.headers[2].start = 81;
             return b.bytes();
         },
         {"Piano C4", ""},
         2,
         2,
         true,
         nullptr},
        {"sample rates of 0 and of 10 MHz",
         [] {
             Bank b;
             b.headers[0].rate = 0;
             b.headers[1].rate = 10'000'000;
             return b.bytes();
         },
         {"ABCDEFGHIJKLMNOPQRST", ""},
         2,
         2,
         true,
         nullptr},
        {"positions with the top bit set",
         [] {
             Bank b;
             // The sample looks 16 points long, so comparing start with end does not catch it.
             // Read as signed numbers both positions would be negative and so below 100, and
             // doubled to byte offsets in 32 bits they would wrap to 0 and 32, so the limit check
             // has to use the full unsigned values.
             b.headers[0].start = 0x80000000u;
             b.headers[0].end = 0x80000010u;
             return b.bytes();
         },
         {"Str-Ens", "ABCDEFGHIJKLMNOPQRST", ""},
         1,
         2,
         true,
         nullptr},
        {"no sample data list",
         [] {
             Bank b;
             // Without sample data none of the four headers can lie inside it, so all are left out
             // with a message, while the presets are still listed.
             b.withSdta = false;
             return b.bytes();
         },
         {},
         4,
         2,
         false,
         nullptr},
        {"a 24-bit extension after the sample data",
         [] {
             Bank b;
             // One extra byte for each of the 100 points. The reader must go past this chunk and
             // keep the place and length it took from "smpl".
             b.sdtaExtra = chunk("sm24", std::string(100, '\x22'));
             return b.bytes();
         },
         kAllRows, 0, 2, true, "temptr=sm24"},
        {"a sample header table of 47 bytes ahead of the presets",
         [] {
             Bank b;
             // The five records take 230 bytes and the added one makes 231, which 46 does not
             // divide. The table is refused before any header is looked at, so none counts as
             // skipped, and the presets behind it are still read.
             b.pdtaBody = [](const Bank& bank) {
                 return chunk("shdr", shdr(bank.headers) + "x") + chunk("phdr", phdr(bank.presets));
             };
             return b.bytes();
         },
         {},
         0,
         2,
         true,
         "'shdr' chunk is structurally unsound"},
        {"a preset table of the wrong size",
         [] {
             Bank b;
             // Three records of 38 bytes make 114, and two more bytes spoil the division. Refusing
             // the presets must not cost the sample rows that follow.
             b.pdtaBody = [](const Bank& bank) {
                 return chunk("phdr", phdr(bank.presets) + "xx") + chunk("shdr", shdr(bank.headers));
             };
             return b.bytes();
         },
         kAllRows, 0, 0, true, "'phdr' chunk is structurally unsound"},
        // A table cut short is refused whole, never listed in part.
        {"the file cut inside the sample header table",
         [] { return cut(Bank().bytes(), Bank().bytes().size() - 46 - 10); },
         {},
         0,
         2,
         true,
         "The bank's \"shdr\" table is cut short."},
        {"the file cut inside the sample data, the tables first",
         [] {
             Bank b;
             b.pdtaFirst = true;
             const std::string bytes = b.bytes();
             // Keeps 141 bytes of sample data, which is 70 whole points and half of another. The
             // samples ending at 40 and 60 still fit; those ending at 80 and 100 do not.
             return cut(bytes, smplDataOffset(bytes) + 2 * 70 + 1);
         },
         {"Piano C4", "Str-Ens"},
         2,
         2,
         true,
         nullptr},
        {"a RIFF size beyond the file", [] { return patch32(Bank().bytes(), 4, 0xFFFFFFFFu); }, kAllRows, 0, 2, true,
         nullptr},
        {"a RIFF size of 0", [] { return patch32(Bank().bytes(), 4, 0); }, kAllRows, 0, 2, true, nullptr},
        {"a last list whose size runs past the file",
         [] {
             const std::string bytes = Bank().bytes();
             // The last "LIST" is the one with the tables. Its size added to its offset would wrap
             // round in 32 bits, so the reader has to limit it to what the file holds.
             return patch32(bytes, bytes.rfind("LIST") + 4, 0xFFFFFFF0u);
         },
         kAllRows, 0, 2, true, nullptr},
        {"a list too short for its type, an unknown list and an odd-sized text",
         [] {
             Bank b;
             // Three bytes of text make an odd-sized chunk, which RIFF follows with a padding
             // byte; a reader that does not step over it would look for the next id one byte too
             // early.
             b.info += chunk("ICMT", "odd");
             const std::string bytes = b.bytes();
             // The first list holds two bytes, fewer than the four of a list type, and the second
             // has a type the reader does not know. Both must be passed over to reach the real
             // lists.
             const std::string extra = chunk("LIST", "ab") + list("LIST", "junk", chunk("abcd", "1"));
             // Offset 12 is just behind the RIFF id, size and form type. The RIFF size is set anew
             // to count the inserted bytes, less the 8 of its own header.
             return patch32(bytes.substr(0, 12) + extra + bytes.substr(12), 4,
                            uint32_t(bytes.size() + extra.size() - 8));
         },
         kAllRows, 0, 2, true, "UNKNOWN LIST CHUNK"},
        {"lists and sub-chunks named in upper case",
         [] {
             std::string bytes = Bank().bytes();
             for (std::string id : {"pdta", "sdta", "smpl", "shdr", "phdr"}) {
                 // The first match is the chunk's own id, since no earlier name or text in the
                 // bank contains these letters.
                 const size_t at = bytes.find(id);
                 for (char& c : id)
                     c = char(std::toupper(static_cast<unsigned char>(c)));
                 bytes.replace(at, 4, id);
             }
             return bytes;
         },
         kAllRows, 0, 2, true, nullptr},
    };
}

TEST_F(SF2ReaderTest, DamagedBanksGiveOnlyTheSoundRowsAndSayWhatWasLeftOut)
{
    for (const Damage& d : damages()) {
        SCOPED_TRACE(d.what);
        // Presets, skipped samples and trace lines of one case must not count for the next, so all
        // three holders start afresh.
        caller = RecordingCaller();
        reader = VNSF2ImportClass();
        trace.clear();
        EXPECT_EQ(read(d.bytes()), VNSF2ImportClass::Result::Read);
        EXPECT_EQ(rowNames(), d.rows);
        EXPECT_EQ(reader.skippedSamples.size(), d.skipped);
        EXPECT_EQ(caller.presets.size(), d.presets);
        EXPECT_EQ(caller.sampleData.has_value(), d.sampleDataFound);
        if (d.traceLine)
            EXPECT_TRUE(traced(d.traceLine));
        // Whatever was listed lies inside the sample data the file really holds.
        const uint64_t fileSize = fs::file_size(bankFile);
        for (const SF2SampleRow& row : caller.rows) {
            ASSERT_TRUE(caller.sampleData);
            EXPECT_LT(row.start, row.end);
            EXPECT_LE(row.end, caller.sampleData->second);
            // The point position is widened before it is doubled, so a large one cannot wrap and
            // seem to lie inside the file.
            EXPECT_LE(caller.sampleData->first + 2 * uint64_t(row.end), fileSize);
        }
    }
    EXPECT_TRUE(alerts->events().empty());
}

TEST_F(SF2ReaderTest, ALeftOutSampleIsNamedWithTheReason)
{
    Bank bank;
    bank.headers[3].end = 150;
    bank.headers[0].rate = 7;
    ASSERT_EQ(read(bank.bytes()), VNSF2ImportClass::Result::Read);
    ASSERT_EQ(reader.skippedSamples.size(), 2u);
    // Messages come in the order of the headers in the bank. The second shows an empty name
    // because that header's name begins with a zero byte.
    EXPECT_EQ(reader.skippedSamples[0], "\"Piano C4\": its sample rate of 7 Hz is not usable.");
    EXPECT_EQ(reader.skippedSamples[1],
              "\"\": its sample points 80 to 150 do not lie within the bank's 100 points of sample data.");
}

TEST_F(SF2ReaderTest, ABankWrittenByLibinstpatchListsItsSamplesWhereTheyLie)
{
    // The samples get 300, 350 and 400 points, with values from -10000 to 9999 that start 1000
    // apart, so a row pointing at another sample's data fails on its first point.
    std::vector<InstpatchSample> samples = {{"Pad L", 44100, {}}, {"Pad R", 44100, {}}, {"Low Drum", 22050, {}}};
    for (size_t i = 0; i < samples.size(); ++i)
        for (int p = 0; p < 300 + int(i) * 50; ++p)
            samples[i].points.push_back(int16_t((p * 97 + int(i) * 1000) % 20000 - 10000));
    const fs::path bank = artifactDir("bankreaders") / "instpatch-three-samples.sf2";
    ASSERT_EQ(writeSf2WithInstpatch(bank, samples), "");

    ASSERT_EQ(readFile(bank), VNSF2ImportClass::Result::Read);
    ASSERT_THAT(rowNames(), ElementsAre("Pad L", "Pad R", "Low Drum"));
    // The qualified name is needed because the fixture's own readFile hides the helper of the same
    // name.
    const std::string bytes = testsupport::readFile(bank);
    for (size_t i = 0; i < samples.size(); ++i) {
        const SF2SampleRow& row = caller.rows[i];
        EXPECT_EQ(row.sampleRate, samples[i].rate);
        ASSERT_EQ(row.end - row.start, samples[i].points.size());
        // The points at the row's place in the file are the sample's own.
        const size_t at = caller.sampleData->first + 2 * size_t(row.start);
        // Points are stored low byte first: -10000 is 0xF0 followed by 0xD8. The bytes go through
        // uint8_t because a negative char would spread its sign over the other byte.
        for (size_t p = 0; p < samples[i].points.size(); ++p)
            ASSERT_EQ(int16_t(uint8_t(bytes[at + 2 * p]) | uint8_t(bytes[at + 2 * p + 1]) << 8), samples[i].points[p])
                << row.name << " point " << p;
    }
    EXPECT_THAT(caller.presets, ElementsAre("Preset 0"));
}

TEST_F(SF2ReaderTest, TheGeneralMidiBankListsTheSamplesLibinstpatchFinds)
{
    if (!fs::exists(kSmallGmBank))
        GTEST_SKIP() << kSmallGmBank << " is not installed";
    ASSERT_EQ(readFile(kSmallGmBank), VNSF2ImportClass::Result::Read);
    const std::vector<InstpatchSample> expected = readSf2SamplesWithInstpatch(kSmallGmBank);
    // Guards against a comparison of two empty or nearly empty lists, which would prove nothing.
    ASSERT_GT(expected.size(), 100u);
    EXPECT_TRUE(reader.skippedSamples.empty());
    ASSERT_EQ(caller.rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(caller.rows[i].name, expected[i].name);
        EXPECT_EQ(caller.rows[i].sampleRate, expected[i].rate);
        EXPECT_EQ(caller.rows[i].end - caller.rows[i].start, expected[i].points.size()) << expected[i].name;
    }
    // The reader's table has one entry more than the rows, its placeholder at index 0.
    EXPECT_EQ(caller.presets.size() + 1, reader.pPresetName.size());
    EXPECT_GT(caller.presets.size(), 100u);
}

} // namespace

// Without a listener no trace is made, and the bank reads the same: rows, presets, tables and
// the samples left out.
TEST_F(SF2ReaderTest, ReadsTheSameWithoutATraceSink)
{
    Bank bank;
    bank.headers[3].end = 500; // left out
    ASSERT_EQ(read(bank.bytes()), VNSF2ImportClass::Result::Read);
    ASSERT_FALSE(trace.empty());
    // The first preset has number 0, and the trace line then ends after its label.
    EXPECT_TRUE(traced("PRESET wPreset: ")) << "0 shows no digit";

    RecordingCaller quiet;
    // This reader gets a caller but no trace sink, and reads the file that read() wrote above.
    VNSF2ImportClass silent;
    silent.caller = &quiet;
    ASSERT_EQ(silent.ImportFile(bankFile), VNSF2ImportClass::Result::Read);
    // The sizes must agree before the loop uses one index for both lists.
    ASSERT_EQ(quiet.rows.size(), caller.rows.size());
    for (size_t i = 0; i < quiet.rows.size(); ++i)
        EXPECT_EQ(quiet.rows[i].cells(), caller.rows[i].cells());
    EXPECT_EQ(quiet.presets, caller.presets);
    EXPECT_EQ(silent.skippedSamples, reader.skippedSamples);
    EXPECT_EQ(silent.pPresetBagNdx, reader.pPresetBagNdx);
    EXPECT_EQ(silent.instIndx, reader.instIndx);
}
