// The sample list in a document window (offscreen): editing a key cell in place, Copy and Paste
// between two documents, removing samples with their question, Select All, dropped texts, keys,
// the context menu, the unused-sample check's pictures, the used-sample marks of both lists, the
// list's painting, its heading and what a change of its selection updates.
#include "engine/core/folders.h"
#include "engine/core/vnglobals.h"
#include "engine/document/document.h"
#include "engine/document/guidlist.h"
#include "engine/document/instrumentobjecttext.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/applifecycle.h"
#include "engine/platform/services.h"
#include "gui/app/app.h"
#include "gui/app/vnprefsclass.h"
#include "gui/controls/keyboardcanvas.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/docwindowcollaborators.h"
#include "gui/docwindow/docwindowstate.h"
#include "gui/docwindow/instrumenteditorpage.h"
#include "gui/docwindow/instrumentlistmodel.h"
#include "gui/docwindow/samplelistmodel.h"
#include "gui/docwindow/sfdocwindow.h"
#include "gui/docwindow/toolbaritems.h"
#include "gui/instruments/instrumentscontroller.h"
#include "gui/samplelist/samplelistcontroller.h"
#include "support/mousegestures.h"
#include "support/testpaths.h"
#include "support/writablerecord.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

namespace fs = std::filesystem;
using platform::AlertAnswer;

// Builds the document the tests start from. A sample's guid doubles as the stem of its file name,
// and the samples get the same keys (Low 40, Base 60, High 80), so a test can name samples by
// letter. An instrument is a name plus a colon-separated guid list; {"Piano", "A:B"} gets the file
// list "A.wav:B.wav". A listed guid needs no sample of its own, and an empty list gives an
// instrument without samples.
std::unique_ptr<Document> documentWith(const std::vector<std::string>& guids,
                                       const std::vector<std::pair<std::string, std::string>>& instruments)
{
    auto doc = std::make_unique<Document>();
    doc->setTitle("Doc");
    for (const std::string& g : guids) {
        Document::NewSample s;
        s.guid = g;
        s.sampleName = g + ".wav";
        s.lowKey = "40";
        s.baseKey = "60";
        s.highKey = "80";
        s.loopMode = "1";
        doc->AddSampleToDoc(s);
    }
    // Samples go in before the instruments that refer to them. The guid list and the file list run
    // in parallel, one file name per guid in the same order.
    for (const auto& [name, list] : instruments) {
        std::string names;
        for (const std::string& g : guidlist::split(list))
            names += (names.empty() ? "" : ":") + g + ".wav";
        doc->CreateNewPresetFull(name, 0, doc->instrumentCount(), list, names, Document::Adding::Bulk);
    }
    // Done once, after the last instrument, rather than for each one added.
    doc->updateBuildState();
    return doc;
}

// Gives each test its own app, home folder, resources folder and scripted alerts. The controllers
// reach windows through the static makers() of DocWindowCollaborators, so the constructor installs
// the sample list's before a window is opened and the destructor takes the makers out again.
class SampleListWindowTest : public ::testing::Test {
protected:
    // makeServices() runs while the members are still being built. It may use alerts because that
    // member is declared ahead of services; moving the declaration below would hand over an unset
    // pointer.
    SampleListWindowTest() : services(makeServices())
    {
        App::Environment env;
        env.screen = ScreenMetrics{24, 1280, 776};
        env.resourcesFolder = resources.path();
        env.quitEventLoop = [] {};
        app = std::make_unique<App>(env);
        // Needs the app, and must come before the first open(): controller() relies on the window
        // having been given a SampleListController.
        SampleListController::install(SampleListController::environmentFor(*app));
        // Dereferenced without a check, so the folder lookup has to succeed; the temporary home,
        // declared first, is in place by now.
        library = *fiLibraryFolder();
    }
    // Windows go first, while the app their controllers were set up with is still alive. The
    // makers are static and would otherwise carry over into the next test, including lambdas that
    // refer to a finished test's locals.
    ~SampleListWindowTest() override
    {
        windows.clear();
        DocWindowCollaborators::makers().samples = nullptr;
        DocWindowCollaborators::makers().instruments = nullptr;
        DocWindowCollaborators::makers().library = nullptr;
        app.reset();
    }

    platform::Services makeServices()
    {
        platform::Services s;
        s.alertPresenter = alerts;
        s.appLifecycle = std::make_shared<platform::FakeAppLifecycle>();
        return s;
    }

