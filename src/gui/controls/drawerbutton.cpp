/*
 * Follows a left-button press from start to release and picks the picture that suits it. A press
 * sets the pressed flag and mode 1; moves, enters and leaves then keep mousedout current, and the
 * release returns to mode 0. Painting asks currentPicture, which decides from the enabled state,
 * the mode and these two flags.
 */
#include "gui/controls/drawerbutton.h"

#include <QMouseEvent>
#include <QPainter>

DrawerButton::DrawerButton(QWidget* parent) : QWidget(parent)
{
    resize(33, 25);
}

void DrawerButton::open()
{
    if (m_open)
        return;
    m_open = true;
    mousedout = true;
    pressed = false;
    m_mode = 0;
    emit Open();
}

void DrawerButton::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    open();
}

void DrawerButton::setMode(int value)
{
    m_mode = value;
    update();
}

Picture DrawerButton::currentPicture() const
{
    if (!isEnabled())
        return dimpic;
    switch (m_mode) {
    case 0:
        return normalpic;
    case 1:
        // Mode 1 shows a picture only during a held press with downpic set; otherwise nothing is
        // drawn.
        if (downpic && pressed)
            return mousedout ? normalpic : downpic;
        return nullptr;
    case 2:
        return dimpic;
    default:
        return nullptr;
    }
}

void DrawerButton::paintEvent(QPaintEvent*)
{
    if (Picture pic = currentPicture()) {
        QPainter p(this);
        p.drawImage(0, 0, *pic);
    }
}

void DrawerButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    mousedout = false;
    pressed = true;
    setMode(1);
    const QPoint pt = event->position().toPoint();
    emit MouseDown(pt.x(), pt.y());
}

void DrawerButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed)
        return;
    const QPoint pt = event->position().toPoint();
    // The far edges count as inside: at the default width of 33, x = 33 keeps the press over the
    // button and x = 34 takes it off.
    mousedout = pt.x() < 0 || pt.x() > width() || pt.y() < 0 || pt.y() > height();
    update();
}

void DrawerButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed)
        return;
    pressed = false;
    setMode(0);
    if (!mousedout) {
        mousedout = true;
        emit MouseUp();
    }
    update();
}

void DrawerButton::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (pressed) {
        mousedout = false;
        update();
    }
}

void DrawerButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (pressed) {
        mousedout = true;
        update();
    }
}
