// The sample list's rules on a document alone: the unused-sample check, removal planning and
// stripping a guid from the instruments, and the instrument-object text (writing, reading back,
// the fields it refuses, and when a document refuses it).
#include "engine/document/document.h"
#include "engine/document/instrumentobjecttext.h"
#include "engine/document/librarymetadatasource.h"
#include "engine/document/sampleremoval.h"
#include "engine/document/unusedsamples.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Builds a document with one library sample per guid, each named after its guid, as in "g1.wav".
// The keys 10, 20, 30, loop mode 3, reverb 250 and loop points 100 and 900 are the values the
// round-trip test expects to find again after writing and reading.
std::unique_ptr<Document> documentOf(const std::vector<std::string>& guids)
{
    auto doc = std::make_unique<Document>();
    for (const std::string& g : guids) {
        Document::NewSample s;
        s.guid = g;
        s.sampleName = g + ".wav";
        s.lowKey = "10";
        s.baseKey = "20";
        s.highKey = "30";
        s.loopMode = "3";
        s.reverb = "250";
        s.loopStart = "100";
        s.loopEnd = "900";
        doc->AddSampleToDoc(s);
    }
    return doc;
}

// Gives the names list that fits a guid list made by documentOf: "g10:g2" becomes
// "g10.wav:g2.wav". An empty list gives an empty text, not ".wav".
std::string namesOf(const std::string& guids)
{
    std::string names;
    size_t start = 0;
    while (!guids.empty()) {
        const size_t at = guids.find(':', start);
        // At the last field no colon is found, and the huge length this gives is cut by substr to
        // the end of the text. The loop then leaves just below.
        names += (names.empty() ? "" : ":") + guids.substr(start, at - start) + ".wav";
        if (at == std::string::npos)
            break;
        start = at + 1;
    }
    return names;
}

// The check compares the sample rows with whole fields of the instruments' guid lists. With rows a
// to d and only "b" in use, the answer is d, c, a, from the last row up. An empty document on
// either side ends the matter: without instruments no sample is unused, and without samples no
// instrument is reported as empty.
TEST(UnusedSamples, EverySampleUsedAndEveryInstrumentFilled)
{
    struct Case {
        const char* what;
        std::vector<std::string> samples;
        std::vector<std::string> instruments; // guid lists
        std::vector<std::string> unused;
        int empty;
    } cases[] = {
        {"all used", {"a", "b"}, {"a", "b:a"}, {}, 0},
        {"unused ones, last row first", {"a", "b", "c", "d"}, {"b"}, {"d", "c", "a"}, 0},
        {"an empty instrument", {"a"}, {"a", ""}, {}, 1},
        {"no instruments: nothing counts as unused", {"a", "b"}, {}, {}, 0},
        {"no samples: instruments are not looked at", {}, {"", "x"}, {}, 0},
        {"a guid inside another is not a use", {"g1", "g10"}, {"g10"}, {"g1"}, 0},
    };
    for (const Case& c : cases) {
        auto doc = documentOf(c.samples);
        for (const std::string& g : c.instruments)
            doc->CreateNewPresetFull("I", 0, 0, g, namesOf(g), Document::Adding::Bulk);
        const UnusedSamples found = findUnusedSamples(*doc);
        EXPECT_EQ(found.unusedGuids, c.unused) << c.what;
        EXPECT_EQ(found.emptyInstruments, c.empty) << c.what;
        // The result is fine just when both findings are, so one empty instrument spoils it even
        // if every sample is used.
        EXPECT_EQ(found.ok(), c.unused.empty() && c.empty == 0) << c.what;
    }
}

