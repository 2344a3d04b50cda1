#pragma once
// A sound-bank document, free of any window: its instrument rows, its sample rows in display
// order, one SampleSettings record per sample (found by guid), its build settings, the sample
// list's sort state, and its title, file and modified state. Every change goes through a method
// that keeps rows, records and the guid indexes in step and tells the observers.
#include "engine/core/samplesettings.h"
#include "engine/document/docbuildsettings.h"
#include "engine/document/documentobserver.h"
#include "engine/document/instrumentrow.h"
#include "engine/document/samplerecords.h"
#include "engine/document/samplerow.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class Document {
public:
    // Sort direction codes of the sample list, as stored in documents.
    static constexpr int kSortNone = 0;
    static constexpr int kSortAscending = 1;
    static constexpr int kSortDescending = -1;
    // The name of a sample whose document gives it none.
    static constexpr const char* kUnnamedSample = "Sound";

    // The values an opened document hands over for one sample, in the order the readers pass
    // them: texts converted here, frames and rate already integers.
    struct OpenDocSample {
        std::string guid, sampleName, kbdLow, kbdHigh, kbdBase, loop, reverb, pan;
        std::string envVolumeDelay, envVolumeAttack, envVolumeHold, envVolumeDecay, envVolumeSustain, envVolumeRelease;
        std::string loopStart, loopEnd;
        int32_t numSampleFrames = 0;
        int32_t sampleRate = 44100;
        std::string envVolumeDelayLast, envVolumeAttackLast, envVolumeHoldLast, envVolumeDecayLast,
            envVolumeSustainLast, envVolumeReleaseLast;
        std::string velocityBottom, velocityTop, exclusive;
    };

    // The values of one sample added from the library, a clipboard text or a bank import.
    struct NewSample {
        std::string guid, sampleName, lowKey, highKey, baseKey, loopMode, reverb, chorus, volumeAttack, pan,
            volumeDecay, volumeSustain, volumeRelease;
        std::string spare1, spare2, spare3;
        std::string loopStart, loopEnd;
        int32_t numSampleFrames = 0;
        int32_t sampleRate = 44100;
        int32_t velocityBottom = 0;
        int32_t velocityTop = 127;
    };

    // One row of the instrument list as the window shows it: an instrument row, or (child >= 0)
    // the child row of one of an expanded instrument's samples.
    struct DisplayedRow {
        int instrument = -1;
        int child = -1;
        bool isInstrument() const { return child < 0; }
    };

    Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    void addObserver(DocumentObserver* observer);
    void removeObserver(DocumentObserver* observer);

    // ---- instruments
    int instrumentCount() const { return static_cast<int>(m_instruments.size()); }
    const InstrumentRow& instrument(int index) const;
    // Cell façade of the instrument rows (columns 0..6).
    const std::string& cell(int instrumentIndex, int column) const;
    void setInstrumentCell(int index, int column, std::string text);
    void setInstrumentExpanded(int index, bool expanded);
    int appendInstrument(InstrumentRow row);
    void insertInstrument(int position, InstrumentRow row);
    void removeInstruments(int first, int last);
    // Appends an instrument row: name, "i", guids, names, an empty spare cell, bank and preset
    // as decimal texts; then refreshes timetobuild. A reader appending a whole document passes
    // Bulk: no action line per row, and it refreshes timetobuild once at the end.
    enum class Adding { Single, Bulk };
    void CreateNewPresetFull(const std::string& name, int32_t bank, int32_t preset, const std::string& guids,
                             const std::string& names, Adding adding = Adding::Single);
    // Puts the guid and name lists of one instrument into the order of the sample list, drops
    // guids that have no sample row and takes the names from the sample rows.
    void SortTheSamples(int instrumentIndex);
    // True when some instrument holds at least one sample guid. A query: it changes nothing.
    bool VerifyBuildState() const;
    // The number of instrument rows, counted now.
    int32_t countInstruments() const;
    // Stores what VerifyBuildState and countInstruments answer now into timetobuild and
    // numberOfInstrumentsInBank. Both follow from the instrument rows, whose changes the
    // observers hear already, so storing them tells nobody.
    void updateBuildState();
    // Whether the window's New instrument command may start one more instrument.
    bool canAddInstrument() const { return m_numberOfInstrumentsInBank < 129; }

    // A reader calls this once the whole document is read, so that a list can't cost more than
    // the document holds: an instrument whose guid list has more fields than the document has
    // samples keeps only the fields that name one of them (a sample listed twice stays twice),
    // with the names at the same places. Shorter lists are kept as they stand, guids of missing
    // samples included. Returns how many lists were cut.
    int boundInstrumentLists();

    // ---- the instrument list as displayed: instrument rows, each expanded one followed by one
    // child row per sample (cells: 0 the sample's name, 1 the instrument's name, 2 its guid).
    int displayedRowCount() const;
    DisplayedRow displayedRow(int row) const;
    std::string displayedCell(int row, int column) const;

    // ---- samples
    int sampleRowCount() const { return static_cast<int>(m_rows.size()); }
    const SampleRow& sampleRow(int row) const;
    void setSampleCell(int row, int column, std::string_view text);
    // The records in the order they were added (the order documents store them), to read: a
    // record changes only through the operations below, which keep its row in step.
    SampleRecords SamplesSettings() const { return SampleRecords(m_records); }
    int recordCount() const { return static_cast<int>(m_records.size()); }
    // Index of the last record with that guid; -1 when none.
    int GetGUIDUndex(const std::string& guid) const;
    // The first sample row whose guid cell equals the guid; -1 when none.
    int GetInstIndex(const std::string& guid) const;
    // The record of a guid (the last one), or null.
    SampleSettingsConstPtr recordForGuid(const std::string& guid) const;
    // The record of a sample row, through its guid, or null.
    SampleSettingsConstPtr recordForRow(int row) const;

    // ---- changing one sample: its record and the cells of its row that show it together, with
    // one change notice for the row
    struct CellText {
        int column = 0;
        std::string text;
    };
    // Writes `updated` into the record of the sample row (the record keeps the row's guid) and
    // the given texts into the row's cells. Throws OutOfBoundsException, changing nothing, for a
    // row out of range, a cell outside the row or a row whose guid has no record.
    void changeSample(int row, const SampleSettings& updated, const std::vector<CellText>& cells = {});
    // Writes `updated` into the record with its guid (the last one); no cell changes. Throws
    // OutOfBoundsException, changing nothing, when no record has that guid.
    void changeRecord(const SampleSettings& updated);
    // Writes `updated` into the record at `index` (in the order records were added; it keeps its
    // guid), with a change notice for the row that shows it. Throws OutOfBoundsException, changing
    // nothing, for an index out of range.
    void changeRecordAt(int index, const SampleSettings& updated);
    struct KeyRange {
        int32_t low = 0, base = 0, high = 0;
    };
    struct VelocityRange {
        int32_t bottom = 0, top = 127;
    };
    // Sets the key range of the sample with that guid (its record, and cells 1 to 3 of the
    // topmost row holding the guid as list numbers: a zero shows empty) and its velocity range
    // (its record), as given, unchecked. False, changing nothing, when no row holds the guid;
    // throws OutOfBoundsException, changing nothing, when a row does but no record.
    bool setKeyAndVelocityRange(const std::string& guid, KeyRange keys, VelocityRange velocities);

    // Adds one sample read from a document: record and row, then re-sorts the sample list by
    // its sort state. A reader handing over a whole document passes Bulk: no action line per
    // sample, and it sorts once at the end (sortSampleRows), which gives the same order.
    // Returns the new record for the reader to complete with what the values don't carry, before
    // anyone else sees it.
    SampleSettings& AddSampleToInstrumentFromOpenDoc(const OpenDocSample& values, Adding adding = Adding::Single);
    // Adds one sample from the library, a clipboard text or a bank import: record and row.
    // Returns the new record, for the caller to complete before anyone else sees it.
    SampleSettings& AddSampleToDoc(const NewSample& values);
    // Appends a record and its row as given (paste, undoing a removal).
    void appendSample(SampleSettingsPtr record, SampleRow row);
    // Removes one sample row and the record its guid finds.
    void removeSample(int row);
    // Removes several sample rows and, for each, the record its guid finds, in one pass (as
    // removing them one after another would, last row first).
    void removeSamples(std::vector<int> rows);
    // Removes every instrument, sample row and record.
    void clearRows();
    // Gives the first records (in the order they were added) these guids, one each, and renews
    // the guid index once; the rows' cells stay. Throws OutOfBoundsException, changing nothing,
    // when there are more guids than records.
    void setRecordGuids(const std::vector<std::string>& guids);

    // ---- sort state of the sample list
    int sortColumn() const { return m_sortColumn; }
    int sortDirection() const { return m_sortDirection; }
    void setSortState(int column, int direction);
    // Orders the sample rows by the sort state (stable; columns 1 and 2 by number, other columns
    // by text without letter case). Does nothing when the list is not sorted.
    void sortSampleRows();

    // ---- guids of samples that some instrument holds
    std::unordered_set<std::string> usedGuids() const;

    // ---- build settings, title, file, modified and saved state
    const DocBuildSettings& buildSettings() const { return m_build; }
    void setBuildSettings(const DocBuildSettings& settings);
    const std::string& title() const { return m_title; }
    void setTitle(std::string title);
    bool dirty() const { return m_dirty; }
    void setDirty(bool dirty);
    // The modified state remembered when an editor page opened.
    bool dirtyPriorToEdit() const { return m_dirtyPriorToEdit; }
    void setDirtyPriorToEdit(bool dirty);
    bool alreadySaved() const { return m_alreadySaved; }
    // The file the document was read from or last written to; empty for none.
    const std::filesystem::path& file() const { return m_file; }
    void setSaved(bool alreadySaved, std::filesystem::path file);
    // Whether the document's file has been put among the recent documents.
    bool addedToRecentItemsMenu() const { return m_addedToRecentItemsMenu; }
    void setAddedToRecentItemsMenu(bool added);
    // What updateBuildState last stored: the document can be built, and its instrument count.
    bool timetobuild() const { return m_timetobuild; }
    int32_t numberOfInstrumentsInBank() const { return m_numberOfInstrumentsInBank; }
    // An older chunked document this document was read from, kept aside before anything is
    // written over it; empty when there is none.
    const std::filesystem::path& chunkedOriginal() const { return m_chunkedOriginal; }
    void setChunkedOriginal(std::filesystem::path file);

