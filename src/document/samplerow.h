#pragma once
// One row of a document's sample list: 42 text cells, of which a handful are ever filled, so only
// the filled ones are stored. Column 0 is the sample's library file name, 15 its guid.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class SampleRow {
public:
    static constexpr int kColumns = 42;
    enum Column { Name = 0, Low = 1, Base = 2, High = 3, Loop = 4, Pan = 5, Reverb = 6, Guid = 15,
                  LoopStartText = 26, LoopEndText = 27 };

    // The text of a cell; empty for an unfilled one. Throws OutOfBoundsException outside 0..41.
    const std::string& cell(int column) const;
    void setCell(int column, std::string text);

    const std::string& name() const { return cell(Name); }
    const std::string& guid() const { return cell(Guid); }

    bool operator==(const SampleRow& other) const { return m_cells == other.m_cells; }

private:
    std::vector<std::pair<uint8_t, std::string>> m_cells; // filled cells, by column
};
