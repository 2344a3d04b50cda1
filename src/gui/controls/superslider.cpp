/*
 * Draws the slider and feeds Qt mouse events to the inherited model, whose hooks come back as
 * signals and repaints. Nothing is painted until open has run, which the first show sees to.
 * m_pressed follows the left button here while the model keeps its own tracking, so both have to
 * end together: on the release, or when the slider is disabled during a drag.
 */
#include "gui/controls/superslider.h"

#include "engine/core/vnglobals.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

SuperSlider::SuperSlider(QWidget* parent) : QWidget(parent)
{
    // Has Qt repaint the widget when the pointer enters or leaves.
    setAttribute(Qt::WA_Hover, true);
}

void SuperSlider::open()
{
    if (isOpen())
        return;
    // Comes before the signal, so an Open handler that sets the same value again raises no
    // ValueChanged.
    opened();
    emit Open();
}

void SuperSlider::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    open();
}

void SuperSlider::paintEvent(QPaintEvent*)
{
    if (!isOpen())
        return;
    const int w = width();
    const int h = height();
    const bool horizontal = w >= h;
    // Refreshed at each paint, so GetBits reflects the last painted state, not a later change of
    // reverseDirection.
    Values[0] = horizontal;
    Values[1] = reverseDirection;
    Values[2] = true;
    Values[3] = true;

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette pal = palette();
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QRectF bounds(2, 2, w - 4 - 2, h - 4 - 2);
    const int t = GetThumbWidth();
    const double centre = thumbCentre(w, h);
    const double groove = small ? 3.0 : 4.0;

    // Track.
    QRectF track;
    // The track starts half a thumb in and is one thumb shorter than the control, which is the
    // stretch the thumb's centre travels: for w = 114 and t = 14 it runs from 7 to 107. The max
    // keeps the length from going negative in a control shorter than its thumb.
    if (horizontal)
        track = QRectF(t / 2.0, bounds.center().y() - groove / 2, std::max(0, w - t), groove);
    else
        track = QRectF(bounds.center().x() - groove / 2, t / 2.0, groove, std::max(0, h - t));
    p.setPen(QPen(pal.color(group, QPalette::Mid), 1));
    p.setBrush(pal.color(group, QPalette::Window).darker(112));
    p.drawRoundedRect(track, groove / 2, groove / 2);
    if (isEnabled()) {
        QRectF filled = track;
        // Moves one edge only, so the fill spans from the thumb to the end where Minimum lies:
        // left or top, and right or bottom when reversed.
        if (horizontal) {
            if (reverseDirection)
                filled.setLeft(centre);
            else
                filled.setRight(centre);
        } else {
            if (reverseDirection)
                filled.setTop(centre);
            else
                filled.setBottom(centre);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(pal.color(group, QPalette::Highlight));
        p.drawRoundedRect(filled, groove / 2, groove / 2);
    }

    // Tick marks, only for pointed thumbs.
    if (TickMarks && !Round && NumTickMarks > 0) {
        p.setPen(QPen(pal.color(group, QPalette::WindowText), 1));
        const int count = NumTickMarks;
        for (int i = 0; i < count; ++i) {
            // Spreads the marks evenly over the thumb's travel: 5 marks with w = 114 and t = 14
            // fall at 7, 32, 57, 82 and 107. A single mark sits at the start, which also avoids
            // dividing by count - 1 = 0.
            const double along =
                t / 2.0 + (count > 1 ? i * double(std::max(0, (horizontal ? w : h) - t)) / (count - 1) : 0);
            if (horizontal) {
                const double y0 = PointsDownRight ? bounds.bottom() - 3 : bounds.top();
                p.drawLine(QPointF(along, y0), QPointF(along, y0 + 3));
            } else {
                const double x0 = PointsDownRight ? bounds.right() - 3 : bounds.left();
                p.drawLine(QPointF(x0, along), QPointF(x0 + 3, along));
            }
        }
    }

    // Thumb: round, or pointing up (left) or down (right).
    const double thick = small ? 12.0 : 16.0;
    QPainterPath thumb;
    if (horizontal) {
        const double cy = bounds.center().y();
        // The thumb's box is t along the track and thick across it. The tip takes t / 2 of the
        // depth, so its sides slope at 45 degrees: t = 14 and thick = 16 leave 9 pixels of
        // straight side and 7 of tip.
        QRectF r(centre - t / 2.0, cy - thick / 2, t, thick);
        if (Round) {
            thumb.addEllipse(QRectF(centre - t / 2.0, cy - t / 2.0, t, t));
        } else if (PointsDownRight) {
            thumb.moveTo(r.left(), r.top());
            thumb.lineTo(r.right(), r.top());
            thumb.lineTo(r.right(), r.bottom() - t / 2.0);
            thumb.lineTo(r.center().x(), r.bottom());
            thumb.lineTo(r.left(), r.bottom() - t / 2.0);
            thumb.closeSubpath();
        } else {
            thumb.moveTo(r.center().x(), r.top());
            thumb.lineTo(r.right(), r.top() + t / 2.0);
            thumb.lineTo(r.right(), r.bottom());
            thumb.lineTo(r.left(), r.bottom());
            thumb.lineTo(r.left(), r.top() + t / 2.0);
            thumb.closeSubpath();
        }
    } else {
        const double cx = bounds.center().x();
        // The same shapes with the axes exchanged: t now runs down and thick across.
        QRectF r(cx - thick / 2, centre - t / 2.0, thick, t);
        if (Round) {
            thumb.addEllipse(QRectF(cx - t / 2.0, centre - t / 2.0, t, t));
        } else if (PointsDownRight) {
            thumb.moveTo(r.left(), r.top());
            thumb.lineTo(r.right() - t / 2.0, r.top());
            thumb.lineTo(r.right(), r.center().y());
            thumb.lineTo(r.right() - t / 2.0, r.bottom());
            thumb.lineTo(r.left(), r.bottom());
            thumb.closeSubpath();
        } else {
            thumb.moveTo(r.left(), r.center().y());
            thumb.lineTo(r.left() + t / 2.0, r.top());
            thumb.lineTo(r.right(), r.top());
            thumb.lineTo(r.right(), r.bottom());
            thumb.lineTo(r.left() + t / 2.0, r.bottom());
            thumb.closeSubpath();
        }
    }
    QColor face = pal.color(group, QPalette::Button);
    if (ThumbPressed)
        face = face.darker(125);
    p.setPen(QPen(pal.color(group, QPalette::Shadow).lighter(isEnabled() ? 150 : 220), 1));
    p.setBrush(face);
    p.drawPath(thumb);
}

void SuperSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    const QPoint pt = event->position().toPoint();
    press(pt.x(), pt.y(), width(), height(), isEnabled());
}

void SuperSlider::mouseMoveEvent(QMouseEvent* event)
{
    // Qt also sends moves while another button is held; those are not a drag.
    if (!m_pressed)
        return;
    const QPoint pt = event->position().toPoint();
    drag(pt.x(), pt.y(), width(), height(), isEnabled());
}

void SuperSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    release(isEnabled());
}

void SuperSlider::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A disabled widget gets no release: a drag in progress ends here, reporting nothing.
    if (event->type() == QEvent::EnabledChange && !isEnabled() && m_pressed) {
        // Cleared first, so that a mouse release arriving later is ignored and does not end the
        // model's tracking a second time.
        m_pressed = false;
        release(false);
    }
}

void SuperSlider::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    VNLogAction("GenericSlider Event: MouseEnter");
    // Set before the signal, so that MouseEnter handlers already read the new state.
    mouseWithin = true;
    emit MouseEnter();
}

void SuperSlider::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    VNLogAction("GenericSlider Event: MouseExit");
    mouseWithin = false;
    emit MouseExit();
}
