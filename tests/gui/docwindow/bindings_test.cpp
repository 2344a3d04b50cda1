// The window's binding table: every event of every control is bound, raised by the registered
// control (or its event tap), and reaches the handler named after the control and the event,
// which learns the sending member's index.
#include "docwindowfixture.h"

#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/eventtap.h"

#include <QAbstractItemView>
#include <QImage>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QTest>

#include <map>
#include <set>
#include <tuple>

namespace docwindowtest {
namespace {

using Key = std::tuple<std::string, int, std::string>; // control, index (-1 for none), event

// Expands a compact table into one key for each control, member and event, so a new row needs no
// code of its own. The result is a set: the order of rows and events in the table has no effect,
// and a pair written twice collapses into one key.
std::set<Key> expectedBindings()
{
    const struct {
        const char* control;
        std::vector<int> members; // empty: a single control
        std::vector<const char*> events;
    } table[] = {
        {"TabPanel1", {}, {"Change"}},
        {"InstrumentsLBox",
         {},
         {"CellTextPaint",
          "DragRow",
          "MouseUp",
          "LostFocus",
          "MouseDown",
          "DropObject",
          "MouseMove",
          "MouseExit",
          "MouseEnter",
          "CollapseRow",
          "ExpandRow",
          "GotFocus",
          "DoubleClick",
          "Open",
          "Change",
          "CellBackgroundPaint",
          "KeyDown",
          "DragReorderRows",
          "ConstructContextualMenu",
          "ContextualMenuAction"}},
        {"SamplesLBox",
         {},
         {"GotFocus",
          "CellTextChange",
          "CompareRows",
          "CellTextPaint",
          "CellBackgroundPaint",
          "MouseDown",
          "DragRow",
          "MouseExit",
          "MouseEnter",
          "KeyDown",
          "DropObject",
          "LostFocus",
          "Open",
          "Change",
          "CellClick",
          "CellLostFocus",
          "CellKeyDown",
          "ConstructContextualMenu",
          "ContextualMenuAction",
          "SortColumn"}},
        {"LibraryListbox",
         {},
         {"CellBackgroundPaint", "MouseDown", "LostFocus", "GotFocus", "MouseEnter", "DragRow", "Open", "DoubleClick",
          "Change", "KeyDown", "DropObject", "ConstructContextualMenu", "ContextualMenuAction"}},
        {"Canvas11", {}, {"Open"}},
        {"Canvas111", {}, {"Open"}},
        {"Canvas112", {}, {"Open"}},
        {"DragRectCanvas", {}, {"Paint"}},
        {"SmartSplitter1", {}, {"Open"}},
        {"SmartSplitter2", {}, {"Open"}},
        {"PreviewBBtn", {}, {"MouseUp", "Open"}},
        {"AddButton1", {}, {"Open", "MouseUp"}},
        {"ImportButton", {}, {"MouseUp", "Open"}},
        {"RemoveButton1", {}, {"MouseUp", "Open"}},
        // Toolbar.
        {"AddInstPBtnBevel", {}, {"Open", "Action"}},
        {"PreviewInstButton", {}, {"Open", "Action"}},
        {"RemoveInstPBtnBevel", {}, {"Open", "Action"}},
        {"RemoveSmplPBtnBevel", {}, {"Open", "Action"}},
        {"AddButton", {}, {"Open", "Action"}},
        {"AddButton2", {}, {"Open", "Action"}},
        {"ToolbarEditSample", {}, {"Open", "Action"}},
        {"AddToInstButtonBevel", {}, {"Open", "Action"}},
        {"RemoveButton", {}, {"Open", "Action"}},
        // Timers, socket, player.
        {"PreviewTimer", {}, {"Action"}},
        {"PreviewInstTimer", {}, {"Action"}},
        {"RebuildTimer", {}, {"Action"}},
        {"DragReceiveTimer", {}, {"Action"}},
        {"DragSendTimer", {}, {"Action"}},
        {"LoopUpdateTimer", {}, {"Action"}},
        {"SortTimer", {}, {"Action"}},
        {"EnvelopeViewTimer", {}, {"Action"}},
        {"focusTimer", {}, {"Action"}},
        {"MaximizeTimer", {}, {"Action"}},
        {"PreviewDismissalTimer", {}, {"Action"}},
        {"MIDITimer", {}, {"Action"}},
        {"LoopStartFocusTimer", {}, {"Action"}},
        {"ADSRFocusTimer", {}, {"Action"}},
        {"TCPSocket1", {}, {"Error", "PageReceived"}},
        {"PreviewPlayer", {}, {"Stop"}},
        // The sample editor page.
        {"KeyboardScroller", {}, {"ValueChanged", "MouseWheel"}},
        {"TheKeyboard",
         {},
         {"ScrollChanged", "MouseDrag", "MouseMove", "UserClicked", "SelectionChanged", "MouseExit", "MouseEnter",
          "NoteUp", "NoteDown", "Open", "MouseUp", "MouseWheel"}},
        {"SampleDefValPBtn1", {}, {"MouseExit", "MouseEnter", "Action"}},
        {"SampleCancelPBtn1", {}, {"MouseExit", "MouseEnter", "Action"}},
        {"SampleDonePBtn1", {}, {"MouseExit", "MouseEnter", "Action"}},
        {"Label", {9, 0, 3, 4, 5, 7, 18, 15, 16, 1, 2}, {"MouseDown", "MouseUp"}},
        {"PanSlider", {}, {"MouseUp", "Open", "ValueChanged"}},
        {"SuperSlider1", {}, {"MouseUp", "ValueChanged"}},
        {"SuperSlider2", {}, {"MouseUp", "ValueChanged"}},
        {"SuperSlider3", {}, {"MouseUp", "ValueChanged"}},
        {"VolumeSlider", {}, {"Open", "ValueChanged"}},
        {"BevelButton3", {}, {"Action"}},
        {"SegmentedView1", {}, {"Open", "Action"}},
        {"SamplePreviewCheckBox", {}, {"Action", "Open"}},
        {"VelocityTopSlider", {}, {"MouseUp", "Open", "ValueChanged"}},
        {"VelocityBottomSlider", {}, {"MouseUp", "Open", "ValueChanged"}},
        {"ExclusiveSlider", {}, {"MouseUp", "Open", "ValueChanged"}},
        {"ResolutionSlider", {}, {"Open", "ValueChanged"}},
        {"EnvIcon2", {0, 1, 2, 3, 4}, {"Paint"}},
        {"EnvelopeView1", {}, {"MouseUp", "Open"}},
        {"ADSRField", {0, 1, 2, 3, 4, 5}, {"LostFocus", "MouseDown", "Open", "TextChange", "KeyDown", "GotFocus"}},
        {"VibLFOSlider", {0, 1, 2}, {"Open", "ValueChanged", "MouseUp"}},
        {"VibLFOTriSwitch2", {}, {"MouseDown", "Open"}},
        {"VibLFOTriSwitch", {}, {"MouseDown"}},
        {"waveDisplay", {}, {"LoopEndChanged", "LoopStartChanged"}},
        {"CheckBox1", {}, {"Action"}},
        {"loopStartField", {}, {"ValueChanged", "LostFocus", "GotFocus", "KeyUp"}},
        {"loopEndField", {}, {"ValueChanged", "LostFocus", "GotFocus", "KeyUp"}},
        {"LoopStartArrows", {}, {"Down", "Up"}},
        {"LoopEndArrows", {}, {"Down", "Up"}},
        // The instrument editor page. The sample list's cell-editing events (CellBackgroundPaint,
        // CellLostFocus, CellKeyDown, CellAction, CellGotFocus) come with its in-place editing.
        {"InstKeyboardScroller", {}, {"ValueChanged", "MouseWheel"}},
        {"TheInstKeyboard",
         {},
         {"ScrollChanged", "MouseDrag", "MouseMove", "MouseExit", "MouseEnter", "Open", "NoteUp", "NoteDown",
          "MouseWheel"}},
        {"InstVolSlider", {}, {"ValueChanged", "Open"}},
        {"InstPreviewCheckBox", {}, {"Action", "Open"}},
        {"InstMidiButton", {}, {"Action"}},
        {"PreviewSampleListbox", {}, {"Open", "MouseExit", "MouseEnter", "CellClick", "Change"}},
        {"InstPreviewNameField", {}, {"MouseExit", "MouseEnter", "TextChange"}},
        {"InstCancelPBtn", {}, {"Action"}},
        {"InstDonePBtn", {}, {"Action"}},
        {"InstCancelPBtn1", {}, {"Action"}},
    };
    std::set<Key> keys;
    for (const auto& row : table) {
        // A single control has an empty member list, which would give no keys at all in the loop
        // below, so it is swapped for the one member -1. TabPanel1 then gives the key (TabPanel1,
        // -1, Change), while EnvIcon2 with members 0 to 4 gives five Paint keys and Label, with 11
        // members and 2 events, gives 22.
        std::vector<int> members = row.members.empty() ? std::vector<int>{-1} : row.members;
        for (int member : members)
            for (const char* event : row.events)
                keys.insert({row.control, member, event});
    }
    return keys;
}

// Values for every kind of argument an event carries.
struct Arguments {
    int number = 0;
    bool flag = false;
    // The pointer members aim at other members of the same object, so an event with an out
    // parameter has somewhere real to write. They would go on pointing at the old object after a
    // copy; the painter and mime members already make the struct uncopyable.
    bool* flagOut = &flag;
    int* numberOut = &number;
    QString text;
    QByteArray bytes;
    QModelIndex index;
    QItemSelection selection;
    QImage image{4, 4, QImage::Format_ARGB32};
    // Declared after the image because members are built in order and destroyed in reverse: the
    // painter needs a finished image to begin on, and has to end before that image goes away.
    QPainter painter{&image};
    // This pointer stays null, as do the menu and the action, so handlers taking one of these by
    // pointer are run with null here and have to cope with it.
    QPainter* painterPtr = nullptr;
    QMimeData mime;
    QMimeData* mimePtr = &mime;
    // A separate member is needed because the argument is passed as the address of a pointer
    // variable, and a const QMimeData* is a different pointer type from the one above.
    const QMimeData* constMimePtr = &mime;
    QMenu* menu = nullptr;
    QAction* action = nullptr;

