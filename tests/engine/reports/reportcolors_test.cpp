// The colour schemes of the HTML report and the options window's swatch.
#include "engine/reports/reportcolors.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Checks the two shades of each HTML report colour scheme and the small swatch picture made from
// them. The table holds each scheme once as numbers and once as hex text, both as literals, so a
// mistake shared by GetColor and GetColorString still shows. A later test ties the two functions
// together through hexOf, over the menu's names and one unknown name. The swatch test picks single
// pixels out of a flat buffer.
struct SchemeCase {
    const char* name;
    ReportColor dark, light;
    const char* darkText;
    const char* lightText;
};

const SchemeCase kSchemes[] = {
    {"blue", {87, 90, 216}, {165, 179, 255}, "575AD8", "A5B3FF"},
    {"green", {110, 150, 117}, {159, 218, 168}, "6E9675", "9FDAA8"},
    {"gold", {237, 212, 137}, {255, 248, 193}, "EDD489", "FFF8C1"},
    {"gray", {154, 154, 154}, {218, 218, 218}, "9A9A9A", "DADADA"},
    {"purple", {142, 86, 155}, {227, 183, 237}, "8E569B", "E3B7ED"},
    {"lilac", {150, 129, 182}, {211, 198, 230}, "9681B6", "D3C6E6"},
    {"aqua", {79, 154, 229}, {158, 238, 255}, "4F9AE5", "9EEEFF"},
    {"lime", {153, 204, 102}, {204, 255, 153}, "99CC66", "CCFF99"},
    {"orange", {239, 156, 0}, {244, 202, 161}, "EF9C00", "F4CAA1"},
    {"pink", {227, 0, 123}, {243, 203, 216}, "E3007B", "F3CBD8"},
};

std::string hexOf(ReportColor c)
{
    // Six hex digits and the closing null need 7 of the 8 bytes, as long as each part is at most
    // 255. Example: {87, 90, 216} gives 575AD8.
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", c.red, c.green, c.blue);
    return text;
}

TEST(ReportColors, EverySchemeGivesItsTwoShadesAndTheirTexts)
{
    for (const SchemeCase& s : kSchemes) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(reportcolors::GetColor(s.name, 0), s.dark);
        EXPECT_EQ(reportcolors::GetColor(s.name, 1), s.light);
        EXPECT_EQ(reportcolors::GetColorString(s.name, 0), s.darkText);
        EXPECT_EQ(reportcolors::GetColorString(s.name, 1), s.lightText);
    }
}

TEST(ReportColors, NamesIgnoreCaseButNotBlanksAndUnknownNamesAreBlue)
{
    for (const char* name : {"gray", "Gray", "GRAY"})
        EXPECT_EQ(reportcolors::GetColorString(name, 0), "9A9A9A") << name;
    // A blank, a line end, another spelling or an empty name is not trimmed or matched loosely;
    // each falls back to blue, in both shades.
    for (const char* name : {" gray", "gray ", "grey", "", "Gray\n"}) {
        EXPECT_EQ(reportcolors::GetColorString(name, 0), "575AD8") << name;
        EXPECT_EQ(reportcolors::GetColor(name, 1), (ReportColor{165, 179, 255})) << name;
    }
}

TEST(ReportColors, OnlyShadeZeroIsDark)
{
    for (int shade : {1, 2, -1, 1000})
        EXPECT_EQ(reportcolors::GetColorString("Pink", shade), "F3CBD8") << shade;
    EXPECT_EQ(reportcolors::GetColorString("Pink", 0), "E3007B");
}

TEST(ReportColors, TheTextIsTheColourInHexForEveryNameAndShade)
{
    for (const char* name : reportcolors::kMenuNames)
        for (int shade : {0, 1})
            EXPECT_EQ(reportcolors::GetColorString(name, shade), hexOf(reportcolors::GetColor(name, shade)));
    EXPECT_EQ(reportcolors::GetColorString("nothing", 0), hexOf(reportcolors::GetColor("nothing", 0)));
}

TEST(ReportColors, SwatchIsDarkLeftLightRightInABlackFrameOpenAtTheLastColumnAndRow)
{
    const auto px = reportcolors::swatch("Pink");
    // Rows lie one after another, so at(0, 1) is element kSwatchWidth.
    const auto at = [&](int x, int y) { return px[size_t(y) * reportcolors::kSwatchWidth + size_t(x)]; };
    const uint32_t dark = 0xE3007B, light = 0xF3CBD8, black = 0;
    // The frame: first and 44th column, first and 15th row.
    for (int x = 0; x <= 43; ++x) {
        EXPECT_EQ(at(x, 0), black) << x;
        EXPECT_EQ(at(x, 14), black) << x;
    }
    for (int y = 0; y <= 14; ++y) {
        EXPECT_EQ(at(0, y), black) << y;
        EXPECT_EQ(at(43, y), black) << y;
    }
    // Inside: 22 dark columns, then light.
    EXPECT_EQ(at(1, 5), dark);
    EXPECT_EQ(at(21, 5), dark);
    // Columns 0 to 21 are the 22 dark ones; the frame covers column 0 here, leaving 21 visible.
    EXPECT_EQ(at(22, 5), light);
    EXPECT_EQ(at(42, 13), light);
    // Unframed: the last column is light all the way down, the last row dark then light.
    for (int y = 0; y < reportcolors::kSwatchHeight; ++y)
        EXPECT_EQ(at(44, y), light) << y;
    // The frame's left column ends at row 14, so this corner pixel shows the dark shade, not
    // black.
    EXPECT_EQ(at(0, 15), dark);
    EXPECT_EQ(at(21, 15), dark);
    EXPECT_EQ(at(22, 15), light);
}

}