// The selection is unordered and holds a repeated row and two that don't exist. What remains is
// row 1 and then row 0, highest first, so that carrying out one step doesn't shift the row of the
// next. The users are the instruments whose lists hold the guid as a whole field: both for "g10",
// none for "g1".
TEST(SampleRemoval, PlanTakesSelectedRowsLastFirstWithTheirUsers)
{
    auto doc = documentOf({"g1", "g10", "g2"});
    doc->CreateNewPresetFull("A", 0, 0, "g10:g2", namesOf("g10:g2"));
    doc->CreateNewPresetFull("B", 0, 1, "g10", namesOf("g10"));
    const auto steps = sampleremoval::plan(*doc, {0, 1, 1, 7, -1});
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].row, 1);
    EXPECT_EQ(steps[0].guid, "g10");
    EXPECT_EQ(steps[0].users, 2);
    EXPECT_EQ(steps[1].row, 0);
    EXPECT_EQ(steps[1].users, 0); // "g1" stands inside "g10" but is no field of any list
}

// Guid and name are removed as a pair by position: taking "b" from "a:b:c" and "x:y:z" leaves
// "a:c" and "x:z". When the two lists differ in length the positions can't be trusted, so the
// names are rebuilt from the sample rows, giving "a.wav:c.wav".
TEST(SampleRemoval, StripTakesWholeFieldsAndTheirNames)
{
    struct Case {
        std::string guids, names, remove, guidsAfter, namesAfter;
    } cases[] = {
        {"a:b:c", "x:y:z", "b", "a:c", "x:z"},
        {"a:b:c", "x:y:z", "a", "b:c", "y:z"},
        {"a:b:c", "x:y:z", "c", "a:b", "x:y"},
        {"a", "x", "a", "", ""},
        {"a:b:a", "x:y:x", "a", "b", "y"},           // every place the guid stands
        {"ab:b", "x:y", "b", "ab", "x"},             // "b" inside "ab" stays
        {"a:b:c", "x:y", "b", "a:c", "a.wav:c.wav"}, // names that don't match come from the rows
    };
    for (const Case& c : cases) {
        auto doc = documentOf({"a", "b", "c", "ab"});
        doc->CreateNewPresetFull("I", 0, 0, c.guids, c.names);
        // The answer counts instruments changed, not fields removed: "a:b:a" loses two fields and
        // still gives 1.
        EXPECT_EQ(sampleremoval::stripEverywhere(*doc, c.remove), 1) << c.guids << " - " << c.remove;
        EXPECT_EQ(doc->instrument(0).guids(), c.guidsAfter) << c.guids << " - " << c.remove;
        EXPECT_EQ(doc->instrument(0).files(), c.namesAfter) << c.guids << " - " << c.remove;
    }
}

TEST(SampleRemoval, RemoveTakesRowRecordAndReferences)
{
    auto doc = documentOf({"a", "b"});
    doc->CreateNewPresetFull("I", 0, 0, "a:b", "a.wav:b.wav");
    const auto steps = sampleremoval::plan(*doc, {0});
    ASSERT_TRUE(sampleremoval::remove(*doc, steps[0], true));
    EXPECT_EQ(doc->sampleRowCount(), 1);
    EXPECT_EQ(doc->recordCount(), 1);
    EXPECT_EQ(doc->GetGUIDUndex("a"), -1);
    EXPECT_EQ(doc->instrument(0).guids(), "b");
    EXPECT_EQ(doc->instrument(0).files(), "b.wav");
    // A step whose row now holds another sample does nothing.
    EXPECT_FALSE(sampleremoval::remove(*doc, steps[0], true));
    EXPECT_EQ(doc->sampleRowCount(), 1);
}

// Library answers by name.
struct FakeLibrary : LibraryMetadataSource {
    // A name that isn't listed gets a default Info, not an explicit Missing status. The last test
    // uses this to add a sample about which nothing is known.
    std::map<std::string, Info> files;
    Info lookup(const std::string& name) override
    {
        auto it = files.find(name);
        return it == files.end() ? Info{} : it->second;
    }
};

