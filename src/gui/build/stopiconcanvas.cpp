/*
 * Paints the style's critical message icon anew on each paint event, over the background Qt has
 * filled, and takes no focus.
 */
#include "gui/build/stopiconcanvas.h"

#include <QPainter>
#include <QStyle>

StopIconCanvas::StopIconCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
}

void StopIconCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this);
    painter.drawPixmap(0, 0, icon.pixmap(32, 32));
}
