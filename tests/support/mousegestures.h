#pragma once
// Clicks as a mouse makes them, sent to the widget under the point as the window would send
// them (an editor opened over a list's cell gets the presses that land on it). A double-click
// is press, release, double-click, release: the device's second press arrives as the
// double-click event alone.
#include <QTest>
#include <QWidget>

#include <optional>
#include <utility>

namespace testsupport {

// The widget under `at` (a point of `area`), and the point in that widget's coordinates.
inline std::pair<QWidget*, QPoint> widgetUnder(QWidget* area, QPoint at)
{
    QWidget* target = area->childAt(at);
    if (!target)
        target = area;
    return {target, target->mapFrom(area, at)};
}

inline void click(QWidget* area, QPoint at, Qt::KeyboardModifiers modifiers = {})
{
    const auto [target, p] = widgetUnder(area, at);
    QTest::mouseClick(target, Qt::LeftButton, modifiers, p);
}

// The second press at `second` when given: a pointer that moved a little between the presses.
inline void doubleClick(QWidget* area, QPoint at, Qt::KeyboardModifiers modifiers = {},
                        std::optional<QPoint> second = std::nullopt)
{
    click(area, at, modifiers);
    const auto [target, p] = widgetUnder(area, second.value_or(at));
    QTest::mouseDClick(target, Qt::LeftButton, modifiers, p);
    QTest::mouseRelease(target, Qt::LeftButton, modifiers, p);
}

}
