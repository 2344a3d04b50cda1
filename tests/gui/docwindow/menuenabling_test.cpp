// The menu-enabling pass as a function: page, focus, selections, modified state and the toolbar
// as the pass finds them, in, enabled items, texts and toolbar states out.
#include "gui/docwindow/menuenabling.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<MenuPassInput::InstrumentRow>;

// Runs the menu pass on hand-made inputs and checks the items, texts and toolbar states it
// returns, with no window involved. Tests start from the default input of lists() and change only
// the fields their rule depends on. The result holds an entry only for items the pass has set, so
// "not set", which leaves an item as it was, is a third answer beside on and off. Toolbar states
// are input as well as output: some menu items take over the state a button had before the pass,
// which makes the order of the pass's steps visible in the results.
MenuPassInput lists()
{
    return {};
}

// The ASSERT keeps an unset item from being dereferenced. It leaves only this helper, so the
// calling test goes on with its other checks.
void expectEnabled(const MenuPassResult& r, const std::string& item, bool on)
{
    ASSERT_TRUE(r.isEnabled(item).has_value()) << item << " is not set by the pass";
    EXPECT_EQ(*r.isEnabled(item), on) << item;
}

void expectText(const MenuPassResult& r, const std::string& item, const std::string& text)
{
    ASSERT_TRUE(r.text(item).has_value()) << item;
    EXPECT_EQ(*r.text(item), text) << item;
}

TEST(MenuPass, SaveFollowsTheModifiedStateAndSetsTheMark)
{
    MenuPassInput in = lists();
    MenuPassResult clean = runMenuPass(in);
    EXPECT_FALSE(clean.isEnabled("FileSaveDocument").has_value()); // stays at its starting state: off
    EXPECT_FALSE(clean.setModifiedMark);
    expectEnabled(clean, "FileSaveAs", true);
    in.dirty = true;
    // A second run on the same input with one field changed: the result is returned afresh, so the
    // clean one above is unaffected.
    MenuPassResult dirty = runMenuPass(in);
    expectEnabled(dirty, "FileSaveDocument", true);
    EXPECT_TRUE(dirty.setModifiedMark);
}

TEST(MenuPass, NewInstrumentUpTo128Instruments)
{
    // The limit is tested on both sides: with 128 instruments one more may still be added, with
    // 129 no more. The menu item and the toolbar button must agree.
    for (int rows : {128, 129}) {
        MenuPassInput in = lists();
        in.instrumentRows.assign(static_cast<size_t>(rows), {});
        const MenuPassResult r = runMenuPass(in);
        EXPECT_EQ(r.toolbar.AddInstPBtnBevel, rows <= 128) << rows;
        expectEnabled(r, "InstrumentNewInstrument", rows <= 128);
    }
    // The sample rows of open instruments don't count.
    MenuPassInput in = lists();
    in.instrumentRows.assign(100, {});
    // The first flag is false for a sample row under an instrument. That makes 150 rows, past the
    // limit, but only 100 instruments.
    in.instrumentRows.insert(in.instrumentRows.end(), 50, {false, false});
    expectEnabled(runMenuPass(in), "InstrumentNewInstrument", true);
}

TEST(MenuPass, SelectAllAndCopyByFocus)
{
    // An empty sample list is treated differently from the other two: it leaves the text and Copy
    // unset, as no focus does, while an empty instrument list or library sets "Select All" and
    // turns Copy off.
    struct Case {
        const char* what;
        bool smpl, inst, lib;
        int sampleRows, instRows, instSelected, libraryRows;
        const char* text; // nullptr: left as it was
        bool selectAll;
        int copy; // -1 not set
    } cases[] = {
        {"samples focused", true, false, false, 3, 0, 0, 0, "Select All Samples", true, 0},
        {"empty samples focused", true, false, false, 0, 0, 0, 0, nullptr, false, -1},
        {"empty instruments", false, true, false, 0, 0, 0, 0, "Select All", false, 0},
        {"instruments, none selected", false, true, false, 0, 2, 0, 0, "Select All Instruments", true, 0},
        {"instruments, one selected", false, true, false, 0, 2, 1, 0, "Select All Instruments", true, 1},
        {"empty library", false, false, true, 0, 0, 0, 0, "Select All", false, 0},
        {"library", false, false, true, 0, 0, 0, 4, "Select All Library Samples", true, 0},
        {"no focus", false, false, false, 2, 2, 1, 2, nullptr, false, -1},
    };
    for (const Case& c : cases) {
        MenuPassInput in = lists();
        in.smplListBoxHasFocus = c.smpl;
        in.instListBoxHasFocus = c.inst;
        in.libraryHasFocus = c.lib;
        in.sampleRows = c.sampleRows;
        // The first instSelected rows are the selected ones.
        for (int i = 0; i < c.instRows; ++i)
            in.instrumentRows.push_back({true, i < c.instSelected});
        in.libraryRows = c.libraryRows;
        const MenuPassResult r = runMenuPass(in);
        SCOPED_TRACE(c.what);
        // Checked for every case, so a text that is set where it should have been left alone fails
        // too.
        EXPECT_EQ(r.text("EditSelectAll").has_value(), c.text != nullptr);
        if (c.text)
            expectText(r, "EditSelectAll", c.text);
        // Unlike the text and Copy, Select All itself is set in every case, even with no list
        // focused.
        expectEnabled(r, "EditSelectAll", c.selectAll);
        if (c.copy < 0)
            EXPECT_FALSE(r.isEnabled("EditKopy").has_value());
        else
            expectEnabled(r, "EditKopy", c.copy == 1);
    }
}

