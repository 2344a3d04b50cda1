#pragma once
// The key assignment of the automated sample import: the texts of the sheet's popups and the
// consecutive key ranges it gives the files of one batch.
#include "gui/audioimportsheets/gmdrumkeys.h"

#include <cstdint>
#include <string>
#include <vector>

namespace automationkeys {

// Rows of the base key popup.
enum BaseRule { SameAsLow = 0, SameAsHigh = 1, Midpoint = 2 };

constexpr int kOctaveRows = 11;
constexpr int kMiddleCOctaveRow = 5;

struct KeySpan {
    int32_t low = 0;
    int32_t base = 0;
    int32_t high = 0;
    bool operator==(const KeySpan&) const = default;
};

// "-2" to "8", "-1" to "9" or "0" to "10" for the octave numbering 0, 1 or 2 (others as 0).
std::vector<std::string> octaveRowTexts(int32_t octaveLabel);
// The key rows of an octave row: "C - 60", with three blanks and the drum name after it when
// drum names are shown; twelve rows, eight for the top octave (keys 120 to 127).
std::vector<std::string> keyRowTexts(int octaveRow, gmdrumkeys::Level drumNames);
// The 25 rows of the range size popup; row n gives n + 1 keys.
const std::vector<std::string>& rangeRowTexts();
const std::vector<std::string>& baseRowTexts();

// The base key of a range by the base key popup's row.
int32_t baseKey(int32_t low, int32_t high, int baseRow);
// The range of the first file.
KeySpan firstSpan(int octaveRow, int keyRow, int rangeRow, int baseRow);
// The range after `previous`: just above it and of the same size. Nothing is limited here: the
// adding of a sample limits each key to 0..127.
KeySpan nextSpan(const KeySpan& previous, int rangeRow, int baseRow);

// The instrument popup's row after an arrow key: one row (ten with Shift) up or down, never
// before the first row nor past the last of `rowCount` rows.
int instrumentRowAfterArrow(int current, int rowCount, bool up, bool shift);

}
