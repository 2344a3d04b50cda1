// The document model: rows and records kept in step, guid lookups, instrument sample order,
// build state, the displayed rows and the notifications views rely on.
#include "engine/core/exceptions.h"
#include "engine/document/document.h"
#include "engine/document/guidlist.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Gives a sample with just its guid, name and keys set: low 60, high 72, base 60, all as texts.
// The tests overwrite other fields before they add it. An empty guid is passed on as it is, which
// the empty-guid test below depends on.
Document::OpenDocSample openSample(std::string guid, std::string name)
{
    Document::OpenDocSample v;
    v.guid = std::move(guid);
    v.sampleName = std::move(name);
    v.kbdLow = "60";
    v.kbdHigh = "72";
    v.kbdBase = "60";
    return v;
}

// A guid list is one text with colons between its fields. Fields are compared whole, so "BC" isn't
// found in "ABCD:EF", and "AB:CD" can't be found at all because no single field holds a colon. An
// empty text has zero fields, yet an empty stretch between two colons is a field: "A::B" splits
// into three.
TEST(GuidList, ComparesWholeFieldsNeverParts)
{
    EXPECT_TRUE(guidlist::contains("AB:CD:EF", "CD"));
    EXPECT_FALSE(guidlist::contains("ABCD:EF", "BC"));
    EXPECT_FALSE(guidlist::contains("AB:CD", "AB:CD"));
    EXPECT_FALSE(guidlist::contains("", ""));
    EXPECT_TRUE(guidlist::contains("AB::CD", ""));
    EXPECT_EQ(guidlist::split("A::B"), (std::vector<std::string>{"A", "", "B"}));
    EXPECT_EQ(guidlist::count(""), 0u);
    EXPECT_EQ(guidlist::field("A:B:C", 2), "C");
    // An index past the last field gives empty text and no error, so a caller can't tell it from a
    // field that is really empty without asking for the count.
    EXPECT_EQ(guidlist::field("A:B:C", 3), "");
}

// Each case adds one sample and compares the texts shown in the row with the numbers stored in the
// record. The cell turns the pan's sign into a letter, so "-30" shows as "L 30" while the record
// holds -30. Loop modes 1 and 2 both show "Enabled", so the exact mode can be read back from the
// record alone.
TEST(DocumentOpenDocSample, CellsAndRecordFollowTheTexts)
{
    struct Case {
        std::string pan, loop, reverb;
        std::string panCell, loopCell;
        int32_t panValue, loopValue;
    };
    const Case cases[] = {
        {"25", "1", "35", "R 25", "Enabled", 25, 1},
        {"-30", "2", "0", "L 30", "Enabled", -30, 2},
        {"0", "0", "", "Center", "Disabled", 0, 0},
        {"", "", "", "Center", "Disabled", 0, 0},
    };
    for (const Case& c : cases) {
        Document doc;
        Document::OpenDocSample v = openSample("G1", "Piano C3.wav");
        // The leading zero tells a copied text from a parsed one: the cell must still say "060"
        // while the record's low key is the number 60.
        v.kbdLow = "060";
        v.kbdHigh = "72";
        v.kbdBase = "60";
        v.pan = c.pan;
        v.loop = c.loop;
        v.reverb = c.reverb;
        v.envVolumeDelay = "-100";
        v.envVolumeAttack = "-200";
        v.envVolumeAttackLast = "0.5";
        doc.AddSampleToInstrumentFromOpenDoc(v);
        const SampleRow& row = doc.sampleRow(0);
        EXPECT_EQ(row.cell(SampleRow::Pan), c.panCell) << c.pan;
        EXPECT_EQ(row.cell(SampleRow::Loop), c.loopCell) << c.loop;
        // The row's key columns run low, base, high, whereas the sample is filled in as low, high,
        // base. The three different texts here would expose a swap.
        EXPECT_EQ(row.cell(1), "060");
        EXPECT_EQ(row.cell(2), "60");
        EXPECT_EQ(row.cell(3), "72");
        // These columns must be empty in all four cases, even though envelope texts were given.
        // The envelope values are looked for in the record further down.
        for (int col : {7, 14, 16, 26, 27, 41})
            EXPECT_EQ(row.cell(col), "") << col;
        const auto rec = doc.recordForRow(0);
        ASSERT_TRUE(rec);
        EXPECT_EQ(rec->outputPan, c.panValue);
        EXPECT_EQ(rec->loopEnabled, c.loopValue);
        EXPECT_EQ(rec->keyboardLow, 60);
        EXPECT_EQ(rec->keyboardHigh, 72);
        EXPECT_EQ(rec->envVolumeDelay, -100);
        EXPECT_EQ(rec->envVolumeAttack, -200);
        EXPECT_EQ(rec->envVolumeAttackLast, 0.5);
        // Adding a sample this way doesn't count as an edit, so the document stays unmodified.
        EXPECT_FALSE(doc.dirty());
    }
    // The reverb cell gets a document of its own, since the loop above never looks at it: "35"
    // must show as "35%".
    Document doc;
    Document::OpenDocSample v = openSample("G", "x");
    v.reverb = "35";
    doc.AddSampleToInstrumentFromOpenDoc(v);
    EXPECT_EQ(doc.sampleRow(0).cell(SampleRow::Reverb), "35%");
}

