// Dragging sample rows onto an instrument row, and instrument rows to another place in their
// list. Neither is a platform drag: the sample list keeps the mouse while its button is held
// (the implicit grab), so the pointer's moves are mapped into the instrument list here, and two
// polling timers move the drag picture, scroll the list and drop when the button comes up.
#include "gui/instruments/instrumentscontroller.h"

#include "engine/core/handlerguard.h"
#include "engine/core/vnglobals.h"
#include "engine/document/document.h"
#include "gui/controls/bundlepictures.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/docwindowhandlers.h"
#include "gui/docwindow/docwindowstate.h"
#include "gui/docwindow/dragautoscroll.h"
#include "gui/docwindow/instrumentshost.h"
#include "gui/docwindow/modetimer.h"
#include "gui/docwindow/paintcanvas.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

constexpr const char* kWindow = "SFDocWindow";
// Pointers further right than this many pixels from the list's right edge mark no drop target
// (the designed list is 250 wide and marks up to 212).
constexpr int kUnmarkedRightBand = 38;
// Where the drag picture waits between drags, over the sample list.
constexpr QPoint kDragPictureParking(296, 416);

}

bool InstrumentsController::buttonHeld() const
{
    // When stillDown is set, its answer replaces the button state gathered from mouse events.
    return stillDown ? stillDown() : m_buttonDown;
}

bool InstrumentsController::sampleBeingDragged() const
{
    return m_sampleBeingDragged;
}

void InstrumentsController::restoreCursor()
{
    // Qt stacks override cursors, so each one set needs exactly one restore. The flag is shared by
    // the sample drag and the reordering, and makes a second call harmless.
    if (m_cursorSet) {
        QApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
}

// Keeps the button state and the pointer's global position up to date for the timers, which
// receive no mouse event of their own.
void InstrumentsController::trackSampleListMouse(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton)
            m_buttonDown = true;
        m_pointer = e->globalPosition().toPoint();
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_buttonDown = false;
        m_pointer = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        break;
    case QEvent::MouseMove: {
        m_pointer = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (!sampleBeingDragged())
            break;
        QWidget* list = w.instrumentList().viewport();
        const QPoint p = list->mapFromGlobal(m_pointer);
        // The instrument list gets no events while the sample list holds the mouse, so its moves
        // and its exit are called from here. m_overInstruments makes the exit fire once per
        // departure.
        if (list->rect().contains(p)) {
            m_overInstruments = true;
            InstrumentsLBox_MouseMove(p.x(), p.y());
        } else if (m_overInstruments) {
            m_overInstruments = false;
            InstrumentsLBox_MouseExit();
        }
        break;
    }
    default:
        break;
    }
}

bool InstrumentsController::SamplesLBox_DragRow(QMimeData*, int)
{
    VNLogAction("SFDocWindow Control: SamplesLBox: DragRow");
    HandlerGuard::run(HandlerGuard::controlEventLabel(kWindow, "SamplesLBox", "DragRow"), [this] {
        // Without instruments there is nothing to drop on, so no drag begins. This return leaves
        // only the guarded function; the handler still returns false.
        if (doc().instrumentCount() == 0)
            return;
        if (!m_cursorSet) {
            QApplication::setOverrideCursor(Qt::DragCopyCursor);
            m_cursorSet = true;
        }
        m_sampleBeingDragged = true;
        m_overInstruments = false;
        w.startTimer(InstrumentsHost::Timer::DragSend);
    });
    // The platform's drag never starts: the window carries this one itself.
    return false;
}

void InstrumentsController::DragSendTimer_Action()
{
    HandlerGuard::run(HandlerGuard::controlEventLabel(kWindow, "DragSendTimer", "Action"), [this] {
        // Ends only the visible part of the drag. The drop belongs to DragReceiveTimer_Action,
        // which tests m_whichRow and not m_sampleBeingDragged, so it doesn't matter which timer
        // notices the release first.
        if (!buttonHeld()) {
            m_sampleBeingDragged = false;
            w.dragPicture().hide();
            w.dragPicture().move(kDragPictureParking);
            restoreCursor();
            return;
        }
        // The pointer is kept in global coordinates, while move() wants those of the picture's
        // parent. A pointer at (300, 200) there puts the picture at (302, 198).
        const QPoint p = w.dragPicture().parentWidget()->mapFromGlobal(m_pointer);
        w.dragPicture().move(p.x() + 2, p.y() - 2);
        if (w.dragPicture().isHidden()) {
            w.dragPicture().show();
            w.dragPicture().raise();
        }
        // Started again on each tick while the button is held; the release branch returns before
        // this, which ends the polling.
        w.startTimer(InstrumentsHost::Timer::DragSend);
    });
}

