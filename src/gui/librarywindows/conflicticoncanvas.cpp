/*
 * Draws the current style's information icon at 32 by 32 in the widget's corner, over an
 * automatically filled background, and stays out of tab and click focus.
 */
#include "gui/librarywindows/conflicticoncanvas.h"

#include "engine/core/vnglobals.h"

#include <QPainter>
#include <QStyle>

ConflictIconCanvas::ConflictIconCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
}

void ConflictIconCanvas::paintEvent(QPaintEvent*)
{
    VNLogAction("LibNameConflictDialog Control: IconCanvas: Paint");
    QPainter p(this);
    QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this);
    p.drawPixmap(0, 0, icon.pixmap(32, 32));
}
