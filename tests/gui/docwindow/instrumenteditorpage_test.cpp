// The instrument editor page as designed: every control's kind, place, text and state, its
// sample list, what opening gives them, the working copy behind the list, and resizing.
#include "gui/docwindow/instrumenteditorpage.h"

#include "engine/document/document.h"
#include "gui/controls/keyboardcanvas.h"
#include "gui/controls/superslider.h"
#include "gui/docwindow/instrumentsamplesmodel.h"
#include "pagetestsupport.h"
#include "support/documentbuilder.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

using pagetest::windowRect;

namespace {

using pagetest::ControlRow;
using pagetest::N;

// Pins down the instrument editor page at each stage of its life: as constructed, after open(),
// with a working copy loaded, and after a resize. kControls is the reference for the first stage,
// one row per named control, with rectangles in page coordinates. The later tests load the small
// document made by fill() through an InstrumentEditSession handed to samplesModel(), which the
// sample list shows and edits. Nothing typed into the list reaches the document until the session
// is applied, so the tests read both sides before and after that call.
const ControlRow kControls[] = {
    {"InstKeyboardGBox", "QGroupBox", {13, 113, 551, 65}, "Keyboard", 11, true, true, true},
    {"InstVolSlider", "SuperSlider", {102, 145, 148, 20}, nullptr, N, false, true, true},
    {"InstPreviewCheckBox", "QCheckBox", {28, 142, 66, 20}, "Velocity:", 11, true, true, true},
    {"InstVelDisplay", "QLabel", {260, 145, 60, 16}, "", 11, true, true, true},
    {"InstMidiButton", "QPushButton", {332, 143, 80, 22}, "MIDI", 11, true, true, true},
    {"InstSettingsGBox", "QGroupBox", {13, 267, 768, 273}, "Samples", 11, true, true, true},
    {"PreviewSampleListbox", "QTableView", {29, 296, 741, 230}, nullptr, N, false, true, true},
    {"InstKeyboardScroller", "QScrollBar", {0, 90, 800, 11}, nullptr, N, false, true, true},
    {"TheInstKeyboard", "KeyboardCanvas", {0, 0, 800, 88}, nullptr, N, false, true, true},
    {"GroupBox1", "QGroupBox", {13, 190, 551, 65}, "Instrument Settings", 11, true, true, true},
    {"InstNameLabel", "QLabel", {21, 217, 44, 22}, "Title:", 11, true, true, true},
    {"StaticText1", "QLabel", {317, 217, 36, 20}, "Bank:", 11, true, true, true},
    {"StaticText2", "QLabel", {427, 217, 48, 20}, "Preset:", 11, true, true, true},
    {"InstPreviewNameField", "QLineEdit", {77, 218, 217, 22}, "", 11, true, true, true},
    {"InstPreviewBankField", "QLineEdit", {365, 217, 60, 22}, "", 11, true, true, true},
    {"InstPreviewPresetField", "QLineEdit", {487, 217, 60, 22}, "", 11, true, true, true},
    {"GroupBox3", "QGroupBox", {576, 113, 205, 142}, "Info", 11, true, true, true},
    {"StaticText71", "QLabel", {592, 174, 80, 20}, "Lowest Key:", 11, true, true, true},
    {"InstSmplSizeLabel", "QLabel", {679, 145, 92, 20}, "", 11, true, true, true},
    {"InstLowestKeyLabel", "QLabel", {679, 174, 92, 20}, "", 11, true, true, true},
    {"InstHighestKeyLabel", "QLabel", {679, 206, 92, 20}, "", 11, true, true, true},
    {"StaticText61", "QLabel", {593, 145, 80, 20}, "Samples Size:", 11, true, true, true},
    {"StaticText72", "QLabel", {592, 206, 80, 20}, "Highest Key:", 11, true, true, true},
    {"InstCancelPBtn", "QPushButton", {638, 553, 68, 20}, "Cancel", 12, false, true, true},
    {"InstDonePBtn", "QPushButton", {716, 553, 64, 20}, "OK", 12, false, true, true},
    {"InstCancelPBtn1", "QPushButton", {558, 553, 68, 20}, "Apply", 12, false, true, true},
};

// Both samples have low 10, base 20 and high 30. The instrument lists B before A although A was
// added first, so list row 0 is B.wav and row 1 is A.wav; the tests count on this to tell
// instrument order from document order.
void fill(Document& doc)
{
    testsupport::DocumentBuilder()
        .sample("A", "A.wav", {10, 20, 30}, 10)
        .sample("B", "B.wav", {10, 20, 30}, 10)
        .instrument("Piano", 0, 0, "B:A", "B.wav:A.wav")
        .fill(doc);
    // Building the document counts as changing it. The mark is cleared here so that a later
    // dirty() can only come from what the test itself does.
    doc.setDirty(false);
}

}

