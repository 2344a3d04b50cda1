// The automated sample import sheet over a document window: its popups, OK on both routes with
// the keys, bundles and instrument it hands on, Cancel, and the one-sheet rule.
#include "gui/audioimportsheets/sampleautomationsheet.h"
#include "sheetsfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace sheetstest {
namespace {

// Drives the sheet through the window's own command and the slots behind its buttons. A test opens
// a document window, may collect files, shows the sheet, sets its popups and calls
// PushButton1_Action for OK or PushButton2_Action for Cancel. The results are read from the
// recorded import calls and the document's cells.
class AutomationSheetTest : public SheetsTest {
protected:
    // The label source is shared by all sheets, so a test's function is taken away before the next
    // test runs.
    ~AutomationSheetTest() override { SampleAutomationSheet::octaveLabelSource() = nullptr; }

    // The sheet is looked up through openSheet() after the command, so a second show() can return
    // the one already open.
    SampleAutomationSheet& show(bool fromLibrary)
    {
        w().handlers.importSheets->ShowSampleAutomationSheet(fromLibrary);
        SampleAutomationSheet* sheet = SampleAutomationSheet::openSheet();
        EXPECT_NE(sheet, nullptr);
        return *sheet;
    }
    // Qt emits activated() only for a choice the user makes, not for setCurrentIndex(), so it is
    // emitted by hand to run what the sheet does on a choice.
    static void choose(QComboBox* box, int row)
    {
        box->setCurrentIndex(row);
        emit box->activated(row);
    }
    static QStringList rows(QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    // Splits column 2 of the instrument's row at its colons: "a:b" gives "a" and "b", and an empty
    // cell gives no entries. A stray colon at the end would give an empty last entry and so show
    // up in a comparison.
    std::vector<std::string> instrumentGuids(int instrument)
    {
        std::vector<std::string> out;
        std::string list = doc().cell(instrument, 2);
        for (size_t start = 0; !list.empty() && start <= list.size();) {
            const size_t end = std::min(list.find(':', start), list.size());
            out.push_back(list.substr(start, end - start));
            start = end + 1;
        }
        return out;
    }
};

TEST_F(AutomationSheetTest, OpensOnMiddleCUnderEachOctaveNumbering)
{
    open(std::make_unique<Document>());
    // The first number is the octave label setting, the second the octave in which key 60 must
    // then appear.
    for (const auto& [label, selected] : std::vector<std::pair<int, QString>>{{0, "3"}, {1, "4"}, {2, "5"}}) {
        // The label is copied into the function, which stays in the shared source after this pass
        // of the loop.
        SampleAutomationSheet::octaveLabelSource() = [label = label] { return label; };
        SampleAutomationSheet& sheet = show(false);
        // Keys 0 to 127 in octaves of 12 make ten full rows and a last one of eight keys.
        EXPECT_EQ(sheet.OctavePopupMenu->count(), 11);
        EXPECT_EQ(sheet.OctavePopupMenu->currentText(), selected);
        EXPECT_EQ(sheet.NoteNumPopupMenu->currentText(), "C - 60");
        EXPECT_EQ(sheet.PopupMenu2->currentText(), "1 Key");
        EXPECT_EQ(sheet.PopupMenu1->currentText(), "Same as low key");
        EXPECT_EQ(rows(sheet.PopupMenu4), QStringList{"None"});
        EXPECT_FALSE(sheet.ProgressBar1->isVisible());
        // Each pass has to close its sheet, or the next show() would get the same one, built with
        // the old numbering.
        sheet.PushButton2_Action();
        EXPECT_EQ(SampleAutomationSheet::openSheet(), nullptr);
    }
}

TEST_F(AutomationSheetTest, DrumNamesKeepTheKeyAndAnOctaveChangeResetsIt)
{
    open(std::make_unique<Document>());
    SampleAutomationSheet& sheet = show(false);
    // Row 3 starts at key 3 * 12 = 36, so note row 3 below is key 39.
    choose(sheet.OctavePopupMenu, 3);
    sheet.NoteNumPopupMenu->setCurrentIndex(3);
    choose(sheet.DrumPopup, 1);
    EXPECT_EQ(sheet.NoteNumPopupMenu->currentIndex(), 3);
    EXPECT_EQ(sheet.NoteNumPopupMenu->itemText(0), "C - 36   Bass Drum 1");
    // Row 10 starts at key 120 and only 120 to 127 exist, hence eight rows. The drum names are
    // still on: key 127 has none, and its text ends in the bare separator.
    choose(sheet.OctavePopupMenu, 10);
    EXPECT_EQ(sheet.NoteNumPopupMenu->currentIndex(), 0);
    EXPECT_EQ(sheet.NoteNumPopupMenu->count(), 8);
    EXPECT_EQ(sheet.NoteNumPopupMenu->itemText(7), "G - 127   ");
}

TEST_F(AutomationSheetTest, TimerListsTheInstrumentsAndArrowsStayWithinThePopup)
{
    auto d = std::make_unique<Document>();
    d->CreateNewPresetFull("Strings", 0, 0, "", "");
    d->CreateNewPresetFull("Brass", 0, 1, "", "");
    open(std::move(d));
    SampleAutomationSheet& sheet = show(false);
    // The instruments are not listed by show() itself but when the timer fires, so the test waits
    // for "None" and the two presets.
    EXPECT_TRUE(sheet.Timer1->isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.PopupMenu4->count() == 3; }, 3000));
    EXPECT_EQ(rows(sheet.PopupMenu4), (QStringList{"None", "Strings", "Brass"}));

