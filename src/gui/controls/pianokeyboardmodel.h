#pragma once
// The piano keyboard without its widget: the 128 keys and their layout, hit testing, the
// selection rules and the mouse behaviour in preview and selection mode. The events and the
// repaint requests go to the virtual hooks, in the order the keyboard raises them.
#include "gui/controls/keyclass.h"

#include <array>
#include <string>
#include <vector>

struct KeyModifiers {
    bool option = false; // Alt
    bool shift = false;
};

class PianoKeyboardModel {
public:
    static constexpr int kKeyCount = 128;
    static constexpr int kStripWidth = 1200;
    static constexpr int kStripHeight = 88;
    static constexpr int kOctaveWidth = 112;

    virtual ~PianoKeyboardModel() = default;

    std::array<KeyClass, kKeyCount> theKey{};
    bool keysBuilt = false;
    int scrollPosition = 0;
    int currentKey = 0;
    bool previewMode = false;
    int lastSelectedKey = 0;
    bool displayCKeys = false;
    std::string displayFont;
    int displaySize = 0;
    int theBaseKey = 0;
    int loSelectedKey = 0;
    int hiSelectedKey = 0;
    bool readonly = false;
    int mousedOverMidiNoteNumber = 0;
    std::string mousedOverMusicalNote;
    int velLow = 0;
    int velHigh = 127;
    bool displayVelocity = true;
    int exclusive = 0;

    // Builds the 128 keys and leaves no press in progress.
    void buildKeys();

    int WhichKey(int x, int y) const;
    void SetNoteValueProperties(int x, int y);
    void SetBaseKey(int key);
    void SetSelection(int key, KeyModifiers mods);
    void DoSelection();
    void DoMultiSelection();

    // Mouse input in control coordinates; width and height are the control's size.
    void mouseDown(int x, int y, KeyModifiers mods);
    void mouseDrag(int x, int y, KeyModifiers mods, int width, int height);
    void mouseUp(int x, int y);
    void mouseMove(int x, int y);

    // The keys a single-key repaint draws, in order (the key and the black keys over it).
    static std::vector<int> redrawOrder(int key);
    // "C", "C#", ... for key mod 12.
    static std::string noteName(int key);
    // The octave label of a C key for the octave-numbering preference (0, 1 or 2; else "").
    static std::string octaveLabel(int key, int octaveLabelPref);
    // x of a key's left edge in the strip.
    static int keyLeftOf(int key);

protected:
    virtual void onNoteDown(int) {}
    virtual void onNoteUp(int) {}
    virtual void onSelectionChanged(int, int, int) {}
    virtual void onUserClicked(int) {}
    virtual void onMouseMove(int, int) {}
    virtual void onMouseDrag(int, int) {}
    virtual void onScrollChanged(int) {}
    virtual void onMouseUp(int, int) {}
    // Repaint one key (preview mode) or the whole keyboard.
    virtual void redrawKey(int) {}
    virtual void drawKeyboard() {}
};
