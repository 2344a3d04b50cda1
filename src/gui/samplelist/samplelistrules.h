#pragma once
// The sample list's own rules, free of any widget: what a key cell shows while it is typed in,
// what committing it stores, the order of two rows by a column, which samples the selected
// instruments mark, and the keys a sample selection shows on the instrument keyboard.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class SampleRow;
class SampleSettings;

namespace samplelistrules {

// While a Low, Base or High cell is typed in: the text it should show instead ("0" below 0,
// "127" above 127), or nothing when the typed text stands.
std::optional<std::string> clampTyped(std::string_view text);

struct KeyCommit {
    bool changed = false;                // the record's key took a new value
    std::optional<std::string> cellText; // what the cell shows now, when not the typed text
};

// Commits the typed text of a key cell (column 1 Low, 2 Base, 3 High) into the record. A number
// from 0 to 127 is stored, held between the record's other two keys so that low <= base <= high
// stays true (the cell then shows the value kept); a text that is no key, or a zero written
// other than "0", puts the stored key back. Other columns change nothing.
KeyCommit commitKey(SampleSettings& record, int column, std::string_view text);

// The order of two rows by a column: Low and Base by their numbers, every other column as text
// without letter case. A strict order: equal cells give 0.
int compareRows(const SampleRow& a, const SampleRow& b, int column);

// The guids whose sample rows carry the used-sample mark while instrument-list rows are
// selected, given column 2 of each selected row (an instrument's guid list, a child row's guid):
// every whole field of them.
std::unordered_set<std::string> markedSamples(const std::vector<std::string>& selectedGuidCells);

// The keys the instrument keyboard shows for a sample selection: those of the last selected row
// (the number at the start of its Low, Base and High cells, 0 when a cell begins with none), or
// -1 for each when no row is selected.
struct KeyboardKeys {
    int low = -1, base = -1, high = -1;
    bool operator==(const KeyboardKeys&) const = default;
};
KeyboardKeys keyboardKeys(const std::vector<const SampleRow*>& selectedRows);

}