    // The fixture owns the window. The returned reference stays good when further windows are
    // opened, since the vector moves the pointers and not the windows; the tests with a source and
    // a target depend on that.
    SFDocWindow& open(std::unique_ptr<Document> doc)
    {
        SFDocWindow::Environment env;
        env.libraryFolder = library;
        env.resourcesFolder = resources.path();
        env.screenWidth = 1280;
        windows.push_back(std::make_unique<SFDocWindow>(std::move(doc), std::move(env)));
        windows.back()->open();
        return *windows.back();
    }
    static SampleListController& controller(SFDocWindow& w)
    {
        // A cast to a reference, so a window with another kind of handler throws std::bad_cast
        // here instead of giving a null to trip over later.
        return dynamic_cast<SampleListController&>(*w.handlers.samples);
    }
    // Replaces the selection step by step: first a clear, then one change per row in the order
    // given. A handler of selection changes therefore sees the intermediate states, and an empty
    // list of rows is a plain deselection.
    static void selectSamples(SFDocWindow& w, const std::vector<int>& rows)
    {
        QItemSelectionModel* s = w.SamplesLBox->selectionModel();
        s->clearSelection();
        for (int r : rows)
            s->select(w.SamplesLBox->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Works as selectSamples does, but takes model indexes, because a row number alone can't tell
    // an instrument from a sample row beneath one.
    static void selectInstruments(SFDocWindow& w, const std::vector<QModelIndex>& rows)
    {
        QItemSelectionModel* s = w.InstrumentsLBox->selectionModel();
        s->clearSelection();
        for (const QModelIndex& i : rows)
            s->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // With child left at -1 this is the instrument's own row; otherwise the sample row beneath it.
    // For an instrument "A:BB", child 1 is BB.
    static QModelIndex instrument(SFDocWindow& w, int row, int child = -1)
    {
        QAbstractItemModel* m = w.InstrumentsLBox->model();
        const QModelIndex top = m->index(row, 0);
        return child < 0 ? top : m->index(child, 0, top);
    }
    // Guids in row order, so comparing the result checks sorting and insertion order as well as
    // which samples are present.
    static std::vector<std::string> guidsOf(const Document& d)
    {
        std::vector<std::string> out;
        for (int r = 0; r < d.sampleRowCount(); ++r)
            out.emplace_back(d.sampleRow(r).guid());
        return out;
    }

    // Declared first so that it is set up before the other members and outlives them; the library
    // folder is looked up under it.
    testsupport::ScopedXdgHome home;
    // Kept here as well as in services so that tests can script answers and read the questions
    // asked. Its list of alerts grows over the whole test.
    std::shared_ptr<platform::FakeAlertPresenter> alerts = std::make_shared<platform::FakeAlertPresenter>();
    platform::ScopedServices services;
    testsupport::TempDir resources;
    std::unique_ptr<App> app;
    fs::path library;
    std::vector<std::unique_ptr<SFDocWindow>> windows;
};

// Drives the controller with a clock of its own, so the spacing of presses is exact. The presses
// fall at 1000 (column 2), 1010, 1040 and 1050 (column 3); the last two are 10 ticks apart on one
// cell and open it.
TEST_F(SampleListWindowTest, ADoubleClickedKeyCellIsTypedInClampedAndCommitted)
{
    SFDocWindow& w = open(documentWith({"A", "B"}, {{"I", "A:B"}}));
    SampleListController& c = controller(w);
    int32_t tick = 1000;
    c.ticks = [&] { return tick; };
    // The limit is exclusive: a gap of exactly 30 ticks already counts as two single clicks.
    c.doubleClickTicks = [] { return 30; };
    c.shiftDown = [] { return false; };

    // Two presses on the Base cell 10 ticks apart open it; other pairs don't.
    EXPECT_FALSE(c.SamplesLBox_CellClick(0, 2, 0, 0));
    tick += 10;
    EXPECT_FALSE(c.SamplesLBox_CellClick(0, 3, 0, 0)) << "another cell of the row";
    tick += 30;
    EXPECT_FALSE(c.SamplesLBox_CellClick(0, 3, 0, 0)) << "30 ticks is no double click";
    tick += 10;
    EXPECT_TRUE(c.SamplesLBox_CellClick(0, 3, 0, 0));
    ASSERT_TRUE(c.cellEditor());
    // Column 3 is High, which is why the editor opens with 80 selected.
    EXPECT_EQ(c.editedColumn(), 3);
    EXPECT_EQ(c.cellEditor()->selectedText(), "80");
    // The pair that opened the cell is used up. Without that, this press, 5 ticks later, would
    // count as the second half of another double click.
    tick += 5;
    EXPECT_FALSE(c.SamplesLBox_CellClick(0, 3, 0, 0)) << "a third press is a single click";

    // Typing 200 shows 127; a High below Base stops at Base; the document is modified.
    c.cellEditor()->setText("200");
    EXPECT_EQ(c.cellEditor()->text(), "127");
    c.cellEditor()->setText("50");
    EXPECT_FALSE(w.document().dirty());
    c.endEditing();
    EXPECT_FALSE(c.cellEditor());
    const Document& d = w.document();
    // The key is held twice, as a number in the sample's record and as text in the row. Ending the
    // edit has to bring both to 60.
    EXPECT_EQ(d.recordForRow(0)->keyboardHigh, 60);
    EXPECT_EQ(d.sampleRow(0).cell(SampleRow::High), "60");
    EXPECT_TRUE(d.dirty());
    EXPECT_TRUE(w.isWindowModified());

    // Tab walks Low, Base, High, then the next row; from the last High back to the first Low.
    c.editCell(1, 3);
    EXPECT_TRUE(c.SamplesLBox_CellKeyDown(1, 3, "\t"));
    EXPECT_EQ(std::pair(c.editedRow(), c.editedColumn()), std::pair(0, 1));
    c.shiftDown = [] { return true; };
    EXPECT_TRUE(c.SamplesLBox_CellKeyDown(0, 1, "\t"));
    EXPECT_EQ(std::pair(c.editedRow(), c.editedColumn()), std::pair(1, 3));
    // Nothing typed is not taken as zero; both the cell and the record keep the 80 they had.
    c.cellEditor()->setText("");
    c.endEditing();
    EXPECT_EQ(d.sampleRow(1).cell(SampleRow::High), "80") << "an empty text puts the key back";
    EXPECT_EQ(d.recordForRow(1)->keyboardHigh, 80);
}

// Counts the openings of the sample editor.
class CountingSampleEditor : public SampleEditorHandlers {
public:
    // Takes a pointer to the test's own count, because the editor object itself is handed over to
    // the window and can't easily be asked afterwards.
    explicit CountingSampleEditor(int* opened) : m_opened(opened) {}
    void EditSample() override { ++*m_opened; }

private:
    // Not owned; the counted variable has to outlive the openings.
    int* m_opened;
};

// A double-click as the mouse makes it opens a key cell for typing, or a name's sample editor,
// once; a third click right after it is a single click.
TEST_F(SampleListWindowTest, ARealDoubleClickOpensAKeyCellOrTheSampleEditorOnce)
{
    int opened = 0;
    // The maker must be in place before the window is opened, as that is when the window gets its
    // sample editor.
    DocWindowCollaborators::makers().sampleEditor = [&opened](std::unique_ptr<SampleEditorHost>) {
        return std::make_unique<CountingSampleEditor>(&opened);
    };
    SFDocWindow& w = open(documentWith({"A", "B"}, {}));
    // Taken out again at once: the window has its editor by now, and the lambda refers to a local
    // of this test.
    DocWindowCollaborators::makers().sampleEditor = nullptr;
    // Real mouse events need cells that are laid out, so the window is shown and waited for before
    // positions are asked.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    SampleListController& c = controller(w);
    // The clock stands still, so no time passes between presses. A third click can then be told
    // from a double click just by the pair before it having been used up, not by its lateness.
    c.ticks = [] { return 1000; };
    QWidget* cells = w.SamplesLBox->viewport();

    // Row 1 is B, with 40, 60 and 80. In each key column the whole text of the cell must come up
    // selected, ready to be typed over.
    for (const int column : {SampleRow::Low, SampleRow::Base, SampleRow::High}) {
        const QPoint at = w.SamplesLBox->visualRect(w.SamplesLBox->model()->index(1, column)).center();
        testsupport::doubleClick(cells, at);
        ASSERT_TRUE(c.cellEditor()) << column;
        EXPECT_EQ(std::pair(c.editedRow(), c.editedColumn()), std::pair(1, column));
        EXPECT_EQ(c.cellEditor()->selectedText().toStdString(), w.document().sampleRow(1).cell(column));
        // Comparing the pointer shows that the third click neither closes the cell nor opens it
        // afresh.
        const QLineEdit* editor = c.cellEditor();
        testsupport::click(cells, at);
        EXPECT_EQ(c.cellEditor(), editor) << "the third click goes to the open cell";
        EXPECT_EQ(opened, 0);
    }

    // The name cell takes the other path: no typing in the list, but the sample editor for the
    // row's sample.
    const QPoint name = w.SamplesLBox->visualRect(w.SamplesLBox->model()->index(1, SampleRow::Name)).center();
    testsupport::doubleClick(cells, name);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(w.state.currentSampleName, "B.wav");
    testsupport::click(cells, name);
    EXPECT_EQ(opened, 1) << "a third click is a single click";
}

// Copy puts the instruments on the app, which both windows share, and Paste reads them from there.
// The source holds the awkward cases: B used by two instruments, Z without a sample, and an
// instrument with an empty list.
TEST_F(SampleListWindowTest, CopyAndPasteBetweenTwoDocuments)
{
    SFDocWindow& source = open(documentWith({"A", "B", "C"}, {{"Piano", "A:B"}, {"Bass", "B:Z"}, {"Empty", ""}}));
    SFDocWindow& target = open(documentWith({"X"}, {{"Own", "X"}}));

    // Copy needs the instrument list's focus.
    selectInstruments(source, {instrument(source, 0), instrument(source, 1), instrument(source, 2)});
    // The flag is set by hand, so the same selection can be tried without and with the focus.
    // Without it nothing reaches the app's copy list.
    source.state.instListBoxHasFocus = false;
    controller(source)._EditKopy_Action();
    EXPECT_TRUE(app->instrumentsToCopy.empty());
    source.state.instListBoxHasFocus = true;
    controller(source)._EditKopy_Action();
    ASSERT_EQ(app->instrumentsToCopy.size(), 3u);
    EXPECT_EQ(app->instrumentsToCopy[1].samples.size(), 1u) << "a guid without a record is skipped";

    controller(target)._EditPaste_Action();
    const Document& t = target.document();
    // Piano brings A and B; Bass needs B too but finds it already added. C is in none of the
    // copied instruments and stays behind.
    EXPECT_EQ(guidsOf(t), (std::vector<std::string>{"X", "A", "B"})) << "the shared sample comes once";
    ASSERT_EQ(t.instrumentCount(), 4);
    EXPECT_EQ(t.instrument(1).cells, (std::array<std::string, 7>{"Piano", "i", "A:B", "A.wav:B.wav", "", "0", "0"}));
    // The guid list is pasted as it was, Z included, although no sample came along for it.
    EXPECT_EQ(t.instrument(2).guids(), "B:Z");
    EXPECT_EQ(t.instrument(3).guids(), "");
    EXPECT_EQ(t.sampleRow(1).cell(SampleRow::Loop), "ON");
    EXPECT_TRUE(t.dirty());
    // Row 3 is the last instrument pasted, and Paste leaves it selected.
    EXPECT_TRUE(target.InstrumentsLBox->selectionModel()->isRowSelected(3, {}));

    // The pasted records belong to the target: editing one leaves the other document's alone.
    testsupport::writableRecord(t, "A")->keyboardHigh = 99;
    EXPECT_EQ(source.document().recordForGuid("A")->keyboardHigh, 80);

    // Pasting back into the source adds instruments, no samples.
    controller(source)._EditPaste_Action();
    EXPECT_EQ(source.document().sampleRowCount(), 3);
    EXPECT_EQ(source.document().instrumentCount(), 6);
}

TEST_F(SampleListWindowTest, RemovingSamplesAsksForEachUsedOneAndStripsItsInstruments)
{
    SFDocWindow& w = open(documentWith({"A", "B", "C", "D"}, {{"One", "A:B"}, {"Two", "B:C"}, {"Three", "B"}}));
    // A is in one instrument, B in three, D in none.
    selectSamples(w, {0, 1, 3});
    // Row 3 (unused) goes without a question; row 1, used three times, is kept; row 0 goes.
    alerts->script({AlertAnswer::Cancel, AlertAnswer::Default});
    controller(w).RemoveButton_Action();
    const auto asked = alerts->alerts();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].message, "This Sample is used in 3 instruments. Are you sure you want to remove it from the "
                                "sound bank document?");
    EXPECT_EQ(asked[1].message, "This Sample is used in 1 instrument. Are you sure you want to remove it from the "
                                "sound bank document?");
    EXPECT_EQ(asked[1].defaultCaption, "Remove");
    EXPECT_EQ(asked[1].cancelCaption, "Don't Remove");
    const Document& d = w.document();
    EXPECT_EQ(guidsOf(d), (std::vector<std::string>{"B", "C"}));
    // The records go along with their rows: four less A and D leaves two.
    EXPECT_EQ(d.recordCount(), 2);
    // A has to leave both of One's parallel lists. If only the guids were stripped, the file names
    // would no longer line up with them.
    EXPECT_EQ(d.instrument(0).guids(), "B");
    EXPECT_EQ(d.instrument(0).files(), "B.wav");
    EXPECT_TRUE(d.dirty());

    // Nothing selected: nothing removed, no question, still marked modified.
    w.document().setDirty(false);
    selectSamples(w, {});
    controller(w).RemoveSample();
    EXPECT_EQ(d.sampleRowCount(), 2);
    // The count covers the whole test, so 2 means that no question has been added since.
    EXPECT_EQ(alerts->alerts().size(), 2u);
    EXPECT_TRUE(d.dirty());
}

// B is used by both instruments, so the ordinary removal would ask about it. Here it goes without
// a question, and its guid and file name are stripped all the same.
TEST_F(SampleListWindowTest, TheLibrarysQuietRemovalStripsEveryInstrumentWithoutAsking)
{
    SFDocWindow& w = open(documentWith({"A", "B", "C"}, {{"One", "A:B"}, {"Two", "B:C"}}));
    w.document().setDirty(false);
    EXPECT_TRUE(controller(w).RemoveSampleNoWarning(1));
    EXPECT_TRUE(alerts->alerts().empty());
    const Document& d = w.document();
    EXPECT_EQ(guidsOf(d), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(d.recordCount(), 2);
    EXPECT_EQ(d.instrument(0).guids(), "A");
    EXPECT_EQ(d.instrument(0).files(), "A.wav");
    EXPECT_TRUE(d.dirty());
    // A row that isn't there removes nothing.
    EXPECT_FALSE(controller(w).RemoveSampleNoWarning(5));
    EXPECT_EQ(d.sampleRowCount(), 2);
}

// The check answers true when no sample is unused, and leaves the unused guids in the window's
// state.
TEST_F(SampleListWindowTest, TheUnusedCheckMarksRowsAndAnswersForTheBuild)
{
    SFDocWindow& w = open(documentWith({"A", "B", "C"}, {{"One", "A"}}));
    SampleListController& c = controller(w);
    EXPECT_FALSE(c.checkForUnusedSamples());
    // The array opens with an empty entry, followed by the unused guids from the last row upwards.
    // An array of size 1 therefore means that nothing is unused, as at the end of this test.
    EXPECT_EQ(w.state.unusedarray, (std::vector<std::string>{"", "C", "B"}));
    selectSamples(w, {1, 2});
    alerts->defaultAnswer = AlertAnswer::Default;
    c.RemoveSample();
    EXPECT_TRUE(c.checkForUnusedSamples());
    EXPECT_EQ(w.state.unusedarray, (std::vector<std::string>{""}));
}

TEST_F(SampleListWindowTest, ADroppedInstrumentObjectIsReadOnlyWhenAccepted)
{
    SFDocWindow& source = open(documentWith({"A1", "B2"}, {{"Piano", "A1:B2"}}));
    SFDocWindow& target = open(documentWith({}, {}));
    selectInstruments(source, {instrument(source, 0)});
    // The dropped text is made by the controller itself, so the test follows the format without
    // spelling it out.
    const std::string text = controller(source).CreateInstrumentObject();

    // Delivers a text as a drop on row 0 of the instrument list. The handler is called directly,
    // so no drag has to be played out.
    auto drop = [](SFDocWindow& w, const std::string& t) {
        QMimeData data;
        data.setText(QString::fromStdString(t));
        controller(w).InstrumentsLBox_DropObject(&data, 0);
    };
    drop(source, text);
    EXPECT_EQ(source.document().instrumentCount(), 1) << "its own lists are still there";
    // Two texts to refuse: one that describes a sample instead of an instrument, and a real object
    // cut short by three characters. Neither may leave an instrument behind, not even a partial
    // one.
    drop(target, "0****VNSample,a.wav,60,72");
    drop(target, text.substr(0, text.size() - 3));
    EXPECT_EQ(target.document().instrumentCount(), 0);
    drop(target, text);
    EXPECT_EQ(guidsOf(target.document()), (std::vector<std::string>{"A1", "B2"}));
    ASSERT_EQ(target.document().instrumentCount(), 1);
    EXPECT_EQ(target.document().instrument(0).guids(), "A1:B2");
    EXPECT_TRUE(target.document().dirty());
}

// What Select All picks depends on which list has the focus and, in the instrument list, on the
// kind of row already selected.
TEST_F(SampleListWindowTest, SelectAllPicksOneKindOfInstrumentRow)
{
    auto doc = documentWith({"A", "B"}, {{"One", "A:B"}, {"Two", "B"}});
    // The document's flag and the view's own expansion are set separately. The child rows must be
    // open in the view, because the walk in selected() goes by visible rows.
    doc->setInstrumentExpanded(0, true);
    SFDocWindow& w = open(std::move(doc));
    w.InstrumentsLBox->expand(instrument(w, 0));
    SampleListController& c = controller(w);
    // Lists the selected rows from top to bottom. {0, -1} is the first instrument itself, {0, 1}
    // the second sample beneath it.
    auto selected = [&] {
        std::vector<std::pair<int, int>> out; // (instrument, child)
        for (QModelIndex at = instrument(w, 0); at.isValid(); at = w.InstrumentsLBox->indexBelow(at))
            if (w.InstrumentsLBox->selectionModel()->isRowSelected(at.row(), at.parent()))
                out.emplace_back(at.parent().isValid() ? at.parent().row() : at.row(),
                                 at.parent().isValid() ? at.row() : -1);
        return out;
    };
    // Set by hand so that exactly one list has the focus, whatever opening the window did to the
    // flags.
    w.state.instListBoxHasFocus = true;
    w.state.smplListBoxHasFocus = false;
    w.state.libraryHasFocus = false;
    selectInstruments(w, {});
    EXPECT_TRUE(c._EditSelectAll_Action());
    EXPECT_EQ(selected(), (std::vector<std::pair<int, int>>{{0, -1}, {1, -1}}));
    // With a sample row selected, Select All takes that instrument's sample rows and drops the
    // instrument rows picked before.
    selectInstruments(w, {instrument(w, 0, 1)});
    c._EditSelectAll_Action();
    EXPECT_EQ(selected(), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}}));

    w.state.instListBoxHasFocus = false;
    w.state.smplListBoxHasFocus = true;
    c._EditSelectAll_Action();
    EXPECT_EQ(w.SamplesLBox->selectionModel()->selectedRows().size(), 2);
}