// Follows three instruments from one document to text, to a parsed object and into an empty
// document. The keys, reverb and loop points come from the text, the frame count and sample rate
// from the library.
TEST(InstrumentObject, WrittenTextReadsBackIntoAnotherDocument)
{
    auto source = documentOf({"A1", "B2", "C3"});
    source->CreateNewPresetFull("Piano", 3, 4, "A1:B2", "A1.wav:B2.wav");
    source->CreateNewPresetFull("Empty", 0, 1, "", "");
    source->CreateNewPresetFull("Bass", 0, 2, "B2", "B2.wav");
    source->setInstrumentCell(0, InstrumentRow::Spare, "spare");
    // Selecting rows 2, 0, 1 and again 0 must write each instrument once and in list order, as
    // Piano, Empty, Bass.
    const std::string text = instrumentobject::write(*source, {2, 0, 1, 0});

    // Shape: marker, sections, one sample line per instrument and sample, no final line end.
    EXPECT_EQ(text.rfind("****VNInstrumentObject****\nVN_Instruments\nPiano\ti\tA1:B2\tA1.wav:B2.wav\tspare\n", 0), 0u);
    // The 38 characters are 12 for the section name with the line ends around it and 26 for the
    // closing marker, so the text ends exactly there.
    EXPECT_EQ(text.substr(text.size() - 38), "\nVN_Samples\n****VNInstrumentObject****");

    const auto parsed = instrumentobject::parse(text);
    ASSERT_TRUE(parsed) << parsed.result.message;
    ASSERT_EQ(parsed.object.instruments.size(), 3u);
    // Piano brings A1 and B2, and Bass brings B2 again. C3 belongs to no instrument and isn't
    // written.
    EXPECT_EQ(parsed.object.samples.size(), 3u); // B2 twice: once per instrument holding it

    Document target;
    FakeLibrary library;
    // The loop points 5 and 50 differ from the text's 100 and 900 on purpose, so the checks below
    // can tell which source was used.
    library.files["A1.wav"] = {LibraryMetadataSource::Status::Found, "5", "50", "4410", "22050"};
    library.files["B2.wav"] = {LibraryMetadataSource::Status::NoMetadata, "", "", "882", "44100"};
    ASSERT_TRUE(instrumentobject::acceptable(target, parsed.object));
    const auto counts = instrumentobject::read(target, parsed.object, library);
    // Three sample lines give two samples, because the second B2 finds its guid already in the
    // target.
    EXPECT_EQ(counts.samplesAdded, 2);
    EXPECT_EQ(counts.instrumentsAdded, 3);
    EXPECT_TRUE(target.dirty());
    EXPECT_TRUE(target.timetobuild());

    const SampleSettingsConstPtr a = target.recordForGuid("A1");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->sampleName, "A1.wav");
    EXPECT_EQ(a->keyboardLow, 10);
    EXPECT_EQ(a->keyboardBase, 20);
    EXPECT_EQ(a->keyboardHigh, 30);
    EXPECT_EQ(a->outputReverb, 250);
    EXPECT_EQ(a->loopEnabled, 3); // "Enabled" loops as the library's looping files do
    EXPECT_EQ(a->loopStart, 100); // the text's loop points win over the library's
    EXPECT_EQ(a->loopEnd, 900);
    EXPECT_EQ(a->numSampleFrames, 4410);
    EXPECT_EQ(a->sampleRate, 22050);
    const SampleSettingsConstPtr b = target.recordForGuid("B2");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->numSampleFrames, 882); // from the WAV header when the file has no metadata
    EXPECT_EQ(b->sampleRate, 44100);

    EXPECT_EQ(target.instrument(0).cells,
              (std::array<std::string, 7>{"Piano", "i", "A1:B2", "A1.wav:B2.wav", "spare", "", ""}));
    EXPECT_EQ(target.instrument(1).cells, (std::array<std::string, 7>{"Empty", "i", "", "", "", "", ""}));
    EXPECT_EQ(target.instrument(2).guids(), "B2");

    // Back onto the document it describes: refused, its lists are still there.
    EXPECT_FALSE(instrumentobject::acceptable(*source, parsed.object));
    EXPECT_FALSE(instrumentobject::acceptable(target, parsed.object));
}

// An empty selection still writes both sections with their opening and closing names. The result
// parses, and reading it adds nothing, so an empty object is valid and not an error.
TEST(InstrumentObject, NothingSelectedGivesTheBareFrame)
{
    auto doc = documentOf({"A1"});
    const std::string text = instrumentobject::write(*doc, {});
    EXPECT_EQ(text, "****VNInstrumentObject****\nVN_Instruments\nVN_Instruments\nVN_Samples\nVN_Samples\n"
                    "****VNInstrumentObject****");
    const auto parsed = instrumentobject::parse(text);
    ASSERT_TRUE(parsed);
    Document target;
    FakeLibrary library;
    EXPECT_EQ(instrumentobject::read(target, parsed.object, library).samplesAdded, 0);
    EXPECT_EQ(target.instrumentCount(), 0);
}

