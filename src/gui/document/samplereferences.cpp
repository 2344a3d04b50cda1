/*
 * Finds samples whose library file is missing and changes a document to match what was decided
 * about them. missingFiles() only reads and returns copies, so its result stays usable while
 * relink() and remove() change rows. Those two find the sample by guid, not by a remembered row,
 * because rows shift as samples are removed.
 */
#include "gui/document/samplereferences.h"

#include "engine/core/libraryfolder.h"
#include "engine/document/document.h"
#include "engine/document/guidlist.h"
#include "engine/document/sampleremoval.h"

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
        // A name that gives no library path counts as missing. The error_code form doesn't throw:
        // a path that can't be checked counts as missing too.
        if (!m.file || !std::filesystem::exists(*m.file, ec))
            out.push_back(std::move(m));
    }
    return out;
}

bool relink(Document& document, const std::string& guid, const std::string& newName)
{
    const int row = document.GetInstIndex(guid);
    if (row >= 0) {
        // With a record, a changed copy goes in together with the row's cell, so the two names
        // stay the same. Without one there is only the cell to change.
        if (const SampleSettingsConstPtr record = document.recordForGuid(guid)) {
            SampleSettings renamed = *record;
            renamed.sampleName = newName;
            document.changeSample(row, renamed, {{SampleRow::Name, newName}});
        } else {
            document.setSampleCell(row, SampleRow::Name, newName);
        }
    }
    for (int i = 0; i < document.instrumentCount(); ++i) {
        const InstrumentRow& instrument = document.instrument(i);
        if (!instrument.isInstrument() || !guidlist::contains(instrument.guids(), guid))
            continue;
        // Guids and names are parallel lists: the name at position k belongs to the guid at
        // position k.
        const std::vector<std::string> guids = guidlist::split(instrument.guids());
        std::vector<std::string> names = guidlist::split(instrument.files());
        for (size_t k = 0; k < guids.size(); ++k) {
            if (guids[k] != guid)
                continue;
            // The name list may be shorter than the guid list. With guids A, B, A and the single
            // name x, relinking A to n gives n, an empty name, n.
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
    // An unknown guid leaves the document untouched and unmodified, unlike relink().
    if (row < 0)
        return false;
    document.removeSample(row);
    // The row alone isn't enough: instruments hold the guid in their own lists.
    sampleremoval::stripEverywhere(document, guid);
    document.updateBuildState();
    document.setDirty(true);
    return true;
}

}
