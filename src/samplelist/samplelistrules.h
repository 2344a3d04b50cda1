#pragma once
// The sample list's own rules, free of any widget: what a key cell shows while it is typed in,
// what committing it stores, and the order of two rows by a column.
#include <optional>
#include <string>
#include <string_view>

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

}
