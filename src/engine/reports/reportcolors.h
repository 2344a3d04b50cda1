#pragma once
// The ten colour schemes of the HTML report, each a dark and a light shade, and the swatch the
// options window shows for the chosen scheme.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct ReportColor {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const ReportColor&) const = default;
};

namespace reportcolors {

// The scheme names as the colour menu lists them, in menu order.
inline constexpr std::array<const char*, 10> kMenuNames{"Gray",  "Blue", "Green", "Gold",   "Purple",
                                                        "Lilac", "Aqua", "Lime",  "Orange", "Pink"};

// The shade of a scheme: shade 0 the dark one, any other the light one. The name is compared
// without letter case and without trimming; a name that is no scheme gives "blue"'s shades.
ReportColor GetColor(std::string_view name, int32_t shade);
// The same colour as six upper-case hexadecimal digits, red first, without "#".
std::string GetColorString(std::string_view name, int32_t shade);

// The 45 x 16 swatch of a scheme, row by row, each pixel 0xRRGGBB: the light shade, its left 22
// columns in the dark shade, and a black frame over the first 44 columns and 15 rows, so that
// the last column and the last row stay light.
inline constexpr int kSwatchWidth = 45, kSwatchHeight = 16;
inline constexpr size_t kSwatchPixels = static_cast<size_t>(kSwatchWidth) * kSwatchHeight;
std::array<uint32_t, kSwatchPixels> swatch(std::string_view name);

}
