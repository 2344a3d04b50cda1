#pragma once
// The preferences window's rules, free of any widget: the menus' rows, the octave info texts, the
// theme list and its matching, the colours the Appearance box shows, when a picked colour leaves
// the system colours, and what OK stores into the preferences record.
#include "gui/controls/vncolor.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class VNPrefsClass;

namespace prefsrules {

inline constexpr int32_t kFocusHighlightBrush = 19;
inline constexpr int32_t kCoachMarkBrush = 23;
// The sample-name highlight swatch as built, and its colour under the system appearance.
inline constexpr VNColor kSampleUsedDesignColor{0, 75, 255};
inline constexpr const char* kDefaultTheme = "Default";
inline constexpr const char* kThemesFolderName = "Themes";
// What an empty "Default Engineer:" field stores.
inline constexpr const char* kUnnamedEngineer = "Not Specified";
// Typing stops at this many characters (a longer stored name is shown and kept whole).
inline constexpr int kEngineerTypingLimit = 20;

inline constexpr std::array<const char*, 3> kStartupRows{"Do Nothing", "Create New Document", "Open Document"};
inline constexpr std::array<const char*, 3> kOctaveRows{"C3", "C4", "C5"};

// The text under the "Middle-C Label:" menu for its selected row; empty when none is selected.
std::string octaveInfoText(int row);

// The row of a three-row menu that shows a stored number; none for a number outside the menu
// (only a hand-edited file holds one).
std::optional<int> menuRowFor(int32_t stored, int rowCount);

bool equalNoCase(std::string_view a, std::string_view b);

// A file of the themes folder that the theme menu lists: a visible regular file of type "rsrc",
// the type either recorded in its sidecar or carried as the extension ".rsrc".
bool isThemeFile(const std::filesystem::path& file);
// The theme menu's rows: "Default", then the names of the theme files in the folder's order (an
// ".rsrc" extension, which stands for the type, is not part of the name). Only "Default" when
// the folder is missing.
std::vector<std::string> themeRows(const std::filesystem::path& themesFolder);
// The first row, from row 0, whose text equals name (letter case ignored).
std::optional<int> firstRowNamed(const std::vector<std::string>& rows, std::string_view name);
// Every row whose text equals name, in order: the appearance step selects each in turn.
std::vector<int> rowsNamed(const std::vector<std::string>& rows, std::string_view name);

// The four swatches of the Appearance box, top to bottom.
enum class ColorRow { SampleUsed, BlackKey, WhiteKey, BaseKey };
inline constexpr std::array<ColorRow, 4> kColorRows{ColorRow::SampleUsed, ColorRow::BlackKey, ColorRow::WhiteKey,
                                                    ColorRow::BaseKey};

struct ColorRowDesign {
    const char* canvas; // the label's click area
    const char* swatch;
    const char* prompt; // the colour picker's
    bool keyRow;        // a changed colour leaves the system appearance colours
};
const ColorRowDesign& design(ColorRow row);

struct SwatchColors {
    VNColor sampleUsed;
    VNColor blackKey;
    VNColor whiteKey;
    VNColor baseKey;

    VNColor& operator[](ColorRow row);
    const VNColor& operator[](ColorRow row) const;
    friend bool operator==(const SwatchColors&, const SwatchColors&) = default;
};

// The record's own colours.
SwatchColors recordColors(const VNPrefsClass& prefs);
// The colours the swatches take when "Use System Appearance Colors" is ticked.
SwatchColors systemColors(const VNPrefsClass& prefs);
// The name of the system appearance's theme ("Default" when it is none of the named ones).
std::string systemThemeName(const VNPrefsClass& prefs);
// Whether confirming `chosen` in the picker of `row`, whose swatch shows `fill`, unticks the box.
bool pickUnticksAppearance(ColorRow row, const VNColor& fill, const VNColor& chosen);

// What the dialog's controls hold when OK is pressed.
struct FormValues {
    std::string engineerText;
    bool removalWarning = true;
    int startupRow = 1; // -1: no row selected
    int octaveRow = 0;  // -1: no row selected
    bool appearanceColors = false;
    SwatchColors colors;
    std::string themeRowText;
    bool saveDocWinPosition = false;
};
// Copies the controls into the record and turns off the preferences the dialog doesn't show
// (the library and audio windows at start-up, help text, their saved places and size). A menu
// with no row selected leaves its number as the record holds it.
void store(const FormValues& form, VNPrefsClass& prefs);
// The engineer's name as stored: one line, "Not Specified" for nothing.
std::string engineerToStore(std::string_view fieldText);

}
