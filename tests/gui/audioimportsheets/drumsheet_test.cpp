// The drum assignment sheet opened from the sample editor's "Assign Drum Key": the drum list by
// level, OK putting one key on the editor, and Cancel.
#include "gui/audioimportsheets/drumautomationsheet.h"
#include "gui/controls/keyboardcanvas.h"
#include "gui/controls/superslider.h"
#include "gui/docwindow/sampleeditorpage.h"
#include "sheetsfixture.h"

#include <QComboBox>
#include <QLabel>

namespace sheetstest {
namespace {

// These tests drive the drum assignment sheet through the sample editor's own button and read the
// result back from the editor page and the window state. Each test gets its sheet from
// openFromEditor(), picks a level with chooseLevel() and a row in the note popup, then ends
// through the OK or the Cancel action. The window and document come from SheetsTest, whose open()
// clears the dirty flag, so a dirty document afterwards is the sheet's doing. The sheet is reached
// through the static openSheet(), which must answer null again once either button has run.
class DrumSheetTest : public SheetsTest {
protected:
    // Each call builds a new one-sample document and replaces the fixture's window, so a page or
    // sheet reference from an earlier call must not be kept.
    DrumAutomationSheet& openFromEditor()
    {
        auto d = std::make_unique<Document>();
        addSample(*d, "g0", "s0.wav");
        open(std::move(d));
        w().handlers.sampleEditor->BevelButton3_Action();
        DrumAutomationSheet* sheet = DrumAutomationSheet::openSheet();
        EXPECT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->parent, &w());
        return *sheet;
    }
    static void chooseLevel(DrumAutomationSheet& sheet, int level)
    {
        sheet.DrumPopup->setCurrentIndex(level);
        // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the
        // signal is sent by hand.
        emit sheet.DrumPopup->activated(level);
    }
};

TEST_F(DrumSheetTest, ListsEachLevelsDrumsAndStartsOnTheFirst)
{
    DrumAutomationSheet& sheet = openFromEditor();
    EXPECT_EQ(sheet.DrumPopup->currentText(), "General MIDI Level 1");
    ASSERT_EQ(sheet.NoteNumPopupMenu->count(), 47);
    EXPECT_EQ(sheet.NoteNumPopupMenu->currentText(), "B - 35   Acoustic Bass Drum");
    // Rows run by key from 35, so the last of the 47 is 35 + 46 = 81.
    EXPECT_EQ(sheet.NoteNumPopupMenu->itemText(46), "A - 81   Open Triangle");
    chooseLevel(sheet, 1);
    ASSERT_EQ(sheet.NoteNumPopupMenu->count(), 61);
    EXPECT_EQ(sheet.NoteNumPopupMenu->itemText(0), "D# - 27   High Q");
    EXPECT_EQ(sheet.NoteNumPopupMenu->itemText(60), "D# - 87   Open Surdo");
    // Row 30 is moved off the first entry on purpose: going back to the first level must start
    // again at key 35, not keep the row.
    sheet.NoteNumPopupMenu->setCurrentIndex(30);
    chooseLevel(sheet, 0);
    EXPECT_EQ(sheet.NoteNumPopupMenu->count(), 47);
    EXPECT_EQ(sheet.selectedKey(), 35);
}

TEST_F(DrumSheetTest, OkPutsTheDrumKeyOnTheEditor)
{
    // The key is the level's first key plus the row: 27 + 60 = 87, 35 + 46 = 81. The drum number
    // counts from 1 on the first level (81 - 34 = 47) and is 0 for both second-level cases.
    const struct {
        int level, item, key, drum;
    } cases[] = {{0, 0, 35, 1}, {1, 0, 27, 0}, {1, 60, 87, 0}, {0, 46, 81, 47}};
    for (const auto& c : cases) {
        DrumAutomationSheet& sheet = openFromEditor();
        chooseLevel(sheet, c.level);
        sheet.NoteNumPopupMenu->setCurrentIndex(c.item);
        sheet.PushButton1_Action();

        SampleEditorPage& page = *w().sampleEditorPage;
        EXPECT_EQ(page.SuperSlider1->value, c.key);
        EXPECT_EQ(page.SuperSlider2->value, c.key);
        EXPECT_EQ(page.SuperSlider3->value, c.key);
        EXPECT_EQ(page.TheKeyboard->loSelectedKey, c.key);
        EXPECT_EQ(page.TheKeyboard->hiSelectedKey, c.key);
        EXPECT_EQ(page.TheKeyboard->theBaseKey, c.key);
        EXPECT_EQ(w().state.sampleEditorLowKey, c.key);
        EXPECT_EQ(w().state.sampleEditorBaseKey, c.key);
        EXPECT_EQ(w().state.sampleEditorHighKey, c.key);
        EXPECT_EQ(w().state.sampleEditorGMDrum, c.drum) << c.key;
        EXPECT_TRUE(doc().dirty());
        EXPECT_EQ(DrumAutomationSheet::openSheet(), nullptr);
    }
}

TEST_F(DrumSheetTest, CancelLeavesTheEditorAlone)
{
    DrumAutomationSheet& sheet = openFromEditor();
    SampleEditorPage& page = *w().sampleEditorPage;
    const int low = page.SuperSlider1->value, high = page.SuperSlider3->value;
    const QString label = page.KeyLabel[0]->text();
    chooseLevel(sheet, 1);
    // Cancel may delete the sheet, which would leave the reference dangling. The QPointer turns
    // null in that case, so the check below holds for a deleted sheet as well as a hidden one.
    const QPointer<DrumAutomationSheet> cancelled = &sheet;
    sheet.PushButton2_Action();
    EXPECT_FALSE(cancelled && cancelled->isVisible());
    EXPECT_EQ(page.SuperSlider1->value, low);
    EXPECT_EQ(page.SuperSlider3->value, high);
    EXPECT_EQ(page.KeyLabel[0]->text(), label);
    EXPECT_FALSE(doc().dirty());
    EXPECT_EQ(DrumAutomationSheet::openSheet(), nullptr);
}

}
}
