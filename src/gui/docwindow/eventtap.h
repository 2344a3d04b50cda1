#pragma once
// The framework events a plain Qt control does not raise as signals of its own: pointer
// entering and leaving, presses and releases, the wheel, focus and keys, and Open. One tap per
// control, made on first use and owned by the control; the window connects its handlers to it.
//
// Presses, keys and the wheel carry a "taken" flag a handler may set: a taken press keeps the
// release for this control, and a taken key or wheel movement goes no further.
//
// For an item view, every press on a cell is a CellClick, the second press of a double-click
// too: the device's second press reaches a widget as a double-click event instead of a press,
// and handlers that count clicks by time and cell must see it.
#include <QObject>
#include <QString>

class QWidget;

class EventTap : public QObject {
    Q_OBJECT
public:
    // The control's tap, made on first use.
    static EventTap* of(QWidget* control);

    // A wheel movement over the control goes only to the handlers, never to the control itself
    // (for a scroll bar whose handler scrolls by the horizontal movement alone).
    bool wheelToHandlersOnly = false;

    // Raises Open; the page calls it once for each control that has no opening of its own.
    void open() { emit Open(); }

signals:
    void Open();
    void MouseEnter();
    void MouseExit();
    void MouseDown(int x, int y, bool* taken);
    void MouseUp(int x, int y);
    void MouseWheel(int x, int y, int deltaX, int deltaY, bool* taken);
    void GotFocus();
    void LostFocus();
    void KeyDown(const QString& key, bool* taken);
    void KeyUp(const QString& key);
    // x and y in the view's viewport; a taken press goes no further.
    void CellClick(int row, int column, int x, int y, bool* taken);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EventTap(QWidget* control);
    bool cellPress(QEvent* event);

    QWidget* m_control;
};