TEST_F(SampleListWindowTest, KeysAndTheContextMenu)
{
    auto doc = documentWith({"apple", "Banana", "berry"}, {});
    SFDocWindow& w = open(std::move(doc));
    SampleListController& c = controller(w);
    c.shiftDown = [] { return false; };
    // The search ignores case and stops at the first match: "b" finds Banana in row 1 before berry
    // in row 2. The answer false leaves the key unclaimed although the selection has moved.
    EXPECT_FALSE(c.SamplesLBox_KeyDown("b"));
    EXPECT_EQ(w.SamplesLBox->selectedRows(), QList<int>{1});
    // Tab is claimed, with true as the answer. It passes the focus on to the library, and with
    // Shift to the instrument list.
    EXPECT_TRUE(c.SamplesLBox_KeyDown("\t"));
    EXPECT_TRUE(w.state.libraryHasFocus);
    EXPECT_FALSE(w.state.instListBoxHasFocus);
    c.shiftDown = [] { return true; };
    EXPECT_TRUE(c.SamplesLBox_KeyDown("\t"));
    EXPECT_TRUE(w.state.instListBoxHasFocus);

    // A new menu for each call keeps the entries of one call out of the next. The texts are copied
    // out before the menu goes and takes its actions with it.
    auto texts = [&] {
        QMenu menu;
        c.SamplesLBox_ConstructContextualMenu(&menu, 0, 0);
        QStringList out;
        for (QAction* a : menu.actions())
            out << a->text();
        return out;
    };
    selectSamples(w, {});
    EXPECT_EQ(texts(), (QStringList{"Import Samples", "Import Samples with Automation"}));
    selectSamples(w, {0, 2});
    // The two import items come first with or without a selection, so mid(2) leaves those that the
    // selection added.
    EXPECT_EQ(texts().mid(2),
              (QStringList{QString::fromUtf8("Edit Samples\u2026"), "Remove Samples", "Add Samples to Instrument"}));

    // Backspace removes the selection (unused samples: no question).
    w.document().setDirty(false);
    EXPECT_FALSE(c.SamplesLBox_KeyDown("\b"));
    EXPECT_EQ(guidsOf(w.document()), (std::vector<std::string>{"Banana"}));
    EXPECT_TRUE(w.document().dirty());
}

