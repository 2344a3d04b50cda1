// The document window as constructed and as opened: its controls by name with their design
// values, the toolbar, the timers, the lists' opening values, its state's starting values, and
// the controls keeping their edges when the window is resized.
#include "docwindowfixture.h"

#include "engine/core/vnglobals.h"
#include "gui/controls/drawerbutton.h"
#include "gui/controls/gradientheader.h"
#include "gui/controls/progresswindow.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/instrumentlistmodel.h"
#include "gui/docwindow/modetimer.h"
#include "gui/docwindow/paintcanvas.h"
#include "gui/docwindow/smartsplitter.h"
#include "gui/docwindow/toolbaritems.h"
#include "gui/platform/windowfit.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStackedWidget>

#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <map>

#include <fstream>
#include <tuple>

namespace docwindowtest {
namespace {

using DocWindow = DocWindowFixture;

// Checks the lists page before the window is opened, so these are the values set in construction;
// opening changes some of them, such as the row heights.
TEST_F(DocWindow, ListsPageControlsHaveTheirDesignPlacesAndValues)
{
    auto w = makeWindow();
    const struct {
        const char* name;
        const char* kind;
        QRect rect;
        bool visible, enabled;
        const char* tip;
    } controls[] = {
        {"InstrumentsLBox", "DocListBox", {0, 14, 250, 574}, true, true, ""},
        {"SamplesLBox", "DocListBox", {260, 14, 352, 574}, true, true, ""},
        {"LibraryListbox", "DocListBox", {624, 14, 176, 529}, true, true, ""},
        {"Canvas11", "GradientHeader", {0, 0, 250, 16}, true, true, ""},
        {"Canvas111", "GradientHeader", {260, 0, 352, 16}, true, true, ""},
        {"Canvas112", "GradientHeader", {624, 0, 176, 16}, true, true, ""},
        {"DragRectCanvas", "PaintCanvas", {242, 85, 24, 24}, false, true, ""},
        {"SmartSplitter1", "SmartSplitter", {613, 0, 10, 590}, true, true, ""},
        {"SmartSplitter2", "SmartSplitter", {249, 0, 10, 590}, true, true, ""},
        {"PreviewBBtn", "DrawerButton", {716, 548, 33, 25}, true, false, "Preview"},
        {"AddButton1", "DrawerButton", {758, 548, 33, 25}, true, true, "Add to Samples"},
        {"ImportButton", "DrawerButton", {630, 548, 33, 25}, true, true, "Import"},
        {"RemoveButton1", "DrawerButton", {671, 548, 33, 25}, true, true, "Remove"},
    };
    for (const auto& c : controls) {
        auto* control = qobject_cast<QWidget*>(w->controls().find(c.name));
        ASSERT_TRUE(control) << c.name;
        // Compares the text of the exact class name, so a subclass with its own meta object would
        // fail here even though a cast would accept it.
        EXPECT_STREQ(control->metaObject()->className(), c.kind) << c.name;
        EXPECT_EQ(control->geometry(), c.rect) << c.name;
        // Asks whether the control would show if the page did. Plain isVisible would be false for
        // every control here, since the window hasn't been shown yet.
        EXPECT_EQ(control->isVisibleTo(w->listsPage), c.visible) << c.name;
        EXPECT_EQ(control->isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(control->toolTip(), c.tip) << c.name;
    }
    EXPECT_EQ(w->controls().find("TabPanel1"), w->TabPanel1);
    EXPECT_EQ(w->TabPanel1->count(), 3);
    EXPECT_EQ(w->TabPanel1->currentIndex(), 0);
    EXPECT_EQ(w->TabPanel1->geometry(), QRect(0, 0, 800, 590));

    // The two bars are set up as opposites: the first stops at its maximum offset and not at its
    // minimum, while the second is checked for its minimum offset.
    EXPECT_EQ(w->SmartSplitter1->MinLimit, 600);
    EXPECT_EQ(w->SmartSplitter1->MaxLimit, 878);
    EXPECT_EQ(w->SmartSplitter1->MaxLimitOffset, 175);
    EXPECT_TRUE(w->SmartSplitter1->StopAtMaxOffset);
    EXPECT_FALSE(w->SmartSplitter1->StopAtMinOffset);
    EXPECT_EQ(w->SmartSplitter2->MinLimit, 2);
    EXPECT_EQ(w->SmartSplitter2->MaxLimit, 300);
    EXPECT_EQ(w->SmartSplitter2->MinLimitOffset, 80);
    EXPECT_TRUE(w->SmartSplitter2->StopAtMinOffset);
}

TEST_F(DocWindow, BeforeOpeningItIsUntitledHiddenAndItsControlsHoldTheirDesignValues)
{
    auto w = makeWindow();
    // The title is one space, not an empty string, so a test for emptiness would not recognise a
    // window that hasn't been opened.
    EXPECT_EQ(w->windowTitle(), " ");
    EXPECT_FALSE(w->isVisible());
    // The panel is hidden in its own right, not merely because its window is: showing the window
    // alone would leave it out of sight until opening reveals it.
    EXPECT_FALSE(w->TabPanel1->isVisibleTo(w.get()));
    // A placeholder label and the first row heights, 18 and -1, hold only until opening, which
    // puts in the real heading and a height of 22.
    EXPECT_EQ(w->Canvas11->label, "Header");
    EXPECT_EQ(w->InstrumentsLBox->DefaultRowHeight, 18);
    EXPECT_EQ(w->SamplesLBox->DefaultRowHeight, -1);
    // The limits are the content's; the toolbar stands above it.
    EXPECT_EQ(w->centralWidget()->minimumSize(), QSize(800, 600));
    EXPECT_EQ(w->centralWidget()->maximumSize(), QSize(1200, 1620));
}

// Qt reads [*] in a window title as the place for the modified star, so a document title
// containing that text has to be escaped. Without that, Qt would take the user's own characters
// for its mark.
TEST_F(DocWindow, ATitleHoldingTheModifiedMarksTextShowsAsWritten)
{
    auto w = makeWindow();
    w->open();
    w->document().setTitle("Mix[*]");
    // Called again because the title was set on the document after opening, and the window's title
    // is built from it here.
    w->SetupTitleBar();
    // Asking for the window id forces the native window into being, and windowHandle is null until
    // it exists. The title is read from that handle because it holds the text with Qt's
    // placeholder already worked out, whereas windowTitle returns it raw.
    w->winId();
    ASSERT_NE(w->windowHandle(), nullptr);
    EXPECT_EQ(w->windowHandle()->title().toStdString(), "Mix[*] : Document Editor");
    // Only the placeholder at the end turns into a star; the one inside the document's name stays
    // as typed.
    w->setWindowModified(true);
    EXPECT_EQ(w->windowHandle()->title().toStdString(), "Mix[*] : Document Editor*");
}

TEST_F(DocWindow, OpeningGivesTheControlsTheirOpeningValues)
{
    auto w = makeWindow();
    w->open();
    EXPECT_TRUE(w->TabPanel1->isVisible());
    // windowTitle keeps the placeholder as text, which is why the marks appear here although the
    // user never sees them.
    EXPECT_EQ(w->windowTitle().toStdString(), "untitled : Document Editor[*]");
    EXPECT_EQ(w->document().title(), "untitled");
    // The build settings take their bank name from the first title, so both have to be filled in
    // on opening.
    EXPECT_EQ(w->document().buildSettings().docBuildFontBankName, "untitled");
    const struct {
        GradientHeader* header;
        const char* label;
    } headers[] = {{w->Canvas11, "Instruments"}, {w->Canvas111, "Samples"}, {w->Canvas112, "Library"}};
    for (const auto& h : headers) {
        EXPECT_EQ(h.header->label, h.label);
        EXPECT_EQ(h.header->stringColor, QColor(118, 118, 118));
    }
    for (DocListBox* list : {w->InstrumentsLBox, w->SamplesLBox, w->LibraryListbox}) {
        EXPECT_EQ(list->DefaultRowHeight, 22);
        EXPECT_EQ(list->font().pointSize(), 11);
        EXPECT_FALSE(list->font().bold());
    }
    EXPECT_EQ(w->state.LastClickRow, -1);
    EXPECT_EQ(w->SmartSplitter1->handleType(), 3);
    EXPECT_EQ(w->SmartSplitter2->handleType(), 3);

    // Only the first four sample columns show, at 70, 10, 10 and 11 percent of the list's width;
    // a narrow column is never narrower than its heading, and the name column gives up the room.
    const int width = w->SamplesLBox->viewport()->width();
    // Whole-number division rounds each share down, and the expected values must do the same. With
    // a width of 350 the shares are 245, 35, 35 and 38; if one heading needed 41 where its share
    // is 35, that column would get 41, taken would be 6, and the name column would shrink to 239.
    const int percent[] = {70, 10, 10, 11};
    int taken = 0;
    for (int c = 0; c < 42; ++c) {
        EXPECT_EQ(w->SamplesLBox->isColumnHidden(c), c >= 4) << c;
        // The name column is left for later because its width depends on the room taken by the
        // three others, known only when the loop is done. Hidden columns have no width to compare.
        if (c < 1 || c >= 4)
            continue;
        const int share = width * percent[c] / 100;
        const int heading = windowfit::headingWidth(w->SamplesLBox->header(), c);
        EXPECT_EQ(w->SamplesLBox->columnWidth(c), std::max(share, heading)) << c;
        taken += std::max(share, heading) - share;
    }
    // Makes sure at least one heading really is wider than its share. Otherwise the name column
    // would simply equal its share and the giving up of room would go untested.
    EXPECT_GT(taken, 0) << "\"Base\" is wider than a tenth of the list";
    EXPECT_EQ(w->SamplesLBox->columnWidth(0), width * percent[0] / 100 - taken);
    EXPECT_TRUE(w->InstrumentsLBox->isHeaderHidden());
    // The instrument list shows its first column alone; the other six carry data that isn't
    // displayed.
    for (int c = 1; c < 7; ++c)
        EXPECT_TRUE(w->InstrumentsLBox->isColumnHidden(c)) << c;

    // The library buttons: pictures loaded, two of them dimmed until a library row is chosen.
    const struct {
        DrawerButton* button;
        int mode;
    } buttons[] = {{w->PreviewBBtn, 0}, {w->AddButton1, 2}, {w->ImportButton, 0}, {w->RemoveButton1, 2}};
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->mode(), b.mode);
        EXPECT_TRUE(b.button->normalpic && b.button->downpic && b.button->dimpic);
    }
    // The Preview button is in mode 0 and still shows its dim picture. Its design value is
    // disabled, so the mode alone doesn't decide which picture is drawn.
    EXPECT_EQ(w->PreviewBBtn->currentPicture(), w->PreviewBBtn->dimpic);

