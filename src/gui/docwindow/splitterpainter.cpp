/*
 * Draws a splitter bar's grip marks and, during a deferred drag, its outline. paintHandle skips a
 * concealed bar, works out how many marks to set and how far apart, and has drawDimple or drawBar
 * paint each one around the bar's centre. Both paint in greys through line(), which replaces the
 * painter's pen on each call, so paintHandle saves the painter first and restores it at the end.
 */
#include "gui/docwindow/splitterpainter.h"

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace splitter {

namespace {

// Brightness in percent, indexed by row and then column. The -1 corners are left unpainted, which
// rounds the dimple.
constexpr int kDimple[5][5] = {
    {-1, 49, 9, 48, -1}, {48, 2, 22, 29, 56}, {11, 37, 64, 75, 65}, {57, 64, 100, 100, 83}, {-1, 75, 96, 84, -1}};
constexpr int kDimpleDisabled[5][5] = {
    {-1, 62, 42, 62, -1}, {61, 38, 48, 51, 65}, {44, 57, 71, 76, 72}, {67, 70, 88, 89, 80}, {-1, 77, 87, 81, -1}};

// A brightness above 1 (the 1.1 lift of a normal background) is drawn white.
QColor grey(double v)
{
    return QColor::fromHsvF(0, 0, float(std::clamp(v, 0.0, 1.0)));
}

struct Greys {
    double light, medium, dark;
};

// These greys serve the line handles and the drag outline; the dimples carry their own values.
Greys lineGreys(bool dark, bool disabled)
{
    if (!disabled)
        return dark ? Greys{0.58, 0.50, 0.42} : Greys{0.75, 0.62, 0.55};
    return dark ? Greys{0.63, 0.55, 0.50} : Greys{0.87, 0.82, 0.70};
}

void line(QPainter& g, double v, int x1, int y1, int x2, int y2)
{
    g.setPen(QPen(grey(v), 1));
    if (x1 == x2 && y1 == y2)
        g.drawPoint(x1, y1);
    else
        g.drawLine(x1, y1, x2, y2);
}

void drawBar(QPainter& g, const SplitterCore& bar, bool normal, int x, int y)
{
    const Greys c = lineGreys(bar.backgroundDark(), !normal);
    // The half length of a line: both ends are painted, so 9 gives 19 pixels and 5 gives 11.
    const int h = bar.handleLarge ? 9 : 5;
    if (!bar.handleLarge) {
        if (bar.isVertical())
            line(g, c.dark, x, y - h, x, y + h);
        else
            line(g, c.dark, x - h, y, x + h, y);
        return;
    }
    if (bar.isVertical()) {
        // The light line goes first, because the two short end lines then cover its end pixels
        // with the medium grey.
        line(g, c.light, x, y - h, x, y + h);
        line(g, c.medium, x - 1, y - h, x - 1, y + h);
        line(g, c.medium, x - 1, y - h, x, y - h);
        line(g, c.medium, x - 1, y + h, x, y + h);
    } else {
        line(g, c.light, x - h, y, x + h, y);
        line(g, c.medium, x - h, y - 1, x + h, y - 1);
        line(g, c.medium, x - h, y - 1, x - h, y);
        line(g, c.medium, x + h, y - 1, x + h, y);
    }
}

void drawDimple(QPainter& g, const SplitterCore& bar, const PaintState& s, bool normal, int x, int y)
{
    if (bar.handleLarge) {
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= 5; ++j) {
                // Row i and column j map to y - 3 + i and x - 3 + j, so the 5 by 5 table covers x
                // - 2 to x + 2 and is centred on (x, y).
                const double v = dimpleValue(i, j, !normal, bar.backgroundDark());
                if (v >= 0)
                    line(g, v, x - 3 + j, y - 3 + i, x - 3 + j, y - 3 + i);
            }
        return;
    }
    const double a = ((!s.active && s.enabled) || !bar.initialized()) ? 0.2 : 0.0;
    g.fillRect(x - 1, y - 1, 3, 3, grey((bar.backgroundDark() ? 0.68 : 0.8) + a));
    line(g, 0.44 + a, x - 1, y, x, y - 1);
    line(g, 0.6 + a, x, y + 1, x + 1, y);
    line(g, 0.3 + a, x, y, x, y);
}

} // namespace

// The indexes are not checked, so both must be 1 to 5. The entry 49 gives 0.49 on a dark
// background and 0.539 on a light one.
double dimpleValue(int row, int column, bool disabled, bool darkBackground)
{
    const int n = (disabled ? kDimpleDisabled : kDimple)[row - 1][column - 1];
    if (n < 0)
        return -1;
    return n / 100.0 * (darkBackground ? 1.0 : 1.1);
}

void paintHandle(QPainter& g, const SplitterCore& bar, const PaintState& s)
{
    if (bar.conceal())
        return;
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);
    const int cx = s.width / 2, cy = s.height / 2;
    if (bar.DisableLiveDrag && bar.mouseDownTriggered()) {
        // With top -4 and height 10 the outline runs from row -4 to row 9. Qt's one-pixel outline
        // covers one pixel more than the size given, hence the - 1 in drawRect below.
        const int d = s.top < 0 ? s.top : 0;
        const Greys c = lineGreys(bar.backgroundDark(), false);
        g.eraseRect(1, d + 1, s.width - 2, s.height - d - 2);
        g.setPen(QPen(grey(c.medium), 1));
        g.setBrush(Qt::NoBrush);
        // The outline's pixels are the rectangle's edge, inside it.
        g.drawRect(0, d, s.width - 1, s.height - d - 1);
    }
    const bool normal = (s.active && s.enabled) || !bar.initialized();
    // Half the distance between neighbouring marks; the loop advances by twice this.
    double step = bar.handleDimple ? (bar.handleLarge ? 5 : 3) : (bar.handleLarge ? 1.5 : 1);
    const int n = bar.handleCount;
    if (n > 0) {
        // Centres the row of marks. Three large dimples have step 5, so o takes -10, 0 and 10, and
        // 20 ends the loop past 15. Two large lines have step 1.5: -1.5 is truncated to -1, and
        // the marks fall at -1 and 2.
        int o = static_cast<int>(std::trunc(step - n * step));
        while (o <= n * step) {
            if (bar.handleDimple) {
                if (bar.isVertical())
                    drawDimple(g, bar, s, normal, cx, cy - o);
                else
                    drawDimple(g, bar, s, normal, cx - o, cy);
            } else {
                if (bar.isVertical())
                    drawBar(g, bar, normal, cx + o, cy);
                else
                    drawBar(g, bar, normal, cx, cy + o);
            }
            o = static_cast<int>(std::trunc(o + 2 * step));
        }
    }
    g.restore();
}

}
