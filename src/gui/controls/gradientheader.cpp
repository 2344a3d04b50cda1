/*
 * Paints a caption bar from a gradient picture made once, when the header first opens. Later
 * paints stretch that picture to the present size, then add the frame, the caption's shadow and
 * the caption. The focus methods change only the caption colour and ask for a repaint.
 */
#include "gui/controls/gradientheader.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

GradientHeader::GradientHeader(QWidget* parent) : QWidget(parent) {}

void GradientHeader::open()
{
    if (m_open)
        return;
    m_open = true;
    topGradient = CreateGradient(width(), height(), QColor(235, 235, 235), QColor(195, 195, 195));
    stringColor = QColor(118, 118, 118);
    emit Open();
}

void GradientHeader::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    open();
}

Picture GradientHeader::CreateGradient(int width, int height, QColor top, QColor bottom)
{
    // At least one pixel each way, since a QImage of zero size is null and cannot be painted on.
    auto pic = std::make_shared<QImage>(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    pic->fill(top);
    QPainter p(pic.get());
    for (int i = 0; i <= height; ++i) {
        // At height 16, row 8 mixes 235 and 195 to 215. The full bottom colour belongs to row 16,
        // just past the picture, so the last visible row gets 198.
        const double t = height > 0 ? double(i) / height : 0.0;
        auto mix = [t](int a, int b) { return static_cast<int>(std::lround((1 - t) * a + t * b)); };
        p.setPen(
            QColor(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()), mix(top.blue(), bottom.blue())));
        p.drawLine(-1, i, width + 1, i);
    }
    return pic;
}

void GradientHeader::SetFocused()
{
    stringColor = QColor(0, 0, 0);
    update();
}

void GradientHeader::SetUnfocused()
{
    stringColor = QColor(118, 118, 118);
    update();
}

void GradientHeader::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter p(this);
    if (topGradient)
        p.drawImage(QRect(0, 0, w, h), *topGradient);
    p.setPen(QColor(118, 118, 118));
    p.drawRect(0, 0, w - 1, h - 1);
    // The design's 10 points were meant for a 72-dpi screen: 10 pixels here, so the caption fits
    // the 16-pixel strip at any screen resolution (and stays sharp at 2x, where pixels scale).
    QFont f = font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    const QFontMetrics fm(f);
    const int tw = fm.horizontalAdvance(label);
    const int th = fm.ascent() + fm.descent();
    const int x = w / 2 - tw / 2;
    // Descenders ("Library", "Samples") stay inside the frame, the shadow's pixel included.
    const int y = std::max(fm.ascent(), std::min(h / 2 + th / 2 - 2, h - 3 - fm.descent()));
    p.setPen(QColor(200, 200, 200));
    p.drawText(x + 1, y + 1, label);
    p.setPen(stringColor);
    p.drawText(x, y, label);
    // The painter lives only for this call, so a connected slot must draw before it returns.
    emit Paint(p);
}