// The row has to take over the guid of its new record when the caller gives none. If the row kept
// the empty text, neither guid lookup could lead from the one to the other, and both are expected
// to answer 0 here.
TEST(DocumentOpenDocSample, EmptyGuidKeepsTheNewRecordsGuid)
{
    Document doc;
    doc.AddSampleToInstrumentFromOpenDoc(openSample("", "a.wav"));
    const std::string guid = doc.SamplesSettings()[0]->guid;
    EXPECT_FALSE(guid.empty());
    EXPECT_EQ(doc.sampleRow(0).guid(), guid);
    EXPECT_EQ(doc.GetGUIDUndex(guid), 0);
    EXPECT_EQ(doc.GetInstIndex(guid), 0);
}

// This way of adding writes its pan cell differently from the OpenDoc one: there is no space after
// the letter and a minus sign stays. "-250" becomes "L-250" and "250" becomes "R250", where the
// other would give the form "L 30" or "R 25".
TEST(DocumentAddSampleToDoc, RowTableOfTheLibraryAdd)
{
    Document doc;
    Document::NewSample v;
    v.sampleName = "Flute.wav";
    v.lowKey = "48";
    v.highKey = "84";
    v.baseKey = "60";
    v.loopMode = "3";
    v.pan = "-250";
    v.reverb = "0";
    v.loopStart = "00100";
    v.loopEnd = "900";
    v.numSampleFrames = 1000;
    v.sampleRate = 22050;
    doc.AddSampleToDoc(v);
    const SampleRow& row = doc.sampleRow(0);
    EXPECT_EQ(row.cell(SampleRow::Pan), "L-250");
    EXPECT_EQ(row.cell(SampleRow::Loop), "Enabled");
    // The loop points are shown as typed, zeros included, while the record gets the parsed number:
    // "00100" in the cell, 100 in the record.
    EXPECT_EQ(row.cell(SampleRow::LoopStartText), "00100");
    EXPECT_EQ(row.cell(SampleRow::LoopEndText), "900");
    const auto rec = doc.recordForRow(0);
    EXPECT_EQ(rec->loopStart, 100);
    // Mode 3 is kept as a number although the cell says no more than "Enabled".
    EXPECT_EQ(rec->loopEnabled, 3);
    EXPECT_EQ(rec->numSampleFrames, 1000);
    EXPECT_EQ(rec->sampleRate, 22050);
    v.pan = "250";
    doc.AddSampleToDoc(v);
    EXPECT_EQ(doc.sampleRow(1).cell(SampleRow::Pan), "R250");
}