    // Returns the address of a value of the named type, which is the form QGenericArgument wants.
    // For a reference such as QPainter& that is the painter itself, for QPainter* it is the
    // variable holding the pointer. A null pointer argument therefore still gives a valid address,
    // and a null result means only that the type is unknown.
    const void* forType(const QByteArray& type)
    {
        // Each number is a position in the values array below, so the two must be changed
        // together: QString maps to 4, and the entry at 4 is the address of text. The three
        // integer spellings share entry 0 because a signal reports its parameter types by the name
        // it was declared with.
        static const std::map<QByteArray, int> kinds{{"int", 0},         {"qint32", 0},
                                                     {"int32_t", 0},     {"bool", 1},
                                                     {"bool*", 2},       {"int*", 3},
                                                     {"QString", 4},     {"QByteArray", 5},
                                                     {"QModelIndex", 6}, {"QItemSelection", 7},
                                                     {"QPainter&", 8},   {"QPainter*", 9},
                                                     {"QMimeData*", 10}, {"const QMimeData*", 11},
                                                     {"QMenu*", 12},     {"QAction*", 13}};
        const auto kind = kinds.find(type);
        if (kind == kinds.end())
            return nullptr;
        // Built on every call, unlike the static map, because these addresses belong to this one
        // object and the map is shared by all of them.
        const void* values[] = {&number,    &flag,    &flagOut,    &numberOut, &text,         &bytes, &index,
                                &selection, &painter, &painterPtr, &mimePtr,   &constMimePtr, &menu,  &action};
        return values[kind->second];
    }
};

using Bindings = DocWindowFixture;

// Compares the window's bindings with the table in both directions: the first loop catches an
// event that is missing or bound twice, the second an event that the table doesn't list.
TEST_F(Bindings, EveryEventOfTheDesignIsBoundOnce)
{
    auto w = makeWindow();
    // A multiset keeps repeats, so an event bound twice counts 2 and fails the check for exactly
    // one. A plain set would hide it, and its handler would run twice for each event.
    std::multiset<Key> bound;
    for (const auto& b : w->bindings())
        bound.insert({b.control.toStdString(), b.index, b.event.toStdString()});
    const std::set<Key> expected = expectedBindings();
    for (const Key& key : expected)
        EXPECT_EQ(bound.count(key), 1u) << std::get<0>(key) << "(" << std::get<1>(key) << ")." << std::get<2>(key);
    for (const Key& key : bound)
        EXPECT_TRUE(expected.count(key)) << "unexpected " << std::get<0>(key) << "." << std::get<2>(key);
}

// Raises each bound signal by reflection, without a real click or key, and checks through the
// window's handler trace that the right handler ran. One failed ASSERT ends the whole loop, so
// later bindings go untested until it passes.
TEST_F(Bindings, EachEventReachesItsNamedHandlerWithTheSendersIndex)
{
    auto w = makeWindow();
    QStringList reached;
    w->handlerTrace = [&](const QString& handler, int index) { reached << handler + "#" + QString::number(index); };
    for (const auto& b : w->bindings()) {
        const std::string what = b.handler.toStdString() + "(" + std::to_string(b.index) + ")";
        // For a single control the binding's index is -1, and the same number is handed to the
        // lookup, so one call serves both single controls and array members.
        QObject* control = w->controls().find(b.control, b.index);
        ASSERT_TRUE(control) << what;
        ASSERT_TRUE(b.sender) << what;
        // The sender is the registered control, its event tap, or (for a list's selection) its
        // selection model.
        auto* widget = qobject_cast<QWidget*>(control);
        // A control that isn't a widget gives null in both casts, which rules out the second and
        // third kinds of sender and leaves only the control itself.
        auto* view = qobject_cast<QAbstractItemView*>(control);
        const bool fromControl = b.sender == control || (widget && b.sender == EventTap::of(widget)) ||
                                 (view && b.sender == view->selectionModel());
        EXPECT_TRUE(fromControl) << what;

        // Made anew for each binding, so that what one handler writes through the flag or number
        // pointer can't reach the next one; each starts again with 0 and false.
        Arguments args;
        // Ten is the most arguments QMetaMethod::invoke takes. Entries beyond the signal's own
        // parameters stay default-built, with no type name, and invoke takes those as absent.
        QGenericArgument a[10];
        QByteArray types[10]; // the arguments point at these names until the call
        for (int i = 0; i < b.signal.parameterCount(); ++i) {
            types[i] = b.signal.parameterTypeName(i);
            const void* value = args.forType(types[i]);
            // A signal with a parameter type not listed in forType stops the test here; such a
            // type needs an entry in both the map and the values array.
            ASSERT_TRUE(value) << what << " argument type " << types[i].toStdString();
            a[i] = QGenericArgument(types[i].constData(), value);
        }
        reached.clear();
        // The direct connection runs the signal before invoke returns, so the trace can be read on
        // the next line. Invoke returns false when the arguments don't fit the signal, which would
        // otherwise look like a handler that wasn't reached.
        ASSERT_TRUE(
            b.signal.invoke(b.sender, Qt::DirectConnection, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]))
            << what;
        // Looks for one entry, such as Label_MouseDown#9 or SortTimer_Action#-1, and doesn't ask
        // for it to be alone, since a handler may set off others while it runs.
        EXPECT_TRUE(reached.contains(b.control + "_" + b.event + "#" + QString::number(b.index)))
            << what << " reached " << reached.join(", ").toStdString();
    }
}

TEST_F(Bindings, ControlArraysHaveTheirMembersAndNoOthers)
{
    auto w = makeWindow();
    const struct {
        const char* name;
        std::vector<int> members;
    } arrays[] = {
        {"Label", {1, 2, 9, 0, 3, 4, 5, 7, 18, 15, 16}},
        {"KeyLabel", {0, 1, 2}},
        {"ADSRLabel", {0, 1, 2, 3, 4, 5}},
        {"EnvIcon2", {0, 1, 2, 3, 4}},
        {"ADSRField", {0, 1, 2, 3, 4, 5}},
        {"MultiSampleEditRadio", {1, 0}},
        {"VibLFOSlider", {1, 2, 0}},
        {"VibLFOLabel", {1, 0, 2}},
        {"VibLFOUnitsLabel", {2, 0, 1}},
    };
    for (const auto& a : arrays) {
        // Both lists are sorted first because the order in which members were registered doesn't
        // matter, only which indexes exist. Comparing whole lists also catches an extra or
        // repeated member.
        std::vector<int> found = w->controls().indexesOf(a.name);
        std::vector<int> want = a.members;
        std::sort(found.begin(), found.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(found, want) << a.name;
    }
    // These numbers are gaps inside Label's range of 0 to 18: the indexes aren't consecutive, so
    // code going through the array must not count from the first to the last.
    for (int missing : {6, 10, 12, 13, 17})
        EXPECT_EQ(w->controls().find("Label", missing), nullptr) << missing;
    // The name of an array without an index finds nothing, even though its members exist; it
    // doesn't fall back to the first one.
    EXPECT_EQ(w->controls().find("Label"), nullptr);
    // The accessor has to give the same object as the registry. The check after it is needed
    // because two nulls would be equal too.
    EXPECT_EQ(static_cast<QObject*>(w->KeyLabel(1)), w->controls().find("KeyLabel", 1));
    EXPECT_NE(w->KeyLabel(1), nullptr);
}

}
}

