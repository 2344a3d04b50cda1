/*
 * Keeps a row's filled cells as packed entries in one string, sorted by column. find walks the
 * entries from the front, and both cell and setCell work at the position it returns. An empty text
 * is stored as no entry at all, so equal rows have equal bytes, which the row comparison relies
 * on.
 */
#include "engine/document/samplerow.h"

#include "engine/core/exceptions.h"

namespace {

// An entry: one byte of column, four bytes of length (little-endian), then the text.
constexpr size_t kHeader = 5;

void checkColumn(int column)
{
    if (column < 0 || column >= SampleRow::kColumns)
        throw OutOfBoundsException("sample list column " + std::to_string(column));
}

size_t lengthAt(const std::string& cells, size_t at)
{
    // The cast to unsigned char keeps bytes from 128 up from being sign-extended. A length of 300
    // is stored as the bytes 2C 01 00 00.
    size_t length = 0;
    for (size_t i = 0; i < 4; ++i)
        length |= size_t(static_cast<unsigned char>(cells[at + 1 + i])) << (8 * i);
    return length;
}

std::string header(int column, size_t length)
{
    std::string h(kHeader, '\0');
    h[0] = static_cast<char>(column);
    for (size_t i = 0; i < 4; ++i)
        h[1 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    return h;
}

}

size_t SampleRow::find(int column, bool& found) const
{
    size_t at = 0;
    while (at < m_cells.size()) {
        const int c = static_cast<unsigned char>(m_cells[at]);
        if (c >= column) {
            // The first column at or past the wanted one ends the walk: either it is the cell, or
            // a new entry belongs in front of it.
            found = c == column;
            return at;
        }
        at += kHeader + lengthAt(m_cells, at);
    }
    found = false;
    return at;
}

std::string_view SampleRow::cell(int column) const
{
    checkColumn(column);
    bool found;
    const size_t at = find(column, found);
    if (!found)
        return {};
    return std::string_view(m_cells).substr(at + kHeader, lengthAt(m_cells, at));
}

void SampleRow::setCell(int column, std::string_view text)
{
    checkColumn(column);
    if (text.size() > 0xFFFFFFFFu)
        throw OutOfBoundsException("sample list cell text");
    bool found;
    const size_t at = find(column, found);
    if (found) {
        // The whole entry is replaced, header included, since the new text may differ in length.
        const size_t old = kHeader + lengthAt(m_cells, at);
        if (text.empty())
            m_cells.erase(at, old);
        else
            m_cells.replace(at, old, header(column, text.size()).append(text));
    } else if (!text.empty()) {
        m_cells.insert(at, header(column, text.size()).append(text));
    }
}