    // The help texts are hidden at 10, 37; the bars stay above the window.
    for (QLabel* help : {w->HelpInfo1, w->HelpInfo2, w->HelpInfo3}) {
        EXPECT_FALSE(help->isVisible());
        EXPECT_EQ(help->pos(), QPoint(10, 37));
    }
    // A negative bottom edge puts the whole bar above the window's top, so it is out of sight
    // without being hidden.
    EXPECT_LT(w->Rectangle1->geometry().bottom(), 0);
}

TEST_F(DocWindow, StateStartsWithItsDefaultsAndOpeningValues)
{
    auto w = makeWindow();
    // A reference to the live state, not a copy, so the checks made through it after opening see
    // the new values.
    const DocWindowState& s = w->state;
    // The list's resting state is one empty string, not an empty list. The reset further down has
    // to bring back exactly that, and code that counts the entries has to allow for it.
    EXPECT_EQ(s.unusedarray, std::vector<std::string>{""});
    EXPECT_EQ(s.sampleEditorLowKey, 60);
    EXPECT_EQ(s.sampleEditorHighKey, 72);
    EXPECT_EQ(s.sampleEditorBaseKey, 60);
    EXPECT_EQ(s.sampleEditorGMDrum, 60);
    EXPECT_TRUE(s.sampleEditorModLFOPitch);
    EXPECT_EQ(s.lastField, -1);
    const DocBuildSettings& b = w->document().buildSettings();
    EXPECT_EQ(b.docBuildTargetFormat, "0");
    EXPECT_EQ(b.docBuildDLSPopupMenu, "0");
    EXPECT_EQ(b.docBuildFileextensioncheckbox, "1");
    EXPECT_EQ(b.docBuildCheckBox2, "1");
    EXPECT_EQ(b.docBuildPopupMenu1, "0");
    EXPECT_EQ(b.docBuildDismissCheckBox, "1");

    w->state.unusedarray.push_back("g1");
    w->state.ResetUnusedArray();
    EXPECT_EQ(w->state.unusedarray, std::vector<std::string>{""});

    // Set to true on purpose, so that the check after opening proves the flag was cleared and
    // didn't just keep its starting value.
    w->state.isPlayerLoading = true;
    w->open();
    EXPECT_FALSE(w->state.isPlayerLoading);
    EXPECT_EQ(std::tie(s.triAttack, s.triDecay, s.triSustain, s.triRelease, s.triVibFreqMultiplier),
              std::make_tuple(1, 1, 3, 1, 1));
    // Opening fills in the title and settings, yet the document must not count as changed by the
    // user because of it.
    EXPECT_FALSE(w->document().dirty());
}

// A count of 0 or 1 gives the bare title; numbering starts at the second document, so there is
// never an "untitled 1".
TEST_F(DocWindow, FirstTitlesCountNewDocuments)
{
    EXPECT_EQ(DocWindowState::firstTitle(0), "untitled");
    EXPECT_EQ(DocWindowState::firstTitle(1), "untitled");
    EXPECT_EQ(DocWindowState::firstTitle(2), "untitled 2");
    EXPECT_EQ(DocWindowState::firstTitle(17), "untitled 17");
}

TEST_F(DocWindow, ToolbarShowsItsItemsInOrderWithTheirCaptionsAndStates)
{
    auto w = makeWindow();
    const struct {
        const char* name;
        const char* caption; // null for a standard item
        bool enabled;
    } items[] = {
        {"AddInstPBtnBevel", "New", true},
        {"PreviewInstButton", "Edit", false},
        {"RemoveInstPBtnBevel", "Delete", false},
        {"RemoveSmplPBtnBevel", "Remove", false},
        {"ISStandardToolbarItem3", nullptr, true},
        {"AddButton", "Import", true},
        {"AddButton2", "Auto Import", true},
        {"ToolbarEditSample", "Edit", true},
        {"AddToInstButtonBevel", "Add To Instrument", false},
        {"RemoveButton", "Remove Sample", true},
        {"StandardToolbarEditSample", nullptr, true},
        {"StandardToolbarItem3", nullptr, true},
        {"StandardToolbarItem4", nullptr, true},
    };
    const QList<QAction*> shown = w->toolbar->actions();
    // An ASSERT because the loop below indexes both lists up to 12, and a shorter toolbar would be
    // read past its end.
    ASSERT_EQ(shown.size(), 13);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(shown[i]->objectName(), items[i].name);
        // The toolbar's action and the registered control must be one object; otherwise enabling
        // an item by name would change something the user can't see.
        EXPECT_EQ(shown[i], w->controls().find(items[i].name));
        EXPECT_EQ(shown[i]->isEnabled(), items[i].enabled) << items[i].name;
        // The caption decides which class is expected: an item with one must be a ToolbarItem, and
        // one without must be a StandardToolbarItem of type 3.
        if (items[i].caption) {
            auto* item = qobject_cast<ToolbarItem*>(shown[i]);
            ASSERT_TRUE(item) << items[i].name;
            EXPECT_EQ(item->text(), items[i].caption);
            EXPECT_TRUE(item->HelpTag.isEmpty() && item->HelpTagLong.isEmpty());
        } else {
            auto* item = qobject_cast<StandardToolbarItem*>(shown[i]);
            ASSERT_TRUE(item) << items[i].name;
            EXPECT_EQ(item->Type(), 3);
        }
    }
    w->open();
    // Pictures are checked after opening, and only for the command items, since the standard ones
    // have none to load here.
    for (ToolbarItem* item : w->commandItems())
        EXPECT_FALSE(item->icon().isNull()) << item->objectName().toStdString();
}

