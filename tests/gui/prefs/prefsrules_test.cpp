// The preferences window's rules without widgets: the octave info texts, menu rows for stored
// numbers, the theme list read from a folder, theme matching, the system colours, when a picked
// colour leaves the system colours, and what OK stores.
#include "gui/prefs/prefsrules.h"

#include "engine/platform/resourcestore.h"
#include "fixedtheme.h"
#include "gui/app/vnprefsclass.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace prefsrules;

using prefstest::FixedTheme;

// The folder must exist already: a failed open is not reported and leaves no file.
void touch(const fs::path& file)
{
    std::ofstream(file) << "x";
}

TEST(PrefsRules, OctaveInfoTextFollowsTheRow)
{
    // Rows 0 to 2 have a text; the numbers just outside them, -1 and 3, give an empty one and not
    // an error.
    const std::pair<int, const char*> cases[] = {
        {0, "Commonly used by GarageBand, Logic, and Yamaha."},
        {1, "Commonly used by Roland."},
        {2, "Labels the first octave as 0 (zero). Default setting for Zelvarachord."},
        {-1, ""},
        {3, ""},
    };
    for (const auto& [row, text] : cases)
        EXPECT_EQ(octaveInfoText(row), text) << row;
}

TEST(PrefsRules, StoredNumbersOutsideTheMenuSelectNoRow)
{
    EXPECT_EQ(menuRowFor(0, 3), 0);
    EXPECT_EQ(menuRowFor(2, 3), 2);
    // With three rows the last valid number is 2, so 3 is the first one refused. Negative numbers
    // and the largest integer are refused the same way, not clamped to a row.
    EXPECT_EQ(menuRowFor(3, 3), std::nullopt);
    EXPECT_EQ(menuRowFor(-1, 3), std::nullopt);
    EXPECT_EQ(menuRowFor(INT32_MAX, 3), std::nullopt);
}

TEST(PrefsRules, ThemeListHoldsDefaultThenTheVisibleThemeFilesInOrder)
{
    testsupport::TempDir dir;
    const fs::path themes = dir / "Themes";
    // A missing folder is not an error; the list still has its first row.
    EXPECT_EQ(themeRows(themes), std::vector<std::string>{"Default"}) << "no folder";

    // A folder is no theme, even with the right suffix.
    fs::create_directories(themes / "Folder.rsrc");
    touch(themes / "Graphite.rsrc");
    touch(themes / "Azul"); // typed by its sidecar
    platform::ResourceFork fork;
    // "Azul" has no suffix, so the type saved in its resource fork is what makes it a theme file;
    // "Plain" has neither and is left out.
    fork.finderType = "rsrc";
    ASSERT_TRUE(platform::ResourceStore::save(themes / "Azul", fork));
    touch(themes / ".Hidden.rsrc");
    touch(themes / "Read Me.txt");
    touch(themes / "Plain");
    // Starts with a dot like the hidden file above, and has no name in front of the suffix.
    touch(themes / ".rsrc");
    // Graphite was created before Azul, so the order comes from sorting the names and not from
    // creation. Default stays in front.
    EXPECT_EQ(themeRows(themes), (std::vector<std::string>{"Default", "Azul", "Graphite"}));
}

TEST(PrefsRules, ThemeNamesMatchWithoutLetterCase)
{
    // Two rows differ only in case: firstRowNamed answers the lower one, 1, while rowsNamed gives
    // both, 1 and 3. Names must match whole, so "Bond" finds nothing.
    const std::vector<std::string> rows{"Default", "Bondi", "azul", "BONDI"};
    EXPECT_EQ(firstRowNamed(rows, "bondi"), 1);
    EXPECT_EQ(firstRowNamed(rows, "Azul"), 2);
    EXPECT_EQ(firstRowNamed(rows, "Bond"), std::nullopt);
    EXPECT_EQ(rowsNamed(rows, "Bondi"), (std::vector<int>{1, 3}));
    EXPECT_TRUE(rowsNamed(rows, "Gold").empty());
}

TEST(PrefsRules, SystemColoursComeFromTheThemeAndHighlight)
{
    testsupport::TempDir dir;
    FixedTheme theme;
    // The path names no file, so no stored preferences affect the colours.
    VNPrefsClass prefs(dir / "none", nullptr, &theme, {});
    const SwatchColors c = systemColors(prefs);
    // The theme gives 16-bit channels, 257 times the 8-bit value: 257 * 48 = 12336 comes back as
    // 48. The black key takes brush 19, the base key brush 23 and the white key the highlight,
    // while the sample colour is none of the theme's.
    EXPECT_EQ(c.blackKey, (VNColor{48, 143, 145}));
    EXPECT_EQ(c.whiteKey, (VNColor{200, 210, 220}));
    EXPECT_EQ(c.baseKey, (VNColor{10, 20, 30}));
    EXPECT_EQ(c.sampleUsed, (VNColor{0, 75, 255}));
    // The name is found from the colour: brush 19 gives the same colour as the black key.
    EXPECT_EQ(systemThemeName(prefs), "Bondi");

    // With no theme source at all, the black key falls back to black and the theme name to "Black
    // and White".
    VNPrefsClass bare(dir / "none", nullptr, nullptr, {});
    EXPECT_EQ(systemColors(bare).blackKey, (VNColor{0, 0, 0}));
    EXPECT_EQ(systemThemeName(bare), "Black and White");
}

