#pragma once
// The document rows the DLS Level 1 check reads, in the cells of the document window's
// instrument and sample lists. The document model implements it; tests use small tables.
#include <cstdint>
#include <string>

class DLS1DocumentRows {
public:
    virtual ~DLS1DocumentRows() = default;
    // Every displayed row of the instrument list, sample child rows of expanded instruments
    // included. Cells: 0 name, 1 "i" for an instrument row, 2 sample guids joined by ":", 5 bank.
    virtual int32_t instrumentRowCount() const = 0;
    virtual std::string instrumentCell(int32_t row, int32_t column) const = 0;
    // The 0-based sample row whose guid (cell 15) is `guid`, or -1.
    virtual int32_t GetInstIndex(const std::string& guid) const = 0;
    // Cells of a sample row: 0 name, 1 Low key, 3 High key.
    virtual std::string sampleCell(int32_t row, int32_t column) const = 0;
};