TEST_F(DocWindow, AToolbarItemWithoutAPictureHasNoneAndSaysSo)
{
    ToolbarItem item("New", true, nullptr);
    VNGlobals::instance();
    // A picture that can't be found is reported in two ways, by the false result and by a line in
    // the action list, and leaves the icon null.
    EXPECT_FALSE(item.setPicture(resources.path(), "no-such-picture.png"));
    EXPECT_TRUE(item.icon().isNull());
    EXPECT_NE(VNGlobals::instance().actionList().find("picture not loaded: no-such-picture.png"), std::string::npos);

    // A picture file in the resources folder that can't be read is passed over for our own one.
    std::ofstream(resources / "tooladdinst.png") << "not a picture";
    EXPECT_TRUE(item.setPicture(resources.path(), "tooladdinst.png"));
    EXPECT_FALSE(item.icon().isNull());
}

// Checks both sides of the limit: 800 still counts as narrow and 801 is the first width to show
// the toolbar.
TEST_F(DocWindow, NarrowScreensOpenTheWindowWithoutItsToolbar)
{
    auto narrow = makeWindow(nullptr, 800);
    narrow->open();
    EXPECT_FALSE(narrow->toolbar->isVisible());
    auto wide = makeWindow(nullptr, 801);
    wide->open();
    EXPECT_TRUE(wide->toolbar->isVisible());
}

