// The GUI-free rules of the instrument commands: General MIDI names, bank and preset pairs,
// the General MIDI set, and the changes to instrument rows (adding, removing, moving samples
// and instruments, mending name lists).
#include "gui/instruments/gmprogramnames.h"
#include "gui/instruments/instrumentedits.h"
#include "gui/instruments/presetpairs.h"
#include "instrumentsfixture.h"

#include <gtest/gtest.h>

#include <set>

namespace instrumentstest {
namespace {

using instrumentedits::SampleRef;
using presetpairs::Numbering;

// Numbers count from 1, with 129 as the drum kit after the 128 programs; a number outside 1 to 129
// gives an empty text instead of failing.
TEST(GMProgramNames, TableEntriesAndOutsideNumbers)
{
    const struct {
        int n;
        const char* name;
    } cases[] = {{1, "Acoustic Grand Piano"},
                 {4, "Honky Tonk Piano"},
                 {29, "Electric Guitar, Muted"},
                 {34, "Electric Bass, Fingered"},
                 {49, "Acoustic String Ensemble 1"},
                 {84, "Chiffer"},
                 {97, "Ice Rain"},
                 {128, "Gunshot Table"},
                 {129, "Drum Kit"},
                 {0, ""},
                 {130, ""},
                 {-5, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(gmprogramnames::name(c.n), c.name) << c.n;
    size_t longest = 0;
    // Collecting the names in a set shows duplicates: two equal names would leave fewer than 129
    // entries.
    std::set<std::string> distinct;
    for (int n = 1; n <= 129; ++n) {
        const std::string name = gmprogramnames::name(n);
        ASSERT_FALSE(name.empty()) << n;
        EXPECT_NE(name.front(), ' ');
        EXPECT_NE(name.back(), ' ');
        longest = std::max(longest, name.size());
        distinct.insert(name);
    }
    // "Acoustic String Ensemble 1" has 26 characters, so no name in the table may be longer than
    // that one.
    EXPECT_EQ(longest, 26u);
    EXPECT_EQ(distinct.size(), 129u);
}

TEST(PresetPairs, FirstFreePresetOfABank)
{
    Document doc;
    // Bank 0 holds presets 0, 1 and 3, so the gap at 2 is found before 4. Each bank is searched by
    // itself: bank 128 has only preset 0 taken and gives 1, and bank 5, with no instruments, gives
    // 0.
    addInstruments(doc, {{"A", 0, 0}, {"B", 0, 1}, {"C", 0, 3}, {"Drums", 128, 0}});
    EXPECT_EQ(presetpairs::firstFreePreset(doc, 0), 2);
    EXPECT_EQ(presetpairs::firstFreePreset(doc, 128), 1);
    EXPECT_EQ(presetpairs::firstFreePreset(doc, 5), 0);

    Document full;
    // Presets 0 to 127 are all taken, so the search ends with no value and does not go on to 128
    // or to another bank.
    for (int p = 0; p < 128; ++p)
        addInstruments(full, {{"P", 0, p}});
    EXPECT_EQ(presetpairs::firstFreePreset(full, 0), std::nullopt);
    EXPECT_TRUE(presetpairs::inUse(full, 0, 127));
}

TEST(PresetPairs, PairChecksCompareTheCellsAsDecimalTexts)
{
    Document doc;
    addInstruments(doc, {{"A", 0, 5}, {"B", 1, 7}, {"C", 0, 5}});
    doc.setInstrumentCell(1, InstrumentRow::Preset, "007");
    EXPECT_TRUE(presetpairs::inUse(doc, 0, 5));
    EXPECT_FALSE(presetpairs::inUse(doc, 1, 7)) << "\"007\" is not the text of 7";
    // The cell "007" does not count as preset 7 or as preset 0, so bank 1 still looks empty to the
    // search.
    EXPECT_EQ(presetpairs::firstFreePreset(doc, 1), 0);

    // The editor's test: an instrument keeping its own pair passes, even when another row holds
    // it too; taking another row's pair does not.
    EXPECT_FALSE(presetpairs::takenByAnother(doc, 0, 0, 5));
    // Row 1 asks for bank 0, preset 5, which rows 0 and 2 hold. In the next check it asks for 2/2,
    // which no row holds.
    EXPECT_TRUE(presetpairs::takenByAnother(doc, 1, 0, 5));
    EXPECT_FALSE(presetpairs::takenByAnother(doc, 1, 2, 2));
}

// With an empty document no member has to move, so this pins the plain layout: member i has bank 0
// and preset i, and the drum kit comes last with bank 128 and preset 0. The numbers put into names
// count from 1, so the member with preset 127 is called 128 and the kit 129.
TEST(PresetPairs, GeneralMidiSetNamesAndPairs)
{
    Document empty;
    const struct {
        Numbering numbering;
        const char *first, *last, *drums;
    } cases[] = {
        {Numbering::None, "Acoustic Grand Piano", "Gunshot Table", "Drum Kit"},
        {Numbering::Append, "Acoustic Grand Piano 1", "Gunshot Table 128", "Drum Kit 129"},
        {Numbering::Prepend, "1 Acoustic Grand Piano", "128 Gunshot Table", "129 Drum Kit"},
    };
    for (const auto& c : cases) {
        const auto set = presetpairs::gmSet(empty, c.numbering, true);
        ASSERT_EQ(set.size(), 129u);
        EXPECT_EQ(set[0].name, c.first);
        EXPECT_EQ(set[127].name, c.last);
        EXPECT_EQ(set[128].name, c.drums);
        for (int i = 0; i < 128; ++i) {
            EXPECT_EQ(set[size_t(i)].bank, 0);
            EXPECT_EQ(set[size_t(i)].preset, i);
            EXPECT_FALSE(set[size_t(i)].moved);
        }
        EXPECT_EQ(set[128].bank, 128);
        EXPECT_EQ(set[128].preset, 0);
        // An empty message means there is nothing to tell the user, as no member lost its usual
        // pair.
        EXPECT_TRUE(presetpairs::movedMembersMessage(set).empty());
    }
    // Without the drum kit the set stops at the 128 programs of bank 0.
    EXPECT_EQ(presetpairs::gmSet(empty, Numbering::None, false).size(), 128u);
}

TEST(PresetPairs, GeneralMidiSetNeverSharesAPairWithAnInstrumentOfTheDocument)
{
    Document doc;
    addInstruments(doc, {{"Mine", 0, 0}});
    const auto set = presetpairs::gmSet(doc, Numbering::None, false);
    ASSERT_EQ(set.size(), 128u);
    // The set starts with the document's own pair, so an insert fails both when a member meets
    // "Mine" and when two members meet each other.
    std::set<std::pair<int, int>> pairs{{0, 0}};
    for (const auto& m : set)
        EXPECT_TRUE(pairs.insert({m.bank, m.preset}).second) << m.name << " shares " << m.bank << "/" << m.preset;
    // The other 127 members keep presets 1 to 127. The moved member must not take one of those,
    // even though the document itself does not use them yet, and so it goes to bank 1.
    EXPECT_TRUE(set[0].moved);
    EXPECT_EQ(set[0].bank, 1) << "bank 0 is full, so the next free pair is in bank 1";
    EXPECT_EQ(set[0].preset, 0);
    EXPECT_FALSE(set[1].moved);
    // The message lists the moved members alone, each with the pair it was given.
    EXPECT_EQ(presetpairs::movedMembersMessage(set),
              "Some instruments of the set were given the next free bank and preset, because theirs were already "
              "in use: Acoustic Grand Piano (bank 1, preset 0).");

    // A drum kit meeting its pair taken moves to the next preset of its own bank.
    Document drums;
    addInstruments(drums, {{"Kit", 128, 0}});
    const auto withKit = presetpairs::gmSet(drums, Numbering::None, true);
    EXPECT_EQ(withKit.back().bank, 128);
    EXPECT_EQ(withKit.back().preset, 1);
}

// Every test starts with four samples, g0 to g3, and adds its own instruments. The two accessors
// return the parallel lists of one instrument, which must keep the same number of fields in the
// same order.
class InstrumentEdits : public ::testing::Test {
protected:
    InstrumentEdits() { addSamples(doc, 4); }
    const std::string& guids(int i) { return doc.instrument(i).guids(); }
    const std::string& files(int i) { return doc.instrument(i).files(); }
    Document doc;
};

TEST_F(InstrumentEdits, AddingSamplesFollowsTheSampleListAndSkipsSamplesAlreadyThere)
{
    addInstruments(doc, {{"Piano", 0, 0}});
    EXPECT_FALSE(doc.timetobuild());
    // The result counts the samples really added, not those asked for. The first sample also
    // expands the instrument and gives the document something to build.
    EXPECT_EQ(instrumentedits::addSamples(doc, 0, {2}), 1);
    EXPECT_EQ(guids(0), "g2");
    EXPECT_EQ(files(0), "Sample 2.wav");
    EXPECT_TRUE(doc.instrument(0).expanded);
    EXPECT_TRUE(doc.timetobuild());

    // A sample higher up in the list, added later, comes first; one already there is not doubled.
    EXPECT_EQ(instrumentedits::addSamples(doc, 0, {2, 0}), 1);
    // Of the rows {2, 0} only 0 is new, so the result is 1. It goes in front of g2 because the
    // order follows the sample rows and not the order of adding.
    EXPECT_EQ(guids(0), "g0:g2");
    EXPECT_EQ(files(0), "Sample 0.wav:Sample 2.wav");
    EXPECT_EQ(instrumentedits::addSamples(doc, 0, {0}), 0);
    EXPECT_EQ(guids(0), "g0:g2");
}

TEST_F(InstrumentEdits, RemovingSamplesKeepsTheOthersInOrder)
{
    addInstruments(doc, {{"A", 0, 0, {0, 1, 2}}, {"B", 0, 1, {3}}, {"C", 0, 2, {1, 3}}});
    // Each pair is an instrument row and a position in that instrument's list, not a sample row:
    // {2, 1} takes g3 out of C. The positions mean the lists as they were before the call, so A
    // loses its positions 2 and 0 and keeps g1, whatever order the pairs come in.
    EXPECT_EQ(instrumentedits::removeSamples(doc, {{0, 2}, {0, 0}, {1, 0}, {2, 1}}), 4);
    EXPECT_EQ(guids(0), "g1");
    EXPECT_EQ(files(0), "Sample 1.wav");
    EXPECT_EQ(guids(1), "");
    EXPECT_EQ(files(1), "");
    EXPECT_EQ(guids(2), "g1");
    EXPECT_EQ(doc.sampleRowCount(), 4) << "the samples stay in the document";
    EXPECT_EQ(doc.instrumentCount(), 3) << "an instrument left without samples stays";
}

TEST_F(InstrumentEdits, RemovingInstrumentsRenewsTheBuildState)
{
    addInstruments(doc, {{"A", 0, 0, {0}}, {"B", 0, 1}, {"C", 0, 2, {1}}});
    EXPECT_TRUE(doc.timetobuild());
    // Row 2 is named twice but counts once, and row 9 does not exist and is passed over, so two
    // instruments go. Removing A must not shift the row meant for C.
    EXPECT_EQ(instrumentedits::removeInstruments(doc, {2, 0, 2, 9}), 2);
    EXPECT_EQ(names(doc), std::vector<std::string>{"B"});
    // B holds no samples, so once A and C are gone there is nothing left to build.
    EXPECT_FALSE(doc.timetobuild());
    EXPECT_EQ(doc.numberOfInstrumentsInBank(), 1);
}

// The position counts among the rows that stay behind. With {3, 1} and 3, the rows A, C, E remain
// and B, D follow at row 3. The moved rows keep their document order, so {4, 0} gives A before E,
// and a position past the end, such as 99, means the end. The result is the first row of the
// block, or -1 when nothing is moved.
TEST_F(InstrumentEdits, MovingInstrumentsGathersThemIntoOneCollapsedBlock)
{
    const struct {
        std::vector<int> moved;
        int position;
        std::vector<std::string> order;
        int first;
    } cases[] = {
        {{1, 3}, 0, {"B", "D", "A", "C", "E"}, 0}, {{3, 1}, 3, {"A", "C", "E", "B", "D"}, 3},
        {{0}, 99, {"B", "C", "D", "E", "A"}, 4},   {{4, 0}, 1, {"B", "A", "E", "C", "D"}, 1},
        {{}, 0, {"A", "B", "C", "D", "E"}, -1},
    };
    for (const auto& c : cases) {
        Document d;
        addSamples(d, 1);
        addInstruments(d, {{"A"}, {"B", 0, 1, {0}}, {"C"}, {"D"}, {"E"}});
        d.setInstrumentExpanded(1, true);
        d.setInstrumentExpanded(2, true);
        EXPECT_EQ(instrumentedits::moveInstruments(d, c.moved, c.position), c.first);
        EXPECT_EQ(names(d), c.order);
        // This holds for the empty move too, so a call that moves nothing still collapses the
        // instruments.
        for (int i = 0; i < d.instrumentCount(); ++i)
            EXPECT_FALSE(d.instrument(i).expanded);
        // B lands on a different row in each case, so its row is looked up in the expected order;
        // it is the only instrument with a sample.
        const int b = int(std::find(c.order.begin(), c.order.end(), "B") - c.order.begin());
        EXPECT_EQ(d.instrument(b).guids(), "g0") << "cells move with their row";
    }
}

TEST_F(InstrumentEdits, NameListsThatDisagreeWithTheirGuidsAreRebuilt)
{
    addInstruments(doc, {{"A", 0, 0, {0, 1}}});
    // Two guids and two names agree, so nothing is changed and the result is false.
    EXPECT_FALSE(instrumentedits::repairNames(doc, 0));
    // A name holding ":" shifts every later field of a list that trusts its count.
    doc.setInstrumentCell(0, InstrumentRow::Files, "Take:1.wav:Sample 1.wav");
    // The text splits into three fields for two guids. The names are then taken again from the
    // sample rows that the guids point to.
    EXPECT_TRUE(instrumentedits::repairNames(doc, 0));
    EXPECT_EQ(files(0), "Sample 0.wav:Sample 1.wav");

    // Removing through a broken list still takes out the right sample.
    doc.setInstrumentCell(0, InstrumentRow::Files, "a:b:c");
    // Three names stand against two guids here, so dropping the first name would leave "b:c". The
    // name left over comes from the sample list instead.
    instrumentedits::removeSamples(doc, {{0, 0}});
    EXPECT_EQ(guids(0), "g1");
    EXPECT_EQ(files(0), "Sample 1.wav");
}

TEST_F(InstrumentEdits, RenamingASampleRenamesItWhereverItsGuidStands)
{
    addInstruments(doc, {{"A", 0, 0, {0, 1, 0}}, {"B"}});
    // The guid g0 stands at positions 0 and 2, so two names change and the result is 2. The guid
    // list stays as it was, since samples are found by guid and the name is only text beside it.
    EXPECT_EQ(instrumentedits::renameSample(doc, 0, "g0", "c"), 2);
    EXPECT_EQ(files(0), "c:Sample 1.wav:c");
    EXPECT_EQ(guids(0), "g0:g1:g0");
    // An unknown guid, or an instrument without samples, changes nothing and gives 0.
    EXPECT_EQ(instrumentedits::renameSample(doc, 0, "g9", "x"), 0);
    EXPECT_EQ(files(0), "c:Sample 1.wav:c");
    EXPECT_EQ(instrumentedits::renameSample(doc, 1, "g0", "x"), 0);
    EXPECT_EQ(files(1), "");
}

TEST_F(InstrumentEdits, LastInstrumentWithAName)
{
    addInstruments(doc, {{"Piano"}, {"Strings"}, {"PIANO"}});
    // Upper and lower case are treated alike, so rows 0 and 2 both match "piano" and the later one
    // wins; with no match the result is -1.
    EXPECT_EQ(instrumentedits::lastInstrumentNamed(doc, "piano"), 2);
    EXPECT_EQ(instrumentedits::lastInstrumentNamed(doc, "Strings"), 1);
    EXPECT_EQ(instrumentedits::lastInstrumentNamed(doc, "Organ"), -1);
}

}
}

namespace instrumentstest {
namespace {

// Each choice gives an automatic flag, a drum flag, a bank, a preset and a title. Automatic
// ignores the given numbers and takes the first free preset, 2 in bank 0 or 1 in bank 128. The
// drum flag replaces the bank with 128, so 4/5 becomes 128/5. The pair is checked before the
// title, and a refusal still reports the pair it looked at. Only an empty title counts as missing;
// blanks pass.
TEST(PresetPairs, SingleInstrumentChoice)
{
    Document doc;
    addInstruments(doc, {{"A", 0, 0}, {"B", 0, 1}, {"C", 0, 3}, {"Kit", 128, 0}, {"X", 4, 9}});
    using presetpairs::SingleChoice;
    const struct {
        SingleChoice choice;
        bool ok;
        int bank, preset;
        const char* message;
        bool beep;
    } cases[] = {
        {{true, false, 0, 0, "Piano"}, true, 0, 2, "", false},
        {{true, true, 0, 0, "Drums"}, true, 128, 1, "", false},
        {{false, false, 4, 8, "Pad"}, true, 4, 8, "", false},
        {{false, true, 4, 5, "Toms"}, true, 128, 5, "", false},
        {{false, false, 4, 9, ""}, false, 4, 9, presetpairs::kPairInUse, true},
        {{false, true, 0, 0, "Kit 2"}, false, 128, 0, presetpairs::kPairInUse, true},
        {{true, false, 0, 0, ""}, false, 0, 2, presetpairs::kMissingTitle, false},
        {{true, false, 0, 0, "   "}, true, 0, 2, "", false},
    };
    for (const auto& c : cases) {
        const auto r = presetpairs::chooseSingle(doc, c.choice);
        EXPECT_EQ(r.ok, c.ok) << c.choice.title;
        EXPECT_EQ(r.bank, c.bank) << c.choice.title;
        EXPECT_EQ(r.preset, c.preset) << c.choice.title;
        EXPECT_EQ(r.message, c.message) << c.choice.title;
        EXPECT_EQ(r.beep, c.beep) << c.choice.title;
        // Only a missing title sends the focus to the title box; a pair in use does not.
        EXPECT_EQ(r.focusTitle, std::string(c.message) == presetpairs::kMissingTitle);
    }
    Document full;
    for (int p = 0; p < 128; ++p)
        addInstruments(full, {{"P", 0, p}});
    // The title is empty as well, yet the answer is about the pair, so the search for a free
    // preset comes before the title check.
    const auto r = presetpairs::chooseSingle(full, {true, false, 0, 0, ""});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, presetpairs::kNoFreePair);
    EXPECT_TRUE(r.beep);
}

}
}
