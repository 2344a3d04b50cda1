// Piano keyboard: layout, hit testing, note texts, the key pictures' state rules, the selection
// rules and the event order of presses and drags.
#include "gui/controls/controlspreferences.h"
#include "gui/controls/keyboardcanvas.h"
#include "gui/controls/pianokeyboardmodel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

namespace {

// Records the model's events as text, in the order they are raised.
class RecordingKeyboard : public PianoKeyboardModel {
public:
    // The callbacks share one list, so a test can check the order across different kinds of event,
    // which separate counters could not show.
    std::vector<std::string> events;
    int draws = 0;

protected:
    void onNoteDown(int k) override { events.push_back("down " + std::to_string(k)); }
    void onNoteUp(int k) override { events.push_back("up " + std::to_string(k)); }
    void onSelectionChanged(int lo, int hi, int base) override
    {
        events.push_back("sel " + std::to_string(lo) + " " + std::to_string(hi) + " " + std::to_string(base));
    }
    void onUserClicked(int k) override { events.push_back("click " + std::to_string(k)); }
    void onScrollChanged(int p) override { events.push_back("scroll " + std::to_string(p)); }
    void onMouseUp(int, int) override { events.push_back("mouseup"); }
    void drawKeyboard() override { ++draws; }
};

// A point on the white-key row over key k (its lower half).
int whiteX(int k)
{
    // Two pixels in from the left edge is inside the key, and callers use y = 80, below the 52
    // rows of the black keys, so the white key is hit.
    return PianoKeyboardModel::keyLeftOf(k) + 2;
}

}

TEST(KeyboardLayout, KeysSitWhereTheOctaveTablePutsThem)
{
    RecordingKeyboard kb;
    kb.buildKeys();
    // An octave is seven white keys of 16 pixels, 112 in all. Key 126 is ten octaves plus 60, so
    // 1180, and key 127 starts at 1184, which makes the strip 1200 pixels wide.
    const std::pair<int, int> lefts[] = {{1, 12}, {2, 16}, {11, 96}, {12, 112}, {126, 1180}, {127, 1184}};
    for (auto [key, left] : lefts)
        EXPECT_EQ(kb.theKey[key].keyLeft, left) << key;
    int black = 0;
    for (int k = 0; k < 128; ++k) {
        const KeyClass& key = kb.theKey[k];
        EXPECT_EQ(key.keyTop, 0);
        if (key.keyType == 1) {
            ++black;
            EXPECT_EQ(key.keyWidth, 8);
            EXPECT_EQ(key.keyHeight, 52);
        } else {
            EXPECT_EQ(key.keyWidth, 16);
            EXPECT_EQ(key.keyHeight, 88);
        }
    }
    // Ten full octaves hold 50 black keys, and the last part, 120 to 127, adds 121, 123 and 126.
    EXPECT_EQ(black, 53);
    EXPECT_EQ(kb.currentKey, -1);
}

TEST(KeyboardLayout, WhichKeyCoversEveryPointAndClampsToTheStrip)
{
    struct Case {
        int scroll, x, y, key;
    };
    // Row 51 is the last of a black key, so x = 19 changes from key 1 to key 2 at y = 52. A scroll
    // of -400 turns x = 0 into strip position 400, three octaves (336) plus 64, which is key 43.
    // Points above or below the strip count as its top or bottom row.
    const Case cases[] = {
        {0, 0, 60, 0},      {0, 15, 60, 0},    {0, 16, 60, 2},     {0, 12, 10, 1},     {0, 19, 51, 1},
        {0, 19, 52, 2},     {0, 40, 10, 4},    {0, 1199, 60, 127}, {0, 1198, 10, 127}, {0, -5, 10, 0},
        {0, 5000, 60, 127}, {-400, 0, 60, 43}, {0, 30, -20, 3},    {0, 30, 200, 2},
    };
    // The keys are not built here: hit testing works from the fixed geometry and the scroll
    // position alone.
    RecordingKeyboard kb;
    for (const Case& c : cases) {
        kb.scrollPosition = c.scroll;
        EXPECT_EQ(kb.WhichKey(c.x, c.y), c.key) << c.scroll << " " << c.x << "," << c.y;
    }
}