TEST_F(DocWindow, NewIsEnabledByTheNumberOfInstrumentRowsOnly)
{
    auto w = makeWindow();
    w->open();
    // Rows are added to the document directly, which leaves the toolbar item as it was; that is
    // why updateNewInstrumentItem has to be called before the first check.
    for (int i = 0; i < 128; ++i)
        w->document().CreateNewPresetFull("I" + std::to_string(i), 0, i, "g" + std::to_string(i), "s.wav");
    // Expanded instruments add displayed rows but no instrument rows.
    for (int i = 0; i < 10; ++i)
        w->document().setInstrumentExpanded(i, true);
    w->updateNewInstrumentItem();
    // With 128 instruments New is still enabled. Ten of them are expanded, so counting displayed
    // rows would already have passed the limit and switched it off.
    EXPECT_TRUE(w->AddInstPBtnBevel->isEnabled());
    // The window's own version refreshes the toolbar item itself, so no separate update follows.
    // This is instrument 129, the first count at which New goes off.
    w->CreateNewPresetFull("Last", 1, 0, "", "");
    EXPECT_FALSE(w->AddInstPBtnBevel->isEnabled());
}

// Two instruments are added so that the selection has to move: after the second, row 1 must be
// selected alone, with nothing left over from the first.
TEST_F(DocWindow, ANewInstrumentRowIsSelected)
{
    auto w = makeWindow();
    w->open();
    w->CreateNewPresetFull("Piano", 0, 0, "", "");
    w->CreateNewPresetFull("Organ", 0, 1, "", "");
    EXPECT_EQ(w->InstrumentsLBox->selectedRows(), QList<int>{1});
    EXPECT_EQ(w->InstrumentsLBox->currentIndex().data().toString(), "Organ");
}