void InstrumentsController::DragRectCanvas_Paint(QPainter& g)
{
    HandlerGuard::run(HandlerGuard::controlEventLabel(kWindow, "DragRectCanvas", "Paint"), [&] {
        if (const Picture picture = sampleDragPic())
            g.drawImage(QRect(0, 0, 24, 24), *picture);
    });
}

void InstrumentsController::resetMarks()
{
    if (m_markRow >= 0) {
        m_markRow = -1;
        w.instrumentList().viewport()->update();
    }
}

void InstrumentsController::InstrumentsLBox_MouseMove(int x, int y)
{
    VNLogAction("SFDocWindow Control: InstrumentsLBox: MouseMove");
    const int rows = displayedCount();
    if (rows == 0 || !sampleBeingDragged())
        return;
    int row = w.instrumentList().rowAt(QPoint(x, y));
    // No row lies under the pointer: above the list the first row is taken, otherwise the last, so
    // with 12 rows the empty space below gives row 11.
    if (row < 0)
        row = y < 0 ? 0 : rows - 1;
    m_whichRow = std::clamp(row, 0, rows - 1);
    const bool marking = x < w.instrumentList().viewport()->width() - kUnmarkedRightBand;
    // Only an instrument's own row is marked; any other row gives -1 and clears the earlier mark.
    // The list is repainted only when the mark changes, not on each move.
    const int mark = marking && isInstrumentIndex(displayedIndex(m_whichRow)) ? m_whichRow : -1;
    if (mark != m_markRow) {
        m_markRow = mark;
        w.instrumentList().viewport()->update();
    }
    if (marking)
        w.startTimer(InstrumentsHost::Timer::DragReceive);
}

void InstrumentsController::InstrumentsLBox_MouseExit()
{
    VNLogAction("SFDocWindow Control: InstrumentsLBox: MouseExit");
    VNLogAction("SFDocWindow Method: HelpTextOff");
    resetMarks();
    // Forgetting the row is what cancels the drop: a receive timer still running then finds -1 at
    // the release and adds nothing.
    m_whichRow = -1;
}

// Polls during the drag: scrolls the list while the button is held, and carries out the drop once
// it is up.
void InstrumentsController::DragReceiveTimer_Action()
{
    HandlerGuard::run(HandlerGuard::controlEventLabel(kWindow, "DragReceiveTimer", "Action"), [this] {
        if (!buttonHeld()) {
            restoreCursor();
            if (displayedCount() == 0)
                return;
            if (m_whichRow >= 0) {
                const QModelIndex target = displayedIndex(m_whichRow);
                if (isInstrumentIndex(target)) {
                    // The model's row is the instrument's number, unlike the displayed row, which
                    // also counts expanded children. If instrument 0 shows three children,
                    // instrument 1 is displayed row 4 but has row() 1.
                    const int instrument = target.row();
                    AddSampleToSpecificInst(instrument);
                    doc().setDirty(true);
                    selectInstrument(instrument);
                    w.samples().HiLiteInstrumentsLBoxSample();
                    w.samples().HiLiteSamplesLBoxSameSample();
                }
                resetMarks();
            }
            m_sampleBeingDragged = false;
            m_whichRow = -1;
            return;
        }
        QWidget* list = w.instrumentList().viewport();
        // Reading the pointer on each tick lets the list go on scrolling while the mouse rests,
        // when no move events arrive.
        const int step = dragautoscroll::step(list->size(), list->mapFromGlobal(m_pointer));
        if (step != 0) {
            QScrollBar* bar = w.instrumentList().verticalScrollBar();
            // The scroll bar counts pixels in per-pixel mode and items otherwise. With rows 18
            // pixels high, a step of 1 therefore moves it by 18 or by 1.
            const int rowStep = w.instrumentList().verticalScrollMode() == QAbstractItemView::ScrollPerPixel
                                    ? std::max(w.instrumentList().DefaultRowHeight, 1)
                                    : 1;
            bar->setValue(bar->value() + step * rowStep);
        }
        w.startTimer(InstrumentsHost::Timer::DragReceive);
    });
}