TEST(MenuPass, EditorPagesDisableListItemsAndEnableTheirModes)
{
    // Page 1 turns on the sample preview, selection and MIDI items, page 2 the instrument MIDI
    // item. The default page of lists() turns on none of them, as the last loop shows.
    for (int page : {1, 2}) {
        MenuPassInput in = lists();
        in.page = page;
        // Two selected samples in a focused list would turn on Edit and Remove on the lists page.
        // They are set here to show that an editor page overrides the selection.
        in.samplesSelected = 2;
        in.smplListBoxHasFocus = true;
        const MenuPassResult r = runMenuPass(in);
        for (const char* item : {"InstrumentNewInstrument", "InstrumentEditInst", "InstrumentRemoveInst",
                                 "InstrumentRemoveSample", "SampleEditSample", "SampleRemoveSample", "SampleAddSample"})
            expectEnabled(r, item, false);
        // The texts don't follow the selection here: Edit stays singular with two samples
        // selected, and Add is plural although no instrument is selected.
        expectText(r, "SampleEditSample", "Edit Sample…");
        expectText(r, "SampleAddSample", "Add Samples To Instrument");
        expectEnabled(r, "InstrumentMIDI", page == 2);
        for (const char* item : {"SamplePreviewMode", "SampleSelectionMode", "SampleMIDI"})
            expectEnabled(r, item, page == 1);
        EXPECT_FALSE(r.isEnabled("LibraryExportAudio").has_value()); // stays as its automatic flag left it
        EXPECT_FALSE(r.toolbar.AddButton);
        EXPECT_FALSE(r.toolbar.RemoveButton);
    }
    const MenuPassResult onLists = runMenuPass(lists());
    for (const char* item : {"InstrumentMIDI", "SamplePreviewMode", "SampleSelectionMode", "SampleMIDI"})
        expectEnabled(onLists, item, false);
}

