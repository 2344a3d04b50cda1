// The New Instrument sheet over a document window: its opening state, one instrument with an
// automatic or chosen bank and preset, the refusals, and the General MIDI set.
#include "gui/docwindow/modetimer.h"
#include "gui/instruments/newpresetsheet.h"
#include "gui/instruments/presetpairs.h"
#include "windowfixture.h"

#include "gui/controls/superslider.h"
#include "gui/docwindow/toolbaritems.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <set>

namespace instrumentstest {
namespace {

// Adds one step to the window fixture: opening the sheet through the controller, which the tests
// then work like a user. A document window must be open first.
class SheetTest : public WindowTest {
protected:
    NewPresetSheet& openSheet()
    {
        // AddInst returns while the sheet is still open, so the test can go on to click and type
        // in it.
        controller().AddInst();
        NewPresetSheet* sheet = controller().sheet();
        EXPECT_NE(sheet, nullptr);
        return *sheet;
    }
};

TEST_F(SheetTest, OpensAsTheDocumentAllowsAndMakesTheGeneralMidiSetWithItsDrumKit)
{
    open(documentWith(0, {}));
    NewPresetSheet& sheet = openSheet();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_TRUE(sheet.SingleRadio->isChecked());
    EXPECT_TRUE(sheet.CheckBox1->isChecked());
    EXPECT_FALSE(sheet.PresetSlider->isEnabled());
    EXPECT_TRUE(sheet.GMRadio->isEnabled());
    EXPECT_TRUE(sheet.DrumsetCheckbox->isChecked());
    // The list offers the 128 programs and the drum kit, so item 128, counted from 0, is the last.
    ASSERT_EQ(sheet.ComboBox1->count(), 129);
    EXPECT_EQ(sheet.ComboBox1->itemText(128).toStdString(), "Drum Kit");
    EXPECT_TRUE(sheet.ComboBox1->currentText().isEmpty());

    // The pointer turns null if the sheet is deleted. After OK the sheet may be gone or only
    // hidden, and the reference must not be used any more.
    QPointer<NewPresetSheet> alive(&sheet);
    sheet.GMRadio->click();
    EXPECT_FALSE(sheet.ComboBox1->isEnabled());
    // Ticking both in turn shows that the two numberings exclude each other; the later click wins,
    // and the names below start with their number.
    sheet.AppendInstNumCheckbox->click();
    sheet.PrependInstNumCheckbox->click();
    EXPECT_FALSE(sheet.AppendInstNumCheckbox->isChecked()) << "prepending unticks appending";
    sheet.OKPBtn->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());