// Makes one sample line of 42 fields joined by tabs, valid unless the caller replaces a field by
// its column: 1 to 3 are the keys, 4 the loop, 6 the reverb and 15 the guid. A reverb of "%"
// without a number is accepted. The line has no line end; callers add it.
std::string sampleLine(const std::vector<std::pair<int, std::string>>& cells)
{
    std::vector<std::string> row(42);
    row[0] = "s.wav";
    row[1] = "1";
    row[2] = "2";
    row[3] = "3";
    row[4] = "Disabled";
    row[6] = "%";
    row[15] = "ABCDEF01-2345";
    for (const auto& [column, text] : cells)
        row[static_cast<size_t>(column)] = text;
    std::string line;
    for (size_t i = 0; i < row.size(); ++i)
        line += (i ? "\t" : "") + row[i];
    return line;
}

// The lines are put in as given, so each must bring its own line end; an empty text makes an empty
// section.
std::string objectText(const std::string& instrumentLines, const std::string& sampleLines)
{
    return "****VNInstrumentObject****\nVN_Instruments\n" + instrumentLines + "VN_Instruments\nVN_Samples\n" +
           sampleLines + "VN_Samples\n****VNInstrumentObject****";
}

// Text from outside is accepted as a whole or not at all. The limits are tested on both sides: key
// 127 passes and 128 doesn't, reverb 1000% passes and 1001% doesn't. The text cut at 60 characters
// ends inside the first instrument's guid.
TEST(InstrumentObject, OutsideTextIsCheckedFieldByField)
{
    // An instrument line has five fields. The last is empty here, which is why the line ends in a
    // tab.
    const std::string okInstrument = "Lead\ti\tABCDEF01-2345\ts.wav\t\n";
    const std::string okSample = sampleLine({}) + "\n";
    struct Case {
        const char* what;
        std::string text;
        bool ok;
    } cases[] = {
        {"well formed", objectText(okInstrument, okSample), true},
        {"CR LF line ends",
         [&] {
             // Puts a carriage return before each line feed; the text must parse as it does with
             // plain line feeds.
             std::string t = objectText(okInstrument, okSample);
             std::string out;
             for (char c : t)
                 out += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return out;
         }(),
         true},
        {"a final line end", objectText(okInstrument, okSample) + "\n", true},
        {"the marker later, not first", "x" + objectText(okInstrument, okSample), false},
        {"empty", "", false},
        {"cut short", objectText(okInstrument, okSample).substr(0, 60), false},
        {"text after the closing marker", objectText(okInstrument, okSample) + "\nmore", false},
        {"guid with a path", objectText("Lead\ti\t../x\ts.wav\t\n", okSample), false},
        {"guid list with an empty field", objectText("Lead\ti\tAB::CD\ta:b:c\t\n", okSample), false},
        {"names not matching the guids", objectText("Lead\ti\tAB:CD\ts.wav\t\n", okSample), false},
        {"instrument name with a control character",
         objectText("Le\x01"
                    "ad\ti\t\t\t\n",
                    okSample),
         false},
        {"instrument name not UTF-8", objectText("Le\xff\ti\t\t\t\n", okSample), false},
        {"instrument name too long", objectText(std::string(300, 'n') + "\ti\t\t\t\n", okSample), false},
        {"not marked i", objectText("Lead\tx\t\t\t\n", okSample), false},
        {"four instrument fields", objectText("Lead\ti\t\t\n", okSample), false},
        {"sample name that climbs out", objectText("", sampleLine({{0, ".."}}) + "\n"), false},
        {"sample name with a slash", objectText("", sampleLine({{0, "a/b.wav"}}) + "\n"), false},
        {"instrument naming a slash", objectText("Lead\ti\tAB\t../b.wav\t\n", ""), false},
        {"key 128", objectText("", sampleLine({{1, "128"}}) + "\n"), false},
        {"key -1", objectText("", sampleLine({{2, "-1"}}) + "\n"), false},
        {"key 127", objectText("", sampleLine({{3, "127"}}) + "\n"), true},
        {"key not a number", objectText("", sampleLine({{3, "6x"}}) + "\n"), false},
        {"loop ON", objectText("", sampleLine({{4, "ON"}}) + "\n"), true},
        {"loop nonsense", objectText("", sampleLine({{4, "maybe"}}) + "\n"), false},
        {"reverb 1000%", objectText("", sampleLine({{6, "1000%"}}) + "\n"), true},
        {"reverb 1001%", objectText("", sampleLine({{6, "1001%"}}) + "\n"), false},
        {"loop end too large", objectText("", sampleLine({{27, "99999999999"}}) + "\n"), false},
        {"sample guid empty", objectText("", sampleLine({{15, ""}}) + "\n"), false},
        {"41 sample fields", objectText("", sampleLine({}).substr(0, sampleLine({}).rfind('\t')) + "\n"), false},
        {"too large", objectText(okInstrument, okSample) + std::string(instrumentobject::kMaxBytes, ' '), false},
    };
    for (const Case& c : cases) {
        const auto parsed = instrumentobject::parse(c.text);
        EXPECT_EQ(bool(parsed), c.ok) << c.what << ": " << parsed.result.message;
        // A refused text must leave nothing behind, even when its earlier lines were good, so no
        // caller can read half an object.
        if (!parsed)
            EXPECT_TRUE(parsed.object.instruments.empty() && parsed.object.samples.empty()) << c.what;
    }
}

