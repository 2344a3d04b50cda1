// Nine-digit loop field: overwrite typing, stepping by the selected digit within the bounds,
// caret rules, and the widget's keys, clicks and focus memory.
#include "gui/controls/loopfieldmodel.h"
#include "gui/controls/vnsampleeditfield.h"
#include "support/mousegestures.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Counts the reports of a changed value, so tests can tell a silent call from one that notifies
// the owner.
class CountingField : public LoopFieldModel {
public:
    int changes = 0;

protected:
    void onValueChanged() override { ++changes; }
};

// Opening reports once by itself, so a field from here starts with a count of 1; later checks
// compare against a count taken beforehand.
CountingField opened()
{
    CountingField f;
    f.open(7);
    return f;
}

}

TEST(LoopField, OpensAtZeroWithOneReport)
{
    CountingField f = opened();
    EXPECT_EQ(f.digits(), "000000000");
    EXPECT_EQ(f.Value, 0);
    EXPECT_EQ(f.changes, 1);
    f.focusGained();
    // The first focus puts the caret on the last digit, the ones.
    EXPECT_EQ(f.caret(), 8);
}

TEST(LoopField, TypedDigitsOverwriteWithinTheBounds)
{
    struct Case {
        int32_t value, maxValue;
        int caret;
        char typed;
        bool fillRight;
        int32_t newValue;
        int newCaret;
    };
    // Position 5 of nine stands for thousands, so '2' there asks for 2000 and is refused as a
    // whole, with value and caret unchanged, while '1' gives exactly the maximum and is accepted.
    // Overwriting the middle digit of 123 with '9' gives 193, and with FillRight the caret moves
    // on to 8.
    const Case cases[] = {
        {0, 999999999, 8, '5', false, 5, 8},
        {0, 1000, 5, '2', false, 0, 5}, // 2000 > MaxValue: ignored
        {0, 1000, 5, '1', false, 1000, 5},
        {0, 999999999, 8, '7', true, 7, 0}, // typing past the last digit starts again at the first
        {123, 999999999, 7, '9', true, 193, 8},
    };
    for (const Case& c : cases) {
        CountingField f = opened();
        f.MaxValue = c.maxValue;
        f.SetValue(c.value);
        f.FillRight = c.fillRight;
        // The caret is placed after SetValue, just before the key, so that the digit to be
        // overwritten is the one the case names.
        f.handleSelectionChange(c.caret, false);
        // The key counts as handled even when the digit is refused for exceeding the maximum.
        EXPECT_TRUE(f.keyDown(LoopFieldModel::Key::Character, char32_t(c.typed)));
        EXPECT_EQ(f.Value, c.newValue) << c.typed;
        EXPECT_EQ(f.digits(), LoopFieldModel::nineDigits(c.newValue));
        EXPECT_EQ(f.caret(), c.newCaret) << c.typed;
    }
}

TEST(LoopField, ArrowsStepBySelectedDigitOrMoveTheCaret)
{
    CountingField f = opened();
    f.SetValue(900000000);
    // On the first digit a step is 100000000. From 900000000 that would exceed nine digits, and
    // the step is dropped, not cut down to the limit.
    f.handleSelectionChange(0, false);
    f.keyDown(LoopFieldModel::Key::Up); // would pass 999999999
    EXPECT_EQ(f.Value, 900000000);
    f.handleSelectionChange(8, false);
    f.SetValue(5);
    f.handleSelectionChange(7, false);
    // The result, -5, would be within this bound, so it is not the minimum that stops the step:
    // the value isn't taken below zero.
    f.MinValue = -100;
    f.keyDown(LoopFieldModel::Key::Down); // step 10 is more than the value
    EXPECT_EQ(f.Value, 5);
    f.keyDown(LoopFieldModel::Key::Up);
    EXPECT_EQ(f.Value, 15);
    EXPECT_EQ(f.caret(), 7);
    f.DecrementSelectedValue();
    EXPECT_EQ(f.Value, 5);

    f.handleSelectionChange(0, false);
    // Left wraps from the first digit to the last, whereas Right stops at the last.
    f.keyDown(LoopFieldModel::Key::Left);
    EXPECT_EQ(f.caret(), 8);
    f.keyDown(LoopFieldModel::Key::Right);
    EXPECT_EQ(f.caret(), 8);
    // These two are reported as not handled, so the caller can use them for something else. A
    // letter is swallowed without changing anything.
    EXPECT_FALSE(f.keyDown(LoopFieldModel::Key::Tab));
    EXPECT_FALSE(f.keyDown(LoopFieldModel::Key::Return));
    EXPECT_TRUE(f.keyDown(LoopFieldModel::Key::Character, U'x'));
    EXPECT_EQ(f.Value, 5);
}