    // The keys go to the sheet, not to the popup. Up on row 0 stays there, Shift+Down goes from
    // row 0 to row 2 in one press, and Down on the last row stays.
    QTest::keyClick(&sheet, Qt::Key_Up);
    EXPECT_EQ(sheet.PopupMenu4->currentIndex(), 0);
    QTest::keyClick(&sheet, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(sheet.PopupMenu4->currentIndex(), 2);
    QTest::keyClick(&sheet, Qt::Key_Down);
    EXPECT_EQ(sheet.PopupMenu4->currentIndex(), 2);
    QTest::keyClick(&sheet, Qt::Key_Up);
    EXPECT_EQ(sheet.PopupMenu4->currentText(), "Strings");
}

TEST_F(AutomationSheetTest, DiskRouteImportsInPathOrderAndTheInstrumentGetsExactlyTheNewSamples)
{
    auto d = std::make_unique<Document>();
    // An older sample of the same name as one the import makes, selected before OK.
    addSample(*d, "old", "a.wav");
    d->CreateNewPresetFull("Strings", 0, 0, "", "");
    open(std::move(d));
    // The older sample is selected so that the selection check at the end proves it was replaced,
    // not added to.
    w().SamplesLBox->selectionModel()->select(w().SamplesLBox->model()->index(0, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Collected out of order on purpose: the key ranges must follow the sorted paths, not the
    // order of the drop.
    collectFromDisk({"c.aif", "a.aif", "b.aif"});

    SampleAutomationSheet& sheet = show(false);
    // Fills the instrument popup at once instead of waiting for the timer; row 1 must exist before
    // it is chosen below.
    sheet.Timer1_Action();
    // Row 0 is "1 Key", so row 11 gives each sample 12 keys. Row 2 of the other popup puts the
    // base key in the middle: for 60 to 71 that is 60 + 11 / 2 = 65.
    choose(sheet.PopupMenu2, 11);
    choose(sheet.PopupMenu1, 2);
    sheet.CheckBox1->setChecked(true);
    sheet.PopupMenu4->setCurrentIndex(1);
    sheet.PushButton1_Action();
    // The files are imported after OK returns; the sheet goes on from the import's end.
    EXPECT_EQ(SampleAutomationSheet::openSheet(), &sheet);
    EXPECT_FALSE(sheet.PushButton1->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([] { return SampleAutomationSheet::openSheet() == nullptr; }));

    ASSERT_EQ(calls.size(), 3u);
    const char* order[] = {"a.aif", "b.aif", "c.aif"};
    // Middle C and then 12 keys further for each file.
    const int low[] = {60, 72, 84};
    for (size_t i = 0; i < 3; ++i) {
        const ImportCall& c = calls[i];
        EXPECT_EQ(c.file.filename(), order[i]);
        EXPECT_EQ(c.statusLine, std::string("Importing ") + order[i]);
        // The import is told not to add to the document, yet the rows are there once the sheet has
        // closed.
        EXPECT_FALSE(c.addToDocument);
        EXPECT_TRUE(c.auditLibrary);
        EXPECT_TRUE(c.quiet);
        ASSERT_TRUE(c.bundle);
        EXPECT_EQ(c.bundle->keyLow, low[i]);
        EXPECT_EQ(c.bundle->keyBase, low[i] + 5);
        EXPECT_EQ(c.bundle->keyHigh, low[i] + 11);
        EXPECT_TRUE(c.bundle->loopVal);
        EXPECT_EQ(c.bundle->instrumentName, "Strings");
        EXPECT_EQ(c.bundle->velLow, 0);
        EXPECT_EQ(c.bundle->velHigh, 127);
    }
    // The older sample keeps row 0 and the three new ones follow in import order. The last value
    // of keysOf() is "3" with the loop box checked and "0" in the library test, where it is not.
    ASSERT_EQ(doc().sampleRowCount(), 4);
    EXPECT_EQ(keysOf(1), (Keys{"a.wav", "60", "65", "71", "3"}));
    EXPECT_EQ(keysOf(3), (Keys{"c.wav", "84", "89", "95", "3"}));
    // Only this run's samples: the older "a.wav" is neither selected nor given to the instrument.
    EXPECT_EQ(selectedSampleRows(), (std::vector<int>{1, 2, 3}));
    std::vector<std::string> expected;
    for (int r = 1; r < 4; ++r)
        expected.emplace_back(doc().sampleRow(r).guid());
    EXPECT_EQ(instrumentGuids(0), expected);
    EXPECT_EQ(SampleAutomationSheet::openSheet(), nullptr);
}

TEST_F(AutomationSheetTest, AVanishedFileTakesNoKeyRange)
{
    open(std::make_unique<Document>());
    collectFromDisk({"a.wav", "b.wav", "c.wav"});
    // The file goes after it was collected but before OK, so its path is still in the list.
    fs::remove(w().state.droppedSamplesPaths[1]);
    SampleAutomationSheet& sheet = show(false);
    choose(sheet.PopupMenu2, 11);
    sheet.PushButton1_Action();
    ASSERT_TRUE(QTest::qWaitFor([] { return SampleAutomationSheet::openSheet() == nullptr; }));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].file.filename(), "c.wav");
    // With 12 keys each, a.wav has 60 to 71. The file after the missing one goes on at 72, not at
    // 84.
    EXPECT_EQ(calls[1].bundle->keyLow, 72);
    EXPECT_EQ(calls[1].bundle->keyHigh, 83);
    // A widget can only have the focus in an active window, so the check is passed over where the
    // test window is not active.
    EXPECT_TRUE(w().SamplesLBox->hasFocus() || !w().isActiveWindow());
}

TEST_F(AutomationSheetTest, LibraryRouteAddsDirectlyAndKeysAreLimitedWhenAdded)
{
    auto d = std::make_unique<Document>();
    addSample(*d, "old", "kick.wav");
    // Two instruments of one name: the popup lists both, and the lower one receives the samples.
    d->CreateNewPresetFull("Drums", 0, 0, "", "");
    d->CreateNewPresetFull("Drums", 0, 1, "", "");
    open(std::move(d));
    for (const char* n : {"kick.wav", "snare.wav"}) {
        // The files already lie in the library folder, and both lists of dropped files are filled
        // in step.
        testsupport::writeSineWav(library / n);
        w().state.droppedSamples.push_back(library / n);
        w().state.droppedSamplesPaths.push_back((library / n).string());
    }
    SampleAutomationSheet& sheet = show(true);
    sheet.Timer1_Action();
    EXPECT_EQ(rows(sheet.PopupMenu4), (QStringList{"None", "Drums", "Drums"}));
    choose(sheet.OctavePopupMenu, 10);
    choose(sheet.PopupMenu2, 11);
    choose(sheet.PopupMenu1, 2);
    sheet.PopupMenu4->setCurrentIndex(1);
    sheet.PushButton1_Action();

    // Nothing goes through the import, and the result is checked without waiting: this route is
    // finished when OK returns.
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(doc().sampleRowCount(), 3);
    // From 120, 12 keys would reach 131 and are cut to 127, with the base at 125. The second
    // sample would start at 132, so all three of its keys become 127.
    EXPECT_EQ(keysOf(1), (Keys{"kick.wav", "120", "125", "127", "0"}));
    EXPECT_EQ(keysOf(2), (Keys{"snare.wav", "127", "127", "127", "0"}));
    EXPECT_EQ(doc().cell(0, 2), "");
    EXPECT_EQ(doc().cell(1, 2), std::string(doc().sampleRow(1).guid()) + ":" + std::string(doc().sampleRow(2).guid()));
    EXPECT_TRUE(doc().dirty());
}

TEST_F(AutomationSheetTest, CancelNoParentAndEmptyBatchChangeNothing)
{
    open(std::make_unique<Document>());
    collectFromDisk({"a.wav"});
    // The guarded pointer turns null when the sheet is deleted, which shows that Cancel also frees
    // it.
    QPointer<SampleAutomationSheet> cancelled = &show(false);
    EXPECT_TRUE(cancelled->isVisible());
    QTest::keyClick(cancelled, Qt::Key_Escape);
    EXPECT_EQ(SampleAutomationSheet::openSheet(), nullptr);
    // The sheet may be gone already or only hidden; either will do here.
    EXPECT_FALSE(cancelled && cancelled->isVisible());
    // Deferred deletions wait for the event loop, so they are carried out here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(cancelled.isNull());

    SampleAutomationSheet& orphan = show(false);
    // Without its parent window OK has nothing to import into and must simply close the sheet.
    orphan.parent = nullptr;
    orphan.PushButton1_Action();
    EXPECT_EQ(SampleAutomationSheet::openSheet(), nullptr);

    w().state.droppedSamples.clear();
    w().state.droppedSamplesPaths.clear();
    show(false).PushButton1_Action();
    EXPECT_EQ(SampleAutomationSheet::openSheet(), nullptr);

    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(doc().sampleRowCount(), 0);
    EXPECT_FALSE(doc().dirty());
}

TEST_F(AutomationSheetTest, OneSheetAtATimeKeepsItsStateWhenShownAgain)
{
    open(std::make_unique<Document>());
    SampleAutomationSheet& first = show(false);
    choose(first.PopupMenu2, 4);
    // Asking again for the other route gives the same sheet with its popup rows kept, but the
    // route flag follows the latest call.
    SampleAutomationSheet& again = show(true);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.PopupMenu2->currentIndex(), 4);
    EXPECT_TRUE(again.dragDropFromLibrary);
    again.PushButton2_Action();
    // The closed sheet is really deleted first, so the next one has to be a new object with
    // default choices.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SampleAutomationSheet& fresh = show(false);
    EXPECT_EQ(fresh.PopupMenu2->currentIndex(), 0);
    EXPECT_FALSE(fresh.dragDropFromLibrary);
}

}
}
