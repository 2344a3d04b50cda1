#include "docwindow/smartsplitter.h"

#include <QPainter>

SmartSplitter::SmartSplitter(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::SplitHCursor);
}

void SmartSplitter::setHandleType(int type)
{
    m_handleType = type;
    handleDimple = type == 3;
    handleLarge = false;
    update();
}

void SmartSplitter::open()
{
    if (m_open)
        return;
    m_open = true;
    showWarningsDialogs = false;
    doNotAttachEmbeddedControls = false;
    emit Open();
}

void SmartSplitter::showEvent(QShowEvent*)
{
    open();
}

void SmartSplitter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().mid().color());
    p.drawLine(0, 0, 0, height() - 1);
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    if (!handleDimple)
        return;
    const int cx = width() / 2;
    const int cy = height() / 2;
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(palette().dark());
    p.setPen(Qt::NoPen);
    for (int i = -1; i <= 1; ++i)
        p.drawEllipse(QPointF(cx, cy + i * 6), 1.5, 1.5);
}
