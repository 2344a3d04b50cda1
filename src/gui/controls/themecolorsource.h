#pragma once
// Where the preferences record gets the colours of the system appearance. The Qt form reads
// QPalette (PaletteThemeColors); tests give fixed colours.
#include "gui/controls/vncolor.h"

#include <cstdint>

class ThemeColorSource {
public:
    virtual ~ThemeColorSource() = default;
    // The 16-bit components of a theme brush; false when the platform has no colour for it.
    virtual bool brushColor(int32_t brush, uint16_t& red, uint16_t& green, uint16_t& blue) const = 0;
    // The system's text highlight colour.
    virtual VNColor highlightColor() const = 0;
};