TEST_F(DocWindow, TimersAreCreatedOffAndFireOnceWhenStarted)
{
    auto w = makeWindow();
    const struct {
        const char* name;
        int period;
    } timers[] = {{"PreviewTimer", 10},
                  {"PreviewInstTimer", 5},
                  {"RebuildTimer", 5},
                  {"DragReceiveTimer", 50},
                  {"DragSendTimer", 10},
                  {"LoopUpdateTimer", 58},
                  {"SortTimer", 35},
                  {"EnvelopeViewTimer", 1000},
                  {"focusTimer", 1000},
                  {"MaximizeTimer", 10000},
                  {"PreviewDismissalTimer", 1000},
                  {"MIDITimer", 1},
                  {"LoopStartFocusTimer", 100},
                  {"ADSRFocusTimer", 10},
                  {"InstPreviewChangeTimer1", 1}};
    int count = 0;
    // Counts the timers by type across the whole registry, so one added without a row in the table
    // above fails the test instead of going unchecked.
    for (const auto& entry : w->controls().entries())
        if (qobject_cast<ModeTimer*>(entry.control))
            ++count;
    EXPECT_EQ(count, 15);
    for (const auto& t : timers) {
        auto* timer = w->controls().get<ModeTimer>(t.name);
        ASSERT_TRUE(timer) << t.name;
        EXPECT_EQ(timer->Period(), t.period) << t.name;
        EXPECT_EQ(timer->Mode(), 0) << t.name;
    }

    w->open();
    QStringList fired;
    // Set after opening, so that timers or handlers run by the opening itself don't appear among
    // the fired ones.
    w->handlerTrace = [&](const QString& handler, int) { fired << handler; };
    w->SortTimer->setMode(1);
    EXPECT_EQ(w->SortTimer->Mode(), 1);
    // Attaching the spy after the start loses nothing, because a timer can fire only when the
    // event loop runs, and that first happens in the wait below.
    QSignalSpy spy(w->SortTimer, &ModeTimer::Action);
    ASSERT_TRUE(spy.wait(1000));
    // Waits more than three further periods of 35 ms. A repeating timer would have fired again by
    // then, so a count of 1 shows that mode 1 means a single shot, after which the mode falls back
    // to 0.
    QTest::qWait(120);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(w->SortTimer->Mode(), 0);
    EXPECT_EQ(fired.count("SortTimer_Action"), 1);
}