// The list takes the focus as a click or Tab would give it; from then on it follows its keys.
void focusSampleList(SFDocWindow& w)
{
    // Sent straight to the list, because setFocus in a window that was never shown delivers no
    // focus event.
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(w.SamplesLBox, &in);
}

// Holds an arrow down or lets it go, as the list's key events tell it; the list's own key handling
// is kept out so that what the key handler answers can be read on its own.
void arrow(SampleListController& c, SFDocWindow& w, Qt::Key key, bool down)
{
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier);
    // Called through QObject, where eventFilter is public, whatever access the controller gives
    // its own. The result is dropped; what matters is that the controller has noted the arrow.
    static_cast<QObject&>(c).eventFilter(w.SamplesLBox, &event);
}

TEST_F(SampleListWindowTest, TheArrowHeldDownMovesTheSelectionOrLeavesTheKeyToTheList)
{
    // One call of the key handler: the arrow held meanwhile, the key's text, the rows selected
    // before and after, and whether the handler claims the key.
    struct Case {
        const char* what;
        std::optional<Qt::Key> held;
        QString key; // the arrows give no text
        std::vector<int> before;
        bool handled;
        QList<int> after;
    };
    // Rows are apple 0, Banana 1, berry 2, cherry 3. From several rows the move starts at the
    // first: {0, 2} with down gives 1, {1, 3} with up gives 0. A held arrow beats a letter, so "c"
    // with down held goes from 0 to 1 and not to cherry. If the arrow can't move, the letter is
    // searched for after all: "a" on the last row finds apple, and the answer is false as for any
    // letter search.
    const Case cases[] = {
        {"down to the next row", Qt::Key_Down, "", {1}, true, {2}},
        {"down on the last row", Qt::Key_Down, "", {3}, false, {3}},
        {"down with none selected", Qt::Key_Down, "", {}, true, {0}},
        {"down from several rows", Qt::Key_Down, "", {0, 2}, true, {1}},
        {"up to the row above", Qt::Key_Up, "", {2}, true, {1}},
        {"up on the first row", Qt::Key_Up, "", {0}, false, {0}},
        {"up with none selected", Qt::Key_Up, "", {}, false, {}},
        {"up from several rows", Qt::Key_Up, "", {1, 3}, true, {0}},
        {"a letter with down held", Qt::Key_Down, "c", {0}, true, {1}},
        {"a letter with up held", Qt::Key_Up, "a", {3}, true, {2}},
        {"a letter with down held on the last row", Qt::Key_Down, "a", {3}, false, {0}},
        {"return with editing off and down held", Qt::Key_Down, "\r", {1}, true, {2}},
        {"a letter in the other case", std::nullopt, "B", {}, false, {1}},
        {"a letter that begins no name", std::nullopt, "z", {2}, false, {2}},
        {"a key with no text and no arrow", std::nullopt, "", {2}, false, {2}},
    };
    for (const Case& k : cases) {
        // A new window per case, so that an arrow still held in one case can't affect the next.
        SFDocWindow& w = open(documentWith({"apple", "Banana", "berry", "cherry"}, {}));
        SampleListController& c = controller(w);
        focusSampleList(w);
        selectSamples(w, k.before);
        // With editing switched off, Return doesn't open the sample editor and is left to the held
        // arrow.
        w.ToolbarEditSample->setEnabled(false);
        if (k.held)
            arrow(c, w, *k.held, true);
        EXPECT_EQ(c.SamplesLBox_KeyDown(k.key), k.handled) << k.what;
        EXPECT_EQ(w.SamplesLBox->selectedRows(), k.after) << k.what;
    }

    // With none selected, down would pick row 0, which an empty list doesn't have; the key must go
    // unclaimed.
    SFDocWindow& empty = open(documentWith({}, {}));
    focusSampleList(empty);
    arrow(controller(empty), empty, Qt::Key_Down, true);
    EXPECT_FALSE(controller(empty).SamplesLBox_KeyDown("")) << "down in an empty list";
}