// The two lookups treat a repeated guid in opposite ways. GetGUIDUndex gives the last record
// holding it and GetInstIndex the first row, so with "A" added first and third they answer 2 and
// 0. Both give -1 for a guid that isn't there, also while the document is empty.
TEST(DocumentLookups, DuplicateGuidsLastRecordFirstRowAndRemoval)
{
    Document doc;
    EXPECT_EQ(doc.GetGUIDUndex("A"), -1);
    EXPECT_EQ(doc.GetInstIndex("A"), -1);
    doc.AddSampleToInstrumentFromOpenDoc(openSample("A", "one"));
    doc.AddSampleToInstrumentFromOpenDoc(openSample("B", "two"));
    doc.AddSampleToInstrumentFromOpenDoc(openSample("A", "three"));
    EXPECT_EQ(doc.GetGUIDUndex("A"), 2);
    EXPECT_EQ(doc.GetInstIndex("A"), 0);
    EXPECT_EQ(doc.recordForGuid("A")->sampleName, "three");

    // Removing a row takes its record along, and later indexes close up: the last "A" record moves
    // from 2 to 1, while its first row stays at 0.
    doc.removeSample(1); // "two"
    EXPECT_EQ(doc.sampleRowCount(), 2);
    EXPECT_EQ(doc.recordCount(), 2);
    EXPECT_EQ(doc.GetGUIDUndex("B"), -1);
    EXPECT_EQ(doc.GetInstIndex("B"), -1);
    EXPECT_EQ(doc.GetGUIDUndex("A"), 1);
    EXPECT_EQ(doc.GetInstIndex("A"), 0);
}

TEST(DocumentLookups, RemovingSeveralSamplesMatchesRemovingThemOneByOne)
{
    auto fill = [](Document& doc) {
        int i = 0;
        // The sample rates 1000 to 1005 number the samples in the order they are added. Three of
        // them share the guid "A", so the rate is what tells their records apart when the two
        // documents are compared.
        for (const char* g : {"A", "B", "A", "C", "B", "A"})
            doc.AddSampleToInstrumentFromOpenDoc(openSample(g, std::string("n") + g)).sampleRate = 1000 + i++;
    };
    Document one, many;
    fill(one);
    fill(many);
    // Going from the highest row down keeps the lower row numbers valid while rows disappear.
    for (int r : {4, 2, 0})
        one.removeSample(r);
    // The list is unordered and names row 2 twice. It must still act as rows 4, 2 and 0 taken once
    // each, which leaves three of the six samples.
    many.removeSamples({0, 4, 2, 2});
    ASSERT_EQ(many.sampleRowCount(), one.sampleRowCount());
    ASSERT_EQ(many.recordCount(), one.recordCount());
    for (int i = 0; i < one.sampleRowCount(); ++i)
        EXPECT_EQ(many.sampleRow(i), one.sampleRow(i));
    for (int i = 0; i < one.recordCount(); ++i)
        EXPECT_EQ(many.SamplesSettings()[static_cast<size_t>(i)]->sampleRate,
                  one.SamplesSettings()[static_cast<size_t>(i)]->sampleRate);
    EXPECT_EQ(many.GetGUIDUndex("A"), one.GetGUIDUndex("A"));
    EXPECT_EQ(many.GetInstIndex("B"), one.GetInstIndex("B"));
    EXPECT_THROW(many.removeSamples({0, 99}), OutOfBoundsException);
}

