#pragma once
// The nine-digit loop field without its widget: the text always shows the value as nine digits
// with exactly one digit selected; typed digits overwrite the selected digit, the arrow keys
// move between digits or step by the selected digit's place value, within the bounds.
#include <cstdint>
#include <string>

class LoopFieldModel {
public:
    static constexpr int kDigits = 9;
    static constexpr int32_t kLargest = 999999999;

    enum class Key { Tab, Escape, Return, Enter, Code52, Left, Right, Down, Up, Character };

    virtual ~LoopFieldModel() = default;

    int32_t Value = 0;
    int32_t MaxValue = kLargest;
    int32_t MinValue = 0;
    bool FillRight = false;
    int CharacterWidth = 0;

    const std::string& digits() const { return m_text; }
    int caret() const { return m_caret; }
    int previousSelStart() const { return m_previousSelStart; }

    // Opening: bounds and value reset, text "000000000" (raising ValueChanged), caret memory 8.
    void open(int characterWidth);
    // Any text that reaches the field: read as a number and shown as nine digits.
    void handleTextChange(const std::string& newText);
    // The caret moved; mouseDown tells whether the mouse button is held.
    void handleSelectionChange(int caret, bool mouseDown);
    // A key; true when the field handled it (Tab, Escape, Return, Enter pass on).
    bool keyDown(Key key, char32_t character = 0);
    // A press on the digit at column (0 the first); a press right of the digits selects the
    // last one.
    void mouseDown(int column);
    void focusLost();
    void focusGained();

    void SetValue(int32_t v);
    void IncrementSelectedValue();
    void DecrementSelectedValue();
    void SetMinValue(int32_t v);
    void SetMaxValue(int32_t v);

    static std::string nineDigits(int32_t v);
    static int32_t stepOf(int position);

protected:
    virtual void onValueChanged() {}
    virtual void onLostFocus() {}
    virtual void onGotFocus() {}
    // The widget shows m_text with the digit at caret selected.
    virtual void showText() {}
    virtual void setArrowCursor() {}
    virtual void requestRepaint() {}

private:
    void setTextFromValue(int restoreCaret);
    bool stepBy(int64_t delta, int restoreCaret);

    std::string m_text;
    int m_caret = 0;
    int m_previousSelStart = 8;
};