    ASSERT_EQ(doc().instrumentCount(), 129);
    EXPECT_EQ(doc().instrument(0).name(), "1 Acoustic Grand Piano");
    EXPECT_EQ(doc().instrument(127).name(), "128 Gunshot Table");
    EXPECT_EQ(doc().instrument(128).name(), "129 Drum Kit");
    // Presets count from 0 and the numbers in names from 1, so row 127 has preset 127 but is
    // called 128.
    EXPECT_EQ(doc().cell(127, InstrumentRow::Preset), "127");
    EXPECT_EQ(doc().cell(128, InstrumentRow::Bank), "128");
    EXPECT_EQ(doc().cell(128, InstrumentRow::Preset), "0");
    EXPECT_TRUE(doc().dirty());
    EXPECT_EQ(w().focusTimer->Mode(), 1);
    EXPECT_TRUE(alerts->alerts().empty());
    EXPECT_FALSE(w().AddInstPBtnBevel->isEnabled()) << "129 instruments: no more";
}

TEST_F(SheetTest, WithOneInstrumentTheSetMovesTheMemberWhosePairIsTaken)
{
    open(documentWith(0, {{"Mine", 0, 0}}));
    NewPresetSheet& sheet = openSheet();
    EXPECT_TRUE(sheet.GMRadio->isEnabled());
    // The 128 programs and "Mine" already make 129 instruments, the count at which the window
    // stops offering to add, so the kit is neither ticked nor available.
    EXPECT_FALSE(sheet.DrumsetCheckbox->isChecked());
    sheet.GMRadio->click();
    EXPECT_FALSE(sheet.DrumsetCheckbox->isEnabled());
    sheet.OKPBtn->click();
    ASSERT_EQ(doc().instrumentCount(), 129);
    // An insert gives false for a repeated pair of cells, so two instruments that share one are
    // reported by name.
    std::set<std::pair<std::string, std::string>> pairs;
    for (int i = 0; i < doc().instrumentCount(); ++i)
        EXPECT_TRUE(pairs.insert({doc().cell(i, 5), doc().cell(i, 6)}).second) << doc().instrument(i).name();
    // "Mine" holds 0/0 and the other members fill the rest of bank 0, so the first member goes to
    // 1/0. One alert tells of it after the set is made.
    ASSERT_EQ(alertMessages().size(), 1u);
    EXPECT_NE(alertMessages()[0].find("Acoustic Grand Piano (bank 1, preset 0)"), std::string::npos);

    // With two instruments the set is not offered.
    NewPresetSheet& again = openSheet();
    EXPECT_FALSE(again.GMRadio->isEnabled());
    again.CancelPBtn->click();
}

TEST_F(SheetTest, OneInstrumentRefusalsKeepTheSheetOpen)
{
    open(documentWith(0, {{"A", 0, 0}, {"B", 0, 1}, {"C", 0, 3}}));
    NewPresetSheet& sheet = openSheet();

    // Automatic, no title: refused without a beep, the title box gets the focus.
    sheet.OKPBtn->click();
    EXPECT_TRUE(sheet.isVisible());
    // The refusal is shown in the sheet's own label, not in an alert, so the user can correct the
    // entry and press OK again.
    EXPECT_EQ(sheet.StaticText2->text().toStdString(), presetpairs::kMissingTitle);
    EXPECT_TRUE(sheet.StaticText2->isVisible());
    EXPECT_EQ(beeps(), 0);
    EXPECT_EQ(doc().instrumentCount(), 3);
    EXPECT_TRUE(doc().dirty()) << "a refused OK marks the document too";

    // A chosen pair in use: refused with a beep, even before the title is looked at.
    sheet.CheckBox1->click();
    // Unticking the box ends the automatic choice, and only then do the sliders count.
    EXPECT_TRUE(sheet.PresetSlider->isEnabled());
    sheet.BankSlider->value = 0;
    // C holds bank 0, preset 3. The title is still empty, so the message shows which check comes
    // first, and the beep is the first one since the sheet opened.
    sheet.PresetSlider->value = 3;
    sheet.OKPBtn->click();
    EXPECT_EQ(sheet.StaticText2->text().toStdString(), presetpairs::kPairInUse);
    EXPECT_EQ(beeps(), 1);

    // A free pair and a title with a character ASCII cannot hold.
    sheet.PresetSlider->value = 9;
    sheet.ComboBox1->setEditText(QString::fromUtf8("Caf\u00e9 Organ"));
    sheet.OKPBtn->click();
    ASSERT_EQ(doc().instrumentCount(), 4);
    // The accented letter takes two bytes in UTF-8 but becomes a single question mark, so the
    // replacement works by character and not by byte.
    EXPECT_EQ(doc().instrument(3).name(), "Caf? Organ");
    EXPECT_EQ(doc().cell(3, InstrumentRow::Preset), "9");
    EXPECT_EQ(w().InstrumentsLBox->selectionModel()->selectedRows().value(0).row(), 3) << "the new row is selected";
}

TEST_F(SheetTest, ATitleTypedAtOnceAndReturnMakeTheInstrument)
{
    open(documentWith(0, {{"A", 0, 0}}));
    NewPresetSheet& sheet = openSheet();
    // Key presses go to the widget with the focus, and that is settled only once the window is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    QWidget* typing = QApplication::focusWidget();
    ASSERT_NE(typing, nullptr);
    // An editable combo box and its line edit share the focus, so either may be reported as the
    // one typed into.
    EXPECT_TRUE(typing == sheet.ComboBox1 || typing == sheet.ComboBox1->lineEdit())
        << typing->metaObject()->className();
    QTest::keyClicks(typing, "Strings");
    // Return has to act as OK from inside the title box, with no click on the button.
    QTest::keyClick(typing, Qt::Key_Return);
    ASSERT_EQ(doc().instrumentCount(), 2) << sheet.StaticText2->text().toStdString();
    EXPECT_EQ(doc().instrument(1).name(), "Strings");
}

TEST_F(SheetTest, AutomaticPresetIsTheFirstFreeOneAndCancelChangesNothing)
{
    open(documentWith(0, {{"A", 0, 0}, {"B", 0, 1}, {"C", 0, 3}}));
    NewPresetSheet& first = openSheet();
    first.CancelPBtn->click();
    // Cancel leaves the document unmarked, unlike a refused OK, which marks it.
    EXPECT_FALSE(doc().dirty());
    EXPECT_EQ(doc().instrumentCount(), 3);

    // A new sheet is opened for the second half; the cancelled one is not used again.
    NewPresetSheet& sheet = openSheet();
    sheet.ComboBox1->setEditText("Piano");
    sheet.OKPBtn->click();
    ASSERT_EQ(doc().instrumentCount(), 4);
    EXPECT_EQ(doc().cell(3, InstrumentRow::Bank), "0");
    // Presets 0, 1 and 3 of bank 0 are taken, so the new instrument fills the gap at 2 and does
    // not go to 4.
    EXPECT_EQ(doc().cell(3, InstrumentRow::Preset), "2");
}

}
}