TEST(MenuPass, SampleItemsBySelectionAndFocus)
{
    // Edit and Remove turn plural with more than one sample selected, whatever has the focus, but
    // are on only while the sample list has it. Add needs a selected instrument as well, both to
    // be on and to turn plural: three samples without one give "Add Sample To Instrument", off.
    struct Case {
        const char* what;
        bool smplFocus;
        int samplesSelected;
        bool instrumentSelected;
        const char* edit;
        const char* remove;
        const char* add;
        bool editOn, addOn;
    } cases[] = {
        {"three samples and an instrument", true, 3, true, "Edit Samples…", "Remove Samples",
         "Add Samples To Instrument", true, true},
        {"three samples, no instrument", true, 3, false, "Edit Samples…", "Remove Samples", "Add Sample To Instrument",
         true, false},
        {"one sample and an instrument", true, 1, true, "Edit Sample…", "Remove Sample", "Add Sample To Instrument",
         true, true},
        {"two samples, instruments focused", false, 2, true, "Edit Samples…", "Remove Samples",
         "Add Samples To Instrument", false, false},
        {"nothing selected", true, 0, false, "Edit Sample…", "Remove Sample", "Add Sample To Instrument", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuPassInput in = lists();
        in.smplListBoxHasFocus = c.smplFocus;
        // One of the two lists has the focus in every case, so a false smplFocus means the
        // instruments have it.
        in.instListBoxHasFocus = !c.smplFocus;
        in.sampleRows = 4;
        in.samplesSelected = c.samplesSelected;
        in.instrumentRows = {{true, c.instrumentSelected}};
        const MenuPassResult r = runMenuPass(in);
        expectText(r, "SampleEditSample", c.edit);
        expectText(r, "SampleRemoveSample", c.remove);
        expectText(r, "SampleAddSample", c.add);
        expectEnabled(r, "SampleEditSample", c.editOn);
        expectEnabled(r, "SampleRemoveSample", c.editOn);
        expectEnabled(r, "SampleAddSample", c.addOn);
        // The toolbar's button follows the same condition as the Edit and Remove menu items.
        EXPECT_EQ(r.toolbar.RemoveButton, c.editOn);
    }
}

TEST(MenuPass, LibraryItemsByFocusAndSelection)
{
    // The texts go by the number selected alone. Remove and Add also need the focus, Preview needs
    // the focus and exactly one file, and Export needs only a selection: three files without focus
    // leave Export as the only one on.
    struct Case {
        bool focus;
        int selected;
        const char* remove;
        const char* add;
        const char* exportText;
        bool removeOn, previewOn, exportOn;
    } cases[] = {
        {true, 1, "Remove Audio File", "Add Audio File to Samples", "Export Audio File", true, true, true},
        {true, 3, "Remove Audio Files", "Add Audio Files to Samples", "Export Audio Files", true, false, true},
        {false, 3, "Remove Audio Files", "Add Audio Files to Samples", "Export Audio Files", false, false, true},
        {true, 0, "Remove Audio File", "Add Audio File to Samples", "Export Audio File", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        MenuPassInput in = lists();
        in.libraryHasFocus = c.focus;
        in.libraryRows = 5;
        in.librarySelected = c.selected;
        const MenuPassResult r = runMenuPass(in);
        expectText(r, "LibraryRemove", c.remove);
        expectText(r, "LibraryAdd", c.add);
        expectText(r, "LibraryExportAudio", c.exportText);
        expectEnabled(r, "LibraryRemove", c.removeOn);
        // Add has no column of its own because it is on under the same condition as Remove.
        expectEnabled(r, "LibraryAdd", c.removeOn);
        expectEnabled(r, "LibraryPreview", c.previewOn);
        expectEnabled(r, "LibraryExportAudio", c.exportOn);
    }
}

TEST(MenuPass, InstrumentItemsVisitSelectedRowsAndKeepEarlierStates)
{
    MenuPassInput in = lists();
    in.instListBoxHasFocus = true;
    // Only a sample row under an instrument is selected; the toolbar's Edit was on before.
    in.instrumentRows = {{true, false}, {false, true}};
    // The two buttons start in opposite states, so the results show that each menu item takes over
    // its own button's state and not a common value.
    in.toolbar.PreviewInstButton = true;
    in.toolbar.RemoveInstPBtnBevel = false;
    MenuPassResult r = runMenuPass(in);
    expectEnabled(r, "InstrumentRemoveSample", true);
    expectEnabled(r, "InstrumentEditInst", true);    // from the toolbar, step 6
    expectEnabled(r, "InstrumentRemoveInst", false); // likewise
    EXPECT_TRUE(r.toolbar.PreviewInstButton);

    // A selected instrument turns both items on, although both buttons were off before the pass.
    in.instrumentRows = {{true, true}, {false, false}};
    in.toolbar.PreviewInstButton = false;
    r = runMenuPass(in);
    expectEnabled(r, "InstrumentEditInst", true);
    expectEnabled(r, "InstrumentRemoveInst", true);
    EXPECT_TRUE(r.toolbar.PreviewInstButton);
    EXPECT_TRUE(r.toolbar.RemoveInstPBtnBevel);

    // With no row selected at all, Edit goes off even though its button was on. The earlier state
    // is kept only in the first case, where a sample row is selected.
    in.instrumentRows = {{true, false}};
    in.toolbar.PreviewInstButton = true;
    r = runMenuPass(in);
    expectEnabled(r, "InstrumentEditInst", false);
    EXPECT_FALSE(r.toolbar.PreviewInstButton);
    EXPECT_FALSE(r.toolbar.RemoveInstPBtnBevel);
}

// The plural of the instrument text needs two things: more than one selected instrument, and a
// Remove button that was already on when the pass began.
TEST(MenuPass, RemovalTextsReadTheToolbarBeforeTheFocusStep)
{
    MenuPassInput in = lists();
    in.instListBoxHasFocus = true;
    // The warning adds three dots to the texts for removing instruments and their samples. "Remove
    // Samples" for the sample list stays without them.
    in.removalWarning = true;
    in.instrumentRows = {{true, true}, {true, true}};
    in.samplesSelected = 2;
    in.smplListBoxHasFocus = false;
    in.toolbar.RemoveInstPBtnBevel = true;
    MenuPassResult r = runMenuPass(in);
    expectText(r, "InstrumentRemoveInst", "Remove Instruments...");
    // Singular although samplesSelected is 2: that counts the sample list, while no sample row
    // under an instrument is selected here.
    expectText(r, "InstrumentRemoveSample", "Remove Sample From Instrument...");
    expectText(r, "SampleRemoveSample", "Remove Samples");
    // The toolbar item still off when the texts are made: singular, though step 13 enables it.
    in.toolbar.RemoveInstPBtnBevel = false;
    // Turning the warning off in the same run takes the dots away too, so the text differs from
    // the one above in both its number and its ending.
    in.removalWarning = false;
    r = runMenuPass(in);
    expectText(r, "InstrumentRemoveInst", "Remove Instrument");
    EXPECT_TRUE(r.toolbar.RemoveInstPBtnBevel);
}

TEST(MenuPass, BuildFollowsTheBuildGate)
{
    MenuPassInput in = lists();
    // While the gate is closed the pass doesn't turn the item off; it leaves it out of the result,
    // so the item keeps the state it had.
    EXPECT_FALSE(runMenuPass(in).isEnabled("FileBuildSoundBank").has_value());
    in.timetobuild = true;
    expectEnabled(runMenuPass(in), "FileBuildSoundBank", true);
}

}
