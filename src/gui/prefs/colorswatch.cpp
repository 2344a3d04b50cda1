/*
 * Paints the colour square and turns left-button presses into signals. The swatch remembers a
 * press and signals a second time on release, while the label area signals at once and keeps no
 * state.
 */
#include "gui/prefs/colorswatch.h"

#include <QMouseEvent>
#include <QPainter>

ColorSwatch::ColorSwatch(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void ColorSwatch::setFill(const QColor& color)
{
    if (color == m_fill)
        return;
    m_fill = color;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), kBorder);
    p.fillRect(rect().adjusted(1, 1, -1, -1), m_fill);
}

void ColorSwatch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    event->accept();
    emit MouseDown();
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent* event)
{
    // A release counts only after a left press taken here; a right-button release in between
    // leaves the pending press as it is.
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    emit MouseUp();
}

LabelClickArea::LabelClickArea(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void LabelClickArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit MouseDown();
    event->ignore();
}
