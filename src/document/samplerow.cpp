#include "document/samplerow.h"

#include "core/exceptions.h"

#include <algorithm>

namespace {
const std::string kEmpty;

void checkColumn(int column)
{
    if (column < 0 || column >= SampleRow::kColumns)
        throw OutOfBoundsException("sample list column " + std::to_string(column));
}
}

const std::string& SampleRow::cell(int column) const
{
    checkColumn(column);
    for (const auto& [c, text] : m_cells)
        if (c == column)
            return text;
    return kEmpty;
}

void SampleRow::setCell(int column, std::string text)
{
    checkColumn(column);
    auto it = std::lower_bound(m_cells.begin(), m_cells.end(), column,
                               [](const auto& e, int c) { return e.first < c; });
    if (it != m_cells.end() && it->first == column) {
        if (text.empty())
            m_cells.erase(it);
        else
            it->second = std::move(text);
    } else if (!text.empty()) {
        m_cells.insert(it, {static_cast<uint8_t>(column), std::move(text)});
    }
}
