/*
 * Turns typed key texts into stored keys and derives what the list and the keyboard show from
 * sample rows. While a cell is being typed in, clampTyped only proposes a replacement text and
 * touches no record; commitKey then reads the text again and alone writes to the record. The other
 * functions only read the rows or texts handed to them. No state is kept between calls, so what
 * one call needs must come in through its arguments.
 */
#include "gui/samplelist/samplelistrules.h"

#include "engine/core/samplesettings.h"
#include "engine/document/asciicase.h"
#include "engine/document/documentnumbers.h"
#include "engine/document/guidlist.h"
#include "engine/document/samplerow.h"

#include <algorithm>

namespace samplelistrules {

namespace {
constexpr int kLowestKey = 0;
constexpr int kHighestKey = 127;
}

std::optional<std::string> clampTyped(std::string_view text)
{
    const int32_t v = docnum::toInt(text);
    if (v < kLowestKey)
        return std::string("0");
    if (v > kHighestKey)
        return std::string("127");
    return std::nullopt;
}

KeyCommit commitKey(SampleSettings& record, int column, std::string_view text)
{
    KeyCommit result;
    int32_t* field = column == SampleRow::Low    ? &record.keyboardLow
                     : column == SampleRow::Base ? &record.keyboardBase
                     : column == SampleRow::High ? &record.keyboardHigh
                                                 : nullptr;
    // A column without a key leaves the record alone and returns the default result: nothing
    // changed, no text to show.
    if (!field)
        return result;
    int32_t v = docnum::toInt(text);
    // The zero test tells a real "0" from a text that merely reads as zero, so "00" brings the
    // stored key back instead of storing 0.
    if (v < kLowestKey || v > kHighestKey || (v == 0 && text != "0")) {
        result.cellText = std::to_string(*field);
        return result;
    }
    // Kept to tell later whether the limits moved the value. With keys 40, 60, 80, typing 70 as
    // Low gives min(70, 60) = 60, and typing 90 as Base gives min(max(90, 40), 80) = 80; both
    // cells are then rewritten.
    const int32_t typed = v;
    if (column == SampleRow::Low)
        v = std::min(v, record.keyboardBase);
    else if (column == SampleRow::High)
        v = std::max(v, record.keyboardBase);
    else
        v = std::min(std::max(v, record.keyboardLow), record.keyboardHigh);
    // The neighbouring keys come from the record unchecked, so one outside 0 to 127 could have
    // pulled the value out of range.
    v = std::clamp(v, kLowestKey, kHighestKey);
    if (v != typed)
        result.cellText = std::to_string(v);
    // Compared before the assignment below overwrites the old key. Typing 70 as Low when Low and
    // Base are both 60 rewrites the cell but reports no change.
    result.changed = *field != v;
    *field = v;
    return result;
}

int compareRows(const SampleRow& a, const SampleRow& b, int column)
{
    // As numbers 9 comes before 10; as text "10" would come first.
    if (column == SampleRow::Low || column == SampleRow::Base) {
        const double x = docnum::val(a.cell(column));
        const double y = docnum::val(b.cell(column));
        return x < y ? -1 : y < x ? 1 : 0;
    }
    const int c = asciicase::compare(a.cell(column), b.cell(column));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

std::unordered_set<std::string> markedSamples(const std::vector<std::string>& selectedGuidCells)
{
    std::unordered_set<std::string> marked;
    for (const std::string& cell : selectedGuidCells) {
        guidlist::Cursor fields(cell);
        // Empty fields are skipped so that no empty guid is marked, and the set folds a sample
        // shared by several instruments into one entry.
        while (const auto guid = fields.next())
            if (!guid->empty())
                marked.emplace(*guid);
    }
    return marked;
}

KeyboardKeys keyboardKeys(const std::vector<const SampleRow*>& selectedRows)
{
    // A null last row is treated like no selection and gives -1 for each key.
    if (selectedRows.empty() || !selectedRows.back())
        return {};
    const SampleRow& last = *selectedRows.back();
    return {docnum::toInt(last.cell(SampleRow::Low)), docnum::toInt(last.cell(SampleRow::Base)),
            docnum::toInt(last.cell(SampleRow::High))};
}

}