private:
    void notifyState();
    template <typename F>
    void notify(F&& f);
    void checkInstrument(int index) const;
    void checkSampleRow(int row) const;
    void rebuildRecordIndex();
    void rebuildRowIndex();
    void appendRecordAndRow(SampleSettingsPtr record, SampleRow row);
    void rebuildDisplayed() const;

    std::vector<InstrumentRow> m_instruments;
    std::vector<SampleRow> m_rows;
    std::vector<SampleSettingsPtr> m_records;
    std::unordered_map<std::string, int> m_recordByGuid; // last record of a guid
    std::unordered_map<std::string, int> m_rowByGuid;    // first row of a guid
    DocBuildSettings m_build;
    int m_sortColumn = -1;
    int m_sortDirection = kSortNone;
    std::string m_title;
    bool m_dirty = false;
    bool m_alreadySaved = false;
    bool m_dirtyPriorToEdit = false;
    bool m_addedToRecentItemsMenu = false;
    bool m_timetobuild = false;
    int32_t m_numberOfInstrumentsInBank = 0;
    std::filesystem::path m_file;
    std::filesystem::path m_chunkedOriginal;
    std::vector<DocumentObserver*> m_observers;
    // A displayed row and, for a child row, where its name and guid stand in the instrument's
    // lists, so that reading a child row's cells does not walk the lists again.
    struct DisplayedEntry {
        DisplayedRow row;
        size_t nameAt = 0, nameLength = 0, guidAt = 0, guidLength = 0;
    };
    mutable std::vector<DisplayedEntry> m_displayed;
    mutable bool m_displayedValid = false;
};