TEST(LoopField, ClicksFocusAndOwnerCalls)
{
    CountingField f = opened();
    f.mouseDown(20); // right of the digits
    EXPECT_EQ(f.caret(), 8);
    f.mouseDown(-1);
    EXPECT_EQ(f.caret(), 0);
    f.mouseDown(4);
    EXPECT_EQ(f.caret(), 4);
    // The caret held when the focus leaves is remembered. The move to 6 happens without the focus
    // and is undone when the focus returns to 3.
    f.handleSelectionChange(3, false);
    f.focusLost();
    f.handleSelectionChange(6, false);
    f.focusGained();
    EXPECT_EQ(f.caret(), 3);

    const int before = f.changes;
    // Setting the value already held raises no report, and a real change raises exactly one
    // without moving the caret.
    f.SetValue(f.Value);
    EXPECT_EQ(f.changes, before);
    f.SetValue(42);
    EXPECT_EQ(f.changes, before + 1);
    EXPECT_EQ(f.caret(), 3);

    f.SetMaxValue(10); // the value shown stays; later steps obey the bound
    EXPECT_EQ(f.Value, 42);
    f.handleSelectionChange(8, false);
    f.IncrementSelectedValue();
    EXPECT_EQ(f.Value, 42);

    // Text that arrives as a whole is reduced to its number and padded to nine digits. It is not
    // held to the maximum of 10 set above.
    f.handleTextChange("12ab");
    EXPECT_EQ(f.Value, 12);
    EXPECT_EQ(f.digits(), "000000012");
}

TEST(LoopFieldWidget, TypingAndArrowKeysRaiseValueChanged)
{
    VNSampleEditField field;
    // Both spies exist before show because opening the field raises its first ValueChanged.
    QSignalSpy changed(&field, &VNSampleEditField::ValueChanged);
    QSignalSpy opened(&field, &VNSampleEditField::Open);
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_5);
    EXPECT_EQ(field.text(), QStringLiteral("000000005"));
    // The caret is shown as a selection of one digit, so its position is read from selectionStart.
    EXPECT_EQ(field.selectedText(), QStringLiteral("5"));
    QTest::keyClick(&field, Qt::Key_Left);
    // Left moved the caret to the tens, so this step adds 10 to 5.
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_EQ(field.Value, 15);
    EXPECT_EQ(field.selectionStart(), 7);
    QTest::keyClick(&field, Qt::Key_A);
    EXPECT_EQ(field.text(), QStringLiteral("000000015"));
    // Text set by the owner through the ordinary line edit call updates Value and is rewritten
    // with leading zeros.
    field.setText(QStringLiteral("77"));
    EXPECT_EQ(field.Value, 77);
    EXPECT_EQ(field.text(), QStringLiteral("000000077"));
}

namespace {
// Exposes where the field draws its caret, to find each digit's place on screen.
class GeometryField : public VNSampleEditField {
public:
    int boundaryX(int position)
    {
        // Measuring moves the cursor and drops the one-digit selection, so measure before the
        // click whose selection is checked.
        setCursorPosition(position);
        return cursorRect().center().x();
    }
};
}

