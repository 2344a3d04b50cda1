/*
 * Turns mouse positions into key numbers and applies them either as played notes or as a selected
 * range of keys. The mouse handlers find the key with WhichKey, update the shared key array,
 * currentKey and the selection bounds, and report through the virtual hooks. In preview mode
 * currentKey is the key being held; otherwise it is the fixed end of a drag, and -1 means no
 * press. buildKeys belongs before the first mouse input, since it places the keys and sets
 * currentKey to -1.
 */
#include "gui/controls/pianokeyboardmodel.h"

#include "engine/core/vnglobals.h"

#include <cstdlib>

namespace {

// Left edges within an octave 112 wide: white keys start every 16, and the black keys start 4
// before the next white one, such as C# at 12 and D at 16.
constexpr int kOffsetInOctave[12] = {0, 12, 16, 28, 32, 48, 60, 64, 76, 80, 92, 96};
constexpr const char* kNoteNames[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B"};

// Rounds towards minus infinity where C++ division rounds towards zero: -1 by 12 gives -1, not 0,
// so keys below 0 fall in the octave below.
int floorDiv(int a, int b)
{
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

}

// Key 61 gives 112 * 5 + 12 = 572. The key must not be negative, as its remainder indexes the
// table.
int PianoKeyboardModel::keyLeftOf(int key)
{
    return kOctaveWidth * (key / 12) + kOffsetInOctave[key % 12];
}

void PianoKeyboardModel::buildKeys()
{
    VNLogAction("KeyboardCanvas Event: Open");
    currentKey = -1;
    for (int k = 0; k < kKeyCount; ++k) {
        theKey[k] = KeyClass{};
        theKey[k].Init(k);
        theKey[k].keyLeft = keyLeftOf(k);
    }
    keysBuilt = true;
}

// Positions off either end of the strip give key 0 or 127, so the result can index theKey
// directly. Above y 52 black keys count; below it there are only white ones. With no scroll, x 126
// is 14 into octave 1: key 13 (C#) in the upper part, key 12 (C) in the lower.
int PianoKeyboardModel::WhichKey(int x, int y) const
{
    VNLogAction("KeyboardCanvas Method: WhichKey");
    // scrollPosition is negative once the strip has moved left, so subtracting it adds the hidden
    // part. The wider type keeps the subtraction from overflowing.
    const long long a = static_cast<long long>(x) - scrollPosition;
    if (a < 0)
        return 0;
    const long long octave = a / kOctaveWidth;
    const int o = static_cast<int>(a - octave * kOctaveWidth);
    int semitone;
    if (y < 52) {
        // Right edges of the twelve keys, exclusive. The offset is at most 111, so the last entry,
        // 112, ends the search.
        static constexpr int upper[] = {12, 20, 28, 36, 48, 60, 68, 76, 84, 92, 100, 112};
        semitone = 0;
        while (o >= upper[semitone])
            ++semitone;
    } else {
        static constexpr int white[] = {0, 2, 4, 5, 7, 9, 11};
        semitone = white[o / 16];
    }
    const long long key = octave * 12 + semitone;
    // The strip ends at key 127, a G, but the upper part near its right edge works out to the G#
    // after it: x 1196 gives 10 * 12 + 8 = 128.
    if (key > 127)
        return 127;
    return static_cast<int>(key);
}

std::string PianoKeyboardModel::noteName(int key)
{
    // The second remainder brings negative keys into range: -1 becomes 11, "B".
    return kNoteNames[((key % 12) + 12) % 12];
}

void PianoKeyboardModel::SetNoteValueProperties(int x, int y)
{
    VNLogAction("KeyboardCanvas Method: SetNoteValueProperties");
    const int key = WhichKey(x, y);
    mousedOverMidiNoteNumber = key;
    mousedOverMusicalNote = "Key: " + noteName(key) + std::to_string(key / 12);
}

// Key 60 is in octave 5 and reads "3", "4" or "5" for preferences 0, 1 and 2.
std::string PianoKeyboardModel::octaveLabel(int key, int octaveLabelPref)
{
    const int octave = floorDiv(key, 12);
    switch (octaveLabelPref) {
    case 0:
        return std::to_string(octave - 2);
    case 1:
        return std::to_string(octave - 1);
    case 2:
        return std::to_string(octave);
    default:
        return {};
    }
}

// A white key is drawn before its black neighbours because they overlap it. C and F have one on
// the right only, E and B on the left only; a black key needs nothing else.
std::vector<int> PianoKeyboardModel::redrawOrder(int key)
{
    if (key < 0 || key >= kKeyCount)
        return {};
    switch (key % 12) {
    case 0:
    case 5:
        return {key, key + 1};
    case 2:
    case 9:
        return {key, key - 1, key + 1};
    case 4:
    case 11:
        return {key, key - 1};
    case 7:
        // Key 127 is a G without a G# above it, so key 128 must not be listed.
        if (key == 127)
            return {key, key - 1};
        return {key, key - 1, key + 1};
    default:
        return {key};
    }
}

void PianoKeyboardModel::SetBaseKey(int key)
{
    VNLogAction("KeyboardCanvas Method: SetBaseKey");
    for (int i = 0; i < kKeyCount; ++i) {
        theKey[i].baseKey = (i == key);
        if (i == key)
            theBaseKey = key;
    }
    onSelectionChanged(loSelectedKey, hiSelectedKey, theBaseKey);
}

void PianoKeyboardModel::SetSelection(int k, KeyModifiers mods)
{
    VNLogAction("KeyboardCanvas Method: SetSelection");
    if (mods.option) {
        SetBaseKey(k);
    } else if (mods.shift) {
        // With a range selected, Shift moves the nearer end, and a tie moves the lower one: for 40
        // to 50, key 47 makes it 40 to 47, while key 45 makes it 45 to 50. A single selected key
        // instead grows into a range towards the click.
        if (loSelectedKey != hiSelectedKey) {
            if (std::abs(k - hiSelectedKey) < std::abs(k - loSelectedKey))
                hiSelectedKey = k;
            else
                loSelectedKey = k;
        } else if (hiSelectedKey < k) {
            hiSelectedKey = k;
        } else if (k < loSelectedKey) {
            loSelectedKey = k;
        }
    } else {
        loSelectedKey = hiSelectedKey = k;
    }
    onSelectionChanged(loSelectedKey, hiSelectedKey, theBaseKey);
    DoSelection();
}

void PianoKeyboardModel::DoSelection()
{
    VNLogAction("KeyboardCanvas Method: DoSelection");
    for (int i = 0; i < kKeyCount; ++i) {
        if (i < loSelectedKey || i > hiSelectedKey)
            theKey[i].MakeDeselected();
        else
            theKey[i].MakeSelected();
    }
    drawKeyboard();
}

// Unlike DoSelection, this leaves keys outside the bounds untouched, so earlier selections stay.
void PianoKeyboardModel::DoMultiSelection()
{
    VNLogAction("KeyboardCanvas Method: DoSelection");
    for (int i = 0; i < kKeyCount; ++i)
        if (loSelectedKey <= i && i <= hiSelectedKey)
            theKey[i].MakeSelected();
    drawKeyboard();
}

void PianoKeyboardModel::mouseDown(int x, int y, KeyModifiers mods)
{
    VNLogAction("KeyboardCanvas Event: MouseDown");
    const int k = WhichKey(x, y);
    onUserClicked(k);
    if (previewMode) {
        theKey[k].PressKey();
        // The note starts only when the key isn't already the held one.
        if (k != currentKey) {
            onNoteDown(k);
            currentKey = k;
        }
        redrawKey(k);
    } else if (!readonly) {
        currentKey = k;
        SetSelection(k, mods);
    }
}

void PianoKeyboardModel::mouseDrag(int x, int y, KeyModifiers mods, int width, int height)
{
    VNLogAction("KeyboardCanvas Event: MouseDrag");
    if (1 <= y && y < height) {
        if (previewMode) {
            if (1 <= x && x < width && currentKey != -1) {
                const int k = WhichKey(x, y);
                theKey[k].PressKey();
                redrawKey(k);
                // Sliding to another key ends the old note before the new one starts.
                if (k != currentKey) {
                    onNoteUp(currentKey);
                    theKey[currentKey].DepressKey();
                    redrawKey(currentKey);
                    onNoteDown(k);
                    currentKey = k;
                }
            }
        } else if (!readonly) {
            if (!mods.option && !mods.shift && currentKey >= 0) {
                const int k = WhichKey(x, y);
                // The pressed key stays as one end of the range: from 60, dragging to 64 selects
                // 60 to 64, and dragging to 55 selects 55 to 60.
                const int a = currentKey;
                if (a < k) {
                    loSelectedKey = a;
                    hiSelectedKey = k;
                    lastSelectedKey = k;
                } else if (k < a) {
                    loSelectedKey = k;
                    hiSelectedKey = a;
                    lastSelectedKey = k;
                } else if (loSelectedKey <= k && k <= hiSelectedKey) {
                    // Back on the pressed key, the side last visited tells which bound to pull in:
                    // after 60 to 64, returning to 60 sets the upper bound to 60.
                    if (k < lastSelectedKey)
                        hiSelectedKey = k;
                    else if (lastSelectedKey < k)
                        loSelectedKey = k;
                }
                DoSelection();
            }
            if (x < 0 && scrollPosition != 0) {
                scrollPosition += 16;
                onScrollChanged(scrollPosition);
            } else if (x > width - 1 && scrollPosition != width - kStripWidth) {
                scrollPosition -= 16;
                onScrollChanged(scrollPosition);
            }
        }
        // Runs after any scrolling, so the key named is the one now under the pointer.
        SetNoteValueProperties(x, y);
    }
    onMouseDrag(x, y);
}

void PianoKeyboardModel::mouseUp(int x, int y)
{
    const int k = WhichKey(x, y);
    VNLogAction("KeyboardCanvas Event: MouseUp");
    if (previewMode) {
        if (currentKey != -1) {
            theKey[k].DepressKey();
            // Both the key under the pointer and the held key are released, so a release over a
            // different key leaves no note sounding.
            onNoteUp(k);
            redrawKey(k);
            if (k != currentKey) {
                onNoteUp(currentKey);
                theKey[currentKey].DepressKey();
                redrawKey(currentKey);
            }
        }
    } else {
        // Dragging repaints the range without raising this event, so the final bounds are reported
        // here.
        onSelectionChanged(loSelectedKey, hiSelectedKey, theBaseKey);
    }
    currentKey = -1;
    onMouseUp(x, y);
}

void PianoKeyboardModel::mouseMove(int x, int y)
{
    VNLogAction("KeyboardCanvas Event: MouseMove");
    SetNoteValueProperties(x, y);
    onMouseMove(x, y);
}