TEST_F(SampleListWindowTest, TheListFollowsItsArrowKeysFromPressToRelease)
{
    SFDocWindow& w = open(documentWith({"apple", "Banana", "berry", "cherry"}, {}));
    DocListBox* list = w.SamplesLBox;
    focusSampleList(w);
    selectSamples(w, {0});

    // Pressed without a release, so down counts as held for the letter that follows.
    QTest::keyPress(list, Qt::Key_Down);
    EXPECT_EQ(list->selectedRows(), QList<int>{1});
    // The held arrow decides: the selection goes from 1 to 2, whereas a search for "c" would have
    // found cherry in row 3.
    QTest::keyClick(list, 'c');
    EXPECT_EQ(list->selectedRows(), QList<int>{2}) << "typed while down is held";
    QTest::keyRelease(list, Qt::Key_Down);
    QTest::keyClick(list, 'a');
    EXPECT_EQ(list->selectedRows(), QList<int>{0}) << "typed after the release";

    // A release that another control receives can't leave the arrow held.
    QTest::keyPress(list, Qt::Key_Down);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(list, &out);
    focusSampleList(w);
    QTest::keyClick(list, 'c');
    EXPECT_EQ(list->selectedRows(), QList<int>{3});

    // Tab reaches the key handler rather than the window's focus chain.
    controller(w).shiftDown = [] { return false; };
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_TRUE(w.state.libraryHasFocus);
}