TEST_F(DocWindow, ControlsKeepTheirLockedEdgesWhenTheWindowGrows)
{
    auto w = makeWindow();
    w->open();
    // Opening lets the splitter bars settle, so the places are taken from the opened window.
    QWidget* const controls[] = {w->InstrumentsLBox, w->SamplesLBox, w->LibraryListbox, w->Canvas112,
                                 w->Canvas11,        w->PreviewBBtn, w->ImportButton,   w->SmartSplitter1};
    std::map<QWidget*, QRect> opened;
    // Kept before the resize, as the bars, lists and headers are compared with their opened places
    // and not with their design places.
    for (QWidget* c : controls)
        opened[c] = c->geometry();
    const QSize before = w->TabPanel1->size();
    w->resize(w->width() + 200, w->height() + 100);
    QCoreApplication::processEvents();
    // Every expected rectangle below relies on the page growing by the same 200 by 100 as the
    // window, so the test stops here if it didn't.
    ASSERT_EQ(w->TabPanel1->size() - before, QSize(200, 100));
    // How far the page is from its design size of 800 by 590.
    const int dw = w->TabPanel1->width() - 800;
    // Buttons locked to the right and bottom are worked out from the design size. On a page of
    // 1000 by 690, dw is 200 and dh is 100, so PreviewBBtn goes from 716, 548 to 916, 648, and the
    // help bar ends at height -299 with a width of 899.
    const int dh = w->TabPanel1->height() - 590;
    // The bars' places grow by the resize itself.
    const auto grown = [&](QWidget* c, int dx, int dy, int dwidth, int dheight) {
        // The last two arguments only say whether a side grows, not by how much: a non-zero dh
        // adds 100 to the height, whatever dh is. Adjusting just the right and bottom edges keeps
        // the top left corner where it was.
        return opened[c].translated(dx, dy).adjusted(0, 0, dwidth ? 200 : 0, dheight ? 100 : 0);
    };
    const struct {
        QWidget* control;
        QRect rect;
    } placed[] = {
        {w->InstrumentsLBox, grown(w->InstrumentsLBox, 0, 0, 0, dh)}, // left, top, bottom: taller
        {w->SamplesLBox, grown(w->SamplesLBox, 0, 0, 0, dh)},
        {w->LibraryListbox, grown(w->LibraryListbox, 0, 0, dw, dh)}, // all four: wider and taller
        {w->Canvas112, grown(w->Canvas112, 0, 0, dw, 0)},            // left, top, right: wider
        {w->Canvas11, grown(w->Canvas11, 0, 0, 0, 0)},               // left, top: unchanged
        {w->PreviewBBtn, {716 + dw, 548 + dh, 33, 25}},              // right, bottom: moved
        {w->ImportButton, {630 + dw, 548 + dh, 33, 25}},
        {w->SmartSplitter1, grown(w->SmartSplitter1, 0, 0, 0, dh)},
    };
    for (const auto& p : placed)
        EXPECT_EQ(p.control->geometry(), p.rect) << p.control->objectName().toStdString();
    // The help bar keeps its distance from the bottom edge and stretches with the width.
    EXPECT_EQ(w->Rectangle1->geometry(), QRect(-1, -399 + dh, 699 + dw, 24));
}

TEST_F(DocWindow, KeyLabelsAreFoundByIndex)
{
    auto w = makeWindow();
    // An index outside the array gives null and not some other label, so callers have to check the
    // result before using it.
    EXPECT_EQ(w->KeyLabel(7), nullptr);
}

}
}

namespace docwindowtest {
namespace {

// Looks through all top-level widgets of the application, not just those of one window. Hidden
// ones are listed there as well, hence the visibility check; a progress window left open elsewhere
// would be counted too.
int shownProgressWindows()
{
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<ProgressWindow*>(w) && w->isVisible())
            ++shown;
    return shown;
}

TEST_F(DocWindow, TheProgressWindowShowsOnlyBetweenShowAndClose)
{
    auto w = makeWindow();
    // The calls go through the DocumentHost interface, the view of the window that has these
    // progress functions, and not through the window type.
    DocumentHost& host = *w;
    // Setting a value and closing before anything was shown must be harmless and must not bring up
    // a window.
    host.progressSetValue(3);
    host.progressClose();
    EXPECT_EQ(shownProgressWindows(), 0);
    host.progressShow();
    // The maximum comes before the value because a QProgressBar ignores a value outside its range.
    host.progressSetMaximum(10);
    host.progressSetValue(4);
    host.progressSetText("Reading");
    EXPECT_EQ(shownProgressWindows(), 1);
    // Read only after the count above has shown that one is open, and not used again after the
    // close below.
    auto* progress = ProgressWindow::current();
    EXPECT_EQ(progress->ProgressBar1->value(), 4);
    EXPECT_EQ(progress->StaticText1->text(), "Reading");
    host.progressClose();
    EXPECT_EQ(shownProgressWindows(), 0);
}

}
}