// Sorting puts an instrument's guids in the order of the sample rows and rebuilds its names from
// those rows. "G1:GONE:G0" becomes "G0:G1" because no row holds GONE, and the names "a:b:c" give
// way to "nameG0:nameG1". A guid listed twice stays listed twice. An instrument with an empty guid
// list keeps its names text untouched.
TEST(DocumentSortTheSamples, FollowsTheSampleListOrder)
{
    Document doc;
    for (const char* g : {"G0", "G1", "G2"})
        doc.AddSampleToInstrumentFromOpenDoc(openSample(g, std::string("name") + g));
    struct Case {
        std::string guids, files, wantGuids, wantFiles;
    };
    const Case cases[] = {
        {"G2:G0:G1", "x:y:z", "G0:G1:G2", "nameG0:nameG1:nameG2"},
        {"G1:GONE:G0", "a:b:c", "G0:G1", "nameG0:nameG1"},
        {"GONE:ALSO", "a:b", "", ""},
        {"", "keep", "", "keep"},
        {"G1:G0:G1", "a:b:c", "G0:G1:G1", "nameG0:nameG1:nameG1"},
    };
    for (const Case& c : cases) {
        doc.CreateNewPresetFull("I", 0, 0, c.guids, c.files);
        // The instruments of earlier cases stay in the document, so the one just created is the
        // last.
        const int i = doc.instrumentCount() - 1;
        doc.SortTheSamples(i);
        EXPECT_EQ(doc.cell(i, InstrumentRow::Guids), c.wantGuids) << c.guids;
        EXPECT_EQ(doc.cell(i, InstrumentRow::Files), c.wantFiles) << c.guids;
    }
    // After the user re-sorts the list by name, descending.
    doc.setSortState(0, Document::kSortDescending);
    // Setting the sort state doesn't move any rows; this call does. The rows now run G2, G1, G0,
    // and the next instrument's "G0:G2" must therefore turn into "G2:G0".
    doc.sortSampleRows();
    doc.CreateNewPresetFull("J", 0, 1, "G0:G2", "");
    doc.SortTheSamples(doc.instrumentCount() - 1);
    EXPECT_EQ(doc.cell(doc.instrumentCount() - 1, InstrumentRow::Guids), "G2:G0");
}

// As text, "100" would come before "20" and "9", so the ascending order 9, 20, 100 proves that
// keys are compared as numbers. For names, a comparison that minds case would put "C" first;
// ignoring it gives a, b, C.
TEST(DocumentSort, KeyColumnsByNumberOthersByTextIgnoringCase)
{
    Document doc;
    const char* lows[] = {"100", "9", "20"};
    const char* names[] = {"b", "C", "a"};
    for (int i = 0; i < 3; ++i) {
        Document::OpenDocSample v = openSample("G" + std::to_string(i), names[i]);
        v.kbdLow = lows[i];
        doc.AddSampleToInstrumentFromOpenDoc(v);
    }
    doc.setSortState(SampleRow::Low, Document::kSortAscending);
    doc.sortSampleRows();
    EXPECT_EQ(doc.sampleRow(0).cell(1), "9");
    EXPECT_EQ(doc.sampleRow(2).cell(1), "100");
    // The row lookup follows the sort: G1 has the low key 9 and has moved from row 1 to row 0.
    EXPECT_EQ(doc.GetInstIndex("G1"), 0);
    doc.setSortState(SampleRow::Name, Document::kSortAscending);
    doc.sortSampleRows();
    EXPECT_EQ(doc.sampleRow(0).name(), "a");
    EXPECT_EQ(doc.sampleRow(1).name(), "b");
    EXPECT_EQ(doc.sampleRow(2).name(), "C");
    // Records keep the order in which the samples were added.
    EXPECT_EQ(doc.SamplesSettings()[0]->sampleName, "b");
}

// An instrument whose guid list is empty is counted but doesn't make the document ready to build;
// one with a guid does. The stored answer is read right after CreateNewPresetFull with no update
// call between, so creating an instrument this way has to refresh it.
TEST(DocumentBuildState, CountsInstrumentsAndNeedsOneWithSamples)
{
    Document doc;
    EXPECT_FALSE(doc.VerifyBuildState());
    EXPECT_EQ(doc.numberOfInstrumentsInBank(), 0);
    EXPECT_TRUE(doc.canAddInstrument());
    doc.CreateNewPresetFull("Empty", 0, 0, "", "");
    EXPECT_FALSE(doc.timetobuild());
    doc.CreateNewPresetFull("Full", 0, 1, "G", "n");
    EXPECT_TRUE(doc.timetobuild());
    doc.setInstrumentExpanded(1, true); // child rows are no instruments
    EXPECT_TRUE(doc.VerifyBuildState());
    EXPECT_EQ(doc.numberOfInstrumentsInBank(), 2);
    // Two instruments exist already, so the loop brings the count to 128. Another may still be
    // added at that point, and it is the 129th that closes the door.
    for (int i = 2; i < 128; ++i)
        doc.CreateNewPresetFull("I", 0, 0, "", "");
    EXPECT_TRUE(doc.canAddInstrument());
    doc.CreateNewPresetFull("I", 0, 0, "", "");
    EXPECT_FALSE(doc.canAddInstrument());
}

