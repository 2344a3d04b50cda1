// The sample list's key rules: what typing shows, what a commit stores, and the order of rows.
#include "engine/core/samplesettings.h"
#include "engine/document/samplerow.h"
#include "gui/samplelist/samplelistrules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

TEST(SampleListRules, TypingHoldsTheNumberWithinTheKeys)
{
    // A typed text and the text that replaces it. No value means the typing is left alone, which
    // also lets an unfinished entry such as a lone minus sign stand.
    struct Case {
        const char* typed;
        std::optional<std::string> shown;
    } cases[] = {
        {"200", "127"},     {"128", "127"},      {"127", std::nullopt}, {"-", std::nullopt},  {"-5", "0"},
        {"", std::nullopt}, {"x", std::nullopt}, {"007", std::nullopt}, {"64", std::nullopt},
    };
    // Typing is corrected only outside 0 to 127: "200" becomes "127" and "-5" becomes "0", while
    // "007" stays as typed.
    for (const Case& c : cases)
        EXPECT_EQ(samplelistrules::clampTyped(c.typed), c.shown) << c.typed;
}

TEST(SampleListRules, CommitStoresKeysInOrderOrPutsTheStoredKeyBack)
{
    struct Case {
        const char* what;
        // The cell being committed. The Name case shows that a column without a key leaves the
        // record alone.
        int column;
        const char* typed;
        int low, base, high;              // the record afterwards
        std::optional<std::string> shown; // the cell's text when not the typed one
        // Tells whether the record now holds another key. It is false when the old key is put
        // back, but true when a key was stopped at its neighbour: Low 70 over Base 60 stores 60 in
        // place of 40.
        bool changed;
    } cases[] = {
        {"High 64", SampleRow::High, "64", 40, 60, 64, std::nullopt, true},
        {"the same value", SampleRow::High, "80", 40, 60, 80, std::nullopt, false},
        {"007 stores 7", SampleRow::Low, "007", 7, 60, 80, std::nullopt, true},
        {"exactly 0", SampleRow::Low, "0", 0, 60, 80, std::nullopt, true},
        {"empty puts back", SampleRow::Low, "", 40, 60, 80, "40", false},
        {"a letter puts back", SampleRow::Base, "a", 40, 60, 80, "60", false},
        {"00 puts back", SampleRow::High, "00", 40, 60, 80, "80", false},
        {"above 127 puts back", SampleRow::High, "300", 40, 60, 80, "80", false},
        {"below 0 puts back", SampleRow::Low, "-3", 40, 60, 80, "40", false},
        {"Low above Base stops at Base", SampleRow::Low, "70", 60, 60, 80, "60", true},
        {"High below Base stops at Base", SampleRow::High, "50", 40, 60, 60, "60", true},
        {"Base below Low stops at Low", SampleRow::Base, "10", 40, 40, 80, "40", true},
        {"Base above High stops at High", SampleRow::Base, "100", 40, 80, 80, "80", true},
        {"other columns change nothing", SampleRow::Name, "12", 40, 60, 80, std::nullopt, false},
    };
    for (const Case& c : cases) {
        // Every case starts from keys 40, 60 and 80, since the commit writes into the record. The
        // order low, base, high must hold afterwards, and the key being edited is the one that
        // gives way.
        SampleSettings s;
        s.keyboardLow = 40;
        s.keyboardBase = 60;
        s.keyboardHigh = 80;
        // A single "0" is stored as key 0, but "00" is refused and puts the old key back, so the
        // text matters and not just its number.
        const auto commit = samplelistrules::commitKey(s, c.column, c.typed);
        EXPECT_EQ(s.keyboardLow, c.low) << c.what;
        EXPECT_EQ(s.keyboardBase, c.base) << c.what;
        EXPECT_EQ(s.keyboardHigh, c.high) << c.what;
        EXPECT_EQ(commit.cellText, c.shown) << c.what;
        EXPECT_EQ(commit.changed, c.changed) << c.what;
    }
}

SampleRow row(const char* name, const char* low, const char* base, const char* high)
{
    SampleRow r;
    r.setCell(SampleRow::Name, name);
    r.setCell(SampleRow::Low, low);
    r.setCell(SampleRow::Base, base);
    r.setCell(SampleRow::High, high);
    return r;
}

