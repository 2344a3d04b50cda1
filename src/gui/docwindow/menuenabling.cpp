/*
 * Works out from a snapshot of the window which menu items are on, what some of them read and how
 * the toolbar ends up. The pass copies the incoming toolbar into its result and then runs numbered
 * steps that write to two maps and to that copy. A later write replaces an earlier one, and some
 * steps read toolbar values that others write, so moving a step can change the outcome. The
 * lookups at the end tell an item that was switched off from one that no step touched.
 */
#include "gui/docwindow/menuenabling.h"

#include <algorithm>

namespace {

// One object serves one pass. It keeps a reference to the input, which must stay alive until run
// has returned its copy of the result.
class Pass {
public:
    // Toolbar values that no step writes, such as RemoveSmplPBtnBevel, come out as they went in.
    explicit Pass(const MenuPassInput& in) : in(in) { out.toolbar = in.toolbar; }

    MenuPassResult run()
    {
        const bool lists = in.page == 0;
        const int n = in.librarySelected;
        // Counts selected rows of both kinds: an instrument selected together with two of its
        // sample rows makes 3.
        int instSelected = 0;
        for (const auto& row : in.instrumentRows)
            instSelected += row.selected ? 1 : 0;
        const int instRows = static_cast<int>(in.instrumentRows.size());
        auto& tb = out.toolbar;

        // 1-3
        enable("EditPaste", true);
        enable("FileSaveAs", true);
        // There is no else branch: for an unmodified document the save item gets no entry, which
        // is not the same as being disabled.
        if (in.dirty) {
            enable("FileSaveDocument", true);
            out.setModifiedMark = true;
        }
        for (const char* item : {"ExportCommaDelimited", "ExportTabDelimited", "ExportPlainText", "ExportHTML"})
            enable(item, true);

        // 4: Select All and Copy
        if (in.sampleRows >= 1 && in.smplListBoxHasFocus) {
            selectAll("Select All Samples", true);
            enable("EditKopy", false);
        } else if (in.instListBoxHasFocus && instRows == 0) {
            selectAll("Select All", false);
            enable("EditKopy", false);
        } else if (in.instListBoxHasFocus) {
            selectAll("Select All Instruments", true);
            enable("EditKopy", instSelected >= 1);
        } else if (in.libraryHasFocus && in.libraryRows == 0) {
            selectAll("Select All", false);
            enable("EditKopy", false);
        } else if (in.libraryHasFocus) {
            selectAll("Select All Library Samples", true);
            enable("EditKopy", false);
        } else {
            enable("EditSelectAll", false);
        }

        // 5
        if (in.timetobuild)
            enable("FileBuildSoundBank", true);

        // 6: the page
        if (!lists) {
            // No later step writes InstrumentNewInstrument, so off the lists page it ends disabled
            // here.
            for (const char* item :
                 {"InstrumentNewInstrument", "InstrumentEditInst", "InstrumentRemoveInst", "InstrumentRemoveSample",
                  "SampleEditSample", "SampleRemoveSample", "SampleAddSample"})
                enable(item, false);
        } else {
            // Instruments only: the open instruments' sample rows are no instruments.
            const auto instruments =
                std::count_if(in.instrumentRows.begin(), in.instrumentRows.end(),
                              [](const MenuPassInput::InstrumentRow& r) { return r.isInstrument; });
            // The toolbar value comes first because the menu item on the next line takes it over.
            tb.AddInstPBtnBevel = instruments <= 128;
            enable("InstrumentNewInstrument", tb.AddInstPBtnBevel);
            // These three start from the incoming toolbar, and step 13 overrules them only in
            // part. If only sample rows are selected in the focused instrument list, it leaves
            // InstrumentEditInst and InstrumentRemoveInst as set here; if only instruments are
            // selected, it leaves InstrumentRemoveSample.
            enable("InstrumentEditInst", tb.PreviewInstButton);
            enable("InstrumentRemoveInst", tb.RemoveInstPBtnBevel);
            enable("InstrumentRemoveSample", tb.RemoveSmplPBtnBevel);
            text("LibraryRemove", n >= 2 ? "Remove Audio Files" : "Remove Audio File");
            text("LibraryExportAudio", n >= 2 ? "Export Audio Files" : "Export Audio File");
            // Step 12 writes LibraryRemove and LibraryAdd again. LibraryExportAudio is written
            // only here, so it follows the library selection whether or not the library has the
            // focus.
            for (const char* item : {"LibraryRemove", "LibraryAdd", "LibraryExportAudio"})
                enable(item, n >= 1);
            text("LibraryAdd", n >= 2 ? "Add Audio Files to Samples" : "Add Audio File to Samples");
            tb.RemoveButton1 = true;
        }

        // 7: the library list's change brings the sample toolbar items in line
        tb.AddButton = lists;
        tb.AddButton2 = lists;
        // ToolbarEditSample gets its final value here: on only on the lists page with a sample
        // selected. RemoveButton is settled by step 11, which writes it in both of its branches.
        if (in.samplesSelected >= 1) {
            if (lists) {
                tb.ToolbarEditSample = true;
            } else {
                tb.ToolbarEditSample = false;
                tb.RemoveButton = false;
            }
        } else {
            tb.ToolbarEditSample = false;
            tb.RemoveButton = false;
        }

        // 8: the removal items' texts, from the toolbar as it stands now
        std::string removeInst =
            tb.RemoveInstPBtnBevel && instSelected >= 2 ? "Remove Instruments" : "Remove Instrument";
        // Both texts must be chosen before step 13, which may change RemoveInstPBtnBevel; behind
        // it, the same input could give another wording.
        std::string removeSample = tb.RemoveSmplPBtnBevel && instSelected >= 2 ? "Remove Samples From Instrument"
                                                                               : "Remove Sample From Instrument";
        if (in.removalWarning) {
            removeInst += "...";
            removeSample += "...";
        }
        text("InstrumentRemoveInst", removeInst);
        text("InstrumentRemoveSample", removeSample);

        // 9
        for (const char* item : {"FileClose", "LibraryImportfromSoundBank", "LibraryShowHideLibrary", "LibraryImport"})
            enable(item, true);

        // 10: sample editing items by the sample selection
        const bool several = in.samplesSelected >= 2;
        // The plural needs the lists page as well: 3 selected samples read "Edit Samples…" on page
        // 0 but "Edit Sample…" on page 1.
        text("SampleEditSample", lists && several ? "Edit Samples…" : "Edit Sample…");
        text("SampleRemoveSample", lists && several ? "Remove Samples" : "Remove Sample");
        // Step 11 sets this item and the next again in both of its branches, so without the sample
        // list's focus they end disabled even with samples selected. The two texts above stay.
        enable("SampleEditSample", lists && in.samplesSelected >= 1);
        enable("SampleRemoveSample", lists && in.samplesSelected >= 1);

        // 11: the sample list's focus
        if (lists && in.smplListBoxHasFocus) {
            // Adding needs a selection on both sides. With 3 samples and no instrument row
            // selected the item is off and its text is singular, since the plural below depends on
            // this flag too.
            const bool both = in.samplesSelected >= 1 && instSelected >= 1;
            enable("SampleAddSample", both);
            text("SampleAddSample", both && several ? "Add Samples To Instrument" : "Add Sample To Instrument");
            const bool any = in.samplesSelected >= 1;
            enable("SampleEditSample", any);
            enable("SampleRemoveSample", any);
            tb.RemoveButton = any;
        } else {
            enable("SampleAddSample", false);
            // Here the text follows the sample count alone, although the item is off.
            text("SampleAddSample", several ? "Add Samples To Instrument" : "Add Sample To Instrument");
            enable("SampleEditSample", false);
            enable("SampleRemoveSample", false);
            tb.RemoveButton = false;
        }

        // 12: the library's focus
        if (lists && in.libraryHasFocus) {
            enable("LibraryRemove", n >= 1);
            enable("LibraryAdd", n >= 1);
            // Preview takes exactly one file: with 2 selected, removing and adding are on while
            // this is off.
            enable("LibraryPreview", n == 1);
        } else {
            enable("LibraryRemove", false);
            enable("LibraryAdd", false);
            enable("LibraryPreview", false);
        }

        // 13: the instrument list's focus
        if (lists && in.instListBoxHasFocus && instSelected >= 1) {
            // Rows only switch things on, so a selection of an instrument and a sample row enables
            // the items of both kinds, and the direction of the loop does not affect the result.
            for (int row = instRows - 1; row >= 0; --row) {
                const auto& r = in.instrumentRows[static_cast<size_t>(row)];
                if (!r.selected)
                    continue;
                if (r.isInstrument) {
                    enable("InstrumentEditInst", true);
                    enable("InstrumentRemoveInst", true);
                    tb.PreviewInstButton = true;
                    tb.RemoveInstPBtnBevel = true;
                } else {
                    // Only the menu item changes; the toolbar's RemoveSmplPBtnBevel keeps its
                    // incoming value.
                    enable("InstrumentRemoveSample", true);
                }
            }
        } else {
            enable("InstrumentEditInst", false);
            enable("InstrumentRemoveInst", false);
            enable("InstrumentRemoveSample", false);
            tb.PreviewInstButton = false;
            tb.RemoveInstPBtnBevel = false;
        }

        // 14: the keyboard mode items by page
        enable("InstrumentMIDI", in.page == 2);
        enable("SamplePreviewMode", in.page == 1);
        enable("SampleSelectionMode", in.page == 1);
        enable("SampleMIDI", in.page == 1);
        return out;
    }

private:
    // Assigning through operator[] adds the item or replaces its value, which is how a later step
    // overrules an earlier one.
    void enable(const std::string& item, bool on) { out.enabled[item] = on; }
    void text(const std::string& item, const std::string& t) { out.texts[item] = t; }
    void selectAll(const char* t, bool on)
    {
        text("EditSelectAll", t);
        enable("EditSelectAll", on);
    }

    const MenuPassInput& in;
    MenuPassResult out;
};

} // namespace

std::optional<bool> MenuPassResult::isEnabled(const std::string& item) const
{
    const auto it = enabled.find(item);
    // Empty means that the pass did not touch the item, which a caller must keep apart from false,
    // an item switched off.
    return it == enabled.end() ? std::nullopt : std::optional<bool>(it->second);
}

std::optional<std::string> MenuPassResult::text(const std::string& item) const
{
    const auto it = texts.find(item);
    return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
}

MenuPassResult runMenuPass(const MenuPassInput& input)
{
    return Pass(input).run();
}