// Asking whether the document can be built changes nothing; storing the answer is a step of its
// own. Each flag's setter tells the observers, once per real change.
TEST(DocumentBuildState, QueryChangesNothingAndStateChangesNotify)
{
    struct StateCounter : DocumentObserver {
        int changes = 0;
        void documentStateChanged() override { ++changes; }
    } counter;
    // The row is built by hand and appended directly, which leaves the stored build state as it
    // was. That makes the fresh answer (ready, one instrument) differ from the stored one (not
    // ready, zero), so the test can tell asking from storing. The kind "i" is what makes the row
    // count as an instrument.
    Document doc;
    InstrumentRow row;
    row.cells[InstrumentRow::Kind] = "i";
    row.cells[InstrumentRow::Guids] = "G";
    doc.appendInstrument(row);
    doc.addObserver(&counter);
    EXPECT_TRUE(doc.VerifyBuildState());
    EXPECT_EQ(doc.countInstruments(), 1);
    EXPECT_FALSE(doc.timetobuild());
    EXPECT_EQ(doc.numberOfInstrumentsInBank(), 0);
    EXPECT_EQ(counter.changes, 0);
    doc.updateBuildState();
    EXPECT_TRUE(doc.timetobuild());
    EXPECT_EQ(doc.numberOfInstrumentsInBank(), 1);

    doc.setDirtyPriorToEdit(true);
    doc.setDirtyPriorToEdit(true);
    doc.setAddedToRecentItemsMenu(true);
    doc.setChunkedOriginal("old doc");
    doc.setChunkedOriginal("old doc");
    // The three are one for each setter. The repeated calls with an unchanged value add nothing,
    // and neither does updateBuildState, since the counter was never reset after it ran.
    EXPECT_EQ(counter.changes, 3);
    EXPECT_TRUE(doc.dirtyPriorToEdit());
    EXPECT_TRUE(doc.addedToRecentItemsMenu());
    EXPECT_EQ(doc.chunkedOriginal(), "old doc");
    doc.removeObserver(&counter);
}