TEST(InstrumentEditorPage, ControlsAsDesigned)
{
    // open() is deliberately not called: several values checked here, such as the keyboard's
    // readonly, are different once the page has been opened.
    InstrumentEditorPage page;
    EXPECT_EQ(page.size(), QSize(800, 590));
    // The count catches a control that is added to the page without a row in kControls, which a
    // walk over the table alone would miss.
    EXPECT_EQ(pagetest::namedControls(page), int(std::size(kControls)));

    pagetest::checkControls(page, kControls);

    EXPECT_EQ(page.InstVolSlider->Minimum, 0);
    EXPECT_EQ(page.InstVolSlider->Maximum, 127);
    EXPECT_EQ(page.InstVolSlider->value, 127);
    EXPECT_TRUE(page.InstVolSlider->small && page.InstVolSlider->LiveScroll && page.InstVolSlider->Round);
    EXPECT_TRUE(page.InstPreviewCheckBox->isChecked());
    EXPECT_TRUE(page.InstMidiButton->isCheckable());
    EXPECT_FALSE(page.InstMidiButton->isChecked());
    EXPECT_EQ(page.InstKeyboardScroller->maximum(), 339);
    EXPECT_EQ(page.InstKeyboardScroller->value(), 150);
    EXPECT_EQ(page.InstKeyboardScroller->singleStep(), 16);
    // A page step is seven single steps: 7 * 16 = 112.
    EXPECT_EQ(page.InstKeyboardScroller->pageStep(), 112);
    EXPECT_FALSE(page.TheInstKeyboard->previewMode);
    EXPECT_FALSE(page.TheInstKeyboard->readonly);
    for (QLineEdit* f : {page.InstPreviewNameField, page.InstPreviewBankField, page.InstPreviewPresetField})
        EXPECT_EQ(f->maxLength(), 19) << f->objectName().toStdString();
    // Enter goes to the default button, OK. The "Cancel" property marks the button that cancels;
    // InstCancelPBtn1 is the Apply button despite its name, so it must not carry the property.
    EXPECT_TRUE(page.InstDonePBtn->isDefault());
    EXPECT_TRUE(page.InstCancelPBtn->property("Cancel").toBool());
    EXPECT_FALSE(page.InstCancelPBtn1->property("Cancel").toBool());
}

TEST(InstrumentEditorPage, SampleListColumns)
{
    InstrumentEditorPage page;
    QTableView* list = page.PreviewSampleListbox;
    QAbstractItemModel* model = list->model();
    // The columns exist before any session is set, while the rows come only with one. The loops
    // below index up to column 6, so a wrong count stops the test here.
    ASSERT_EQ(model->columnCount(), 7);
    EXPECT_EQ(model->rowCount(), 0);
    const char* headings[] = {"Name", "Low", "Base", "High", "Vel Low", "Vel High", ""};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), headings[c]) << c;
    // Widths: half the list for the name, a tenth for each value, none for the guid.
    const int width = list->viewport()->width();
    // The expected widths repeat the integer division, which rounds down. A viewport 725 wide
    // gives 362 for the name and 72 for each value, 722 in all, so a few pixels may stay free at
    // the right.
    EXPECT_EQ(list->horizontalHeader()->sectionSize(0), width * 50 / 100);
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(list->horizontalHeader()->sectionSize(c), width * 10 / 100) << c;
    // The guid is still one of the model's seven columns; only the view hides it.
    EXPECT_TRUE(list->horizontalHeader()->isSectionHidden(6));
    EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(list->showGrid());
}

