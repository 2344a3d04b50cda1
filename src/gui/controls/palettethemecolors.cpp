/*
 * Supplies theme colours from the active group of either a fixed palette or the application's
 * current one.
 */
#include "gui/controls/palettethemecolors.h"

#include <QGuiApplication>

PaletteThemeColors::PaletteThemeColors(const QPalette& palette) : m_fixed(true), m_palette(palette) {}

QPalette PaletteThemeColors::palette() const
{
    return m_fixed ? m_palette : QGuiApplication::palette();
}

// For a brush other than these two the result is false and the three outputs keep their old
// values.
bool PaletteThemeColors::brushColor(int32_t brush, uint16_t& red, uint16_t& green, uint16_t& blue) const
{
    QColor c;
    if (brush == kFocusHighlightBrush)
        c = palette().color(QPalette::Active, QPalette::Highlight);
    else if (brush == kCoachMarkBrush)
        c = palette().color(QPalette::Active, QPalette::Link);
    else
        return false;
    // QRgba64 has 16-bit channels, so a full 8-bit 255 comes out as 65535.
    const QRgba64 wide = c.rgba64();
    red = wide.red();
    green = wide.green();
    blue = wide.blue();
    return true;
}

VNColor PaletteThemeColors::highlightColor() const
{
    const QColor h = palette().color(QPalette::Active, QPalette::Highlight);
    const QColor base = palette().color(QPalette::Active, QPalette::Base);
    // Adding 1 before halving rounds a half up: 0 and 255 give 128, not 127.
    return {(h.red() + base.red() + 1) / 2, (h.green() + base.green() + 1) / 2, (h.blue() + base.blue() + 1) / 2};
}