// Displayed rows are the instruments with the samples of expanded ones listed below them.
// Expanding "Pads" gives Pads, a.wav, b.wav, Bass, so Bass moves from displayed row 1 to 3 though
// its instrument index is still 1. A sample row shows its file name, its instrument's name and its
// guid in columns 0, 1 and 2.
TEST(DocumentDisplayedRows, ExpandedInstrumentsShowTheirSamples)
{
    Document doc;
    doc.CreateNewPresetFull("Pads", 1, 5, "GA:GB", "a.wav:b.wav");
    doc.CreateNewPresetFull("Bass", 128, 0, "GC", "c.wav");
    EXPECT_EQ(doc.cell(0, InstrumentRow::Bank), "1");
    EXPECT_EQ(doc.cell(1, InstrumentRow::Bank), "128");
    EXPECT_EQ(doc.cell(0, InstrumentRow::Spare), "");
    EXPECT_EQ(doc.displayedRowCount(), 2);
    doc.setInstrumentExpanded(0, true);
    ASSERT_EQ(doc.displayedRowCount(), 4);
    EXPECT_EQ(doc.displayedCell(1, 0), "a.wav");
    EXPECT_EQ(doc.displayedCell(1, 1), "Pads");
    EXPECT_EQ(doc.displayedCell(2, 2), "GB");
    EXPECT_EQ(doc.displayedCell(3, 0), "Bass");
    EXPECT_TRUE(doc.displayedRow(3).isInstrument());
    // The first index past the end is refused: row 4 of 4, and column 7 where the columns run from
    // 0 to 6. Sample row 0 is refused too, because instruments naming guids don't create sample
    // rows.
    EXPECT_THROW(doc.displayedRow(4), OutOfBoundsException);
    EXPECT_THROW(doc.cell(0, 7), OutOfBoundsException);
    EXPECT_THROW(doc.sampleRow(0), OutOfBoundsException);

    // Child rows follow the guids; a names list that falls short shows empty names, and the
    // cells follow later edits of the lists.
    doc.setInstrumentCell(0, InstrumentRow::Guids, "GA::GLONGER");
    doc.setInstrumentCell(0, InstrumentRow::Files, "a.wav");
    // Two instruments plus three child rows, as the empty field in the middle of "GA::GLONGER"
    // gets a row as well.
    ASSERT_EQ(doc.displayedRowCount(), 5);
    const std::vector<std::pair<std::string, std::string>> children = {{"a.wav", "GA"}, {"", ""}, {"", "GLONGER"}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(doc.displayedCell(1 + k, 0), children[k].first) << k;
        EXPECT_EQ(doc.displayedCell(1 + k, 2), children[k].second) << k;
    }
    // Displayed row 3 is the third child, whose name was empty until now. The instrument stays
    // expanded through the edit, so the new name has to be picked up without expanding it again.
    doc.setInstrumentCell(0, InstrumentRow::Files, "x:yy:zzz");
    EXPECT_EQ(doc.displayedCell(3, 0), "zzz");
}

struct Recorder : DocumentObserver {
    std::vector<std::string> events;
    static std::string list(DocumentList l) { return l == DocumentList::Samples ? "S" : "I"; }
    void rowsAboutToBeInserted(DocumentList l, int a, int b) override
    {
        events.push_back("+?" + list(l) + std::to_string(a) + "-" + std::to_string(b));
    }
    void rowsInserted(DocumentList l, int a, int b) override
    {
        events.push_back("+" + list(l) + std::to_string(a) + "-" + std::to_string(b));
    }
    void rowsAboutToBeRemoved(DocumentList l, int a, int b) override
    {
        events.push_back("-?" + list(l) + std::to_string(a) + "-" + std::to_string(b));
    }
    void rowsRemoved(DocumentList l, int a, int b) override
    {
        events.push_back("-" + list(l) + std::to_string(a) + "-" + std::to_string(b));
    }
    void rowsAboutToBeReset(DocumentList l) override { events.push_back("R?" + list(l)); }
    void rowsReset(DocumentList l) override { events.push_back("R" + list(l)); }
    void rowsChanged(DocumentList l, int a, int b) override
    {
        events.push_back("~" + list(l) + std::to_string(a) + "-" + std::to_string(b));
    }
    void documentStateChanged() override { events.push_back("state"); }
};

// Insertions, removals and resets are announced before and after, in that order, while a cell
// change is told once. Choosing the sort column is heard as "state" and the sort itself as a reset
// of the whole list. The last "state" belongs to setDirty(true); the later setDirty(false) must
// leave no trace because the recorder was removed first.
TEST(DocumentObserver, HearsEveryChangeWithItsRows)
{
    Document doc;
    Recorder r;
    doc.addObserver(&r);
    doc.AddSampleToInstrumentFromOpenDoc(openSample("A", "z"));
    doc.AddSampleToInstrumentFromOpenDoc(openSample("B", "a"));
    doc.CreateNewPresetFull("I", 0, 0, "A", "z");
    doc.setSampleCell(1, 1, "61");
    doc.setSortState(0, Document::kSortAscending);
    doc.sortSampleRows();
    doc.removeSample(0);
    doc.setDirty(true);
    doc.removeObserver(&r);
    doc.setDirty(false);
    EXPECT_THAT(r.events, testing::ElementsAre("+?S0-0", "+S0-0", "+?S1-1", "+S1-1", "+?I0-0", "+I0-0", "~S1-1",
                                               "state", "R?S", "RS", "-?S0-0", "-S0-0", "state"));
}

