#include "banktransfer/unusedsamples.h"

#include "document/document.h"

UnusedSamples findUnusedSamples(const Document& document)
{
    UnusedSamples found;
    if (document.sampleRowCount() == 0)
        return found;
    for (int i = 0; i < document.instrumentCount(); ++i) {
        const InstrumentRow& row = document.instrument(i);
        if (row.isInstrument() && row.guids().empty())
            ++found.emptyInstruments;
    }
    const auto used = document.usedGuids();
    for (int row = 0; row < document.sampleRowCount(); ++row) {
        std::string guid(document.sampleRow(row).guid());
        if (!used.count(guid))
            found.unusedGuids.push_back(std::move(guid));
    }
    return found;
}