TEST_F(SampleListWindowTest, ATypedLetterScrollsItsSampleToTheTop)
{
    // Three names for each letter, 78 in all and already in order. The first with m is at 12 * 3 =
    // 36, as twelve letters come before it.
    std::vector<std::string> names;
    for (char first = 'a'; first <= 'z'; ++first)
        for (int i = 0; i < 3; ++i)
            names.push_back(std::string(1, first) + std::to_string(i));
    SFDocWindow& w = open(documentWith(names, {}));
    // Kept too low for 78 rows, so row 36 has to be scrolled to.
    w.resize(800, 590);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    SampleListController& c = controller(w);
    EXPECT_FALSE(c.SamplesLBox_KeyDown("M"));
    EXPECT_EQ(w.SamplesLBox->selectedRows(), QList<int>{36});
    // A point just inside the top left corner of the visible cells, so this is the row at the very
    // top and not merely one in view.
    EXPECT_EQ(w.SamplesLBox->indexAt(QPoint(2, 2)).row(), 36);
}

// What the lists show of a row: its name cell in italics, and the colour of its text.
struct Shown {
    // The defaults, upright with no colour set, stand for a row without a mark.
    bool italic = false;
    QColor colour;
    bool operator==(const Shown&) const = default;
};
// Lets a failed comparison print readable values. A colour that was never set prints as #000000,
// the same as black.
std::ostream& operator<<(std::ostream& out, const Shown& s)
{
    return out << (s.italic ? "italic " : "upright ") << s.colour.name().toStdString();
}
// A role for which the model has no value converts to a default font and an unset colour, which
// equals Shown{}.
Shown shown(const QModelIndex& index)
{
    return {index.data(Qt::FontRole).value<QFont>().italic(), index.data(Qt::ForegroundRole).value<QColor>()};
}

