/*
 * Turns one table chunk into typed records. The chunk's own state is checked before any byte is
 * fetched; the bytes are then read in one go and cut into slices of kSize, which each record type
 * decodes itself. Refusals share one builder that returns a table without records.
 */
#include "engine/soundfont/sf2hydrareader.h"

#include "engine/core/riffreader.h"

#include <string>

namespace {

std::string tableName(const RiffChunk& chunk)
{
    // Identifiers come from the file: only printable ASCII is shown as it stands.
    std::string name(chunk.idText());
    // Bytes from 0x80 up are caught whether char is signed (negative, so below 0x20) or unsigned
    // (above 0x7E).
    for (char& c : name)
        if (c < 0x20 || c > 0x7E || c == '"')
            c = '?';
    return "The bank's \"" + name + "\" table";
}

template <typename Record>
SF2Table<Record> failed(const RiffChunk& chunk, SF2TableStatus status, const std::string& what)
{
    SF2Table<Record> table;
    table.result = decltype(table.result)::failure(status, tableName(chunk) + " " + what, int64_t(chunk.offset));
    return table;
}

} // namespace

template <typename Record>
SF2Table<Record> SF2HydraReader::read(const RiffChunk& chunk) const
{
    if (chunk.truncated())
        return failed<Record>(chunk, SF2TableStatus::CutShort, "is cut short.");
    if (chunk.size == 0)
        return failed<Record>(chunk, SF2TableStatus::NoTerminal, "holds no record, not even its terminal one.");
    // The size is compared too: a short read would otherwise pass for a smaller but whole table.
    const auto bytes = m_bank.readChunk(chunk);
    if (!bytes || bytes->size() != chunk.size)
        return failed<Record>(chunk, SF2TableStatus::ReadFailed, "can't be read.");

    SF2Table<Record> table;
    if (chunk.size % Record::kSize != 0)
        table.result = decltype(table.result)::failure(SF2TableStatus::NotWholeRecords,
                                                       tableName(chunk) + " is not a whole number of records.",
                                                       int64_t(chunk.offset));
    // The division drops a partial record: 100 bytes of 38-byte preset headers give 2 records, and
    // the last 24 bytes are not decoded.
    const size_t count = bytes->size() / Record::kSize;
    table.records.reserve(count);
    for (size_t i = 0; i < count; ++i)
        table.records.push_back(Record::read(bytes->data() + i * Record::kSize));
    return table;
}

// A record type without a line here compiles in a caller but fails to link.
template SF2Table<SF2PresetHeader> SF2HydraReader::read(const RiffChunk&) const;
template SF2Table<SF2Bag> SF2HydraReader::read(const RiffChunk&) const;
template SF2Table<SF2Modulator> SF2HydraReader::read(const RiffChunk&) const;
template SF2Table<SF2GeneratorRecord> SF2HydraReader::read(const RiffChunk&) const;
template SF2Table<SF2InstrumentHeader> SF2HydraReader::read(const RiffChunk&) const;
template SF2Table<SF2SampleHeader> SF2HydraReader::read(const RiffChunk&) const;