bool InstrumentsController::InstrumentsLBox_CellTextPaint(QPainter* g, int row, int column, int x, int y)
{
    if (row != m_markRow || column != 0)
        return false;
    // The drop target: its picture, its name in bold, dotted lines above and below.
    const QModelIndex index = displayedIndex(row);
    const int height = std::max(w.instrumentList().DefaultRowHeight, 1);
    // Reaches from x to the viewport's right edge, so the dotted lines run past the end of the
    // text.
    const QRect cell(x, y, w.instrumentList().viewport()->width() - x, height);
    g->save();
    if (const Picture picture = InstDropHiLite())
        g->drawImage(QRect(cell.left() + 2, cell.top() + (height - 16) / 2, 16, 16), *picture);
    QFont bold = w.instrumentList().font();
    bold.setBold(true);
    g->setFont(bold);
    g->setPen(w.instrumentList().palette().color(QPalette::Text));
    // The 22 pixels leave room for the picture: 2 before it, its 16, and a gap of 4.
    g->drawText(cell.adjusted(22, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
    g->setPen(QPen(Qt::black, 1, Qt::DotLine));
    g->drawLine(cell.topLeft(), cell.topRight());
    g->drawLine(cell.bottomLeft(), cell.bottomRight());
    g->restore();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Reordering

bool InstrumentsController::InstrumentsLBox_DragRow(QMimeData*, int)
{
    // Refused like the sample list's drag; trackReorderMouse follows the mouse and does the
    // reordering.
    return false;
}

// Follows one press from arming through the drag threshold to the drop. It returns true only for
// moves while rows are being dragged; presses and releases return false.
bool InstrumentsController::trackReorderMouse(QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto* e = static_cast<QMouseEvent*>(event);
    const QPoint p = e->position().toPoint();
    if (type == QEvent::MouseButtonPress) {
        const QModelIndex at = w.instrumentList().indexAt(p);
        // Arms a reorder only for a plain left press on a row already selected. Presses with a
        // modifier key stay out of it, as do those on empty space.
        m_reorderPressed = e->button() == Qt::LeftButton && e->modifiers() == Qt::NoModifier && at.isValid() &&
                           w.instrumentList().selectionModel()->isSelected(at);
        m_reorderStart = p;
        m_reordering = false;
        return false;
    }
    if (type == QEvent::MouseMove) {
        if (!m_reorderPressed || !(e->buttons() & Qt::LeftButton))
            return false;
        // Small movements during a click must not start a reorder. The distance is the sum of both
        // axes: 6 across and 4 down count as 10.
        if (!m_reordering && (p - m_reorderStart).manhattanLength() >= QApplication::startDragDistance()) {
            m_reordering = true;
            if (!m_cursorSet) {
                QApplication::setOverrideCursor(Qt::DragMoveCursor);
                m_cursorSet = true;
            }
        }
        return m_reordering;
    }
    // Released: the rows go between the rows nearest the pointer; between two child rows of an
    // instrument they would go into it, which is refused.
    const bool wasReordering = m_reordering;
    // Both flags are cleared before the drop is worked out, so the next press starts afresh
    // whatever comes of this one.
    m_reorderPressed = false;
    m_reordering = false;
    if (!wasReordering)
        return false;
    restoreCursor();
    const QModelIndex at = w.instrumentList().indexAt(p);
    // A release over no row keeps these values, which put the rows at the end of the list at top
    // level.
    int position = displayedCount();
    int parent = -1;
    if (at.isValid()) {
        const QRect r = w.instrumentList().visualRect(at);
        const int row = w.instrumentList().displayedRow(at);
        // The half of the row under the pointer picks the gap: on row 4 the upper half gives
        // position 4, the lower half 5.
        const bool below = p.y() >= r.center().y();
        position = below ? row + 1 : row;
        if (at.parent().isValid()) {
            // Below the last child the gap lies between two instruments, so the parent stays -1
            // and the move is allowed. Any other place on a child row lies inside its instrument.
            const bool lastChild = at.row() == at.model()->rowCount(at.parent()) - 1;
            if (!(below && lastChild))
                parent = w.instrumentList().displayedRow(at.parent());
        } else if (below && w.instrumentList().isExpanded(at) && at.model()->rowCount(at) > 0) {
            // The gap under an expanded instrument lies between it and its first child, so it
            // counts as inside.
            parent = row;
        }
    }
    InstrumentsLBox_DragReorderRows(position, parent);
    // The list still sees the release, so that it leaves its pressed state.
    return false;
}

// Returns true when the move is refused because the gap lies inside an instrument, and false once
// it has been handed on.
bool InstrumentsController::InstrumentsLBox_DragReorderRows(int newPosition, int parentRow)
{
    if (parentRow != -1)
        return true;
    // The position counts displayed rows; the move counts instruments, without the moved ones.
    const std::vector<int> moved = selectedInstruments();
    // With A, B, C and D collapsed and A dropped at position 3, three instruments lie above and
    // one of them is moving, so the target is 2 and the order becomes B, C, A, D. Were A showing
    // two children, the same gap would be position 5, and skipping the child rows still gives 2.
    int instrumentsAbove = 0, movedAbove = 0;
    for (int row = 0; row < newPosition; ++row) {
        const QModelIndex index = displayedIndex(row);
        if (!index.isValid())
            break;
        if (index.parent().isValid())
            continue;
        ++instrumentsAbove;
        // The binary search needs the selected instruments in ascending order; unsorted numbers
        // could be missed and the target would come out too high.
        if (std::binary_search(moved.begin(), moved.end(), index.row()))
            ++movedAbove;
    }
    instrumentedits::moveInstruments(doc(), moved, instrumentsAbove - movedAbove);
    // The saved document keeps the instruments' order, so a move is a change.
    if (!moved.empty())
        doc().setDirty(true);
    return false;
}
