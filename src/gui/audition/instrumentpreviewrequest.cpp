/*
 * Turns the document's sample rows and the selected instrument into calls on a bank creator. One
 * pass over the rows decides which samples go in and numbers them, the preset's zones are then
 * expressed in those numbers, and a second pass adds the samples in the same order. The zone
 * numbers are right only as long as both passes visit the rows alike.
 */
#include "gui/audition/instrumentpreviewrequest.h"

#include "engine/build/instrumentnamefield.h"
#include "engine/core/exceptions.h"
#include "engine/core/libraryfolder.h"
#include "engine/core/numbertext.h"
#include "engine/document/document.h"
#include "engine/document/guidlist.h"
#include "engine/soundfont/sf2creator.h"

#include <system_error>

namespace instrumentpreview {

std::string presetName(const std::string& name)
{
    return instrumentNameField(name);
}

namespace {

bool libraryFileExists(const std::optional<LibraryFolder>& library, std::string_view name)
{
    if (!library)
        return false;
    // The error_code overload makes an unreadable path count as a missing file instead of throwing
    // out of the fill.
    std::error_code ec;
    const auto file = library->child(name);
    return file && std::filesystem::is_regular_file(*file, ec);
}

}

Filled fill(SF2Creator& creator, const Document& document, int selectedRow, const std::string& bankName)
{
    Filled filled;
    const int displayed = document.displayedRowCount();
    // With no instruments displayed the selection isn't checked, and the bank gets its samples
    // without a preset.
    if (displayed > 0 && (selectedRow < 0 || selectedRow >= displayed))
        throw OutOfBoundsException("InstrumentsLBox.ListIndex");

    // Position of each sample row in the bank's sample lists (1-based), 0 when left out.
    const auto library = LibraryFolder::library();
    std::vector<int> position(size_t(document.sampleRowCount()), 0);
    int kept = 0;
    for (int row = 0; row < document.sampleRowCount(); ++row) {
        const SampleRow& r = document.sampleRow(row);
        // Of three rows with the middle one unresolved, the positions become 1, 0, 2 and the
        // middle row is reported as skipped; the kept rows are later zones 0 and 1.
        if (libraryFileExists(library, r.name()) && document.recordForRow(row))
            position[size_t(row)] = ++kept;
        else
            filled.skippedRows.push_back(row);
    }

    creator.SetSoundFontBankName(bankName);
    creator.SetSoundcard("EMU8000");
    creator.SetOriginalPitch(60);

    if (displayed > 0) {
        const Document::DisplayedRow shown = document.displayedRow(selectedRow);
        if (shown.isInstrument()) {
            const std::vector<std::string> guids = guidlist::split(document.cell(shown.instrument, 2));
            filled.guids = int(guids.size());
            std::vector<int> zones;
            for (const std::string& guid : guids) {
                const int row = document.GetInstIndex(guid);
                // A guid without a row, or with a row left out above, is dropped. One listed twice
                // gives two zones on the same sample. The subtraction turns the 1-based position
                // into the creator's 0-based index.
                if (row >= 0 && position[size_t(row)] > 0)
                    zones.push_back(position[size_t(row)] - 1);
            }
            filled.zones = int(zones.size());
            // An instrument whose samples all fail to resolve gets no preset, but the samples of
            // the other rows still go in.
            if (!zones.empty()) {
                creator.SetPresetArray(presetName(document.cell(shown.instrument, 0)));
                creator.SetPresetInstCountArray(int32_t(zones.size()));
                for (int zone : zones)
                    creator.SetPresetIndexArray(zone);
                filled.preset = true;
            }
        }
    }

    // Each kept row makes one call to every setter, so the creator's parallel lists grow in step.
    for (int row = 0; row < document.sampleRowCount(); ++row) {
        if (position[size_t(row)] == 0)
            continue;
        const SampleRow& r = document.sampleRow(row);
        creator.SetBlibFileArray(std::string(r.name()));
        creator.SetSampleKeyboardRange(ValInt32(r.cell(SampleRow::Low)), ValInt32(r.cell(SampleRow::High)),
                                       ValInt32(r.cell(SampleRow::Base)));
        creator.SetSampleLoop(ValInt32(r.cell(SampleRow::Loop)));
        creator.SetSampleReverb(ValInt32(r.cell(SampleRow::Reverb)));
        creator.SetSamplePan(ValInt32(r.cell(SampleRow::Pan)));
        creator.SetSampleLoopStart(Val(r.cell(SampleRow::LoopStartText)));
        creator.SetSampleLoopEnd(Val(r.cell(SampleRow::LoopEndText)));
        // The preview bank is built from copies: the document may change while it is written.
        const SampleSettingsConstPtr record = document.recordForRow(row);
        // A missing record would still take a slot as null, which keeps the later settings lined
        // up with their samples.
        creator.currentSamplesSettings.push_back(record ? std::make_shared<SampleSettings>(*record) : nullptr);
    }
    return filled;
}

}
