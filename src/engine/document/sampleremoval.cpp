/*
 * Plans and carries out the removal of sample rows while keeping the instruments' guid and name
 * lists in step. plan turns a selection into steps without changing the document, and remove then
 * applies one step at a time, calling stripEverywhere first if asked. The steps must be applied in
 * the order given, because their row numbers count on later rows going first.
 */
#include "engine/document/sampleremoval.h"

#include "engine/document/document.h"
#include "engine/document/guidlist.h"

#include <algorithm>

namespace sampleremoval {

std::vector<Step> plan(const Document& document, std::vector<int> selectedRows)
{
    std::sort(selectedRows.begin(), selectedRows.end(), std::greater<>());
    // unique drops only neighbouring repeats, so the sort has to come first. With 6 sample rows, a
    // selection of 2, 5, 2, 9 gives steps for rows 5 and 2.
    selectedRows.erase(std::unique(selectedRows.begin(), selectedRows.end()), selectedRows.end());
    std::vector<Step> steps;
    for (int row : selectedRows) {
        if (row < 0 || row >= document.sampleRowCount())
            continue;
        Step step{row, std::string(document.sampleRow(row).guid()), 0};
        step.users = instrumentsUsing(document, step.guid);
        steps.push_back(std::move(step));
    }
    return steps;
}

int instrumentsUsing(const Document& document, const std::string& guid)
{
    int users = 0;
    for (int i = 0; i < document.instrumentCount(); ++i) {
        const InstrumentRow& row = document.instrument(i);
        if (row.isInstrument() && guidlist::contains(row.guids(), guid))
            ++users;
    }
    return users;
}

namespace {

std::string nameOf(const Document& document, const std::string& guid)
{
    const int row = document.GetInstIndex(guid);
    if (row >= 0)
        return std::string(document.sampleRow(row).name());
    const SampleSettingsConstPtr record = document.recordForGuid(guid);
    return record ? record->sampleName : std::string();
}

}

int stripEverywhere(Document& document, const std::string& guid)
{
    int changed = 0;
    for (int i = 0; i < document.instrumentCount(); ++i) {
        const InstrumentRow& instrument = document.instrument(i);
        if (!instrument.isInstrument() || !guidlist::contains(instrument.guids(), guid))
            continue;
        const std::vector<std::string> guids = guidlist::split(instrument.guids());
        const std::vector<std::string> names = guidlist::split(instrument.files());
        // Names pair with guids by position only when the counts agree. Taking b out of "a:b:c"
        // with names "x:y:z" leaves "a:c" and "x:z"; with names "x:y", both remaining names are
        // looked up through nameOf.
        const bool namesMatch = names.size() == guids.size();
        std::vector<std::string> keptGuids, keptNames;
        for (size_t k = 0; k < guids.size(); ++k) {
            if (guids[k] == guid)
                continue;
            keptGuids.push_back(guids[k]);
            keptNames.push_back(namesMatch ? names[k] : nameOf(document, guids[k]));
        }
        document.setInstrumentCell(i, InstrumentRow::Guids, guidlist::join(keptGuids));
        document.setInstrumentCell(i, InstrumentRow::Files, guidlist::join(keptNames));
        ++changed;
    }
    return changed;
}

bool remove(Document& document, const Step& step, bool strip)
{
    // A step may have gone stale since it was planned, so the row must still hold the planned guid
    // before anything is touched.
    if (step.row < 0 || step.row >= document.sampleRowCount() || document.sampleRow(step.row).guid() != step.guid)
        return false;
    if (strip)
        stripEverywhere(document, step.guid);
    document.removeSample(step.row);
    return true;
}

}
