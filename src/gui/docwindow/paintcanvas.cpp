/*
 * Lends Paint a painter that lives only until the connected slots return.
 */
#include "gui/docwindow/paintcanvas.h"

#include <QPainter>

void PaintCanvas::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    emit Paint(g);
}