TEST(InstrumentEditorPage, OpeningGivesTheOpeningValues)
{
    InstrumentEditorPage page;
    // These values come from opening, not from construction: the keyboard, for one, goes from
    // readonly false to true.
    page.open();
    EXPECT_EQ(page.InstVelDisplay->text(), "127");
    EXPECT_TRUE(page.InstVolSlider->isEnabled());
    EXPECT_TRUE(page.InstVelDisplay->isEnabled());
    EXPECT_TRUE(page.TheInstKeyboard->readonly);
    EXPECT_FALSE(page.TheInstKeyboard->displayCKeys);
    EXPECT_EQ(page.TheInstKeyboard->displayFont, "System");
    EXPECT_EQ(page.TheInstKeyboard->displaySize, 9);
    EXPECT_EQ(page.PreviewSampleListbox->verticalHeader()->defaultSectionSize(), 20);

    Document doc;
    fill(doc);
    // The second argument is the instrument's row in the document, here the only one, "Piano".
    page.samplesModel()->setSession(InstrumentEditSession(doc, 0));
    QAbstractItemModel* model = page.PreviewSampleListbox->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, 0).data().toString(), "B.wav");
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(model->index(0, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter) << c;
    // Vel High is the one value column that is not centred. The mask drops the vertical bits, so a
    // cell that is only centred vertically still passes.
    EXPECT_NE(model->index(0, 5).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
}

TEST(InstrumentEditorPage, ListEditsStayInTheWorkingCopy)
{
    InstrumentEditorPage page;
    page.open();
    Document doc;
    fill(doc);
    InstrumentSamplesModel* model = page.samplesModel();
    // The tester is attached before the session is set, so the change from no rows to two is
    // checked as well. In Fatal mode a breach of the model protocol ends the run at once.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model->setSession(InstrumentEditSession(doc, 0));

    // The name and the guid identify the sample and can't be edited; the five number columns
    // between them can.
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(0, 6)) & Qt::ItemIsEditable);
    for (int c = 1; c <= 5; ++c)
        EXPECT_TRUE(model->flags(model->index(0, c)) & Qt::ItemIsEditable) << c;

    // setData() reports the edit as handled even when the session refuses the value. Row 1 is
    // A.wav, whose base of 20 stays.
    EXPECT_TRUE(model->setData(model->index(1, 2), "200", Qt::EditRole)); // Base out of range
    EXPECT_EQ(model->index(1, 2).data().toString(), "20");
    // 5 is accepted because it lies within 0 and the row's high key, 30.
    EXPECT_TRUE(model->setData(model->index(1, 1), "5", Qt::EditRole));
    EXPECT_EQ(model->index(1, 1).data().toString(), "5");
    // The list already shows 5 while the document's record still holds 10 and counts as
    // unmodified, which is what lets the edit be abandoned.
    EXPECT_EQ(doc.recordForGuid("A")->keyboardLow, 10);
    EXPECT_FALSE(doc.dirty());

    // Applying has to update two places, the sample's record and the text in its document row.
    // Both are checked, since either could be left behind alone.
    model->session().applyTo(doc);
    EXPECT_EQ(doc.recordForGuid("A")->keyboardLow, 5);
    EXPECT_EQ(doc.sampleRow(doc.GetInstIndex("A")).cell(SampleRow::Low), "5");
    EXPECT_EQ(doc.recordForGuid("A")->keyboardBase, 20);
}

TEST(InstrumentEditorPage, ControlsFollowTheWindowEdges)
{
    InstrumentEditorPage page;
    // Qt holds back the resize event of a hidden widget until it is shown. With the page already
    // visible, the new size takes effect before the rectangles are read.
    page.show();
    page.resize(1000, 700);
    // The page grows from 800x590 to 1000x700, so by 200 and 110. A control held by all four edges
    // stretches by both, as InstSettingsGBox from 768x273 to 968x383. One held at the right and
    // bottom moves instead, as InstDonePBtn from 716,553 to 916,663. InstPreviewNameField stays
    // where it was.
    const std::pair<const char*, QRect> placed[] = {
        {"TheInstKeyboard", {0, 0, 1000, 88}},         {"InstKeyboardScroller", {0, 90, 1000, 11}},
        {"InstKeyboardGBox", {13, 113, 751, 65}},      {"InstSettingsGBox", {13, 267, 968, 383}}, // all four edges
        {"PreviewSampleListbox", {29, 296, 941, 340}}, {"GroupBox3", {776, 113, 205, 142}},       // top and right
        {"InstLowestKeyLabel", {879, 174, 92, 20}},    {"InstDonePBtn", {916, 663, 64, 20}},      // right and bottom
        {"InstCancelPBtn1", {758, 663, 68, 20}},       {"InstPreviewNameField", {77, 218, 217, 22}},
    };
    for (const auto& [name, rect] : placed)
        EXPECT_EQ(windowRect(page.findChild<QWidget*>(name), &page), rect) << name;
    // The columns are divided again from the new viewport width, not kept at the widths they had
    // at 800.
    EXPECT_EQ(page.PreviewSampleListbox->horizontalHeader()->sectionSize(0),
              page.PreviewSampleListbox->viewport()->width() / 2);
}

TEST(InstrumentEditorPage, Screen)
{
    // This test has no expectations of its own: it brings the page to a filled state and hands it
    // to saveScreen(). The title, bank and preset typed in are those fill() gives the instrument.
    InstrumentEditorPage page;
    page.open();
    Document doc;
    fill(doc);
    page.samplesModel()->setSession(InstrumentEditSession(doc, 0));
    page.InstPreviewNameField->setText("Piano");
    page.InstPreviewBankField->setText("0");
    page.InstPreviewPresetField->setText("0");
    pagetest::saveScreen(page, "instrumenteditor");
}
