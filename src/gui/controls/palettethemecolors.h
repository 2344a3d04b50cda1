#pragma once
// The system appearance's colours through QPalette: theme brush 19 (focus highlight) is the
// palette's Highlight, brush 23 (coach marks) its Link colour, and the text highlight colour is
// Highlight blended halfway towards Base, the lighter tone a text selection shows.
#include "gui/controls/themecolorsource.h"

#include <QColor>
#include <QPalette>

class PaletteThemeColors : public ThemeColorSource {
public:
    // Reads QGuiApplication::palette() at each call, so a theme change is seen at once.
    PaletteThemeColors() = default;
    // Reads a fixed palette (tests, previews).
    explicit PaletteThemeColors(const QPalette& palette);

    bool brushColor(int32_t brush, uint16_t& red, uint16_t& green, uint16_t& blue) const override;
    VNColor highlightColor() const override;

    static constexpr int32_t kFocusHighlightBrush = 19;
    static constexpr int32_t kCoachMarkBrush = 23;

private:
    QPalette palette() const;

    bool m_fixed = false;
    QPalette m_palette;
};

inline QColor toQColor(const VNColor& c)
{
    return QColor(c.r, c.g, c.b);
}
inline VNColor toVNColor(const QColor& c)
{
    return {c.red(), c.green(), c.blue()};
}
