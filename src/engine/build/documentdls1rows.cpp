/*
 * Forwards each query to the document, which is held by reference and so must outlive this object;
 * instrument rows are counted as displayed, sample rows by list position.
 */
#include "engine/build/documentdls1rows.h"

#include "engine/document/document.h"

int32_t DocumentDLS1Rows::instrumentRowCount() const
{
    return m_document.displayedRowCount();
}

std::string DocumentDLS1Rows::instrumentCell(int32_t row, int32_t column) const
{
    return m_document.displayedCell(row, column);
}

int32_t DocumentDLS1Rows::GetInstIndex(const std::string& guid) const
{
    return m_document.GetInstIndex(guid);
}

std::string DocumentDLS1Rows::sampleCell(int32_t row, int32_t column) const
{
    return std::string(m_document.sampleRow(row).cell(column));
}
