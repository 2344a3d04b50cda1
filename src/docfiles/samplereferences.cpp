#include "docfiles/samplereferences.h"

#include "core/libraryfolder.h"
#include "document/document.h"
#include "document/guidlist.h"

#include <system_error>

namespace samplereferences {

std::vector<Missing> missingFiles(const Document& document, const std::filesystem::path& libraryFolder)
{
    // The pairs are taken first: what the user decides about one sample may remove rows.
    std::vector<Missing> out;
    const LibraryFolder library(libraryFolder);
    for (int row = 0; row < document.sampleRowCount(); ++row) {
        const SampleRow& r = document.sampleRow(row);
        Missing m{std::string(r.name()), std::string(r.guid()), library.child(r.name())};
        std::error_code ec;
        if (!m.file || !std::filesystem::exists(*m.file, ec))
            out.push_back(std::move(m));
    }
    return out;
}

bool relink(Document& document, const std::string& guid, const std::string& newName)
{
    const int row = document.GetInstIndex(guid);
    if (row >= 0) {
        document.setSampleCell(row, SampleRow::Name, newName);
        if (const SampleSettingsPtr record = document.recordForGuid(guid))
            record->sampleName = newName;
    }
    for (int i = 0; i < document.instrumentCount(); ++i) {
        const InstrumentRow& instrument = document.instrument(i);
        if (!instrument.isInstrument() || !guidlist::contains(instrument.guids(), guid))
            continue;
        const std::vector<std::string> guids = guidlist::split(instrument.guids());
        std::vector<std::string> names = guidlist::split(instrument.files());
        for (size_t k = 0; k < guids.size(); ++k) {
            if (guids[k] != guid)
                continue;
            if (names.size() <= k)
                names.resize(k + 1);
            names[k] = newName;
        }
        document.setInstrumentCell(i, InstrumentRow::Files, guidlist::join(names));
    }
    document.setDirty(true);
    return row >= 0;
}

bool remove(Document& document, const std::string& guid)
{
    const int row = document.GetInstIndex(guid);
    if (row < 0)
        return false;
    document.removeSample(row);
    for (int i = 0; i < document.instrumentCount(); ++i) {
        const InstrumentRow& instrument = document.instrument(i);
        if (!instrument.isInstrument() || !guidlist::contains(instrument.guids(), guid))
            continue;
        const std::vector<std::string> guids = guidlist::split(instrument.guids());
        const std::vector<std::string> names = guidlist::split(instrument.files());
        std::vector<std::string> keptGuids, keptNames;
        for (size_t k = 0; k < guids.size(); ++k) {
            if (guids[k] == guid)
                continue;
            keptGuids.push_back(guids[k]);
            if (k < names.size())
                keptNames.push_back(names[k]);
        }
        document.setInstrumentCell(i, InstrumentRow::Guids, guidlist::join(keptGuids));
        document.setInstrumentCell(i, InstrumentRow::Files, guidlist::join(keptNames));
    }
    document.updateBuildState();
    document.setDirty(true);
    return true;
}

UnusedCheck unusedSamples(const Document& document)
{
    UnusedCheck check;
    if (document.sampleRowCount() == 0)
        return check;
    bool anyInstrument = false;
    for (int i = 0; i < document.instrumentCount(); ++i) {
        const InstrumentRow& instrument = document.instrument(i);
        if (!instrument.isInstrument())
            continue;
        anyInstrument = true;
        if (instrument.guids().empty())
            check.emptyInstrument = true;
    }
    if (!anyInstrument)
        return check;
    const auto used = document.usedGuids();
    for (int row = document.sampleRowCount() - 1; row >= 0; --row) {
        const std::string guid(document.sampleRow(row).guid());
        if (!used.count(guid))
            check.unusedGuids.push_back(guid);
    }
    return check;
}

}
