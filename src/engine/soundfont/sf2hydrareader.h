#pragma once
// Reads the articulation tables of a SoundFont 2 bank (the sub-chunks of its "pdta" list) as typed
// records, over the bounds-checked RiffReader. One rule for every table:
//  - a table that runs past its list or the end of the file (cut short), or whose bytes can't be
//    read, is refused: no record of it is given;
//  - a table whose declared size is not a whole number of records gives its whole records, with a
//    status that says so, for the caller to refuse or take;
//  - a table with no record at all lacks even its terminal record.
// Every status but Ok comes with a sentence for the user naming the table.
#include "engine/platform/readresult.h"
#include "engine/soundfont/sf2records.h"

#include <vector>

class RiffReader;
struct RiffChunk;

enum class SF2TableStatus {
    Ok,
    NotWholeRecords, // the declared size leaves part of a record: the whole records are given
    CutShort,        // runs past its list or the file: refused
    ReadFailed,      // its bytes could not be read: refused
    NoTerminal,      // no record at all
};

template <typename Record>
struct SF2Table {
    platform::ReadResult<SF2TableStatus> result;
    std::vector<Record> records; // in file order, the terminal record included
};

class SF2HydraReader {
public:
    explicit SF2HydraReader(const RiffReader& bank) : m_bank(bank) {}

    // The records of one table chunk; Record is the record type its identifier names.
    template <typename Record>
    SF2Table<Record> read(const RiffChunk& chunk) const;

private:
    const RiffReader& m_bank;
};

extern template SF2Table<SF2PresetHeader> SF2HydraReader::read(const RiffChunk&) const;
extern template SF2Table<SF2Bag> SF2HydraReader::read(const RiffChunk&) const;
extern template SF2Table<SF2Modulator> SF2HydraReader::read(const RiffChunk&) const;
extern template SF2Table<SF2GeneratorRecord> SF2HydraReader::read(const RiffChunk&) const;
extern template SF2Table<SF2InstrumentHeader> SF2HydraReader::read(const RiffChunk&) const;
extern template SF2Table<SF2SampleHeader> SF2HydraReader::read(const RiffChunk&) const;
