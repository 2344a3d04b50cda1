/*
 * Finds a scheme's shades by name and gives them as a colour, as hexadecimal text or as swatch
 * pixels. GetColor does the lookup for the other two functions, so its fallback for an unknown
 * name holds for them as well.
 */
#include "engine/reports/reportcolors.h"

#include "engine/document/asciicase.h"

namespace reportcolors {

namespace {

struct Scheme {
    const char* name;
    ReportColor dark, light;
};

// In the order the names are compared.
constexpr Scheme kSchemes[] = {
    {"blue", {87, 90, 216}, {165, 179, 255}},    {"green", {110, 150, 117}, {159, 218, 168}},
    {"gold", {237, 212, 137}, {255, 248, 193}},  {"gray", {154, 154, 154}, {218, 218, 218}},
    {"purple", {142, 86, 155}, {227, 183, 237}}, {"lilac", {150, 129, 182}, {211, 198, 230}},
    {"aqua", {79, 154, 229}, {158, 238, 255}},   {"lime", {153, 204, 102}, {204, 255, 153}},
    {"orange", {239, 156, 0}, {244, 202, 161}},  {"pink", {227, 0, 123}, {243, 203, 216}},
};

uint32_t packed(ReportColor c)
{
    return uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
}

} // namespace

ReportColor GetColor(std::string_view name, int32_t shade)
{
    // Preset to the first entry, which therefore serves as the fallback; reordering the table
    // would change it.
    const Scheme* scheme = &kSchemes[0];
    for (const Scheme& s : kSchemes)
        if (asciicase::equal(name, s.name)) {
            scheme = &s;
            break;
        }
    return shade == 0 ? scheme->dark : scheme->light;
}

std::string GetColorString(std::string_view name, int32_t shade)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const ReportColor c = GetColor(name, shade);
    std::string text;
    for (uint8_t component : {c.red, c.green, c.blue}) {
        // High half first: the dark blue 87, 90, 216 becomes "575AD8".
        text += kHex[component >> 4];
        text += kHex[component & 0xF];
    }
    return text;
}

std::array<uint32_t, kSwatchPixels> swatch(std::string_view name)
{
    const uint32_t light = packed(GetColor(name, 1));
    const uint32_t dark = packed(GetColor(name, 0));
    constexpr int darkWidth = kSwatchWidth / 2; // 22.5 cut to a whole pixel
    constexpr int frameRight = kSwatchWidth - 2, frameBottom = kSwatchHeight - 2;
    std::array<uint32_t, kSwatchPixels> pixels{};
    for (int y = 0; y < kSwatchHeight; ++y)
        for (int x = 0; x < kSwatchWidth; ++x) {
            // The bounds come first because x == 0 and y == 0 alone would carry the frame into row
            // 15 and column 44.
            const bool onFrame =
                x <= frameRight && y <= frameBottom && (x == 0 || y == 0 || x == frameRight || y == frameBottom);
            // Inside the frame, columns 1 to 21 are dark and 22 to 42 light.
            pixels[size_t(y) * kSwatchWidth + size_t(x)] = onFrame ? 0u : x < darkWidth ? dark : light;
        }
    return pixels;
}

}
