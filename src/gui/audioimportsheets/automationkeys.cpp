/*
 * Builds the popup texts of the automated import and turns the chosen rows into key ranges. The
 * rows are used as numbers: octave, key and range rows enter the key sums directly, so the order
 * of the texts and the arithmetic must change together. firstSpan places the first file, and
 * nextSpan is then fed its own last result for each further file.
 */
#include "gui/audioimportsheets/automationkeys.h"

#include <algorithm>

namespace automationkeys {

std::vector<std::string> octaveRowTexts(int32_t octaveLabel)
{
    // Only the label of the lowest row depends on the numbering; the keys behind the rows stay the
    // same. Row 5 reads "3", "4" or "5" for the numberings 0, 1 and 2, and starts at key 60 in
    // each.
    const int first = octaveLabel == 1 ? -1 : octaveLabel == 2 ? 0 : -2;
    std::vector<std::string> rows;
    rows.reserve(kOctaveRows);
    for (int i = 0; i < kOctaveRows; ++i)
        rows.push_back(std::to_string(first + i));
    return rows;
}

std::vector<std::string> keyRowTexts(int octaveRow, gmdrumkeys::Level drumNames)
{
    std::vector<std::string> rows;
    // The top row starts at key 120, so it ends at position 7, key 127; a full octave would run on
    // to 131.
    const int last = octaveRow == kOctaveRows - 1 ? 7 : 11;
    for (int p = 0, key = octaveRow * 12; p <= last; ++p, ++key) {
        std::string text = gmdrumkeys::noteName(p) + " - " + std::to_string(key);
        if (drumNames != gmdrumkeys::Level::None)
            text += "   " + gmdrumkeys::drumName(key, drumNames);
        rows.push_back(std::move(text));
    }
    return rows;
}

const std::vector<std::string>& rangeRowTexts()
{
    static const std::vector<std::string> rows{"1 Key",
                                               "2",
                                               "3 - 2nd",
                                               "4",
                                               "5 - 3rd",
                                               "6 - 4th",
                                               "7",
                                               "8 - 5th",
                                               "9",
                                               "10 - 6th",
                                               "11 - 7th",
                                               "12 - One Octave Exclusive",
                                               "13 - One Octave Inclusive",
                                               "14",
                                               "15 - One Octave + 2nd",
                                               "16",
                                               "17 - One Octave + 3rd",
                                               "18 - One Octave + 4th",
                                               "19",
                                               "20 - One Octave + 5th",
                                               "21",
                                               "22 - One Octave + 6th",
                                               "23 - One Octave + 7th",
                                               "24 - Two Octaves Exclusive",
                                               "25 - Two Octaves Inclusive"};
    return rows;
}

const std::vector<std::string>& baseRowTexts()
{
    static const std::vector<std::string> rows{"Same as low key", "Same as high key", "Sample range midpoint"};
    return rows;
}

int32_t baseKey(int32_t low, int32_t high, int baseRow)
{
    switch (baseRow) {
    case SameAsHigh:
        return high;
    case Midpoint:
        // Integer division drops the half: keys 60 to 71 give 65.
        return (low + high) / 2;
    default:
        return low;
    }
}

KeySpan firstSpan(int octaveRow, int keyRow, int rangeRow, int baseRow)
{
    KeySpan s;
    // Octave row 5, key row 0 and range row 11 give keys 60 to 71. The range row is one less than
    // the number of keys, so it is added as it stands.
    s.low = octaveRow * 12 + keyRow;
    s.high = s.low + rangeRow;
    s.base = baseKey(s.low, s.high, baseRow);
    return s;
}

KeySpan nextSpan(const KeySpan& previous, int rangeRow, int baseRow)
{
    KeySpan s;
    // Starting one above the previous high key keeps the ranges free of gaps and overlaps: after
    // 60 to 71, range row 11 gives 72 to 83.
    s.low = previous.high + 1;
    s.high = s.low + rangeRow;
    s.base = baseKey(s.low, s.high, baseRow);
    return s;
}

int instrumentRowAfterArrow(int current, int rowCount, bool up, bool shift)
{
    const int step = shift ? 10 : 1;
    const int row = up ? current - step : current + step;
    // The inner max keeps the upper bound at 0 for an empty list, since clamp needs bounds in
    // order. With 15 rows, Shift and down from row 8 stops at 14.
    return std::clamp(row, 0, std::max(rowCount - 1, 0));
}

}
