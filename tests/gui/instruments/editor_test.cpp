// The instrument editor page in a window: what opening it shows, cell edits that stay in the
// page until OK or Apply, the bank and preset checks, Cancel, and Tab moves between cells.
#include "gui/controls/keyboardcanvas.h"
#include "gui/docwindow/instrumenteditorpage.h"
#include "gui/docwindow/instrumentsamplesmodel.h"
#include "gui/docwindow/modetimer.h"
#include "gui/docwindow/toolbaritems.h"
#include "support/mousegestures.h"
#include "windowfixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

namespace instrumentstest {
namespace {

class EditorTest : public WindowTest {
protected:
    // Three samples whose library files are 1 MiB each; "Piano" holds them, "Other" none.
    void openPiano()
    {
        // The 44 taken off make room for the WAV header, so each file is exactly 1,048,576 bytes
        // and three of them show as 3.0 MB.
        open(documentWith(3, {{"Piano", 0, 5, {0, 1, 2}}, {"Other", 0, 7}}), 1048576 - 44);
        edit(0);
    }
    // Opens the page through the toolbar item, as a user does. The item is off while the page is
    // open, so this works from the lists alone.
    void edit(int instrument)
    {
        selectInstruments({instrumentIndex(instrument)});
        ASSERT_TRUE(w().PreviewInstButton->isEnabled());
        w().PreviewInstButton->trigger();
    }
    InstrumentEditorPage& page() { return *w().instrumentEditorPage; }
    QTableView& list() { return *page().PreviewSampleListbox; }
    // Writes straight to the list's model without opening a cell editor, which is enough to
    // exercise the limits, since the tests read the corrected value back from the model.
    void type(int row, int column, const char* text)
    {
        list().model()->setData(list().model()->index(row, column), QString::fromUtf8(text));
    }
    // Qt hands out an open cell editor as the widget of its index, so a null here means that no
    // editor is open on the current cell.
    bool editing() { return list().indexWidget(list().currentIndex()) != nullptr; }
    std::string cell(int row, int column) { return list().model()->index(row, column).data().toString().toStdString(); }
};

TEST_F(EditorTest, OpeningShowsTheInstrumentItsSamplesSizeAndKeys)
{
    openPiano();
    EXPECT_EQ(w().TabPanel1->currentIndex(), 2);
    EXPECT_EQ(page().InstPreviewNameField->text().toStdString(), "Piano");
    EXPECT_EQ(page().InstPreviewBankField->text().toStdString(), "0");
    EXPECT_EQ(page().InstPreviewPresetField->text().toStdString(), "5");
    EXPECT_EQ(page().InstSmplSizeLabel->text().toStdString(), "3.0 MB");
    ASSERT_EQ(list().model()->rowCount(), 3);
    EXPECT_EQ(cell(1, 0), "Sample 1.wav");
    // The fixture staggers the low keys: sample 0 begins at 36 and sample 1 at 37. Column 0 is the
    // name, 1 to 3 are low, base and high key, 4 and 5 the velocities.
    EXPECT_EQ(cell(1, 1), "37");
    EXPECT_EQ(cell(1, 5), "127");
    // The first row is selected on opening, and the keyboard takes its range and base, 36, 72 and
    // 48, from that sample.
    EXPECT_EQ(list().selectionModel()->selectedRows().value(0).row(), 0);
    EXPECT_EQ(page().TheInstKeyboard->loSelectedKey, 36);
    EXPECT_EQ(page().TheInstKeyboard->hiSelectedKey, 72);
    EXPECT_EQ(page().TheInstKeyboard->theBaseKey, 48);
    EXPECT_TRUE(page().TheInstKeyboard->previewMode);
    // While the page is open no toolbar command is available, so the lists cannot change
    // underneath the edits.
    for (ToolbarItem* item : w().commandItems())
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    EXPECT_FALSE(doc().dirty()) << "filling the name field changes nothing";
}

TEST_F(EditorTest, CellEditsReachTheSamplesOnlyOnOkAndCancelLeavesThem)
{
    openPiano();
    // 200 is first cut to 127, the highest MIDI key, and then to 72, this sample's high key.
    type(0, 1, "200");
    EXPECT_EQ(cell(0, 1), "72") << "127 at most, then no higher than High";
    // The low velocity goes in first, so that 90 typed as the high one is below it and is raised
    // to 100.
    type(0, 4, "100");
    type(0, 5, "90");
    EXPECT_EQ(cell(0, 5), "100") << "Vel High no lower than Vel Low";
    // The edits are in the page's list alone: neither the sample's record nor the text in its row
    // has changed yet.
    EXPECT_EQ(doc().recordForGuid("g0")->keyboardLow, 36);
    EXPECT_EQ(doc().sampleRow(0).cell(SampleRow::Low), "36");
    page().InstCancelPBtn->click();
    EXPECT_FALSE(doc().dirty());
    EXPECT_EQ(doc().recordForGuid("g0")->keyboardLow, 36);
    EXPECT_EQ(doc().recordForGuid("g0")->velocityRangeBottom, 0);
    // The click leaves the page in place and starts the dismissal timer. The test runs the timer's
    // action itself to bring back page 0.
    EXPECT_EQ(w().PreviewDismissalTimer->Mode(), 1);
    controller().PreviewDismissalTimer_Action();
    EXPECT_EQ(w().TabPanel1->currentIndex(), 0);
    EXPECT_TRUE(w().PreviewInstButton->isEnabled()) << "the selection's items come back with the lists";
}

TEST_F(EditorTest, OkChecksBankAndPresetThenWritesEverything)
{
    openPiano();
    page().InstPreviewNameField->setText("Grand");
    // Typing a name marks the document at once, ahead of OK, while the instrument keeps its old
    // name until the pair is accepted.
    EXPECT_TRUE(doc().dirty());
    // This edit has to survive the four refusals below and reach the sample with the OK that
    // succeeds.
    type(1, 1, "40");

    const struct {
        const char *bank, *preset;
        const char* alert; // empty: a beep only
    } refused[] = {
        {"300", "9", "The bank must be a whole number from 0 to 255."},
        {"0", "128", "The preset must be a whole number from 0 to 127."},
        {"12abc", "9", "The bank must be a whole number from 0 to 255."},
        {"0", "7", ""},
    };
    for (const auto& r : refused) {
        const size_t alertsBefore = alerts->alerts().size();
        const int beepsBefore = beeps();
        page().InstPreviewBankField->setText(r.bank);
        page().InstPreviewPresetField->setText(r.preset);
        page().InstDonePBtn->click();
        if (*r.alert) {
            ASSERT_EQ(alerts->alerts().size(), alertsBefore + 1) << r.bank << "/" << r.preset;
            EXPECT_EQ(alerts->alerts().back().message, r.alert);
        } else {
            EXPECT_EQ(alerts->alerts().size(), alertsBefore);
            EXPECT_EQ(beeps(), beepsBefore + 1);
        }
        // A refusal writes nothing, not even the valid name, and mode 0 shows that the page is not
        // being closed.
        EXPECT_EQ(doc().instrument(0).name(), "Piano");
        EXPECT_EQ(doc().cell(0, InstrumentRow::Preset), "5");
        EXPECT_EQ(w().PreviewDismissalTimer->Mode(), 0);
    }

    // Blanks around the number are accepted and the cell receives a plain "1".
    page().InstPreviewBankField->setText(" 1 ");
    page().InstPreviewPresetField->setText("9");
    page().InstDonePBtn->click();
    EXPECT_EQ(doc().instrument(0).name(), "Grand");
    EXPECT_EQ(doc().cell(0, InstrumentRow::Bank), "1");
    EXPECT_EQ(doc().cell(0, InstrumentRow::Preset), "9");
    // The edit lands in two places that have to agree: the sample's record and the text shown in
    // its row.
    EXPECT_EQ(doc().recordForGuid("g1")->keyboardLow, 40);
    EXPECT_EQ(doc().sampleRow(1).cell(SampleRow::Low), "40");
    EXPECT_EQ(w().PreviewDismissalTimer->Mode(), 1);
    EXPECT_FALSE(page().TheInstKeyboard->previewMode);
}

TEST_F(EditorTest, OkKeepingTheInstrumentsOwnPairPassesAndApplyDisablesCancel)
{
    // A and B share bank 0, preset 3 from the start, which an edit could not bring about but a
    // document can contain.
    open(documentWith(1, {{"A", 0, 3, {0}}, {"B", 0, 3}}));
    edit(0);
    type(0, 3, "100");
    // This button writes the edits and leaves the page open. Cancel goes off because it could no
    // longer take them back.
    page().InstCancelPBtn1->click();
    EXPECT_FALSE(page().InstCancelPBtn->isEnabled());
    EXPECT_EQ(doc().recordForGuid("g0")->keyboardHigh, 100);
    EXPECT_TRUE(doc().dirty());
    page().InstDonePBtn->click();
    EXPECT_EQ(beeps(), 0) << "another row holding the same pair does not stop an instrument keeping its own";
    EXPECT_EQ(w().PreviewDismissalTimer->Mode(), 1);
}

TEST_F(EditorTest, TabMovesTheEditingAlongTheRows)
{
    openPiano();
    const struct {
        int row, column;
        Qt::KeyboardModifiers modifiers;
        int nextRow, nextColumn;
    } cases[] = {
        {0, 1, Qt::NoModifier, 0, 2},    {0, 5, Qt::NoModifier, 1, 1},    {2, 5, Qt::NoModifier, 0, 1},
        {1, 3, Qt::ShiftModifier, 1, 2}, {0, 1, Qt::ShiftModifier, 2, 5},
    };
    for (const auto& c : cases) {
        controller().editCell(c.row, c.column);
        ASSERT_TRUE(editing());
        QWidget* editor = list().indexWidget(list().currentIndex());
        ASSERT_NE(editor, nullptr);
        // Qt reports Tab with Shift as a key of its own, Key_Backtab, so sending Key_Tab with the
        // modifier would not be what a keyboard produces.
        QTest::keyClick(editor, c.modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, c.modifiers);
        // Lets work queued by the key run, so the check sees the next cell's editor and not the
        // one being closed.
        QCoreApplication::processEvents();
        EXPECT_EQ(list().currentIndex().row(), c.nextRow) << c.row << "," << c.column;
        EXPECT_EQ(list().currentIndex().column(), c.nextColumn) << c.row << "," << c.column;
        EXPECT_TRUE(editing());
    }
}

// A double-click as the mouse makes it opens a key or velocity cell, once: the third click of
// a quick triple goes to the open cell. A name opens nothing.
TEST_F(EditorTest, ARealDoubleClickOpensAnEditableCellOnce)
{
    openPiano();
    w().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    QWidget* cells = list().viewport();
    auto centre = [&](int column) { return list().visualRect(list().model()->index(1, column)).center(); };
    // Relies on the enum keeping the five editable columns next to each other, from Low to
    // VelHigh.
    for (int column = InstrumentEditSession::Low; column <= InstrumentEditSession::VelHigh; ++column) {
        testsupport::doubleClick(cells, centre(column));
        QCoreApplication::processEvents();
        ASSERT_TRUE(editing()) << column;
        EXPECT_EQ(list().currentIndex(), list().model()->index(1, column));
        const QWidget* editor = list().indexWidget(list().currentIndex());
        testsupport::click(cells, centre(column));
        QCoreApplication::processEvents();
        // The pointer has to be the same one: a new editor in its place would have thrown away
        // whatever was typed in the first.
        EXPECT_EQ(list().indexWidget(list().currentIndex()), editor) << column;
    }
    testsupport::doubleClick(cells, centre(InstrumentEditSession::Name));
    QCoreApplication::processEvents();
    EXPECT_FALSE(editing()) << "names are not edited";
}

// The road a person takes: a double-click on the Base cell (the events a real one makes), the
// new key typed over the old one, Return, then OK. A base equal to the sample's High key is a
// base like any other, and the keyboard shows it at once.
TEST_F(EditorTest, ABaseKeyTypedIntoItsCellReachesTheKeyboardAndTheDocument)
{
    openPiano();
    w().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    ASSERT_EQ(cell(0, InstrumentEditSession::High), "72");
    // Taken after the window is shown, when the columns have their final places.
    const QPoint base = list().visualRect(list().model()->index(0, InstrumentEditSession::Base)).center();
    testsupport::doubleClick(list().viewport(), base);
    QCoreApplication::processEvents();
    ASSERT_TRUE(editing());
    QWidget* editor = list().indexWidget(list().currentIndex());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "72");
    // Return commits the text to the model and closes the editor, before OK has any part in it.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(editing());
    EXPECT_EQ(cell(0, InstrumentEditSession::Base), "72");
    // The keyboard follows the page's own values, so it moves here while the document still has
    // the old base until OK is clicked.
    EXPECT_EQ(page().TheInstKeyboard->theBaseKey, 72);
    EXPECT_EQ(cell(0, InstrumentEditSession::VelLow), "0") << "a velocity of 0 shows as a number";
    page().InstDonePBtn->click();
    EXPECT_EQ(doc().sampleRow(0).cell(SampleRow::Base), "72");
    EXPECT_EQ(doc().recordForGuid("g0")->keyboardBase, 72);
}

TEST_F(EditorTest, ADoubleClickOpensAnEditableCellOnly)
{
    openPiano();
    // Two calls in a row for the same cell make a double-click; the handler pairs them itself,
    // without real mouse events.
    controller().PreviewSampleListbox_CellClick(1, 0, 0, 0);
    controller().PreviewSampleListbox_CellClick(1, 0, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(editing()) << "names are not edited";
    // The click before this one was on column 0, so it must not be paired with it. The next call,
    // on the same cell, completes the pair.
    controller().PreviewSampleListbox_CellClick(1, 2, 0, 0);
    EXPECT_FALSE(editing()) << "a single click opens nothing";
    controller().PreviewSampleListbox_CellClick(1, 2, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(editing());
    EXPECT_EQ(list().currentIndex().column(), 2);
}

}
}
