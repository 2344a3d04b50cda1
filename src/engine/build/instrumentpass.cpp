/*
 * Collects the instruments for both bank transfers by resolving the guids of each instrument row
 * to sample rows. The result holds copies and row numbers, so it fits the document only while the
 * sample list keeps its order.
 */
#include "engine/build/instrumentpass.h"

#include "engine/build/instrumentnamefield.h"
#include "engine/core/numbertext.h"
#include "engine/document/document.h"
#include "engine/document/guidlist.h"

std::vector<TransferredInstrument> transferredInstruments(const Document& document)
{
    std::vector<TransferredInstrument> out;
    for (int i = 0; i < document.instrumentCount(); ++i) {
        const InstrumentRow& row = document.instrument(i);
        // Rows that are not instruments, or have no guids, produce no entry, so positions in the
        // result can differ from those in the list.
        if (!row.isInstrument() || row.guids().empty())
            continue;
        TransferredInstrument inst;
        inst.name = instrumentNameField(row.name());
        inst.bank = ValInt32(row.cells[InstrumentRow::Bank]);
        inst.preset = ValInt32(row.cells[InstrumentRow::Preset]);
        guidlist::Cursor guids(row.guids());
        std::string guid;
        while (const auto field = guids.next()) {
            guid.assign(*field);
            const int sampleRow = document.GetInstIndex(guid);
            // A negative index means no match; a guid listed twice adds its row twice.
            if (sampleRow >= 0)
                inst.sampleRows.push_back(sampleRow);
        }
        out.push_back(std::move(inst));
    }
    return out;
}

std::string firstInstrumentName(const Document& document)
{
    return document.instrumentCount() > 0 ? document.instrument(0).name() : std::string();
}
