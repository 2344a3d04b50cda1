/*
 * Draws two stacked arrow buttons in one widget and turns left presses into signals. m_pressed
 * links the two: a press sets it, painting darkens the matching half, and a release clears it.
 */
#include "gui/docwindow/updownarrows.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

UpDownArrows::UpDownArrows(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void UpDownArrows::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on whole pixels under antialiasing. A widget
    // 20 by 30 gives 0.5 to 29.5 vertically, with mid at 15.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal mid = r.center().y();
    const QPalette& pal = palette();
    const auto half = [&](bool upper, bool pressed) {
        const QRectF h = upper ? QRectF(r.left(), r.top(), r.width(), mid - r.top())
                               : QRectF(r.left(), mid, r.width(), r.bottom() - mid);
        p.fillRect(h, pressed ? pal.color(QPalette::Mid) : pal.color(QPalette::Button));
        const qreal cx = h.center().x(), cy = h.center().y();
        // Half the triangle's width, and also its full height: a half of 19 by 14.5 gives 4.35.
        const qreal s = std::min(h.width(), h.height()) * 0.3;
        QPainterPath tri;
        if (upper) {
            tri.moveTo(cx - s, cy + s / 2);
            tri.lineTo(cx + s, cy + s / 2);
            tri.lineTo(cx, cy - s / 2);
        } else {
            tri.moveTo(cx - s, cy - s / 2);
            tri.lineTo(cx + s, cy - s / 2);
            tri.lineTo(cx, cy + s / 2);
        }
        tri.closeSubpath();
        p.fillPath(tri,
                   isEnabled() ? pal.color(QPalette::ButtonText) : pal.color(QPalette::Disabled, QPalette::ButtonText));
    };
    half(true, m_pressed == 1);
    half(false, m_pressed == -1);
    // The frame and the dividing line come after both fills, which would otherwise cover them.
    p.setPen(pal.color(QPalette::Dark));
    p.drawRoundedRect(r, 2, 2);
    p.drawLine(QPointF(r.left(), mid), QPointF(r.right(), mid));
}

void UpDownArrows::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Splits at the same height as the painting does; a press exactly on the middle counts as the
    // lower arrow.
    m_pressed = event->position().y() < height() / 2.0 ? 1 : -1;
    // This only schedules a repaint. The signal goes out once per press and does not repeat while
    // the button is held.
    update();
    if (m_pressed == 1)
        emit Up();
    else
        emit Down();
}

void UpDownArrows::mouseReleaseEvent(QMouseEvent*)
{
    m_pressed = 0;
    update();
}
