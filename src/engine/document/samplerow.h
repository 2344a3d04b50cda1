#pragma once
// One row of a document's sample list: 42 text cells, of which a handful are ever filled, so only
// the filled ones are stored, all in one string: per cell its column, its length and its text,
// in column order. Column 0 is the sample's library file name, 15 its guid.
#include <cstdint>
#include <string>
#include <string_view>

class SampleRow {
public:
    static constexpr int kColumns = 42;
    enum Column {
        Name = 0,
        Low = 1,
        Base = 2,
        High = 3,
        Loop = 4,
        Pan = 5,
        Reverb = 6,
        Guid = 15,
        LoopStartText = 26,
        LoopEndText = 27
    };

    // The text of a cell; empty for an unfilled one. Valid until the row changes. Throws
    // OutOfBoundsException outside 0..41.
    std::string_view cell(int column) const;
    void setCell(int column, std::string_view text);

    std::string_view name() const { return cell(Name); }
    std::string_view guid() const { return cell(Guid); }

    // Gives back the room that setting cells one by one left spare.
    void compact() { m_cells.shrink_to_fit(); }

    bool operator==(const SampleRow& other) const { return m_cells == other.m_cells; }

private:
    // Where a cell's entry starts (its column byte), or where it would be inserted.
    size_t find(int column, bool& found) const;

    std::string m_cells;
};