// What a view reads when it hears a sample row change: its low key cell and its record's key.
struct SampleRowReader : DocumentObserver {
    // Must be set before the reader is registered, as every notice about a single sample row reads
    // through it.
    const Document* doc = nullptr;
    std::vector<std::string> heard;
    void rowsChanged(DocumentList l, int a, int b) override
    {
        // A notice for the other list or for more than one row is noted as "other", so it can't
        // pass for the one expected.
        if (l != DocumentList::Samples || a != b)
            return heard.push_back("other");
        const SampleSettingsConstPtr record = doc->recordForRow(a);
        heard.push_back(std::to_string(a) + ":" + std::string(doc->sampleRow(a).cell(SampleRow::Low)) + "/" +
                        (record ? std::to_string(record->keyboardLow) : "none"));
    }
};

// The reader looks at the document from inside the notice. "1:40/40" can come out only if both the
// low key cell and the record were already written when the observers were told.
TEST(DocumentSampleChanges, RecordAndCellsChangeTogetherWithOneNotice)
{
    Document doc;
    doc.AddSampleToInstrumentFromOpenDoc(openSample("A", "a.wav"));
    doc.AddSampleToInstrumentFromOpenDoc(openSample("B", "b.wav"));
    SampleRowReader reader;
    reader.doc = &doc;
    doc.addObserver(&reader);

    // The record is copied, changed and handed back, so the document can write it and the cells in
    // one step.
    SampleSettings updated = *doc.recordForRow(1);
    updated.keyboardLow = 40;
    updated.outputPan = 100;
    updated.guid = "elsewhere"; // a record keeps its row's guid
    doc.changeSample(1, updated, {{SampleRow::Low, "40"}, {SampleRow::Pan, "R 100"}});
    EXPECT_THAT(reader.heard, testing::ElementsAre("1:40/40")) << "one notice, row and record already agree";
    EXPECT_EQ(doc.sampleRow(1).cell(SampleRow::Pan), "R 100");
    EXPECT_EQ(doc.recordForGuid("B")->outputPan, 100);
    EXPECT_FALSE(doc.recordForGuid("elsewhere"));

    // Refused changes write nothing, neither record nor cell, and tell nobody.
    reader.heard.clear();
    updated.keyboardLow = 1;
    // A valid cell stands before the invalid column on purpose: the columns have to be checked
    // before the first one is written, or the low key would already be "1" when the call fails.
    EXPECT_THROW(doc.changeSample(1, updated, {{SampleRow::Low, "1"}, {SampleRow::kColumns, "x"}}),
                 OutOfBoundsException);
    EXPECT_THROW(doc.changeSample(1, updated, {{SampleRow::Guid, "C"}}), OutOfBoundsException);
    EXPECT_THROW(doc.changeSample(2, updated, {}), OutOfBoundsException);
    // setSampleCell does let the guid change, unlike changeSample. Row 0 now names a guid that no
    // record has, which makes the next change fail. The edit itself sends a notice, hence the
    // second clearing.
    doc.setSampleCell(0, SampleRow::Guid, "gone");
    reader.heard.clear();
    EXPECT_THROW(doc.changeSample(0, updated, {{SampleRow::Low, "1"}}), OutOfBoundsException);
    EXPECT_EQ(doc.sampleRow(0).cell(SampleRow::Low), "60");
    EXPECT_EQ(doc.sampleRow(1).cell(SampleRow::Low), "40");
    EXPECT_EQ(doc.recordForGuid("A")->keyboardLow, 60);
    EXPECT_EQ(doc.recordForGuid("B")->keyboardLow, 40);
    EXPECT_TRUE(reader.heard.empty());

    // A record alone, by its guid: its row hears of it once.
    SampleSettings renamed = *doc.recordForGuid("B");
    renamed.keyboardLow = 41;
    // The record is found by the guid inside the settings, and the cells aren't rewritten: the
    // reader sees the old cell 40 beside the new key 41.
    doc.changeRecord(renamed);
    EXPECT_THAT(reader.heard, testing::ElementsAre("1:40/41"));
    renamed.guid = "nobody";
    EXPECT_THROW(doc.changeRecord(renamed), OutOfBoundsException);
    doc.removeObserver(&reader);
}

