// The instrument list's commands in a window: adding selected samples to an instrument, the
// toolbar items' availability, the keys, the context menu and the two removals.
#include "gui/docwindow/toolbaritems.h"
#include "support/mousegestures.h"
#include "windowfixture.h"

#include <QAction>
#include <QMenu>
#include <QStackedWidget>

namespace instrumentstest {
namespace {

using Answer = platform::AlertAnswer;

class CommandsTest : public WindowTest {
protected:
    // Focus is put on the instrument list first, so a key that moves the focus, such as Tab,
    // starts from a known place.
    void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
    {
        w().InstrumentsLBox->setFocus();
        QTest::keyClick(w().InstrumentsLBox, Qt::Key(code), modifiers);
        (void)text;
    }
    std::vector<std::string> menuItems()
    {
        // The menu is filled but never shown, so the test does not block on a popup. The captions
        // are copied out before the menu and its actions are destroyed.
        QMenu menu;
        controller().InstrumentsLBox_ConstructContextualMenu(&menu, 0, 0);
        std::vector<std::string> items;
        for (QAction* a : menu.actions())
            items.push_back(a->text().toStdString());
        return items;
    }
};

TEST_F(CommandsTest, AddToInstrumentPutsTheSelectedSamplesInListOrderAndOpensTheInstrument)
{
    open(documentWith(3, {{"Piano"}, {"Strings"}}));
    // Adding needs a row chosen in both lists. The item is off with nothing selected and comes on
    // at the check after the samples are selected.
    EXPECT_FALSE(w().AddToInstButtonBevel->isEnabled());
    selectInstruments({instrumentIndex(0)});
    EXPECT_TRUE(w().PreviewInstButton->isEnabled());
    EXPECT_TRUE(w().RemoveInstPBtnBevel->isEnabled());
    EXPECT_FALSE(w().RemoveSmplPBtnBevel->isEnabled());
    // Selected as 2, 0 but expected below as g0:g2, which shows that the list's order decides and
    // not the order of selection.
    selectSamples({2, 0});
    ASSERT_TRUE(w().AddToInstButtonBevel->isEnabled());
    w().AddToInstButtonBevel->trigger();

    // Guids and file names are two colon-separated lists kept in step: the second guid, g2,
    // belongs to the second name, Sample 2.wav, which is also child row 1.
    EXPECT_EQ(doc().instrument(0).guids(), "g0:g2");
    EXPECT_EQ(doc().instrument(0).files(), "Sample 0.wav:Sample 2.wav");
    EXPECT_TRUE(w().InstrumentsLBox->isExpanded(instrumentIndex(0)));
    EXPECT_EQ(w().InstrumentsLBox->model()->rowCount(instrumentIndex(0)), 2);
    EXPECT_EQ(instrumentIndex(0, 1).data().toString().toStdString(), "Sample 2.wav");
    EXPECT_TRUE(doc().dirty());
    EXPECT_TRUE(doc().timetobuild());
    EXPECT_TRUE(alerts->alerts().empty());
}

TEST_F(CommandsTest, AddToInstrumentWithoutAnInstrumentAlertsOncePerSample)
{
    open(documentWith(3, {{"Piano", 0, 0, {1}}}));
    selectSamples({0, 1, 2});
    // Called directly, because without an instrument selected the toolbar item cannot be relied on
    // to be enabled.
    controller().AddToInst();
    EXPECT_EQ(alertMessages(), std::vector<std::string>(3, "Please select a Preset for this Sample."));

    w().InstrumentsLBox->setExpanded(instrumentIndex(0), true);
    // A child row is a sample inside Piano, not an instrument, so it offers removal but no
    // editing, and it does not count as a target for adding.
    selectInstruments({instrumentIndex(0, 0)});
    EXPECT_FALSE(w().PreviewInstButton->isEnabled());
    EXPECT_TRUE(w().RemoveSmplPBtnBevel->isEnabled());
    selectSamples({0, 2});
    controller().AddToInst();
    const auto messages = alertMessages();
    // Alerts pile up over the whole test: three from the first call and two from this one. The
    // last of them, index 4, has the wording used when a child row is selected.
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages[4], "Please select an Instrument for this Sample.");
    // Piano still lists just the sample it began with, so neither refused call added anything.
    EXPECT_EQ(doc().instrument(0).guids(), "g1");
}

TEST_F(CommandsTest, AddingByNameGoesToTheLowerOfTwoInstrumentsOfThatName)
{
    open(documentWith(2, {{"Pad"}, {"Lead"}, {"PAD"}}));
    selectSamples({1});
    // "pad" matches rows 0 and 2 whatever the case of the letters, and the match further down the
    // list takes the sample.
    controller().AddToInst(std::string("pad"));
    EXPECT_EQ(doc().instrument(0).guids(), "");
    EXPECT_EQ(doc().instrument(2).guids(), "g1");
    // A name that no instrument has is passed over in silence, unlike a missing selection, which
    // alerts.
    controller().AddToInst(std::string("Organ"));
    EXPECT_TRUE(alerts->alerts().empty());
}

TEST_F(CommandsTest, EditInstrumentFromTheMenuOpensTheSelectedInstrumentRow)
{
    open(documentWith(2, {{"A", 0, 0, {0}}, {"B", 0, 1, {1}}}));
    w().InstrumentsLBox->setExpanded(instrumentIndex(0), true);
    // The selection begins with a child row of A; the one instrument row selected is B.
    selectInstruments({instrumentIndex(0, 0), instrumentIndex(1)});
    // A bare action with nothing but its caption is enough to reach the command, so the caption
    // has to agree with the text the menu is built with.
    QAction edit("Edit Instrument");
    controller().InstrumentsLBox_ContextualMenuAction(&edit);
    // Page 2 of the panel is the instrument editor and page 0 holds the lists.
    EXPECT_EQ(w().TabPanel1->currentIndex(), 2);
    EXPECT_EQ(controller().editedInstrument(), 1);
}

// A double-click as the mouse makes it: on an instrument row it opens the instrument's editor;
// with Option it opens the row instead, a change made with the mouse that marks the document; on
// a sample row it does nothing.
TEST_F(CommandsTest, ARealDoubleClickOnAnInstrumentRowOpensItsEditor)
{
    open(documentWith(2, {{"A", 0, 0, {0}}, {"B", 0, 1, {1}}}));
    w().show();
    // Row rectangles and mouse events are dependable once the window is laid out and on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    // Cleared here so that the dirty flag checked below can come from the Option double-click
    // alone.
    doc().setDirty(false);
    QWidget* rows = w().InstrumentsLBox->viewport();
    // The centre is worked out at each use, because opening A pushes B's row down and a point
    // taken earlier would hit the wrong row.
    auto centre = [&](const QModelIndex& index) { return w().InstrumentsLBox->visualRect(index).center(); };

    testsupport::doubleClick(rows, centre(instrumentIndex(0)), Qt::AltModifier);
    EXPECT_TRUE(w().InstrumentsLBox->isExpanded(instrumentIndex(0)));
    EXPECT_TRUE(doc().dirty());
    EXPECT_EQ(w().TabPanel1->currentIndex(), 0);
    // This row is on screen because the double-click before it opened A, so the two steps cannot
    // change places.
    testsupport::doubleClick(rows, centre(instrumentIndex(0, 0)));
    EXPECT_EQ(w().TabPanel1->currentIndex(), 0) << "a sample row";
    testsupport::doubleClick(rows, centre(instrumentIndex(1)));
    EXPECT_EQ(w().TabPanel1->currentIndex(), 2);
    EXPECT_EQ(controller().editedInstrument(), 1);
}

TEST_F(CommandsTest, ExpandingByMouseMarksTheDocumentAndTheDocumentKeepsTheState)
{
    open(documentWith(2, {{"Piano", 0, 0, {0, 1}}}));
    // The open state is written to the document either way; what depends on the mouse is whether
    // the document counts as changed.
    w().InstrumentsLBox->setExpanded(instrumentIndex(0), true);
    EXPECT_TRUE(doc().instrument(0).expanded);
    EXPECT_FALSE(doc().dirty()) << "opened by the program, not the mouse";
    // Set by hand in place of a real mouse press, so the next change of state is taken for the
    // user's.
    controller().instMouseTest = true;
    w().InstrumentsLBox->setExpanded(instrumentIndex(0), false);
    EXPECT_FALSE(doc().instrument(0).expanded);
    EXPECT_TRUE(doc().dirty());
}

TEST_F(CommandsTest, BackspaceDeletesInstrumentsAfterAskingAndRemovesSamplesFromTheirInstrument)
{
    open(documentWith(3, {{"Piano", 0, 0, {0, 1}}, {"Strings", 0, 1, {2}}}));
    selectInstruments({instrumentIndex(1)});
    // One scripted answer covers the first question. The second key press finds none left and gets
    // the default button, Delete.
    alerts->script({Answer::Cancel});
    key(Qt::Key_Backspace);
    ASSERT_EQ(alerts->alerts().size(), 1u);
    const auto asked = alerts->alerts()[0];
    EXPECT_EQ(asked.message, "Are you sure you want to delete the instrument Strings from the sound bank document?  "
                             "This action cannot be undone.");
    EXPECT_EQ(asked.defaultCaption, "Delete");
    EXPECT_EQ(asked.cancelCaption, "Cancel");
    // Cancel has to leave both the list and the dirty flag as they were.
    EXPECT_EQ(doc().instrumentCount(), 2);
    EXPECT_FALSE(doc().dirty());

    key(Qt::Key_Backspace); // answered "Delete"
    EXPECT_EQ(names(doc()), std::vector<std::string>{"Piano"});
    EXPECT_TRUE(doc().dirty());

    // A child row: "Remove" takes the sample out of its instrument only.
    w().InstrumentsLBox->setExpanded(instrumentIndex(0), true);
    selectInstruments({instrumentIndex(0, 0)});
    key(Qt::Key_Backspace);
    EXPECT_EQ(
        alerts->alerts().back().message,
        "Are you sure you want to remove the sample, Sample 0.wav from the instrument?  This action cannot be undone.");
    EXPECT_EQ(alerts->alerts().back().cancelCaption, "Don't Remove");
    // Piano loses g0 from its list while the document keeps all three samples: the row is unlinked
    // and the sample itself is not deleted.
    EXPECT_EQ(doc().instrument(0).guids(), "g1");
    EXPECT_EQ(doc().sampleRowCount(), 3);
}

TEST_F(CommandsTest, RemovalsWithoutTheWarningAskNothing)
{
    open(documentWith(3, {{"A", 0, 0, {0, 1, 2}}, {"B", 0, 1, {0}}, {"C", 0, 2}}));
    // Turns off the user's wish to be asked, so both removals below have to go through without an
    // alert.
    warn = false;
    w().InstrumentsLBox->setExpanded(instrumentIndex(0), true);
    // A's first and third samples and instrument C: only the samples go.
    selectInstruments({instrumentIndex(0, 0), instrumentIndex(0, 2), instrumentIndex(2)});
    // Enabled by hand, so the trigger goes through whatever state the mixed selection left the
    // item in.
    w().RemoveSmplPBtnBevel->setEnabled(true);
    w().RemoveSmplPBtnBevel->trigger();
    // Two children of one instrument go in a single call. Once row 0 is out, the old row 2 is row
    // 1, so the removal has to allow for the shift to leave exactly g1.
    EXPECT_EQ(doc().instrument(0).guids(), "g1");
    EXPECT_EQ(doc().instrument(0).files(), "Sample 1.wav");
    EXPECT_EQ(doc().instrumentCount(), 3);
    // The same shift among instruments: with A gone, C moves from row 2 to row 1, and B has to be
    // the one left.
    selectInstruments({instrumentIndex(0), instrumentIndex(2)});
    controller()._InstrumentRemoveInst_Action();
    EXPECT_EQ(names(doc()), std::vector<std::string>{"B"});
    EXPECT_TRUE(alerts->alerts().empty());
    EXPECT_TRUE(doc().dirty());
}

TEST_F(CommandsTest, DeletingFromAFullDocumentAsksOnceForAllAndEnablesNewAgain)
{
    std::vector<Inst> full;
    // Presets run from 0 to 127 and the 129th instrument, i = 128, wraps to 0, so it shares its
    // bank and preset with the first.
    for (int i = 0; i < 129; ++i)
        full.emplace_back("I", 0, i % 128);
    open(documentWith(0, full));
    // At 129 instruments New is off. Removing two leaves 127, and the command has to bring the
    // item back itself.
    EXPECT_FALSE(w().AddInstPBtnBevel->isEnabled());
    selectInstruments({instrumentIndex(3), instrumentIndex(7)});
    w().RemoveInstPBtnBevel->trigger();
    // Two rows bring one question, worded without names because more than one instrument is
    // selected.
    ASSERT_EQ(alertMessages().size(), 1u);
    EXPECT_EQ(alertMessages()[0], "Are you sure you want to delete the selected instruments from the sound bank "
                                  "document?  This action cannot be undone.");
    EXPECT_EQ(doc().instrumentCount(), 127);
    EXPECT_TRUE(w().AddInstPBtnBevel->isEnabled());
}

TEST_F(CommandsTest, ContextMenuFollowsTheSelection)
{
    open(documentWith(3, {{"A", 0, 0, {0, 1}}, {"B", 0, 1, {2}}, {"C", 0, 2}}));
    w().InstrumentsLBox->setExpanded(instrumentIndex(0), true);
    w().InstrumentsLBox->setExpanded(instrumentIndex(1), true);
    // The selections are plain QModelIndex values made once, valid as long as the rows stay put.
    // The loop keeps to that by selecting and building menus without running a command.
    const struct {
        std::vector<QModelIndex> selection;
        std::vector<std::string> items;
    } cases[] = {
        {{}, {"New Instrument"}},
        {{instrumentIndex(1), instrumentIndex(0, 1)},
         {"New Instrument", "Edit Instrument", "Remove Instrument", "Remove Sample"}},
        {{instrumentIndex(0), instrumentIndex(2), instrumentIndex(0, 0), instrumentIndex(0, 1), instrumentIndex(1, 0)},
         {"New Instrument", "Remove Instruments", "Remove Samples"}},
    };
    for (const auto& c : cases) {
        selectInstruments(c.selection);
        EXPECT_EQ(menuItems(), c.items);
    }
}

TEST_F(CommandsTest, KeysMoveTheFocusOpenTheEditorAndChooseByFirstLetter)
{
    open(documentWith(1, {{"Piano", 0, 0, {0}}, {"strings"}, {"Synth"}}));
    // Both "strings" (row 1) and "Synth" (row 2) begin with the letter, in different case; the
    // upper row wins.
    key(Qt::Key_S);
    EXPECT_EQ(w().InstrumentsLBox->selectionModel()->selectedRows().value(0).row(), 1) << "case aside, first match";
    key(Qt::Key_Return);
    EXPECT_EQ(w().TabPanel1->currentIndex(), 2);
    EXPECT_EQ(controller().editedInstrument(), 1);
    // Cancel starts a timer that later brings the lists back. Calling its action directly does
    // that at once, without a wait.
    controller().InstCancelPBtn_Action();
    controller().PreviewDismissalTimer_Action();
    EXPECT_EQ(w().TabPanel1->currentIndex(), 0);

    // The window keeps its own record of which list has the focus, and it has to agree with Qt's
    // after the key.
    key(Qt::Key_Tab);
    EXPECT_EQ(w().focusWidget(), w().SamplesLBox);
    EXPECT_TRUE(w().state.smplListBoxHasFocus);
    EXPECT_FALSE(w().state.instListBoxHasFocus);
}

}
}