TEST(KeyboardLayout, NoteTextNamesTheKeyAndItsOctave)
{
    RecordingKeyboard kb;
    // The octave is the key number divided by 12, so 60 is C5 and 127 is G10. Black keys have one
    // fixed spelling each, such as Eb and Bb but F#.
    const std::pair<int, const char*> cases[] = {{63, "Key: Eb5"}, {70, "Key: Bb5"}, {66, "Key: F#5"},
                                                 {60, "Key: C5"},  {0, "Key: C0"},   {127, "Key: G10"}};
    for (auto [key, text] : cases) {
        kb.SetNoteValueProperties(PianoKeyboardModel::keyLeftOf(key) + (KeyClass::isBlack(key) ? 2 : 1),
                                  KeyClass::isBlack(key) ? 10 : 80);
        EXPECT_EQ(kb.mousedOverMidiNoteNumber, key);
        EXPECT_EQ(kb.mousedOverMusicalNote, text);
    }
}

TEST(KeyboardLayout, OctaveLabelsFollowTheNumberingPreference)
{
    // The preference shifts the number of the octave: key 60 is in octave 5, shown less 2 for 0,
    // less 1 for 1 and unchanged for 2. The value 3 gives an empty text.
    EXPECT_EQ(PianoKeyboardModel::octaveLabel(60, 0), "3");
    EXPECT_EQ(PianoKeyboardModel::octaveLabel(60, 1), "4");
    EXPECT_EQ(PianoKeyboardModel::octaveLabel(60, 2), "5");
    EXPECT_EQ(PianoKeyboardModel::octaveLabel(0, 0), "-2");
    EXPECT_EQ(PianoKeyboardModel::octaveLabel(120, 2), "10");
    EXPECT_EQ(PianoKeyboardModel::octaveLabel(120, 3), "");
}

TEST(KeyboardLayout, SingleKeyRepaintCoversTheBlackKeysOverIt)
{
    using V = std::vector<int>;
    // A white key is painted before the black keys that overlap it, because painting it covers
    // their edges. Key 127 has a black neighbour only on its left and key 0 only on its right; a
    // black key needs no other.
    EXPECT_EQ(PianoKeyboardModel::redrawOrder(127), (V{127, 126}));
    EXPECT_EQ(PianoKeyboardModel::redrawOrder(0), (V{0, 1}));
    EXPECT_EQ(PianoKeyboardModel::redrawOrder(62), (V{62, 61, 63}));
    EXPECT_EQ(PianoKeyboardModel::redrawOrder(61), (V{61}));
    EXPECT_EQ(PianoKeyboardModel::redrawOrder(-1), V{});
}

TEST(KeyClassStates, PicturesFollowTheFlagsAsTheOperationsChooseThem)
{
    KeyClass key;
    key.Init(60);
    key.MakeSelected();
    // The key is now both pressed and selected. The flags are independent, and releasing it brings
    // the selected picture back.
    key.PressKey();
    EXPECT_EQ(key.keyPicture, KeyPicture::Pressed); // no picture for pressed and selected
    key.DepressKey();
    EXPECT_EQ(key.keyPicture, KeyPicture::Selected);

    key.PressKey();
    // Deselecting picks its picture without regard to the pressed flag, so the key looks plain
    // while it is still held down.
    key.MakeDeselected();
    EXPECT_EQ(key.keyPicture, KeyPicture::Plain);
    EXPECT_TRUE(key.pressed);

    key.baseKey = true; // as SetBaseKey does: the picture follows at the next operation
    EXPECT_EQ(key.keyPicture, KeyPicture::Plain);
    key.MakeSelected();
    EXPECT_EQ(key.keyPicture, KeyPicture::BaseSelected);
    key.PressKey();
    EXPECT_EQ(key.keyPicture, KeyPicture::BasePressed);
    key.MakeDeselected();
    EXPECT_EQ(key.keyPicture, KeyPicture::Base);
}

TEST(KeyboardPreview, SlidingFromKeyToKeyReleasesTheOldNoteFirst)
{
    RecordingKeyboard kb;
    kb.buildKeys();
    kb.previewMode = true;
    kb.mouseDown(whiteX(60), 80, {});
    // Moving within the sounding key adds no event, so the note is not struck again.
    kb.mouseDrag(whiteX(60) + 1, 80, {}, 800, 88);
    EXPECT_TRUE(kb.theKey[60].pressed);
    kb.mouseDrag(whiteX(62), 80, {}, 800, 88);
    kb.mouseUp(whiteX(62), 80);
    // No selection event appears: in preview mode the keys are played and the selection is left
    // alone.
    const std::vector<std::string> expected = {"click 60", "down 60", "up 60", "down 62", "up 62", "mouseup"};
    EXPECT_EQ(kb.events, expected);
    EXPECT_FALSE(kb.theKey[60].pressed);
    EXPECT_FALSE(kb.theKey[62].pressed);
    EXPECT_EQ(kb.currentKey, -1);
}