// A document refuses an object for two reasons: one of its instruments has the same non-empty guid
// list, or a child row on display holds one of the object's guids. "CD" is therefore refused while
// expanded and accepted when collapsed, and an expanded "A" blocks nothing because it isn't a
// whole field of "AB:CD".
TEST(InstrumentObject, ADocumentRefusesItsOwnListsAndShownChildren)
{
    const auto parsed = instrumentobject::parse(objectText("Lead\ti\tAB:CD\ta.wav:b.wav\t\nPad\ti\t\t\t\n", ""));
    ASSERT_TRUE(parsed) << parsed.result.message;
    struct Case {
        const char* what;
        std::string guids;
        bool expanded;
        bool ok;
    } cases[] = {
        {"an instrument without samples blocks nothing", "", false, true},
        {"the same list", "AB:CD", false, false},
        {"a list holding a part of it", "AB", false, true},
        {"a guid inside another is not its field", "A", true, true},
        {"a shown child row of one of its guids", "CD", true, false},
        {"the same guid collapsed is not shown", "CD", false, true},
    };
    for (const Case& c : cases) {
        Document doc;
        // The names are left empty, as the outcome in these cases turns on the guids and on
        // whether the row is expanded.
        doc.CreateNewPresetFull("Mine", 0, 0, c.guids, "");
        doc.setInstrumentExpanded(0, c.expanded);
        EXPECT_EQ(instrumentobject::acceptable(doc, parsed.object), c.ok) << c.what;
    }
}

// B2 is in the target already, so A1 alone is added and the rows go from one to two. The library
// is empty, and the sample is still added, with a frame count of 0.
TEST(InstrumentObject, ASampleAlreadyThereIsNotAddedAgain)
{
    auto source = documentOf({"A1", "B2"});
    source->CreateNewPresetFull("Piano", 0, 0, "A1:B2", "A1.wav:B2.wav");
    const auto parsed = instrumentobject::parse(instrumentobject::write(*source, {0}));
    ASSERT_TRUE(parsed);
    auto target = documentOf({"B2"});
    FakeLibrary library;
    EXPECT_EQ(instrumentobject::read(*target, parsed.object, library).samplesAdded, 1);
    EXPECT_EQ(target->sampleRowCount(), 2);
    EXPECT_EQ(target->recordForGuid("A1")->numSampleFrames, 0); // no library file: nothing known
}

}
