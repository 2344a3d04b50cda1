/*
 * Shows one of three pictures for the state in selected and moves to the next on a left click. The
 * first show runs open, painting goes through Draw, and a click changes the state, repaints and
 * only then signals the owner.
 */
#include "gui/controls/triswitch.h"

#include "engine/core/vnglobals.h"
#include "gui/controls/bundlepictures.h"
#include "gui/controls/palettethemecolors.h"

#include <QMouseEvent>
#include <QPainter>

TriSwitch::TriSwitch(QWidget* parent) : QWidget(parent)
{
    resize(24, 12);
}

void TriSwitch::open()
{
    if (m_open)
        return;
    m_open = true;
    VNLogAction("TriSwitch Event: Open");
    hundredsmultipler = false;
    // A state written before the first show is lost here.
    selected = 1;
    emit Open();
}

void TriSwitch::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    open();
}

void TriSwitch::Draw(QPainter& p)
{
    VNLogAction("TriSwitch Method: Draw");
    p.fillRect(0, 0, width() - 1, height() - 1, Qt::white);
    // selected is public, so a value out of range is corrected in the field itself: 7 becomes 3.
    if (selected < 1)
        selected = 1;
    if (selected > 3)
        selected = 3;
    const Picture pic = selected == 1 ? tri1() : (selected == 2 ? tri2() : tri4());
    if (pic)
        p.drawImage(0, 0, *pic);
}

void TriSwitch::Redraw()
{
    VNLogAction("TriSwitch Method: Redraw");
    // repaint draws at once, so the new picture is up before MouseDown is raised.
    repaint();
}

void TriSwitch::paintEvent(QPaintEvent*)
{
    VNLogAction("TriSwitch Event: Paint");
    QPainter p(this);
    Draw(p);
}

void TriSwitch::mousePressEvent(QMouseEvent* event)
{
    VNLogAction("TriSwitch Event: MouseDown");
    if (event->button() != Qt::LeftButton)
        return;
    selected = (selected == 1) ? 2 : (selected == 2 ? 3 : 1);
    Redraw();
    const QPoint pt = event->position().toPoint();
    emit MouseDown(pt.x(), pt.y());
}

QColor TriSwitch::GetVariationColor(const ThemeColorSource* theme) const
{
    VNLogAction("TriSwitch Method: GetVariationColor");
    PaletteThemeColors palette;
    const ThemeColorSource* source = theme ? theme : &palette;
    uint16_t r = 0, g = 0, b = 0;
    if (!source->brushColor(PaletteThemeColors::kFocusHighlightBrush, r, g, b))
        return QColor(0, 0, 0);
    // Dividing by 257 maps 0 to 65535 onto 0 to 255: 65535 / 257 = 255.
    return QColor(r / 257, g / 257, b / 257);
}