// The keys are given as low, base, high and the velocities as bottom, top. With "a" in rows 0 and
// 2, the cells of row 0 are written and row 2 keeps its "1". An unknown guid gives false and no
// notice.
TEST(DocumentSampleChanges, KeyAndVelocityRangeByGuidWritesTheTopmostRow)
{
    Document doc;
    for (const char* guid : {"a", "b", "a"}) {
        Document::NewSample s;
        s.guid = guid;
        s.sampleName = std::string(guid) + ".wav";
        s.lowKey = "1";
        s.baseKey = "2";
        s.highKey = "3";
        doc.AddSampleToDoc(s);
    }
    SampleRowReader reader;
    reader.doc = &doc;
    doc.addObserver(&reader);
    EXPECT_FALSE(doc.setKeyAndVelocityRange("none", {70, 60, 50}, {1, 2}));
    EXPECT_TRUE(reader.heard.empty());

    ASSERT_TRUE(doc.setKeyAndVelocityRange("a", {70, 60, 50}, {10, 20}));
    EXPECT_THAT(reader.heard, testing::ElementsAre("0:70/70"));
    EXPECT_EQ(doc.sampleRow(0).cell(SampleRow::Base), "60") << "keys out of order are stored as given";
    EXPECT_EQ(doc.sampleRow(0).cell(SampleRow::High), "50");
    EXPECT_EQ(doc.sampleRow(2).cell(SampleRow::Low), "1") << "the lower row holding the guid keeps its cells";
    const SampleSettingsConstPtr a = doc.recordForGuid("a");
    EXPECT_EQ(a->keyboardBase, 60);
    EXPECT_EQ(a->keyboardHigh, 50);
    EXPECT_EQ(a->velocityRangeBottom, 10);
    EXPECT_EQ(a->velocityRangeTop, 20);

    // The cells are list numbers: a zero key shows empty.
    ASSERT_TRUE(doc.setKeyAndVelocityRange("b", {0, 0, 12}, {0, 127}));
    EXPECT_EQ(doc.sampleRow(1).cell(SampleRow::Low), "");
    EXPECT_EQ(doc.recordForGuid("b")->keyboardLow, 0);
    doc.removeObserver(&reader);

    // A row whose record is gone: nothing is written.
    Document orphan;
    SampleRow row;
    row.setCell(SampleRow::Guid, "x");
    row.setCell(SampleRow::Low, "5");
    auto other = std::make_shared<SampleSettings>();
    other->guid = "y";
    orphan.appendSample(other, row);
    EXPECT_THROW(orphan.setKeyAndVelocityRange("x", {70, 60, 50}, {1, 2}), OutOfBoundsException);
    EXPECT_EQ(orphan.sampleRow(0).cell(SampleRow::Low), "5");
}

// The guids come from the instruments' lists, split at the colons. "ABC:DEF" gives two entries,
// and "AB", a mere part of one, isn't among them.
TEST(DocumentUsedGuids, TakesOnlyWholeGuidsOfInstruments)
{
    Document doc;
    doc.CreateNewPresetFull("I", 0, 0, "ABC:DEF", "a:b");
    const auto used = doc.usedGuids();
    EXPECT_TRUE(used.count("ABC"));
    EXPECT_FALSE(used.count("AB"));
    EXPECT_EQ(used.size(), 2u);
}

}