TEST(LoopFieldWidget, AClickSelectsTheDigitUnderThePointer)
{
    GeometryField field;
    field.resize(120, 22);
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    int left = field.boundaryX(0);
    for (int digit = 0; digit < LoopFieldModel::kDigits; ++digit) {
        const int right = field.boundaryX(digit + 1);
        // Two pixels inside each edge and the middle: rounding to the nearest gap between
        // characters would select the next digit in the right half.
        for (int x : {left + 2, (left + right) / 2, right - 2}) {
            QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(x, field.height() / 2));
            EXPECT_EQ(field.selectionStart(), digit) << "x " << x;
            EXPECT_EQ(field.selectedText().size(), 1);
        }
        left = right;
    }
    // Clicks in the empty space beside the digits go to the nearest digit, the last on the right
    // and the first on the left.
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(field.width() - 3, field.height() / 2));
    EXPECT_EQ(field.selectionStart(), 8);
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(1, field.height() / 2));
    EXPECT_EQ(field.selectionStart(), 0);
}

// Each press of a quick double-click selects the digit under it: the pointer may have moved
// onto the neighbouring digit between the two presses.
TEST(LoopFieldWidget, EachPressOfADoubleClickSelectsItsDigit)
{
    GeometryField field;
    field.resize(120, 22);
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    // Position 5 is the border between digits 4 and 5, so two pixels either way land on different
    // digits.
    const int boundary = field.boundaryX(5);
    const QPoint inFour(boundary - 2, field.height() / 2);
    const QPoint inFive(boundary + 2, field.height() / 2);
    testsupport::doubleClick(&field, inFour, {}, inFive);
    EXPECT_EQ(field.selectionStart(), 5);
    // A plain line edit selects a whole word on a double click, which here would be all nine
    // digits.
    EXPECT_EQ(field.selectedText().size(), 1);
    testsupport::doubleClick(&field, inFive, {}, inFour);
    EXPECT_EQ(field.selectionStart(), 4);
    EXPECT_EQ(field.selectedText().size(), 1);
}

// The window's Copy, Paste and Select All reach it while the field has the focus; the keys the
// field uses stay with the field.
TEST(LoopField, WindowShortcutsPassTheFocusedField)
{
    QWidget window;
    auto* field = new VNSampleEditField(&window);
    (new QVBoxLayout(&window))->addWidget(field);
    QStringList fired;
    for (const auto& [name, keys] :
         {std::pair{"Copy", QKeySequence(QKeySequence::Copy)}, std::pair{"Paste", QKeySequence(QKeySequence::Paste)},
          std::pair{"SelectAll", QKeySequence(QKeySequence::SelectAll)}, std::pair{"Digit", QKeySequence(Qt::Key_5)},
          std::pair{"Up", QKeySequence(Qt::Key_Up)}}) {
        auto* action = new QAction(name, &window);
        action->setShortcut(keys);
        window.addAction(action);
        // The name is copied into the handler because the handler outlives the loop that supplies
        // it.
        QObject::connect(action, &QAction::triggered, [&fired, n = QString(name)] { fired << n; });
    }
    window.show();
    window.activateWindow();
    // Window shortcuts fire only in the active window, so being merely visible is not enough.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    field->SetValue(10);

    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // The field has to let these keys go by, although a line edit would normally take them for
    // itself.
    EXPECT_EQ(fired, (QStringList{"Copy", "Paste", "SelectAll"}));

    fired.clear();
    // These keys have window shortcuts too, but the field claims them first, so no action fires
    // and the value changes from 10.
    QTest::keyClick(field, Qt::Key_5);
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_TRUE(fired.isEmpty()) << fired.join(",").toStdString();
    EXPECT_NE(field->Value, 10) << "the field's own keys still edit it";
}
