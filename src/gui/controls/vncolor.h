#pragma once
// A colour as the preferences keep it: three 8-bit components.
#include <cstdint>

struct VNColor {
    int r = 0;
    int g = 0;
    int b = 0;

    friend bool operator==(const VNColor&, const VNColor&) = default;
};