TEST(PrefsRules, OnlyAChangedKeyColourLeavesTheSystemColours)
{
    const VNColor red{255, 0, 0}, blue{0, 0, 255};
    // `fill` is the swatch's colour before the pick and `chosen` the picked one. Picking the same
    // colour again is no change, and the sample colour doesn't untick even when it changes.
    struct Case {
        ColorRow row;
        VNColor fill, chosen;
        bool unticks;
    } const cases[] = {
        {ColorRow::BlackKey, red, blue, true},   {ColorRow::WhiteKey, red, blue, true},
        {ColorRow::BaseKey, red, blue, true},    {ColorRow::BlackKey, red, red, false},
        {ColorRow::BaseKey, blue, blue, false},  {ColorRow::SampleUsed, red, blue, false},
        {ColorRow::SampleUsed, red, red, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pickUnticksAppearance(c.row, c.fill, c.chosen), c.unticks) << design(c.row).swatch;
    EXPECT_STREQ(design(ColorRow::SampleUsed).prompt, "Sample Highlight Color:");
    EXPECT_STREQ(design(ColorRow::BaseKey).canvas, "BasecolorCanvas");
}

TEST(PrefsRules, StoreCopiesTheControlsAndTurnsOffWhatTheWindowDoesNotShow)
{
    testsupport::TempDir dir;
    VNPrefsClass prefs(dir / "none", nullptr, nullptr, {});
    // These flags are set first so that store has something to turn off; a default of false would
    // pass unnoticed.
    prefs.displayLibAtStartup = prefs.displayAudioWindowAtStartup = prefs.displayHelpText = true;
    prefs.saveLibWinPosition = prefs.saveAudioWinPosition = prefs.saveLibWinSize = true;
    // This and docWinLeft have no place in the form, so store must leave them as they are.
    prefs.keyOctaveNumbersOn = true;
    prefs.docWinLeft = 77;

    FormValues form;
    form.engineerText = "Ann";
    form.removalWarning = false;
    form.startupRow = 2;
    form.octaveRow = 1;
    form.appearanceColors = true;
    // The colours go by position: sample used, black key, white key, base key. Four different
    // values make a swap show up.
    form.colors = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
    form.themeRowText = "Bondi";
    form.saveDocWinPosition = true;
    store(form, prefs);

    EXPECT_EQ(prefs.defaultEngineer, "Ann");
    EXPECT_FALSE(prefs.removalWarning);
    EXPECT_EQ(prefs.docStartupAction, 2);
    EXPECT_EQ(prefs.octaveLabel, 1);
    EXPECT_TRUE(prefs.appearanceColors);
    EXPECT_EQ(prefs.sampleUsedTextColor, (VNColor{1, 2, 3}));
    EXPECT_EQ(prefs.blackKeySelColor, (VNColor{4, 5, 6}));
    EXPECT_EQ(prefs.whiteKeySelColor, (VNColor{7, 8, 9}));
    EXPECT_EQ(prefs.baseKeyColor, (VNColor{10, 11, 12}));
    EXPECT_EQ(prefs.themeName, "Bondi");
    EXPECT_TRUE(prefs.saveDocWinPosition);
    for (bool flag : {prefs.displayLibAtStartup, prefs.displayAudioWindowAtStartup, prefs.displayHelpText,
                      prefs.saveLibWinPosition, prefs.saveAudioWinPosition, prefs.saveLibWinSize})
        EXPECT_FALSE(flag);
    // What the window doesn't show stays.
    EXPECT_TRUE(prefs.keyOctaveNumbersOn);
    EXPECT_EQ(prefs.docWinLeft, 77);

    // Menus with no row selected keep the record's numbers.
    prefs.octaveLabel = 7;
    // Neither 7 nor -3 is a menu row, so the record's numbers can only survive if store skips a
    // row of -1.
    prefs.docStartupAction = -3;
    form.octaveRow = form.startupRow = -1;
    store(form, prefs);
    EXPECT_EQ(prefs.octaveLabel, 7);
    EXPECT_EQ(prefs.docStartupAction, -3);
}

TEST(PrefsRules, EngineerIsOneLineAndNeverEmpty)
{
    // The name is cut at the first line break, since the preferences file holds one key and value
    // per line and the rest would become an entry of its own. Nothing left before the break gives
    // the default text, while blanks are kept untrimmed.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Not Specified"},        {"Ann Lee", "Ann Lee"}, {"Ann\nDefaultEngineer:x", "Ann"},
        {"\r\nAnn", "Not Specified"}, {"  ", "  "},
    };
    for (const auto& [field, stored] : cases)
        EXPECT_EQ(engineerToStore(field), stored) << field;
}

}
