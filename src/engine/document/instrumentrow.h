#pragma once
// One row of a document's instrument list: seven text cells and the expanded state. Cells:
// 0 name, 1 kind marker "i", 2 sample guids joined with ":", 3 sample names joined with ":" in
// the same order, 4 a spare text kept with the row, 5 bank, 6 preset (decimal texts).
#include <array>
#include <string>

struct InstrumentRow {
    static constexpr int kCells = 7;
    enum Cell { Name = 0, Kind = 1, Guids = 2, Files = 3, Spare = 4, Bank = 5, Preset = 6 };

    std::array<std::string, kCells> cells;
    bool expanded = false;

    const std::string& name() const { return cells[Name]; }
    const std::string& guids() const { return cells[Guids]; }
    const std::string& files() const { return cells[Files]; }
    bool isInstrument() const { return cells[Kind] == "i"; }
};
