/*
 * Counts the instrument rows with an empty guid list, then checks the sample rows' guids against
 * the document's set of used ones. Both early returns leave the result empty, so its ok() is true.
 */
#include "engine/document/unusedsamples.h"

#include "engine/document/document.h"

UnusedSamples findUnusedSamples(const Document& document)
{
    UnusedSamples found;
    if (document.sampleRowCount() == 0)
        return found;
    bool anyInstrument = false;
    for (int i = 0; i < document.instrumentCount(); ++i) {
        const InstrumentRow& row = document.instrument(i);
        if (!row.isInstrument())
            continue;
        anyInstrument = true;
        if (row.guids().empty())
            ++found.emptyInstruments;
    }
    if (!anyInstrument)
        return found;
    const auto used = document.usedGuids();
    for (int row = document.sampleRowCount() - 1; row >= 0; --row) {
        std::string guid(document.sampleRow(row).guid());
        // Compared per row: two unused rows with the same guid are both listed.
        if (!used.count(guid))
            found.unusedGuids.push_back(std::move(guid));
    }
    return found;
}
