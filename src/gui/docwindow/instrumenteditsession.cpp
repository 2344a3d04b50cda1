/*
 * Holds a working copy of one instrument's samples while the user edits it. The constructor copies
 * names, keys and velocities out of the document, cellText and editCell work on the copied rows
 * alone, and applyTo writes the rows back. m_applied keeps the rows as they were when last loaded
 * or applied.
 */
#include "gui/docwindow/instrumenteditsession.h"

#include "engine/core/checkedaccess.h"
#include "engine/core/numbertext.h"
#include "engine/document/document.h"
#include "engine/document/guidlist.h"

#include <algorithm>

namespace {

// Every value of the list is a number the user may edit, so a zero shows as "0", not empty.
std::string cellNumber(int32_t v)
{
    return Format(v, "#", ZeroText::Digit);
}

int32_t clampKey(int32_t v)
{
    return std::clamp<int32_t>(v, 0, 127);
}

}

InstrumentEditSession::InstrumentEditSession(const Document& doc, int instrumentIndex) : m_instrument(instrumentIndex)
{
    for (const std::string& guid : guidlist::split(doc.instrument(instrumentIndex).guids())) {
        const int r = doc.GetInstIndex(guid);
        // A guid without a sample row in the document gets no row here, so row numbers may differ
        // from positions in the instrument's guid list.
        if (r < 0)
            continue;
        const SampleRow& sample = doc.sampleRow(r);
        Row row;
        row.name = sample.name();
        row.guid = guid;
        row.low = ValInt32(sample.cell(SampleRow::Low));
        row.base = ValInt32(sample.cell(SampleRow::Base));
        row.high = ValInt32(sample.cell(SampleRow::High));
        // Without a record, the row keeps the velocity range a new Row starts with.
        if (const SampleSettingsConstPtr record = doc.recordForGuid(guid)) {
            row.velLow = record->velocityRangeBottom;
            row.velHigh = record->velocityRangeTop;
        }
        m_rows.push_back(std::move(row));
    }
    m_applied = m_rows;
}

std::string InstrumentEditSession::cellText(int row, int column) const
{
    const Row& r = checkedAt(m_rows, row);
    switch (column) {
    case Name:
        return r.name;
    case Low:
        return cellNumber(r.low);
    case Base:
        return cellNumber(r.base);
    case High:
        return cellNumber(r.high);
    case VelLow:
        return cellNumber(r.velLow);
    case VelHigh:
        return cellNumber(r.velHigh);
    case Guid:
        return r.guid;
    default:
        return {};
    }
}

void InstrumentEditSession::editCell(int row, int column, const std::string& typed)
{
    Row& r = checkedAt(m_rows, row);
    const int32_t v = ValInt32(typed);
    switch (column) {
    case Low:
        // The typed key is first brought into 0 to 127 and then stopped at the other end of the
        // range, so low never passes high. With high at 60, typing 72 gives 60 and typing -5 gives
        // 0. The high and velocity cells work the same way.
        r.low = std::min(clampKey(v), r.high);
        break;
    case High:
        r.high = std::max(clampKey(v), r.low);
        break;
    case VelLow:
        r.velLow = std::min(clampKey(v), r.velHigh);
        break;
    case VelHigh:
        r.velHigh = std::max(clampKey(v), r.velLow);
        break;
    case Base:
        // The base key is not clamped: a number outside 0 to 127 leaves the old value. It may lie
        // outside low to high.
        if (v >= 0 && v <= 127)
            r.base = v;
        break;
    // Name and guid cannot be edited; text typed there is dropped.
    default:
        break;
    }
}

void InstrumentEditSession::applyTo(Document& doc)
{
    bool wrote = false;
    // Rows are written from last to first, so if a guid occurs twice, the upper row is written
    // last.
    for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it) {
        // A row whose sample lost its record is left as it is, like one without a sample row.
        if (!doc.recordForGuid(it->guid))
            continue;
        // |= always makes the call, so the remaining rows are still written after one has reported
        // a change.
        wrote |= doc.setKeyAndVelocityRange(it->guid, {it->low, it->base, it->high}, {it->velLow, it->velHigh});
    }
    if (wrote)
        doc.setDirty(true);
    m_applied = m_rows;
}

int32_t InstrumentEditSession::lowestKey() const
{
    // Starting at the top key lets any lower one replace it. With no rows the result is 127, while
    // highestKey gives 0, so lowest above highest means an empty list.
    int32_t lowest = 127;
    for (const Row& r : m_rows)
        lowest = std::min(lowest, r.low);
    return lowest;
}

int32_t InstrumentEditSession::highestKey() const
{
    int32_t highest = 0;
    for (const Row& r : m_rows)
        highest = std::max(highest, r.high);
    return highest;
}