TEST_F(SampleListWindowTest, SelectionsMarkTheSamplesOfInstrumentsAndTheInstrumentsOfASample)
{
    // The marks involve both lists, so the instrument list gets its controller too, before the
    // window is opened.
    InstrumentsController::install();
    app->thePrefs = std::make_unique<VNPrefsClass>(fs::path(), nullptr, nullptr, ScreenMetrics{24, 1280, 776});
    // A colour unlike the usual text colours, so that a match can't come about by chance.
    app->thePrefs->sampleUsedTextColor = {200, 10, 20};
    const QColor used(200, 10, 20);
    // BB is there to catch a search by substring: One uses A and BB, and "B" occurs in its list
    // without being one of its guids.
    auto doc = documentWith({"A", "B", "BB", "C"}, {{"One", "A:BB"}, {"Two", "B:C"}});
    doc->setInstrumentExpanded(0, true);
    SFDocWindow& w = open(std::move(doc));
    w.InstrumentsLBox->expand(instrument(w, 0));
    QAbstractItemModel* samples = w.SamplesLBox->model();
    // Returns the guids of the marked rows and checks the others on the way. A row with half a
    // mark, such as the colour without the italics, isn't returned and fails the comparison with
    // Shown{}.
    auto markedSamples = [&] {
        std::vector<std::string> out;
        for (int r = 0; r < samples->rowCount(); ++r) {
            const Shown name = shown(samples->index(r, 0));
            if (name == Shown{true, used}) {
                out.emplace_back(w.document().sampleRow(r).guid());
                // Low and Base are italic as well, High is not; every cell takes the colour.
                EXPECT_EQ(shown(samples->index(r, 2)), (Shown{true, used}));
                EXPECT_EQ(shown(samples->index(r, 3)), (Shown{false, used}));
                EXPECT_EQ(samples->index(r, 0).data(DocListBox::SelectedTextRole).value<QColor>(), QColor(Qt::white));
            } else {
                EXPECT_EQ(name, Shown{}) << r;
            }
        }
        return out;
    };
    // Does the same for the visible rows of the instrument list. One is expanded, so its child
    // rows are examined as well and appear by their file names.
    auto markedInstrumentRows = [&] {
        std::vector<std::string> out;
        for (QModelIndex at = instrument(w, 0); at.isValid(); at = w.InstrumentsLBox->indexBelow(at))
            if (shown(at) == Shown{true, used})
                out.push_back(at.data().toString().toStdString());
            else
                EXPECT_EQ(shown(at), Shown{}) << at.data().toString().toStdString();
        return out;
    };
    using Names = std::vector<std::string>;

    selectInstruments(w, {instrument(w, 0)});
    EXPECT_EQ(markedSamples(), (Names{"A", "BB"})) << "B is no field of A:BB";
    selectInstruments(w, {instrument(w, 0), instrument(w, 1)});
    EXPECT_EQ(markedSamples(), (Names{"A", "B", "BB", "C"}));
    selectInstruments(w, {instrument(w, 0, 1)});
    EXPECT_EQ(markedSamples(), (Names{"BB"})) << "a child row marks its one sample";
    EXPECT_TRUE(markedInstrumentRows().empty());

    // A selected sample marks the instruments that use it and its child rows; the sample marks
    // stay as the instrument selection made them.
    selectSamples(w, {2});
    EXPECT_EQ(markedInstrumentRows(), (Names{"One", "BB.wav"}));
    EXPECT_EQ(markedSamples(), (Names{"BB"}));
    const QModelIndex one = instrument(w, 0);
    // The used colour gives way on a selected row: white text while the list has the focus, black
    // while it doesn't.
    EXPECT_EQ(one.data(DocListBox::SelectedTextRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(one.data(DocListBox::UnfocusedSelectedTextRole).value<QColor>(), QColor(Qt::black));
    // B belongs to Two alone. The mark on One and its child row from the previous selection has to
    // go.
    selectSamples(w, {1});
    EXPECT_EQ(markedInstrumentRows(), (Names{"Two"}));

    // Selecting an instrument while samples are selected deselects them and still marks its own.
    selectInstruments(w, {instrument(w, 1)});
    EXPECT_TRUE(w.SamplesLBox->selectedRows().isEmpty());
    EXPECT_EQ(markedSamples(), (Names{"B", "C"}));
    EXPECT_TRUE(markedInstrumentRows().empty());

    // No sample selected any more: every mark of both lists goes.
    selectSamples(w, {3});
    EXPECT_EQ(markedInstrumentRows(), (Names{"Two"}));
    selectSamples(w, {});
    EXPECT_TRUE(markedInstrumentRows().empty());
    EXPECT_TRUE(markedSamples().empty());
}

// The colours a painted row of a list shows, away from its text.
QColor background(QWidget* list, const QRect& row)
{
    const QImage image = list->grab().toImage();
    // Four pixels in from the right edge at half height, which is beyond where a short name
    // reaches.
    return image.pixelColor(row.right() - 4, row.center().y());
}

TEST_F(SampleListWindowTest, EvenRowsAreStripedWhileUnselectedAndTheLastRowIsClosedByALine)
{
    SFDocWindow& w = open(documentWith({"A", "B", "C"}, {}));
    DocListBox* list = w.SamplesLBox;
    list->resize(400, 200);
    const QColor stripe(237, 243, 254), line(245, 245, 245);
    // visualRect covers a single cell. Stretching it to the edge of the viewport lets the samples
    // be taken at the far right of the row.
    auto rowRect = [&](int row) {
        QRect r = list->visualRect(list->model()->index(row, 0));
        r.setRight(list->viewport()->width() - 1);
        return r;
    };
    QWidget* viewport = list->viewport();
    EXPECT_EQ(background(viewport, rowRect(0)), stripe);
    EXPECT_NE(background(viewport, rowRect(1)), stripe);
    EXPECT_EQ(background(viewport, rowRect(2)), stripe);
    const QImage image = viewport->grab().toImage();
    const QRect last = rowRect(2);
    // The line takes just the lowest pixel row; the pixel above it still shows the stripe of row
    // 2.
    EXPECT_EQ(image.pixelColor(last.right() - 4, last.bottom()), line) << "the last row's bottom line";
    EXPECT_EQ(image.pixelColor(last.right() - 4, last.bottom() - 1), stripe);
    EXPECT_NE(image.pixelColor(rowRect(0).right() - 4, rowRect(0).bottom()), line) << "only the last row";

    // Checked after the grabs above, since it is painting a cell that stores the height.
    EXPECT_GT(controller(w).samplesListRowHeight, 0) << "the painted cell's height is kept";

    // A selected row keeps the list's own background under its selection.
    auto paintedBackground = [&](int row) {
        QImage image(viewport->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter g(&image);
        EXPECT_FALSE(controller(w).SamplesLBox_CellBackgroundPaint(&g, row, 0));
        // The painter has to be finished with the image before its pixels are read.
        g.end();
        return image.pixelColor(rowRect(row).center());
    };
    EXPECT_EQ(paintedBackground(0), stripe);
    selectSamples(w, {0});
    EXPECT_EQ(paintedBackground(0), QColor(Qt::white));
}

TEST_F(SampleListWindowTest, AMarkedRowSelectedInTheUnfocusedInstrumentListIsWrittenInBlack)
{
    InstrumentsController::install();
    SFDocWindow& w = open(documentWith({"A"}, {{"Only", "A"}}));
    DocListBox* list = w.InstrumentsLBox;
    list->resize(300, 120);
    selectInstruments(w, {instrument(w, 0)});
    // Counts the nearly black pixels in the name cell, those with each channel under 60. This
    // tells dark text from light without depending on the exact shapes of the letters.
    auto darkPixels = [&] {
        const QRect name = list->visualRect(instrument(w, 0));
        const QImage image = list->viewport()->grab().toImage();
        int dark = 0;
        for (int x = name.left(); x <= name.right(); ++x)
            for (int y = name.top(); y <= name.bottom(); ++y)
                if (QColor c = image.pixelColor(x, y); c.red() < 60 && c.green() < 60 && c.blue() < 60)
                    ++dark;
        return dark;
    };
    // With the focus the text would be white, so the comparison makes sense only without it.
    ASSERT_FALSE(list->hasFocus());
    const int unmarked = darkPixels();
    // The sample selected through the model alone, so the instrument stays selected.
    w.SamplesLBox->selectionModel()->select(w.SamplesLBox->model()->index(0, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(list->selectionModel()->isRowSelected(0, {}));
    // The row was selected before and after, so the added dark pixels come from the mark. The
    // margin of 10 keeps stray edge pixels from deciding.
    EXPECT_GT(darkPixels(), unmarked + 10);
}

TEST_F(SampleListWindowTest, ASelectionChangeSetsTheInstrumentKeyboardToolbarAndLibraryItems)
{
    // Stands in for the library and switches Remove off whenever it is told of a change. Remove
    // being on afterwards shows that the selection has its say after the library, not before.
    struct LibrarySpy : LibraryHandlers {
        LibrarySpy(std::unique_ptr<LibraryHost> host, int& calls) : host(std::move(host)), calls(calls) {}
        void LibraryListboxChange() override
        {
            ++calls;
            host->setRemoveSampleEnabled(false); // as the library does on another page
        }
        std::unique_ptr<LibraryHost> host;
        int& calls;
    };
    // Declared ahead of the maker and the window, which both keep a reference to it.
    int libraryCalls = 0;
    DocWindowCollaborators::makers().library =
        [&](std::unique_ptr<LibraryHost> host) -> std::unique_ptr<LibraryHandlers> {
        return std::make_unique<LibrarySpy>(std::move(host), libraryCalls);
    };
    auto doc = documentWith({"A", "B", "C", "D", "E", "F"}, {{"One", "A"}, {"Two", "B"}});
    const char* keys[][3] = {{"10", "20", "30"}, {"40", "50", "60"}};
    // Row 2 (C) gets 10, 20, 30 and row 5 (F) gets 40, 50, 60. Low, Base and High are neighbouring
    // columns, so Low + c reaches all three.
    for (int i : {0, 1})
        for (int c : {0, 1, 2})
            doc->setSampleCell(i == 0 ? 2 : 5, SampleRow::Low + c, keys[i][c]);
    doc->setInstrumentExpanded(0, true);
    SFDocWindow& w = open(std::move(doc));
    w.InstrumentsLBox->expand(instrument(w, 0));
    KeyboardCanvas& keyboard = *w.instrumentEditorPage->TheInstKeyboard;
    // Scans the whole keyboard, so a base key left over from an earlier sample would show up
    // beside the current one.
    auto baseKeys = [&] {
        std::vector<int> out;
        for (int k = 0; k < KeyboardCanvas::kKeyCount; ++k)
            if (keyboard.theKey[k].baseKey)
                out.push_back(k);
        return out;
    };

    // Opening the window may already have called the library; counting starts afresh here.
    libraryCalls = 0;
    selectSamples(w, {2, 5});
    EXPECT_GT(libraryCalls, 0);
    EXPECT_TRUE(w.RemoveButton->isEnabled()) << "the selection decides after the library's items";
    // Two rows, two rules: the keyboard shows the last selected row, F with 40 to 60 and base 50,
    // while the current sample name below comes from the first, C.
    EXPECT_EQ(std::pair(keyboard.loSelectedKey, keyboard.hiSelectedKey), std::pair(40, 60)) << "the last row's keys";
    EXPECT_EQ(baseKeys(), std::vector<int>{50});
    EXPECT_EQ(w.state.currentSampleName, "C.wav");
    EXPECT_TRUE(w.state.smplListBoxHasFocus);

    // "Add To Instrument": exactly one instrument row selected in the instrument list.
    struct Case {
        const char* what;
        std::vector<QModelIndex> instruments;
        // The item's state before the sample selection changes, and the one expected after. Where
        // a change is expected, before is its opposite; with no instrument selected both states
        // are tried, as the item must be left alone.
        bool before, after;
    } cases[] = {
        {"one instrument row", {instrument(w, 1)}, false, true},
        {"a child row", {instrument(w, 0, 0)}, true, false},
        {"two instrument rows", {instrument(w, 0), instrument(w, 1)}, true, false},
        {"none: the item keeps its state", {}, true, true},
        {"none: the item keeps its state", {}, false, false},
    };
    int sample = 0;
    for (const Case& c : cases) {
        selectInstruments(w, c.instruments);
        // Set after the instruments are selected, so that nothing their selection does to the item
        // can disturb the starting state.
        w.AddToInstButtonBevel->setEnabled(c.before);
        sample = 1 - sample; // from one selected sample straight to another
        // One step that replaces the selection. Passing through an empty one would switch the item
        // off, as the checks after the loop show, and spoil the cases where it keeps its state.
        w.SamplesLBox->selectionModel()->select(w.SamplesLBox->model()->index(sample, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        EXPECT_EQ(w.AddToInstButtonBevel->isEnabled(), c.after) << c.what;
    }

    selectSamples(w, {});
    EXPECT_FALSE(w.RemoveButton->isEnabled());
    EXPECT_FALSE(w.AddToInstButtonBevel->isEnabled());
    EXPECT_EQ(w.state.currentSampleName, "");
    // -1 at both ends stands for no selected range.
    EXPECT_EQ(std::pair(keyboard.loSelectedKey, keyboard.hiSelectedKey), std::pair(-1, -1));
    EXPECT_TRUE(baseKeys().empty());
}

TEST_F(SampleListWindowTest, ThePointerOverTheListTurnsTheHelpLineOnAndOff)
{
    SFDocWindow& w = open(documentWith({"A"}, {}));
    // Returns the last line of the action list. The search starts two characters from the end to
    // pass over the closing line break: in "a\\nb\\n" it finds the first break and returns "b\\n".
    // With a single line no earlier break is found and the whole text is returned.
    auto lastAction = [] {
        const std::string list = VNGlobals::instance().actionList();
        const size_t end = list.rfind('\n', list.size() - 2);
        return list.substr(end == std::string::npos ? 0 : end + 1);
    };
    // The events are sent to the list itself, so the result doesn't depend on where the pointer
    // really is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(w.SamplesLBox, &enter);
    EXPECT_NE(lastAction().find("Action: SFDocWindow Method: HelpTextOn |"), std::string::npos) << lastAction();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.SamplesLBox, &leave);
    EXPECT_NE(lastAction().find("Action: SFDocWindow Method: HelpTextOff |"), std::string::npos) << lastAction();
}

TEST_F(SampleListWindowTest, PressesOnTheHeadingMarkTheDocumentAndOptionSortsByGuid)
{
    // The Low keys are chosen so that the orders differ. By guid the rows are a, b, c; by number
    // they are c (5), b (40), a (100). Sorted as text, 100 would come before 40 and 5, giving a,
    // b, c again, so the last order also proves a numeric sort.
    auto doc = documentWith({"c", "a", "b"}, {});
    doc->setSampleCell(0, SampleRow::Low, "5");
    doc->setSampleCell(1, SampleRow::Low, "100");
    doc->setSampleCell(2, SampleRow::Low, "40");
    SFDocWindow& w = open(std::move(doc));
    w.document().setDirty(false);
    SampleListController& c = controller(w);
    bool option = false;
    // The controller asks this function for the Option key, so the test switches it through the
    // variable.
    c.optionDown = [&] { return option; };
    QHeaderView* heading = w.SamplesLBox->header();
    // Five pixels inside the Low column's heading, at half its height.
    const QPoint low(heading->sectionViewportPosition(SampleRow::Low) + 5, heading->height() / 2);

    // A press on a row is no heading press.
    const QRect first = w.SamplesLBox->visualRect(w.SamplesLBox->model()->index(0, 0));
    QTest::mouseClick(w.SamplesLBox->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_FALSE(w.document().dirty());
    EXPECT_EQ(w.SamplesLBox->selectedRows(), QList<int>{0});

    option = true;
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, Qt::AltModifier, low);
    EXPECT_EQ(guidsOf(w.document()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(w.document().sortColumn(), SampleRow::Guid) << "not the heading pressed";
    EXPECT_TRUE(w.document().dirty());
    EXPECT_TRUE(w.isWindowModified());

    option = false;
    // Cleared again, so that the second sort has to mark the document by itself.
    w.document().setDirty(false);
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, low);
    EXPECT_EQ(guidsOf(w.document()), (std::vector<std::string>{"c", "b", "a"})) << "by Low: 5, 40, 100";
    EXPECT_EQ(w.document().sortColumn(), SampleRow::Low);
    EXPECT_TRUE(w.document().dirty());

    // An empty list takes no press as its own.
    SFDocWindow& empty = open(documentWith({}, {}));
    empty.document().setDirty(false);
    controller(empty).optionDown = [] { return true; };
    // Called directly with Option reported as held. The press is turned down before anything
    // happens: no focus taken, no mark on the document.
    EXPECT_FALSE(controller(empty).SamplesLBox_MouseDown(low.x(), 1));
    EXPECT_FALSE(empty.state.smplListBoxHasFocus);
    EXPECT_FALSE(empty.document().dirty());
}

}
