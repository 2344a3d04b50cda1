/*
 * Keeps a sound bank as three lists: instrument rows whose cells carry colon-separated guid and
 * name lists, sample rows in display order, and sample records in the order they were added. Two
 * hash maps lead from a guid to its record and to its row, so a method that adds, removes or
 * reorders entries must renew them before observers are told it is done. Insertions, removals and
 * reorderings are announced once before and once after the change. The instrument list as
 * displayed is a cache that instrument changes mark stale and the next read rebuilds. A bulk load
 * appends first, then leaves trimming, sorting and the build state to one call at the end.
 */
#include "engine/document/document.h"

#include "engine/core/exceptions.h"
#include "engine/core/numbertext.h"
#include "engine/core/vnglobals.h"
#include "engine/document/asciicase.h"
#include "engine/document/documentnumbers.h"
#include "engine/document/guidlist.h"

#include <algorithm>

namespace {

std::string loopCell(double loop)
{
    // Zero and negative values both read as disabled.
    return loop > 0 ? "Enabled" : "Disabled";
}

std::string reverbCell(double reverb)
{
    return docnum::format(reverb, "##") + "%";
}

}

Document::Document() = default;

void Document::addObserver(DocumentObserver* observer)
{
    // Null and already registered observers are ignored, so an observer hears a notice once
    // however often it was added. The list holds plain pointers and does not own them, so an
    // observer has to be removed before it is destroyed.
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void Document::removeObserver(DocumentObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

template <typename F>
void Document::notify(F&& f)
{
    // The loop runs over a copy because an observer may add or remove observers while it handles
    // the notice, which would invalidate iterators into m_observers. Such changes take effect from
    // the next notice.
    const auto observers = m_observers;
    for (DocumentObserver* o : observers)
        f(*o);
}

void Document::notifyState()
{
    notify([](DocumentObserver& o) { o.documentStateChanged(); });
}

void Document::checkInstrument(int index) const
{
    // The negative test matters as much as the upper one: callers cast the index to size_t
    // afterwards, which would turn -1 into a huge position.
    if (index < 0 || index >= instrumentCount())
        throw OutOfBoundsException("instrument row " + std::to_string(index));
}

void Document::checkSampleRow(int row) const
{
    if (row < 0 || row >= sampleRowCount())
        throw OutOfBoundsException("sample row " + std::to_string(row));
}

// ---------------------------------------------------------------- instruments

const InstrumentRow& Document::instrument(int index) const
{
    checkInstrument(index);
    // The reference points into the vector, so it lasts only until instrument rows are inserted or
    // removed.
    return m_instruments[static_cast<size_t>(index)];
}

const std::string& Document::cell(int instrumentIndex, int column) const
{
    checkInstrument(instrumentIndex);
    if (column < 0 || column >= InstrumentRow::kCells)
        throw OutOfBoundsException("instrument list column " + std::to_string(column));
    return m_instruments[static_cast<size_t>(instrumentIndex)].cells[static_cast<size_t>(column)];
}

void Document::setInstrumentCell(int index, int column, std::string text)
{
    checkInstrument(index);
    if (column < 0 || column >= InstrumentRow::kCells)
        throw OutOfBoundsException("instrument list column " + std::to_string(column));
    m_instruments[static_cast<size_t>(index)].cells[static_cast<size_t>(column)] = std::move(text);
    // The displayed cache stores offsets into the guid and name texts, and a new text can shift
    // them. It is marked stale before the notice, because an observer may read displayed rows from
    // inside its handler.
    m_displayedValid = false;
    notify([&](DocumentObserver& o) { o.rowsChanged(DocumentList::Instruments, index, index); });
}

void Document::setInstrumentExpanded(int index, bool expanded)
{
    checkInstrument(index);
    auto& row = m_instruments[static_cast<size_t>(index)];
    // Setting the state a row already has sends no notice and keeps the displayed cache.
    if (row.expanded == expanded)
        return;
    row.expanded = expanded;
    m_displayedValid = false;
    notify([&](DocumentObserver& o) { o.rowsChanged(DocumentList::Instruments, index, index); });
}

int Document::appendInstrument(InstrumentRow row)
{
    // The count before the insertion is the index the new row gets: with three rows present, the
    // new one is row 3.
    const int at = instrumentCount();
    insertInstrument(at, std::move(row));
    return at;
}

void Document::insertInstrument(int position, InstrumentRow row)
{
    // A position equal to the row count is allowed and appends. The check stands before the first
    // notice, so an exception can't leave observers with an announced insertion that never
    // finishes.
    if (position < 0 || position > instrumentCount())
        throw OutOfBoundsException("instrument row " + std::to_string(position));
    notify([&](DocumentObserver& o) { o.rowsAboutToBeInserted(DocumentList::Instruments, position, position); });
    m_instruments.insert(m_instruments.begin() + position, std::move(row));
    m_displayedValid = false;
    notify([&](DocumentObserver& o) { o.rowsInserted(DocumentList::Instruments, position, position); });
}

void Document::removeInstruments(int first, int last)
{
    // An empty range returns before the index checks, so it is not an error even when its numbers
    // lie outside the list.
    if (first > last)
        return;
    checkInstrument(first);
    checkInstrument(last);
    notify([&](DocumentObserver& o) { o.rowsAboutToBeRemoved(DocumentList::Instruments, first, last); });
    // Both ends belong to the range while erase takes an exclusive end, hence the added 1: first 2
    // and last 4 remove three rows.
    m_instruments.erase(m_instruments.begin() + first, m_instruments.begin() + last + 1);
    m_displayedValid = false;
    notify([&](DocumentObserver& o) { o.rowsRemoved(DocumentList::Instruments, first, last); });
}

void Document::CreateNewPresetFull(const std::string& name, int32_t bank, int32_t preset, const std::string& guids,
                                   const std::string& names, Adding adding)
{
    if (adding == Adding::Single)
        VNLogAction("SFDocWindow Method: CreateNewPreset");
    InstrumentRow row;
    row.cells[InstrumentRow::Name] = name;
    row.cells[InstrumentRow::Kind] = "i";
    row.cells[InstrumentRow::Guids] = guids;
    row.cells[InstrumentRow::Files] = names;
    row.cells[InstrumentRow::Bank] = docnum::integer(bank);
    row.cells[InstrumentRow::Preset] = docnum::integer(preset);
    appendInstrument(std::move(row));
    // The refresh has to follow the append, since it counts the rows now present. Observers of the
    // insertion still read the earlier build state.
    if (adding == Adding::Single)
        updateBuildState();
}

// Turns each guid into its row number, sorts the numbers and writes both lists anew from those
// rows. With A in row 5, B in row 2 and no row for X, the list A:X:B gives the rows 5 and 2,
// sorted 2 and 5, and becomes B:A. A guid listed twice yields its row twice and so stays twice.
void Document::SortTheSamples(int instrumentIndex)
{
    VNLogAction("SFDocWindow Method: SortTheSamples");
    const InstrumentRow& inst = instrument(instrumentIndex);
    if (inst.guids().empty())
        return;
    std::vector<int> rows;
    for (const std::string& g : guidlist::split(inst.guids())) {
        const int r = GetInstIndex(g);
        if (r != -1)
            rows.push_back(r);
    }
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> guids, names;
    guids.reserve(rows.size());
    names.reserve(rows.size());
    for (int r : rows) {
        guids.emplace_back(m_rows[static_cast<size_t>(r)].guid());
        names.emplace_back(m_rows[static_cast<size_t>(r)].name());
    }
    // Both cells are rewritten from the same row order, which keeps the name at a given place
    // belonging to the guid at that place.
    auto& row = m_instruments[static_cast<size_t>(instrumentIndex)];
    row.cells[InstrumentRow::Guids] = guidlist::join(guids);
    row.cells[InstrumentRow::Files] = guidlist::join(names);
    m_displayedValid = false;
    notify([&](DocumentObserver& o) { o.rowsChanged(DocumentList::Instruments, instrumentIndex, instrumentIndex); });
}

bool Document::VerifyBuildState() const
{
    VNLogAction("SFDocWindow Method: VerifyBuildState");
    // The flag carries over from row to row: once a row of the instrument kind has been seen, a
    // filled guid list in that row or in a later one is enough. A filled list that stands before
    // the first instrument row does not count.
    bool haveInstrument = false;
    for (const InstrumentRow& row : m_instruments) {
        if (row.isInstrument())
            haveInstrument = true;
        if (haveInstrument && !row.guids().empty())
            return true;
    }
    return false;
}

int32_t Document::countInstruments() const
{
    return static_cast<int32_t>(std::count_if(m_instruments.begin(), m_instruments.end(),
                                              [](const InstrumentRow& r) { return r.isInstrument(); }));
}

// These two values are written nowhere else, so inserting, removing or clearing instrument rows
// directly leaves them as they were until this runs. canAddInstrument reads the stored count, not
// the current one.
void Document::updateBuildState()
{
    m_timetobuild = VerifyBuildState();
    m_numberOfInstrumentsInBank = countInstruments();
}

int Document::boundInstrumentLists()
{
    // The limit is the number of records, and a list with exactly that many fields is still left
    // alone. With records A, B and C, the five fields A:X:B:A:Y exceed 3 and become A:B:A, while
    // X:Y stays as it is.
    const size_t bound = m_records.size();
    int cut = 0;
    for (int i = 0; i < instrumentCount(); ++i) {
        InstrumentRow& row = m_instruments[static_cast<size_t>(i)];
        if (guidlist::count(row.guids()) <= bound)
            continue;
        std::string guids, names, guid;
        bool first = true;
        guidlist::Cursor guidFields(row.guids()), nameFields(row.files());
        while (const auto g = guidFields.next()) {
            // The name cursor must advance for dropped guids too, before the test below skips
            // them. With guids X:A, names Foo:Bar and a record for A alone, this keeps A with Bar;
            // advancing after the test would pair A with Foo.
            const auto n = nameFields.next();
            // The map is searched by std::string, so the field is copied into one string that is
            // reused across the loop.
            guid.assign(*g);
            if (m_recordByGuid.count(guid) == 0)
                continue;
            // Separators follow the number of kept fields, not whether the text so far is empty,
            // and go into both lists together. A guid without a name therefore leaves an empty
            // name field and the later names keep their places.
            if (!first) {
                guids += ':';
                names += ':';
            }
            first = false;
            guids += guid;
            if (n)
                names += *n;
        }
        // The cells are replaced only after the loop, because the cursors read their fields
        // straight from the old texts.
        row.cells[InstrumentRow::Guids] = std::move(guids);
        row.cells[InstrumentRow::Files] = std::move(names);
        m_displayedValid = false;
        notify([&](DocumentObserver& o) { o.rowsChanged(DocumentList::Instruments, i, i); });
        ++cut;
    }
    return cut;
}

// ---------------------------------------------------------------- displayed rows

void Document::rebuildDisplayed() const
{
    // Flattens the instrument list into displayed rows. An expanded instrument with three guids
    // followed by a collapsed one gives the pairs (0,-1), (0,0), (0,1), (0,2) and (1,-1), where -1
    // marks the instrument's own row.
    m_displayed.clear();
    for (int i = 0; i < instrumentCount(); ++i) {
        m_displayed.push_back({{i, -1}});
        const InstrumentRow& row = m_instruments[static_cast<size_t>(i)];
        if (!row.expanded)
            continue;
        const std::string_view guids = row.guids(), names = row.files();
        guidlist::Cursor guidFields(guids), nameFields(names);
        int k = 0;
        while (const auto guid = guidFields.next()) {
            DisplayedEntry e{{i, k++}};
            // The field points into the cell's text, so the pointer difference is its offset
            // there. In A1:B22 the second guid is stored as offset 3, length 3.
            e.guidAt = static_cast<size_t>(guid->data() - guids.data());
            e.guidLength = guid->size();
            // When the name list is shorter than the guid list, offset and length stay 0 and the
            // child row shows an empty name.
            if (const auto name = nameFields.next()) {
                e.nameAt = static_cast<size_t>(name->data() - names.data());
                e.nameLength = name->size();
            }
            m_displayed.push_back(e);
        }
    }
    m_displayedValid = true;
}

int Document::displayedRowCount() const
{
    // This is the one place that refreshes the cache. displayedRow comes through here for its
    // range check, so the cache is current before it is indexed.
    if (!m_displayedValid)
        rebuildDisplayed();
    return static_cast<int>(m_displayed.size());
}

Document::DisplayedRow Document::displayedRow(int row) const
{
    if (row < 0 || row >= displayedRowCount())
        throw OutOfBoundsException("instrument list row " + std::to_string(row));
    return m_displayed[static_cast<size_t>(row)].row;
}

std::string Document::displayedCell(int row, int column) const
{
    // This call checks the row and refreshes the cache, so it has to precede the direct access to
    // m_displayed further down.
    const DisplayedRow d = displayedRow(row);
    if (d.isInstrument())
        return cell(d.instrument, column);
    // A child row fills three columns, but the others are still checked against the full width: a
    // column inside it gives empty text, one outside it throws.
    if (column < 0 || column >= InstrumentRow::kCells)
        throw OutOfBoundsException("instrument list column " + std::to_string(column));
    const InstrumentRow& inst = m_instruments[static_cast<size_t>(d.instrument)];
    const DisplayedEntry& e = m_displayed[static_cast<size_t>(row)];
    switch (column) {
    case 0:
        return inst.files().substr(e.nameAt, e.nameLength);
    case 1:
        return inst.name();
    case 2:
        return inst.guids().substr(e.guidAt, e.guidLength);
    default:
        return {};
    }
}

// ---------------------------------------------------------------- samples

const SampleRow& Document::sampleRow(int row) const
{
    checkSampleRow(row);
    return m_rows[static_cast<size_t>(row)];
}

void Document::setSampleCell(int row, int column, std::string_view text)
{
    checkSampleRow(row);
    m_rows[static_cast<size_t>(row)].setCell(column, text);
    // A new guid cell can change which row is the first with the old or the new guid, so the whole
    // index is rebuilt instead of one entry being patched. The record is not touched here.
    if (column == SampleRow::Guid)
        rebuildRowIndex();
    notify([&](DocumentObserver& o) { o.rowsChanged(DocumentList::Samples, row, row); });
}

int Document::GetGUIDUndex(const std::string& guid) const
{
    auto it = m_recordByGuid.find(guid);
    return it == m_recordByGuid.end() ? -1 : it->second;
}

int Document::GetInstIndex(const std::string& guid) const
{
    VNLogAction("SFDocWindow Method: GetInstIndex");
    auto it = m_rowByGuid.find(guid);
    return it == m_rowByGuid.end() ? -1 : it->second;
}

SampleSettingsConstPtr Document::recordForGuid(const std::string& guid) const
{
    const int i = GetGUIDUndex(guid);
    // The pointer leads to the live record, not to a copy, so changes written in place later show
    // through it.
    return i < 0 ? nullptr : m_records[static_cast<size_t>(i)];
}

SampleSettingsConstPtr Document::recordForRow(int row) const
{
    return recordForGuid(std::string(sampleRow(row).guid()));
}

void Document::changeSample(int row, const SampleSettings& updated, const std::vector<CellText>& cells)
{
    checkSampleRow(row);
    // The cells are checked before anything is written. The guid column is refused because this
    // method does not renew m_rowByGuid, which a changed guid cell would require.
    for (const CellText& c : cells)
        if (c.column < 0 || c.column >= SampleRow::kColumns || c.column == SampleRow::Guid)
            throw OutOfBoundsException("sample list column " + std::to_string(c.column));
    SampleRow& r = m_rows[static_cast<size_t>(row)];
    const int index = GetGUIDUndex(std::string(r.guid()));
    if (index < 0)
        throw OutOfBoundsException("SamplesSettings");
    SampleSettings& record = *m_records[static_cast<size_t>(index)];
    // The record's own guid is set aside and put back after the assignment, so a different guid in
    // the new values cannot put m_recordByGuid out of step.
    std::string guid = std::move(record.guid);
    record = updated;
    record.guid = std::move(guid);
    for (const CellText& c : cells)
        r.setCell(c.column, c.text);
    // The notice comes after both the record and the cells are written, so an observer sees them
    // agree.
    notify([&](DocumentObserver& o) { o.rowsChanged(DocumentList::Samples, row, row); });
}

void Document::changeRecord(const SampleSettings& updated)
{
    // The record is found by the guid in the new values, so the assignment leaves its guid as it
    // was and the index needs no renewal.
    const int index = GetGUIDUndex(updated.guid);
    if (index < 0)
        throw OutOfBoundsException("SamplesSettings");
    *m_records[static_cast<size_t>(index)] = updated;
    // A record whose guid stands in no row is changed without a notice.
    if (const auto row = m_rowByGuid.find(updated.guid); row != m_rowByGuid.end())
        notify([&](DocumentObserver& o) { o.rowsChanged(DocumentList::Samples, row->second, row->second); });
}

void Document::changeRecordAt(int index, const SampleSettings& updated)
{
    if (index < 0 || index >= recordCount())
        throw OutOfBoundsException("SamplesSettings");
    // Going by position also reaches a record that shares its guid with a later one, which a
    // lookup by guid would miss.
    SampleSettings& record = *m_records[static_cast<size_t>(index)];
    std::string guid = std::move(record.guid);
    record = updated;
    record.guid = std::move(guid);
    if (const auto row = m_rowByGuid.find(record.guid); row != m_rowByGuid.end())
        notify([&](DocumentObserver& o) { o.rowsChanged(DocumentList::Samples, row->second, row->second); });
}

bool Document::setKeyAndVelocityRange(const std::string& guid, KeyRange keys, VelocityRange velocities)
{
    const int row = GetInstIndex(guid);
    if (row < 0)
        return false;
    const SampleSettingsConstPtr record = recordForGuid(guid);
    if (!record)
        throw OutOfBoundsException("SamplesSettings");
    // Works on a full copy, because changeSample replaces the whole record: the fields not set
    // here must carry their present values.
    SampleSettings updated = *record;
    updated.keyboardLow = keys.low;
    updated.keyboardBase = keys.base;
    updated.keyboardHigh = keys.high;
    updated.velocityRangeBottom = velocities.bottom;
    updated.velocityRangeTop = velocities.top;
    changeSample(row, updated,
                 {{SampleRow::Low, Format(keys.low, "#")},
                  {SampleRow::Base, Format(keys.base, "#")},
                  {SampleRow::High, Format(keys.high, "#")}});
    return true;
}

void Document::rebuildRecordIndex()
{
    m_recordByGuid.clear();
    m_recordByGuid.reserve(m_records.size());
    // Plain assignment lets a later record overwrite an earlier one with the same guid: for the
    // guids A, B, A the entry for A ends as 2.
    for (size_t i = 0; i < m_records.size(); ++i)
        m_recordByGuid[m_records[i]->guid] = static_cast<int>(i);
}

void Document::rebuildRowIndex()
{
    m_rowByGuid.clear();
    m_rowByGuid.reserve(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rowByGuid.try_emplace(std::string(m_rows[i].guid()), static_cast<int>(i));
}

void Document::setRecordGuids(const std::vector<std::string>& guids)
{
    if (guids.size() > m_records.size())
        throw OutOfBoundsException("SamplesSettings(" + std::to_string(guids.size()) + ")");
    for (size_t i = 0; i < guids.size(); ++i)
        m_records[i]->guid = guids[i];
    // The index is rebuilt after the loop because guids may trade places. When A, B become B, A,
    // both records hold B after the first step, and patching entry by entry could lose one of
    // them.
    rebuildRecordIndex();
}

// Adds the pair at the end of both lists, whatever the sort state says. A null record is refused
// before the first notice, so nothing has been announced by then.
void Document::appendRecordAndRow(SampleSettingsPtr record, SampleRow row)
{
    if (!record)
        throw NilObjectException("sample record");
    const int at = sampleRowCount();
    notify([&](DocumentObserver& o) { o.rowsAboutToBeInserted(DocumentList::Samples, at, at); });
    // The guid and the position are taken before the push_back below, which moves the pointer away
    // and raises the size.
    m_recordByGuid[record->guid] = static_cast<int>(m_records.size());
    m_records.push_back(std::move(record));
    // The row's guid is likewise read before the row is moved. An earlier row with the same guid
    // keeps its index entry.
    m_rowByGuid.try_emplace(std::string(row.guid()), at);
    row.compact();
    m_rows.push_back(std::move(row));
    notify([&](DocumentObserver& o) { o.rowsInserted(DocumentList::Samples, at, at); });
}

void Document::appendSample(SampleSettingsPtr record, SampleRow row)
{
    appendRecordAndRow(std::move(record), std::move(row));
}

namespace {

// What both ways of adding a sample share: a new record with the guid (when one is given), name,
// keys, loop mode, reverb and pan, and the row's name, key, loop, reverb and guid cells. Each
// caller adds its own fields and the pan cell, whose form differs between them.
struct StartedSample {
    SampleSettingsPtr record;
    SampleRow row;
    double pan;
};

StartedSample startSample(const std::string& guid, const std::string& name, const std::string& low,
                          const std::string& high, const std::string& base, const std::string& loop,
                          const std::string& reverb, const std::string& pan)
{
    // An empty guid selects the record's default constructor, so the record, not the argument,
    // decides which guid the sample has.
    StartedSample started{guid.empty() ? std::make_shared<SampleSettings>() : std::make_shared<SampleSettings>(guid),
                          {},
                          docnum::val(pan)};
    SampleSettings& s = *started.record;
    s.sampleName = name;
    s.keyboardLow = docnum::toInt(low);
    s.keyboardHigh = docnum::toInt(high);
    s.keyboardBase = docnum::toInt(base);
    // Loop and reverb are parsed once, and the same number feeds both the record and the cell
    // text. The key cells take the given texts unchanged.
    const double loopValue = docnum::val(loop);
    s.loopEnabled = docnum::toInt(loopValue);
    const double reverbValue = docnum::val(reverb);
    s.outputReverb = docnum::toInt(reverbValue);
    s.outputPan = docnum::toInt(started.pan);

    SampleRow& row = started.row;
    row.setCell(SampleRow::Name, name);
    row.setCell(SampleRow::Low, low);
    row.setCell(SampleRow::Base, base);
    row.setCell(SampleRow::High, high);
    row.setCell(SampleRow::Loop, loopCell(loopValue));
    row.setCell(SampleRow::Reverb, reverbCell(reverbValue));
    // The guid is read back from the record, so the row finds its record even when the caller
    // passed none.
    row.setCell(SampleRow::Guid, s.guid);
    return started;
}

}

SampleSettings& Document::AddSampleToInstrumentFromOpenDoc(const OpenDocSample& v, Adding adding)
{
    if (adding == Adding::Single)
        VNLogAction("SFDocWindow Method: AddSampleToInstrument");
    StartedSample started = startSample(v.guid, v.sampleName, v.kbdLow, v.kbdHigh, v.kbdBase, v.loop, v.reverb, v.pan);
    SampleSettings& s = *started.record;
    s.envVolumeDelay = docnum::val(v.envVolumeDelay);
    s.envVolumeAttack = docnum::val(v.envVolumeAttack);
    s.envVolumeHold = docnum::val(v.envVolumeHold);
    s.envVolumeDecay = docnum::val(v.envVolumeDecay);
    s.envVolumeSustain = docnum::val(v.envVolumeSustain);
    s.envVolumeRelease = docnum::val(v.envVolumeRelease);
    s.loopStart = docnum::val(v.loopStart);
    s.loopEnd = docnum::val(v.loopEnd);
    s.numSampleFrames = v.numSampleFrames;
    s.sampleRate = v.sampleRate;
    s.envVolumeDelayLast = docnum::val(v.envVolumeDelayLast);
    s.envVolumeAttackLast = docnum::val(v.envVolumeAttackLast);
    s.envVolumeHoldLast = docnum::val(v.envVolumeHoldLast);
    s.envVolumeDecayLast = docnum::val(v.envVolumeDecayLast);
    s.envVolumeSustainLast = docnum::val(v.envVolumeSustainLast);
    s.envVolumeReleaseLast = docnum::val(v.envVolumeReleaseLast);
    s.velocityRangeBottom = docnum::toInt(v.velocityBottom);
    s.velocityRangeTop = docnum::toInt(v.velocityTop);
    s.exclusive = docnum::toInt(v.exclusive);
    s.outputChorus = 0;

    const double pan = started.pan;
    // The letter carries the side, so a negative pan is written without its sign: "30" gives "R
    // 30", while "-25" gives "L " and the decimal text of 25.
    started.row.setCell(SampleRow::Pan, pan > 0   ? "R " + v.pan
                                        : pan < 0 ? "L " + docnum::decimal(-pan)
                                                  : std::string("Center"));
    // The reference is bound before the pointer is moved. It stays valid because the record itself
    // does not move, neither when the lists grow nor when the rows are sorted.
    SampleSettings& added = *started.record;
    appendRecordAndRow(std::move(started.record), std::move(started.row));
    // Sorting can carry the new row away from the end, so the caller gets the record and not a row
    // number.
    if (adding == Adding::Single)
        sortSampleRows();
    return added;
}

SampleSettings& Document::AddSampleToDoc(const NewSample& v)
{
    VNLogAction("SFDocWindow Method: AddSampleToInstrument");
    StartedSample started =
        startSample(v.guid, v.sampleName, v.lowKey, v.highKey, v.baseKey, v.loopMode, v.reverb, v.pan);
    SampleSettings& s = *started.record;
    s.outputChorus = docnum::toInt(v.chorus);
    s.envVolumeAttack = docnum::val(v.volumeAttack);
    s.envVolumeDecay = docnum::val(v.volumeDecay);
    s.envVolumeSustain = docnum::val(v.volumeSustain);
    s.envVolumeRelease = docnum::val(v.volumeRelease);
    s.loopStart = docnum::val(v.loopStart);
    s.loopEnd = docnum::val(v.loopEnd);
    s.numSampleFrames = v.numSampleFrames;
    s.sampleRate = v.sampleRate;
    s.velocityRangeBottom = v.velocityBottom;
    s.velocityRangeTop = v.velocityTop;
    // The remembered hold, sustain and release values are not set here and keep the record's
    // defaults, as do the delay and hold times themselves.
    s.envVolumeDelayLast = 0.001;
    s.envVolumeAttackLast = 0.001;
    s.envVolumeDecayLast = 0.001;

    const double pan = started.pan;
    SampleRow& row = started.row;
    // The text is joined on as given, without a space and with its sign: "30" gives "R30" and
    // "-25" gives "L-25".
    row.setCell(SampleRow::Pan, pan > 0 ? "R" + v.pan : pan < 0 ? "L" + v.pan : std::string("Center"));
    row.setCell(SampleRow::LoopStartText, v.loopStart);
    row.setCell(SampleRow::LoopEndText, v.loopEnd);
    SampleSettings& added = *started.record;
    // No sorting follows, so the new row stays last until sortSampleRows is called.
    appendRecordAndRow(std::move(started.record), std::move(started.row));
    return added;
}

void Document::removeSample(int row)
{
    checkSampleRow(row);
    // The guid is copied because the record is looked up after the row that holds it has been
    // erased.
    const std::string guid(m_rows[static_cast<size_t>(row)].guid());
    notify([&](DocumentObserver& o) { o.rowsAboutToBeRemoved(DocumentList::Samples, row, row); });
    m_rows.erase(m_rows.begin() + row);
    const int record = GetGUIDUndex(guid);
    // A row without a record is removed alone. When several rows share the guid, the last record
    // goes and the remaining rows then find the one before it.
    if (record >= 0)
        m_records.erase(m_records.begin() + record);
    // Erasing shifts the later positions down by one, so both indexes are rebuilt before observers
    // are told. Guid lists in the instruments are left as they are.
    rebuildRecordIndex();
    rebuildRowIndex();
    notify([&](DocumentObserver& o) { o.rowsRemoved(DocumentList::Samples, row, row); });
}

void Document::removeSamples(std::vector<int> rows)
{
    // Duplicates have to go first: a row named twice would be counted twice below and take two
    // records with it.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty())
        return;
    // Checking the whole set before any notice or change means one bad row number leaves the
    // document untouched.
    for (int r : rows)
        checkSampleRow(r);
    // A single row takes the simpler path, whose notices name the exact row. Several rows may lie
    // scattered, so they are announced as a reset of the list.
    if (rows.size() == 1) {
        removeSample(rows.front());
        return;
    }
    // Each removed row takes the last remaining record of its guid.
    std::unordered_map<std::string, int> pending;
    for (int r : rows)
        ++pending[std::string(m_rows[static_cast<size_t>(r)].guid())];
    notify([](DocumentObserver& o) { o.rowsAboutToBeReset(DocumentList::Samples); });
    std::vector<bool> dropRow(m_rows.size(), false);
    for (int r : rows)
        dropRow[static_cast<size_t>(r)] = true;
    size_t keep = 0;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (!dropRow[i])
            m_rows[keep++] = std::move(m_rows[i]);
    m_rows.resize(keep);
    std::vector<bool> dropRecord(m_records.size(), false);
    // Walking backwards makes the last records of a guid go first, as repeated single removals
    // would. With records A, B, A, A and two removed rows of A, positions 3 and 2 are dropped and
    // 0 and 1 stay.
    for (size_t i = m_records.size(); i-- > 0;) {
        auto it = pending.find(m_records[i]->guid);
        if (it != pending.end() && it->second > 0) {
            --it->second;
            dropRecord[i] = true;
        }
    }
    keep = 0;
    for (size_t i = 0; i < m_records.size(); ++i)
        if (!dropRecord[i])
            m_records[keep++] = std::move(m_records[i]);
    m_records.resize(keep);
    rebuildRecordIndex();
    rebuildRowIndex();
    notify([](DocumentObserver& o) { o.rowsReset(DocumentList::Samples); });
}

void Document::clearRows()
{
    // Both lists are announced before either is emptied, since they are cleared together. Title,
    // settings, sort state and the stored build state are not reset here.
    notify([](DocumentObserver& o) {
        o.rowsAboutToBeReset(DocumentList::Instruments);
        o.rowsAboutToBeReset(DocumentList::Samples);
    });
    m_instruments.clear();
    m_rows.clear();
    m_records.clear();
    m_recordByGuid.clear();
    m_rowByGuid.clear();
    m_displayedValid = false;
    notify([](DocumentObserver& o) {
        o.rowsReset(DocumentList::Instruments);
        o.rowsReset(DocumentList::Samples);
    });
}

// ---------------------------------------------------------------- sorting

void Document::setSortState(int column, int direction)
{
    // A column outside the row becomes the unsorted state, with column and direction reset
    // together, so sortSampleRows can't be led to a cell that doesn't exist.
    if (column < 0 || column >= SampleRow::kColumns) {
        column = -1;
        direction = kSortNone;
    }
    m_sortColumn = column;
    m_sortDirection = direction;
    // Only the state is stored here; the rows keep their order until sortSampleRows runs.
    notifyState();
}

void Document::sortSampleRows()
{
    if (m_sortColumn < 0 || m_rows.size() < 2)
        return;
    const int col = m_sortColumn;
    // Only a negative direction sorts downwards. With a valid column, kSortNone orders the rows
    // upwards just as kSortAscending does.
    const bool descending = m_sortDirection < 0;
    auto less = [col](const SampleRow& a, const SampleRow& b) {
        // Keys are compared by value, since as text "36" would come before "9".
        if (col == SampleRow::Low || col == SampleRow::Base)
            return docnum::val(a.cell(col)) < docnum::val(b.cell(col));
        return asciicase::compare(a.cell(col), b.cell(col)) < 0;
    };
    // Rows already in order cause no reset notice, which spares observers from reloading the list.
    if (std::is_sorted(m_rows.begin(), m_rows.end(),
                       [&](const SampleRow& a, const SampleRow& b) { return descending ? less(b, a) : less(a, b); }))
        return;
    notify([](DocumentObserver& o) { o.rowsAboutToBeReset(DocumentList::Samples); });
    // Descending order swaps the arguments instead of reversing the result, so rows with equal
    // cells keep their present order in both directions.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [&](const SampleRow& a, const SampleRow& b) { return descending ? less(b, a) : less(a, b); });
    // Only rows have moved, so the record index still holds.
    rebuildRowIndex();
    notify([](DocumentObserver& o) { o.rowsReset(DocumentList::Samples); });
}

std::unordered_set<std::string> Document::usedGuids() const
{
    std::unordered_set<std::string> used;
    for (const InstrumentRow& row : m_instruments)
        if (row.isInstrument())
            for (std::string& g : guidlist::split(row.guids()))
                used.insert(std::move(g));
    return used;
}

// ---------------------------------------------------------------- state

void Document::setBuildSettings(const DocBuildSettings& settings)
{
    m_build = settings;
    notifyState();
}

void Document::setTitle(std::string title)
{
    m_title = std::move(title);
    notifyState();
}

void Document::setDirty(bool dirty)
{
    // An unchanged value returns early, so observers hear of real changes only; setTitle and
    // setBuildSettings notify on each call.
    if (m_dirty == dirty)
        return;
    m_dirty = dirty;
    notifyState();
}

void Document::setSaved(bool alreadySaved, std::filesystem::path file)
{
    // Both fields are stored before the single notice, so observers don't see a new saved flag
    // with the old file. The modified flag is separate and stays as it is.
    m_alreadySaved = alreadySaved;
    m_file = std::move(file);
    notifyState();
}

void Document::setDirtyPriorToEdit(bool dirty)
{
    if (m_dirtyPriorToEdit == dirty)
        return;
    m_dirtyPriorToEdit = dirty;
    notifyState();
}

void Document::setAddedToRecentItemsMenu(bool added)
{
    if (m_addedToRecentItemsMenu == added)
        return;
    m_addedToRecentItemsMenu = added;
    notifyState();
}

void Document::setChunkedOriginal(std::filesystem::path file)
{
    // The comparison must come before the move, which leaves the parameter's content unspecified.
    if (m_chunkedOriginal == file)
        return;
    m_chunkedOriginal = std::move(file);
    notifyState();
}
