/*
 * Turns the events Qt delivers to one control into signals. The tap installs itself as an event
 * filter, so it sees each event before the control does, emits the matching signal and then
 * decides whether the event goes on. Handlers answer through a pointer to a local flag, so they
 * must be connected directly: the flag is gone once the filter returns. Item views take a second
 * route, because their mouse presses arrive at the viewport and not at the view.
 */
#include "gui/docwindow/eventtap.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

// The search stops at direct children, so a tap belonging to a control nested inside this one is
// not taken for its own. The new tap needs no owner here, since the constructor makes the control
// its parent.
EventTap* EventTap::of(QWidget* control)
{
    if (auto* tap = control->findChild<EventTap*>(QString(), Qt::FindDirectChildrenOnly))
        return tap;
    return new EventTap(control);
}

EventTap::EventTap(QWidget* control) : QObject(control), m_control(control)
{
    control->installEventFilter(this);
    // The view itself still gets focus and keys, so both objects are watched and eventFilter tells
    // them apart.
    if (auto* view = qobject_cast<QAbstractItemView*>(control))
        view->viewport()->installEventFilter(this);
}

bool EventTap::cellPress(QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    // The cast holds because eventFilter comes here just for an object other than m_control, and
    // the constructor watches such an object for item views alone.
    auto* view = static_cast<QAbstractItemView*>(m_control);
    const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
    const QModelIndex index = view->indexAt(p);
    // A press below or beside the cells raises no signal and is left to the view.
    if (!index.isValid())
        return false;
    bool taken = false;
    emit CellClick(index.row(), index.column(), p.x(), p.y(), &taken);
    return taken;
}

namespace {

// Keys as the handlers know them: the typed character, or a control character for the arrow
// and editing keys (28 to 31 the arrows, 8 Backspace, 9 Tab, 13 Return, 27 Escape, 127 Delete).
QString keyText(const QKeyEvent* e)
{
    // KeyDown and KeyUp share this mapping, so a handler can match a release to its press.
    // Shift+Tab gives the same character as Tab, and keypad Enter the same as Return. Other keys
    // give their typed text, which is empty for a key such as Shift.
    switch (e->key()) {
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    case Qt::Key_Backspace:
        return QString(QChar(8));
    case Qt::Key_Tab:
        return QString(QChar(9));
    case Qt::Key_Backtab:
        return QString(QChar(9));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QString(QChar(13));
    case Qt::Key_Escape:
        return QString(QChar(27));
    case Qt::Key_Delete:
        return QString(QChar(127));
    default:
        return e->text();
    }
}

}

bool EventTap::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_control)
        return cellPress(event);
    switch (event->type()) {
    case QEvent::Enter:
        emit MouseEnter();
        break;
    case QEvent::Leave:
        emit MouseExit();
        break;
    case QEvent::FocusIn:
        emit GotFocus();
        break;
    case QEvent::FocusOut:
        emit LostFocus();
        break;
    case QEvent::MouseButtonPress: {
        const auto* e = static_cast<QMouseEvent*>(event);
        bool taken = false;
        const QPoint p = e->position().toPoint();
        emit MouseDown(p.x(), p.y(), &taken);
        // Returning true ends the event here, so the control never sees a taken press; otherwise
        // it handles the press as usual.
        return taken;
    }
    case QEvent::MouseButtonRelease: {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        emit MouseUp(p.x(), p.y());
        break;
    }
    case QEvent::Wheel: {
        const auto* e = static_cast<QWheelEvent*>(event);
        bool taken = false;
        const QPoint p = e->position().toPoint();
        // Pixels where the device reports them (touch pads), else degrees: 15 per wheel notch,
        // about one white key of a keyboard strip.
        const QPoint d = e->pixelDelta().isNull() ? e->angleDelta() / 8 : e->pixelDelta();
        emit MouseWheel(p.x(), p.y(), d.x(), d.y(), &taken);
        // With wheelToHandlersOnly set, the control gets no wheel event even when no handler took
        // it.
        return taken || wheelToHandlersOnly;
    }
    case QEvent::KeyPress: {
        bool taken = false;
        // The filter runs before the control's own key handling, so a handler can take Tab before
        // it moves the focus.
        emit KeyDown(keyText(static_cast<QKeyEvent*>(event)), &taken);
        return taken;
    }
    case QEvent::KeyRelease:
        emit KeyUp(keyText(static_cast<QKeyEvent*>(event)));
        break;
    default:
        break;
    }
    // Entering, leaving, focus changes and releases end here: handlers are told, but cannot keep
    // the event from the control.
    return false;
}
