/*
 * Holds the value both as a number and as nine characters, and routes every change of value
 * through handleTextChange, which rebuilds the text, puts the caret back and raises
 * onValueChanged. The caret is the index of the selected digit, and stepOf turns it into the
 * amount a step changes. Bounds are checked in stepBy and in keyDown before the change; SetValue
 * and handleTextChange apply none.
 */
#include "gui/controls/loopfieldmodel.h"

#include "engine/core/numbertext.h"
#include "engine/core/vnglobals.h"

#include <cstdio>

// A minus sign takes one of the nine places: -5 gives "-00000005". Widening before the negation
// keeps the smallest int32_t from overflowing.
std::string LoopFieldModel::nineDigits(int32_t v)
{
    char buf[24];
    if (v < 0)
        std::snprintf(buf, sizeof buf, "-%08lld", -static_cast<long long>(v));
    else
        std::snprintf(buf, sizeof buf, "%09d", v);
    return buf;
}

// Position 8 gives 1, position 6 gives 100 and position 0 gives 100000000.
int32_t LoopFieldModel::stepOf(int position)
{
    int32_t step = 1;
    for (int i = position; i < kDigits - 1; ++i)
        step *= 10;
    return step;
}

void LoopFieldModel::open(int characterWidth)
{
    VNLogAction("VNSampleEditField Event: Open");
    Value = 0;
    MaxValue = kLargest;
    MinValue = 0;
    handleTextChange(nineDigits(Value));
    m_previousSelStart = 8;
    CharacterWidth = characterWidth;
}

void LoopFieldModel::handleTextChange(const std::string& newText)
{
    VNLogAction("VNSampleEditField Event: TextChange");
    const int keep = m_caret;
    m_text = newText;
    // Parsing and formatting again normalises short input: "12" becomes 12 and is shown as
    // "000000012".
    Value = ValInt32(m_text);
    const std::string shown = nineDigits(Value);
    if (m_text != shown)
        m_text = shown;
    m_caret = keep;
    handleSelectionChange(m_caret, false);
    onValueChanged();
}

void LoopFieldModel::handleSelectionChange(int caret, bool mouseDown)
{
    VNLogAction("VNSampleEditField Event: SelChange");
    // Past the last digit, a mouse press stays on digit 8 while any other move wraps to digit 0.
    if (caret > kDigits - 1)
        caret = mouseDown ? kDigits - 1 : 0;
    if (caret < 0)
        caret = 0;
    m_caret = caret;
    showText();
}

void LoopFieldModel::setTextFromValue(int restoreCaret)
{
    // Set first, because handleTextChange keeps whatever caret it finds.
    m_caret = restoreCaret;
    handleTextChange(nineDigits(Value));
    handleSelectionChange(restoreCaret, false);
}

// Takes the whole step or none: 50 less 100 is refused and stays 50, not cut to the minimum. The
// 64-bit sum cannot overflow, and a downward step larger than Value is refused even if MinValue is
// negative.
bool LoopFieldModel::stepBy(int64_t delta, int restoreCaret)
{
    const int64_t next = int64_t(Value) + delta;
    if (delta > 0) {
        if (next > kLargest || next > MaxValue)
            return false;
    } else {
        if (-delta > Value || next < MinValue)
            return false;
    }
    Value = static_cast<int32_t>(next);
    setTextFromValue(restoreCaret);
    return true;
}

bool LoopFieldModel::keyDown(Key key, char32_t character)
{
    VNLogAction("VNSampleEditField Event: KeyDown");
    const int restore = m_caret;
    const int32_t step = stepOf(m_caret);
    switch (key) {
    case Key::Tab:
    case Key::Escape:
    case Key::Return:
    case Key::Enter:
    case Key::Code52:
        return false;
    case Key::Left:
        // Left wraps from the first digit to the last, whereas Right stops at the last.
        handleSelectionChange(m_caret == 0 ? kDigits - 1 : m_caret - 1, false);
        return true;
    case Key::Right:
        handleSelectionChange(m_caret >= kDigits - 1 ? kDigits - 1 : m_caret + 1, false);
        return true;
    case Key::Down:
        if (stepBy(-int64_t(step), restore))
            setArrowCursor();
        return true;
    case Key::Up:
        if (stepBy(step, restore))
            setArrowCursor();
        return true;
    case Key::Character:
        break;
    }
    // Other characters are reported as handled, so they are swallowed without changing the text.
    if (character < U'0' || character > U'9')
        return true;
    const int typed = int(character - U'0');
    const int selected =
        (m_caret >= 0 && m_caret < int(m_text.size()) && m_text[m_caret] >= '0' && m_text[m_caret] <= '9')
            ? m_text[m_caret] - '0'
            : 0;
    // Swaps one digit arithmetically so the bounds can be tested first: in 000000120 with caret 6,
    // typing 5 gives 120 - 100 + 500 = 520. A result out of bounds leaves text and caret alone.
    const int64_t next = int64_t(Value) - int64_t(selected) * step + int64_t(typed) * step;
    if (next < MinValue || next > MaxValue)
        return true;
    std::string replaced = m_text;
    replaced[m_caret] = char('0' + typed);
    m_caret = restore;
    handleTextChange(replaced);
    // With FillRight, typing on the last digit passes 9, which wraps the caret to the first digit.
    handleSelectionChange(FillRight ? restore + 1 : restore, false);
    setArrowCursor();
    return true;
}

void LoopFieldModel::mouseDown(int column)
{
    VNLogAction("VNSampleEditField Event: MouseDown");
    handleSelectionChange(column < 0 ? 0 : column, true);
}

void LoopFieldModel::focusLost()
{
    VNLogAction("VNSampleEditField Event: LostFocus");
    // Stored before the hook runs; focusGained selects this digit again.
    m_previousSelStart = m_caret;
    onLostFocus();
}

void LoopFieldModel::focusGained()
{
    VNLogAction("VNSampleEditField Event: GotFocus");
    handleSelectionChange(m_previousSelStart, false);
    onGotFocus();
}

void LoopFieldModel::SetValue(int32_t v)
{
    VNLogAction("VNSampleEditField Method: SetValue");
    // Setting the same value raises no onValueChanged.
    if (v == Value)
        return;
    const int keep = m_caret;
    Value = v;
    setTextFromValue(keep);
}

void LoopFieldModel::IncrementSelectedValue()
{
    VNLogAction("VNSampleEditField Method: IncrementSelectedValue");
    stepBy(stepOf(m_caret), m_caret);
}

void LoopFieldModel::DecrementSelectedValue()
{
    VNLogAction("VNSampleEditField Method: DecrementSelectedValue");
    stepBy(-int64_t(stepOf(m_caret)), m_caret);
}

// Changes only the limit: a Value already outside it stays until something else changes it.
void LoopFieldModel::SetMinValue(int32_t v)
{
    VNLogAction("VNSampleEditField Method: SetMinValue");
    MinValue = v;
    requestRepaint();
}

void LoopFieldModel::SetMaxValue(int32_t v)
{
    VNLogAction("VNSampleEditField Method: SetMaxValue");
    MaxValue = v;
    requestRepaint();
}
