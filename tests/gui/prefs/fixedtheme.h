#pragma once
// A system appearance with fixed colours: brush 19 is the theme "Bondi", brush 23 a colour of no
// theme, the text highlight a light grey-blue.
#include "gui/controls/themecolorsource.h"

namespace prefstest {

class FixedTheme : public ThemeColorSource {
public:
    bool brushColor(int32_t brush, uint16_t& r, uint16_t& g, uint16_t& b) const override
    {
        if (brush == 19) {
            r = 257 * 48, g = 257 * 143, b = 257 * 145;
            return true;
        }
        if (brush == 23) {
            r = 257 * 10, g = 257 * 20, b = 257 * 30;
            return true;
        }
        return false;
    }
    VNColor highlightColor() const override { return {200, 210, 220}; }
};

}