TEST(SampleListRules, RowsCompareAsAStrictOrder)
{
    // Each column has a different order, with equal values or equal letters in it, so that sorting
    // by the wrong column or rule shows.
    const std::vector<SampleRow> rows = {row("b", "100", "9", "5"), row("A", "5", "100", "40"),
                                         row("a", "40", "40", "100"), row("c", "5", "9", "100")};
    auto sorted = [&](int column) {
        std::vector<int> order = {0, 1, 2, 3};
        // The sort is stable and works on row indices, so rows that compare as equal stay in their
        // given order and the expected lists are definite.
        std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
            return samplelistrules::compareRows(rows[size_t(x)], rows[size_t(y)], column) < 0;
        });
        return order;
    };
    EXPECT_EQ(sorted(SampleRow::Low), (std::vector<int>{1, 3, 2, 0}));  // by number, ties keep their order
    EXPECT_EQ(sorted(SampleRow::Base), (std::vector<int>{0, 3, 2, 1})); // by number: 9, 9, 40, 100
    EXPECT_EQ(sorted(SampleRow::High), (std::vector<int>{2, 3, 1, 0})); // as text: 100, 100, 40, 5
    EXPECT_EQ(sorted(SampleRow::Name), (std::vector<int>{1, 2, 0, 3})); // without letter case; "A" before "a"
    // Sorting needs a consistent order: a row equals itself, and swapping two rows must flip the
    // sign. The check also asks for the same size of result both ways.
    for (int column : {SampleRow::Name, SampleRow::Low, SampleRow::Base, SampleRow::High})
        for (const SampleRow& a : rows) {
            EXPECT_EQ(samplelistrules::compareRows(a, a, column), 0);
            for (const SampleRow& b : rows)
                EXPECT_EQ(samplelistrules::compareRows(a, b, column), -samplelistrules::compareRows(b, a, column));
        }
}

TEST(SampleListRules, SelectedInstrumentRowsMarkTheirWholeGuidFields)
{
    using Set = std::unordered_set<std::string>;
    // Column 2 of an instrument row holds guids joined by colons, and a child row holds a single
    // one. An empty text must mark nothing, not an empty guid.
    struct Case {
        const char* what;
        std::vector<std::string> selected; // column 2 of each selected row
        Set marked;
    } cases[] = {
        {"one instrument", {"A:B"}, {"A", "B"}},
        {"two instruments: the union", {"A:B", "B:C"}, {"A", "B", "C"}},
        {"a child row: its one guid", {"B"}, {"B"}},
        {"an instrument without samples", {""}, {}},
        {"no field is cut out of another", {"AB"}, {"AB"}},
    };
    // The fields are split at the colons and gathered in a set, so B in both "A:B" and "B:C" is
    // marked once.
    for (const Case& c : cases)
        EXPECT_EQ(samplelistrules::markedSamples(c.selected), c.marked) << c.what;
}

TEST(SampleListRules, TheKeyboardShowsTheLastSelectedRowsKeys)
{
    auto keys = [](const char* low, const char* base, const char* high) {
        SampleRow r;
        r.setCell(SampleRow::Low, low);
        r.setCell(SampleRow::Base, base);
        r.setCell(SampleRow::High, high);
        return r;
    };
    using Keys = samplelistrules::KeyboardKeys;
    // The odd row has cells that are not plain numbers: one with letters after the digits, one
    // empty and one without digits.
    const SampleRow first = keys("10", "20", "30"), second = keys("40", "50", "60"), odd = keys("12abc", "", "x");
    // Without a selected row the keys are -1, which no real key uses.
    EXPECT_EQ(samplelistrules::keyboardKeys({}), (Keys{-1, -1, -1}));
    // The order of the pointers decides: the second row's keys win and are not merged with the
    // first's.
    EXPECT_EQ(samplelistrules::keyboardKeys({&first, &second}), (Keys{40, 50, 60}));
    EXPECT_EQ(samplelistrules::keyboardKeys({&odd}), (Keys{12, 0, 0})) << "a leading number, else 0";
}

}
