/*
 * Changes the instrument rows of a Document, where an instrument keeps its sample guids and sample
 * names as two lists joined with ":", entry i of one belonging to entry i of the other. Code that
 * rewrites these lists calls repairNames first, so that positions agree, and then stores whole new
 * lists through setInstrumentCell. Functions that take several instrument rows sort them and
 * remove from the highest down, which keeps the remaining indices valid. No state is kept here
 * between calls.
 */
#include "gui/instruments/instrumentedits.h"

#include "engine/core/vnglobals.h"
#include "engine/document/asciicase.h"
#include "engine/document/document.h"
#include "engine/document/guidlist.h"

#include <algorithm>
#include <map>
#include <set>

namespace instrumentedits {

namespace {

// Sorting comes before unique, which drops only neighbouring repeats. With a count of 5, {4, 2, 2,
// -1, 9} becomes {2, 4}.
std::vector<int> sortedUnique(std::vector<int> rows, int count)
{
    std::erase_if(rows, [count](int r) { return r < 0 || r >= count; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

}

bool repairNames(Document& document, int instrument)
{
    const InstrumentRow& row = document.instrument(instrument);
    const std::vector<std::string> guids = guidlist::split(row.guids());
    // Only the number of fields is compared. Two guids beside the names "a:b" and "c" give
    // "a:b:c", three fields against two, so the list is rebuilt; equal counts are taken as
    // matching.
    if (guidlist::count(row.files()) == guids.size())
        return false;
    std::vector<std::string> names;
    names.reserve(guids.size());
    for (const std::string& guid : guids) {
        const int r = document.GetInstIndex(guid);
        if (r >= 0)
            names.emplace_back(document.sampleRow(r).name());
        else if (const SampleSettingsConstPtr record = document.recordForGuid(guid))
            names.push_back(record->sampleName);
        else
            names.emplace_back();
    }
    document.setInstrumentCell(instrument, InstrumentRow::Files, guidlist::join(names));
    return true;
}

int addSamples(Document& document, int instrument, const std::vector<int>& sampleRows)
{
    repairNames(document, instrument);
    int added = 0;
    for (int r : sampleRows) {
        const SampleRow& sample = document.sampleRow(r);
        const std::string guid(sample.guid());
        // Looked up again for each sample because the previous round may have rewritten the cells.
        // A sample row given twice is therefore found in the list the second time and not added
        // again.
        const InstrumentRow& row = document.instrument(instrument);
        if (!guidlist::contains(row.guids(), guid)) {
            // Decides for both lists whether a ":" is needed, so a first entry gets no leading
            // separator. Both new texts are built before either cell is written.
            const bool empty = row.guids().empty();
            std::string guids = empty ? guid : row.guids() + ":" + guid;
            std::string names = empty ? std::string(sample.name()) : row.files() + ":" + std::string(sample.name());
            document.setInstrumentCell(instrument, InstrumentRow::Guids, std::move(guids));
            document.setInstrumentCell(instrument, InstrumentRow::Files, std::move(names));
            ++added;
        }
    }
    // Sorting and expanding happen even when each sample was already held and the result is 0.
    if (!sampleRows.empty()) {
        document.SortTheSamples(instrument);
        document.setInstrumentExpanded(instrument, true);
    }
    document.updateBuildState();
    return added;
}

int removeInstruments(Document& document, std::vector<int> instruments)
{
    const std::vector<int> rows = sortedUnique(std::move(instruments), document.instrumentCount());
    // Highest row first: removing row 2 before row 4 would turn row 4 into row 3.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        document.removeInstruments(*it, *it);
    document.updateBuildState();
    return static_cast<int>(rows.size());
}

int removeSamples(Document& document, const std::vector<SampleRef>& samples)
{
    // Grouping lets each instrument's lists be rewritten once, with all positions referring to the
    // lists as they were before. Removing one by one would shift the later positions. The set
    // drops repeats, and a position past the end matches nothing and is not counted.
    std::map<int, std::set<int>> byInstrument;
    for (const SampleRef& s : samples)
        if (s.instrument >= 0 && s.instrument < document.instrumentCount() && s.position >= 0)
            byInstrument[s.instrument].insert(s.position);
    int removed = 0;
    for (const auto& [instrument, positions] : byInstrument) {
        repairNames(document, instrument);
        const InstrumentRow& row = document.instrument(instrument);
        const std::vector<std::string> guids = guidlist::split(row.guids());
        const std::vector<std::string> names = guidlist::split(row.files());
        std::vector<std::string> keptGuids, keptNames;
        for (size_t i = 0; i < guids.size(); ++i) {
            if (positions.count(static_cast<int>(i))) {
                ++removed;
                continue;
            }
            keptGuids.push_back(guids[i]);
            keptNames.push_back(i < names.size() ? names[i] : std::string());
        }
        document.setInstrumentCell(instrument, InstrumentRow::Guids, guidlist::join(keptGuids));
        document.setInstrumentCell(instrument, InstrumentRow::Files, guidlist::join(keptNames));
    }
    document.updateBuildState();
    return removed;
}

// Example: moving rows {1, 3} of A B C D E to position 2 takes out D, then B, leaving A C E.
// Reading the taken rows backwards inserts B at 2 and D at 3, giving A C B D E and the result 2.
int moveInstruments(Document& document, std::vector<int> instruments, int position)
{
    const std::vector<int> rows = sortedUnique(std::move(instruments), document.instrumentCount());
    // Collapsing comes before the rows are copied, so the copies go back collapsed as well. It
    // happens even when no valid row was given.
    for (int i = document.instrumentCount() - 1; i >= 0; --i)
        document.setInstrumentExpanded(i, false);
    if (rows.empty())
        return -1;
    std::vector<InstrumentRow> taken;
    taken.reserve(rows.size());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        taken.push_back(document.instrument(*it));
        document.removeInstruments(*it, *it);
    }
    // Clamped against the count after the removal, since the position refers to the shortened
    // list.
    const int first = std::clamp(position, 0, document.instrumentCount());
    int at = first;
    for (auto it = taken.rbegin(); it != taken.rend(); ++it)
        document.insertInstrument(at++, std::move(*it));
    return first;
}

int renameSample(Document& document, int instrument, const std::string& guid, const std::string& newName)
{
    repairNames(document, instrument);
    const InstrumentRow& row = document.instrument(instrument);
    const std::vector<std::string> guids = guidlist::split(row.guids());
    if (guids.empty())
        return 0;
    std::vector<std::string> names = guidlist::split(row.files());
    // Makes each guid position a valid index into the names, whatever split returned.
    names.resize(guids.size());
    int changed = 0;
    for (size_t i = 0; i < guids.size(); ++i)
        if (guids[i] == guid) {
            names[i] = newName;
            ++changed;
        }
    if (changed > 0)
        document.setInstrumentCell(instrument, InstrumentRow::Files, guidlist::join(names));
    return changed;
}

// The loop does not stop at a match, so among instruments of equal name the one furthest down
// wins.
int lastInstrumentNamed(const Document& document, const std::string& name)
{
    int found = -1;
    for (int i = 0; i < document.instrumentCount(); ++i)
        if (document.instrument(i).isInstrument() && asciicase::equal(document.instrument(i).name(), name))
            found = i;
    return found;
}

}