TEST(KeyboardPreview, ReleasingAwayFromTheSoundingKeyReleasesBoth)
{
    RecordingKeyboard kb;
    kb.buildKeys();
    kb.previewMode = true;
    kb.mouseDown(whiteX(60), 80, {});
    kb.mouseDrag(whiteX(60), 120, {}, 800, 88); // below the control: nothing
    kb.mouseDrag(whiteX(64), 120, {}, 800, 88);
    kb.mouseDrag(0, 40, {}, 800, 88); // x = 0: nothing
    // The release looks up the key under the pointer with y clamped to the strip, so it finds 64
    // although the ignored drags never made it sound. Receivers can therefore get a NoteUp without
    // a NoteDown before it.
    kb.mouseUp(whiteX(64), 120);
    const std::vector<std::string> expected = {"click 60", "down 60", "up 64", "up 60", "mouseup"};
    EXPECT_EQ(kb.events, expected);
    EXPECT_FALSE(kb.theKey[60].pressed);
    EXPECT_FALSE(kb.theKey[64].pressed);
}

TEST(KeyboardSelection, PlainDragMovesTheFreeEndAroundTheAnchor)
{
    RecordingKeyboard kb;
    kb.buildKeys();
    kb.mouseDown(whiteX(60), 80, {});
    // The third number of a selection event is the base key, still 0 here.
    EXPECT_EQ(kb.events, (std::vector<std::string>{"click 60", "sel 60 60 0"}));
    kb.mouseDrag(whiteX(64), 80, {}, 800, 88);
    EXPECT_EQ(std::pair(kb.loSelectedKey, kb.hiSelectedKey), std::pair(60, 64));
    // The pressed key 60 stays as the anchor. Crossing it turns it from the low end into the high
    // end, and the keys up to 64 drop out.
    kb.mouseDrag(whiteX(57), 80, {}, 800, 88);
    EXPECT_EQ(std::pair(kb.loSelectedKey, kb.hiSelectedKey), std::pair(57, 60));
    kb.mouseDrag(whiteX(60), 80, {}, 800, 88);
    EXPECT_EQ(std::pair(kb.loSelectedKey, kb.hiSelectedKey), std::pair(60, 60));
    kb.events.clear();
    kb.mouseUp(whiteX(60), 80);
    // The release reports the selection once more, even though nothing changed since the last
    // drag.
    EXPECT_EQ(kb.events, (std::vector<std::string>{"sel 60 60 0", "mouseup"}));
    for (int k = 0; k < 128; ++k)
        EXPECT_EQ(kb.theKey[k].selected, k == 60) << k;
}

TEST(KeyboardSelection, ShiftPressMovesTheNearerEnd)
{
    struct Case {
        int lo, hi, press, newLo, newHi;
    };
    // Between 60 and 72 the middle is 66: equally far from both ends, it moves the low one, while
    // 67 is nearer to 72 and moves the high one. With a single key selected, the side of the press
    // decides which end moves.
    const Case cases[] = {
        {60, 72, 66, 66, 72}, {60, 72, 67, 60, 67}, {60, 72, 80, 60, 80}, {60, 72, 50, 50, 72},
        {60, 60, 65, 60, 65}, {60, 60, 55, 55, 60}, {60, 60, 60, 60, 60},
    };
    for (const Case& c : cases) {
        RecordingKeyboard kb;
        kb.buildKeys();
        kb.loSelectedKey = c.lo;
        kb.hiSelectedKey = c.hi;
        // The first flag is Option and the second is Shift.
        kb.SetSelection(c.press, {false, true});
        EXPECT_EQ(std::pair(kb.loSelectedKey, kb.hiSelectedKey), std::pair(c.newLo, c.newHi))
            << c.lo << "-" << c.hi << " press " << c.press;
    }
}

TEST(KeyboardSelection, OptionPressSetsTheBaseKeyAndKeepsTheRange)
{
    RecordingKeyboard kb;
    kb.buildKeys();
    kb.loSelectedKey = 60;
    kb.hiSelectedKey = 67;
    kb.mouseDown(whiteX(64), 80, {true, true}); // Option wins over Shift
    kb.mouseUp(whiteX(64), 80);
    // Each of the reports already carries the new base key 64, so the base is set before the first
    // one is raised.
    const std::vector<std::string> expected = {"click 64", "sel 60 67 64", "sel 60 67 64", "sel 60 67 64", "mouseup"};
    EXPECT_EQ(kb.events, expected);
    EXPECT_EQ(kb.theKey[64].keyPicture, KeyPicture::BaseSelected);
    EXPECT_TRUE(kb.theKey[64].baseKey);
}