namespace docwindowtest {
namespace {

// A sample list subsystem that records what reaches it.
class RecordingSampleList : public SampleListHandlers {
public:
    // The log is borrowed, not owned, and has to outlive this object. The test declares it before
    // the window for that reason, since locals are destroyed in reverse order.
    explicit RecordingSampleList(QStringList* log) : m_log(log) {}
    bool SamplesLBox_CellClick(int row, int column, int, int) override
    {
        *m_log << QString("CellClick %1 %2").arg(row).arg(column);
        return false;
    }
    void SamplesLBox_Change() override { *m_log << "Change"; }

private:
    QStringList* m_log;
};

TEST_F(Bindings, AnInstalledSubsystemGetsItsEventsFromTheControls)
{
    QStringList log;
    // The maker has to be in place before the window is built, and is taken out again straight
    // after. It holds a reference to this test's log, so leaving it installed would let a later
    // window use a list that no longer exists.
    DocWindowCollaborators::makers().samples = [&log](std::unique_ptr<SampleListHost>) {
        return std::make_unique<RecordingSampleList>(&log);
    };
    auto w = makeWindow(
        testsupport::DocumentBuilder().sample("g1", "g1.wav").sample("g2", "g2.wav").sample("g3", "g3.wav").build());
    DocWindowCollaborators::makers().samples = nullptr;
    w->open();
    // Lets pending layout and show events run, so that the cell has its final place before its
    // rectangle is read.
    QCoreApplication::processEvents();
    // Row 1, column 2 is the second sample's third column. Using different numbers for the two
    // shows up a handler that receives them swapped.
    const QRect cell = w->SamplesLBox->visualRect(w->SamplesLBox->model()->index(1, 2));
    // An item view gives an empty rectangle for a hidden or unknown cell, and clicking its centre
    // would test nothing.
    ASSERT_FALSE(cell.isEmpty());
    // The click goes to the viewport because an item view receives its mouse events there and
    // visualRect is in the viewport's coordinates.
    QTest::mouseClick(w->SamplesLBox->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(log.contains("CellClick 1 2")) << log.join(", ").toStdString();
    EXPECT_TRUE(log.contains("Change"));
    EXPECT_EQ(w->SamplesLBox->selectedRows(), QList<int>{1});
}

}
}
