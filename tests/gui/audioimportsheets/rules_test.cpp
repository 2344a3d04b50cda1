// The key assignment of the automated import and the General MIDI drum texts, as tables.
#include "gui/audioimportsheets/automationkeys.h"
#include "gui/audioimportsheets/gmdrumkeys.h"

#include <gtest/gtest.h>

using automationkeys::KeySpan;
using gmdrumkeys::Level;

namespace {

// Table-driven checks of the pure functions behind the import popups: key spans, row texts,
// arrow-key steps and drum names. No window or document is involved; popup row numbers go in, and
// spans, texts or rows come out. The spans() helper chains the two span functions the way a batch
// of samples uses them, the first span from the popup rows and each later one from the span before
// it. Octave, key and range rows all count from 0, so a row number doubles as an offset in the
// sums below.
std::vector<KeySpan> spans(int octaveRow, int keyRow, int rangeRow, int baseRow, int count)
{
    std::vector<KeySpan> out{automationkeys::firstSpan(octaveRow, keyRow, rangeRow, baseRow)};
    while (int(out.size()) < count)
        out.push_back(automationkeys::nextSpan(out.back(), rangeRow, baseRow));
    return out;
}

TEST(AutomationKeys, ConsecutiveRangesWithEachBaseRule)
{
    struct Case {
        int octave, key, range, base;
        // The length of this list also sets how many spans are generated for the case.
        std::vector<KeySpan> expected;
    };
    // The low key is octave row * 12 + key row, and the high key is low + range row. In the first
    // case 5 * 12 + 0 = 60 and 60 + 11 = 71; the midpoint 65.5 drops to 65, and the next span
    // starts at 72. The last case starts at 10 * 12 + 7 = 127 and so reaches 131.
    const Case cases[] = {
        // One octave each, base on the midpoint (fraction dropped).
        {5, 0, 11, automationkeys::Midpoint, {{60, 65, 71}, {72, 77, 83}, {84, 89, 95}}},
        // "3 - 2nd" from key row 4, base on the high key.
        {5, 4, 2, automationkeys::SameAsHigh, {{64, 66, 66}, {67, 69, 69}}},
        // One key each, base on the low key.
        {5, 0, 0, automationkeys::SameAsLow, {{60, 60, 60}, {61, 61, 61}, {62, 62, 62}}},
        // Past the top nothing is limited here.
        {10, 7, 4, automationkeys::Midpoint, {{127, 129, 131}, {132, 134, 136}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spans(c.octave, c.key, c.range, c.base, int(c.expected.size())), c.expected)
            << "octave " << c.octave << " key " << c.key << " range " << c.range;
}

TEST(AutomationKeys, OneKeyRangesFromZeroRunOnPastTheTop)
{
    // With one key per span starting at 0, the index equals the key, so entries 128 and 129 lie
    // just past the highest MIDI key, 127.
    const auto s = spans(0, 0, 0, automationkeys::SameAsLow, 130);
    EXPECT_EQ(s[127], (KeySpan{127, 127, 127}));
    EXPECT_EQ(s[128].low, 128);
    EXPECT_EQ(s[129].low, 129);
}

TEST(AutomationKeys, OctaveRowsFollowTheOctaveNumbering)
{
    // A row's text is row - 2 + label. The middle C row, 5, therefore reads 3, 4 or 5 for labels
    // 0, 1 and 2.
    const struct {
        int label;
        const char *first, *middle, *last;
    } cases[] = {{0, "-2", "3", "8"}, {1, "-1", "4", "9"}, {2, "0", "5", "10"}};
    for (const auto& c : cases) {
        const auto rows = automationkeys::octaveRowTexts(c.label);
        ASSERT_EQ(rows.size(), 11u);
        EXPECT_EQ(rows.front(), c.first);
        EXPECT_EQ(rows[automationkeys::kMiddleCOctaveRow], c.middle);
        EXPECT_EQ(rows.back(), c.last);
    }
}

TEST(AutomationKeys, KeyRowsWithAndWithoutDrumNames)
{
    auto rows = automationkeys::keyRowTexts(5, Level::None);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows.front(), "C - 60");
    EXPECT_EQ(rows.back(), "B - 71");

    // Octave row 10 starts at key 120 and is cut at 127, which leaves 8 rows instead of 12.
    rows = automationkeys::keyRowTexts(10, Level::None);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows.front(), "C - 120");
    EXPECT_EQ(rows.back(), "G - 127");

    rows = automationkeys::keyRowTexts(3, Level::GM1);
    EXPECT_EQ(rows[0], "C - 36   Bass Drum 1");
    EXPECT_EQ(rows[1], "C# - 37   Side Stick");

    // Level 1 names only 35 in octave row 2; Level 2 names 27 to 34 as well.
    rows = automationkeys::keyRowTexts(2, Level::GM1);
    // A key without a drum name keeps the three separating spaces when a level is chosen; with
    // Level::None the text ends at the number.
    EXPECT_EQ(rows[0], "C - 24   ");
    EXPECT_EQ(rows[3], "D# - 27   ");
    EXPECT_EQ(rows[11], "B - 35   Acoustic Bass Drum");
    rows = automationkeys::keyRowTexts(2, Level::GM2);
    EXPECT_EQ(rows[3], "D# - 27   High Q");
    EXPECT_EQ(rows[10], "A# - 34   Metronome");
}

TEST(AutomationKeys, PopupRows)
{
    // The row is one less than the number of keys, so row 11 stands for 12 keys and row 24 for 25.
    const auto& ranges = automationkeys::rangeRowTexts();
    ASSERT_EQ(ranges.size(), 25u);
    EXPECT_EQ(ranges[0], "1 Key");
    EXPECT_EQ(ranges[11], "12 - One Octave Exclusive");
    EXPECT_EQ(ranges[24], "25 - Two Octaves Inclusive");
    EXPECT_EQ(automationkeys::baseRowTexts().size(), 3u);
}

TEST(AutomationKeys, InstrumentPopupArrowsStayWithinItsRows)
{
    // An arrow moves one row and Shift makes it ten, held within 0 and rows - 1: 15 - 10 = 5, 7 -
    // 10 stops at 0, and 120 + 10 stops at 128 of 129 rows.
    const struct {
        int current, rows;
        bool up, shift;
        int expected;
    } cases[] = {
        {0, 3, true, false, 0},  // up on "None" keeps "None"
        {7, 20, true, true, 0},  // Shift-up from row 7
        {15, 20, true, true, 5}, //
        {1, 3, false, false, 2}, // down within the rows
        {2, 3, false, false, 2}, // down on the last row stays there
        {0, 3, false, true, 2},  // Shift-down past the last row: the last row
        {0, 1, false, false, 0}, // only "None"
        {120, 129, false, true, 128},
    };
    for (const auto& c : cases)
        EXPECT_EQ(automationkeys::instrumentRowAfterArrow(c.current, c.rows, c.up, c.shift), c.expected)
            << c.current << " of " << c.rows << (c.up ? " up" : " down") << (c.shift ? " shift" : "");
}

TEST(GMDrumKeys, NamesByLevel)
{
    // The cases sit on both sides of each level's limits, 35 to 81 for GM1 and 27 to 87 for GM2.
    // Keys 29 and 30 share a name, so a name alone does not identify a key.
    const struct {
        int key;
        Level level;
        const char* name;
    } cases[] = {
        {26, Level::GM2, ""},
        {27, Level::GM2, "High Q"},
        {27, Level::GM1, ""},
        {29, Level::GM2, "Scratch"},
        {30, Level::GM2, "Scratch"},
        {33, Level::GM2, "Metronome"},
        {35, Level::GM1, "Acoustic Bass Drum"},
        {36, Level::GM1, "Bass Drum 1"},
        {60, Level::GM1, "Hi Bongo"},
        {81, Level::GM1, "Open Triangle"},
        {82, Level::GM1, ""},
        {82, Level::GM2, "Shaker"},
        {87, Level::GM2, "Open Surdo"},
        {88, Level::GM2, ""},
        {36, Level::None, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gmdrumkeys::drumName(c.key, c.level), c.name) << c.key;
    EXPECT_EQ(gmdrumkeys::noteName(0), "C");
    EXPECT_EQ(gmdrumkeys::noteName(11), "B");
    // Only 0 to 11 name a note. 12 and -1 give an empty text rather than wrapping round, so a
    // caller has to reduce a key to its place in the octave first.
    EXPECT_EQ(gmdrumkeys::noteName(12), "");
    EXPECT_EQ(gmdrumkeys::noteName(-1), "");
}

}