TEST(KeyboardSelection, ReadonlyPressChangesNothingButReleaseStillReports)
{
    RecordingKeyboard kb;
    kb.buildKeys();
    kb.readonly = true;
    kb.loSelectedKey = 40;
    kb.hiSelectedKey = 45;
    kb.mouseDown(whiteX(60), 80, {});
    kb.mouseDrag(900, 80, {}, 800, 88);
    kb.mouseUp(900, 80);
    const std::vector<std::string> expected = {"click 60", "sel 40 45 0", "mouseup"};
    // The press reports only the click, and dragging past the edge neither selects nor scrolls.
    // The release still reports the range that was set from outside.
    EXPECT_EQ(kb.events, expected);
    EXPECT_EQ(kb.scrollPosition, 0);
}

TEST(KeyboardSelection, DraggingPastTheRightEdgeScrollsSixteenPixelsAStep)
{
    // At 800 the way to the end is 400 pixels, exactly 25 steps of 16. At 810 it is 390, which
    // takes 24 full steps and a last one cut short by the limit.
    for (int width : {800, 810}) {
        RecordingKeyboard kb;
        kb.buildKeys();
        kb.mouseDown(whiteX(40), 80, {});
        int steps = 0;
        // The bound of 100 ends the loop if the scrolling should never come to rest.
        while (steps < 100) {
            const int before = kb.scrollPosition;
            kb.mouseDrag(width + 5, 80, {}, width, 88);
            if (kb.scrollPosition == before)
                break;
            // The owner's scroll bar limits the position to its range.
            kb.scrollPosition = std::max(kb.scrollPosition, width - 1200);
            ++steps;
        }
        EXPECT_EQ(kb.scrollPosition, width - 1200) << width;
        EXPECT_EQ(steps, 25) << width;
    }
    RecordingKeyboard left;
    left.buildKeys();
    left.mouseDown(whiteX(40), 80, {});
    left.mouseDrag(-10, 80, {}, 800, 88);
    // At position 0 the start of the strip is already in view, so a drag past the left edge has
    // nowhere to scroll.
    EXPECT_EQ(left.scrollPosition, 0);
}

TEST(KeyboardSelection, OwnersSetRangesAndBaseKeyFromOutside)
{
    RecordingKeyboard kb;
    kb.buildKeys();
    kb.theBaseKey = 50;
    // With -1 no key is flagged as the base, but theBaseKey keeps its 50 and the selection is
    // reported with it.
    kb.SetBaseKey(-1);
    EXPECT_EQ(kb.theBaseKey, 50);
    EXPECT_EQ(kb.events.back(), "sel 0 0 50");
    for (const KeyClass& k : kb.theKey)
        EXPECT_FALSE(k.baseKey);

    kb.loSelectedKey = 60;
    kb.hiSelectedKey = 64;
    kb.DoSelection();
    kb.loSelectedKey = 70;
    kb.hiSelectedKey = 72;
    // DoSelection replaces what was selected, while DoMultiSelection adds the current range, so 60
    // to 64 stay selected beside 70 to 72.
    kb.DoMultiSelection();
    for (int k = 0; k < 128; ++k)
        EXPECT_EQ(kb.theKey[k].selected, (k >= 60 && k <= 64) || (k >= 70 && k <= 72)) << k;
    // An empty range is written as -1 at both ends, and selecting it clears every key.
    kb.loSelectedKey = kb.hiSelectedKey = -1;
    kb.DoSelection();
    for (const KeyClass& k : kb.theKey)
        EXPECT_FALSE(k.selected);
}

TEST(KeyboardWidget, MousePressRaisesSignalsInOrderAndShowsTheStripAtItsScroll)
{
    KeyboardCanvas kb;
    kb.resize(800, 88);
    QSignalSpy opened(&kb, &KeyboardCanvas::Open);
    kb.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&kb));
    EXPECT_EQ(opened.count(), 1);
    ASSERT_TRUE(kb.isOpen());

    std::vector<std::string> order;
    QObject::connect(&kb, &KeyboardCanvas::UserClicked, [&](int k) {
        order.push_back("click " + std::to_string(k));
        // An owner may switch modes here; the keyboard reads previewMode afterwards.
        kb.previewMode = true;
    });
    QObject::connect(&kb, &KeyboardCanvas::NoteDown, [&](int k) { order.push_back("down " + std::to_string(k)); });
    QObject::connect(&kb, &KeyboardCanvas::NoteUp, [&](int k) { order.push_back("up " + std::to_string(k)); });
    QObject::connect(&kb, &KeyboardCanvas::MouseUp, [&](int, int) {
        // The current key is cleared before MouseUp is raised, so a handler sees the keyboard at
        // rest.
        EXPECT_EQ(kb.currentKey, -1);
        order.push_back("mouseup");
    });
    QTest::mousePress(&kb, Qt::LeftButton, {}, QPoint(whiteX(60), 80));
    QTest::mouseRelease(&kb, Qt::LeftButton, {}, QPoint(whiteX(60), 80));
    EXPECT_EQ(order, (std::vector<std::string>{"click 60", "down 60", "up 60", "mouseup"}));

    // The scroll position is negative when the strip has moved left: column 5 of the control shows
    // column 405 of the strip.
    kb.scrollPosition = -400;
    const QImage shown = kb.grab().toImage();
    const QImage strip = kb.theKeyboard();
    EXPECT_EQ(shown.pixelColor(5, 70), strip.pixelColor(405, 70));
}

TEST(KeyboardWidget, OpeningUsesThePreferenceColoursAndRedrawWithoutPreviewChangesNoKey)
{
    ControlsPreferences prefs;
    prefs.whiteKeySelColor = QColor(10, 200, 30);
    // This choice leaves the octave labels empty, so no text can fall on the pixels compared
    // below.
    prefs.octaveLabel = 3;
    controlspreferences::setSource([prefs] { return std::optional<ControlsPreferences>(prefs); });
    KeyboardCanvas kb;
    kb.resize(800, 88);
    kb.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&kb));
    // The source is global. Resetting it once the keyboard has opened keeps these preferences out
    // of other tests, and the colour check below shows that the keyboard had already taken them.
    controlspreferences::setSource({});
    kb.loSelectedKey = kb.hiSelectedKey = 2;
    kb.DoSelection();
    // Column 24 is the middle of key 2 and row 70 lies below the black keys, so the sample shows
    // the key's own colour.
    EXPECT_EQ(kb.theKeyboard().pixelColor(PianoKeyboardModel::keyLeftOf(2) + 8, 70), QColor(10, 200, 30));

    // A key pressed while not in preview mode is not repainted until the next full draw.
    const QImage before = kb.theKeyboard();
    kb.theKey[0].PressKey();
    kb.Redraw(0);
    EXPECT_EQ(kb.theKeyboard().pixelColor(8, 70), before.pixelColor(8, 70));
    kb.previewMode = true;
    kb.Redraw(0);
    EXPECT_NE(kb.theKeyboard().pixelColor(8, 70), before.pixelColor(8, 70));
}

TEST(KeyboardWidget, ItsOwnRepaintsShowTheStripAsDrawnAndOtherRepaintsComposeItAnew)
{
    KeyboardCanvas kb;
    kb.resize(800, 88);
    kb.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&kb));
    kb.loSelectedKey = kb.hiSelectedKey = 62;
    kb.DoSelection();
    const QColor plain = kb.grab().toImage().pixelColor(8, 70);

    // A single-key repaint outside preview mode draws no key: the control still shows key 0 as
    // it was, although the key is pressed now.
    kb.theKey[0].PressKey();
    kb.Redraw(0);
    EXPECT_EQ(kb.grab().toImage().pixelColor(8, 70), plain);

    // Velocity marks reach the control and stay until the strip is composed again.
    const KeyClass& d = kb.theKey[62];
    // Velocity maps to a row counted from the top: 88 * 100 / 128 is 68 in whole numbers.
    const int highRow = 88 * 100 / 128;
    kb.velLow = 0;
    kb.velHigh = 100;
    kb.DrawVelocityMarkers(false, 2, d);
    // The grabs are not interchangeable: this one uses up the repaint the keyboard asked for and
    // shows the marks, and the next one composes the strip again. An extra grab in between would
    // lose the marks.
    const QImage marked = kb.grab().toImage();
    EXPECT_EQ(marked.pixelColor(d.keyLeft + 8, highRow), QColor(96, 96, 96));
    // The row just below is white, which fixes the mark to exactly one row.
    EXPECT_EQ(marked.pixelColor(d.keyLeft + 8, highRow + 1), QColor(Qt::white));

    // A repaint the keyboard did not ask for composes the strip from the keys' pictures.
    const QImage recomposed = kb.grab().toImage();
    // Key 0 has been pressed since before the first comparison, and only composing the strip from
    // the keys' pictures makes that visible.
    EXPECT_NE(recomposed.pixelColor(8, 70), plain);
    EXPECT_NE(recomposed.pixelColor(d.keyLeft + 8, highRow), QColor(96, 96, 96));
}
