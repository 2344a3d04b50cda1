/*
 * Holds the decisions behind the preferences window as plain functions over text, numbers and
 * colours. When the window opens and fills, the record's values are turned into menu rows, theme
 * names and swatch colours; on OK the values travel back through store(), which cleans the
 * engineer's name on the way. Nothing is kept between calls: the table of colour rows is constant,
 * and the record is passed in by the caller.
 */
#include "gui/prefs/prefsrules.h"

#include "engine/platform/resourcestore.h"
#include "gui/app/vnprefsclass.h"

#include <cctype>
#include <system_error>

namespace fs = std::filesystem;

namespace prefsrules {

namespace {

constexpr const char* kThemeType = "rsrc";
constexpr const char* kThemeExtension = ".rsrc";

// The entries follow the order of ColorRow, because design() uses the enum's value as the index; a
// row added or moved in one must be added or moved in the other.
constexpr std::array<ColorRowDesign, 4> kDesigns{{
    {"sampleUsedColorCanvas", "SampleUsedRect", "Sample Highlight Color:", false},
    {"BlackColorCanvas", "BlackKeyHiliteRect", "Black Key Selection Color:", true},
    {"WhiteColorCanvas", "WhiteKeyHiliteRect", "White Key Selection Color:", true},
    {"BasecolorCanvas", "BaseKeyColorRect", "Base Key Color:", true},
}};

} // namespace

std::string octaveInfoText(int row)
{
    switch (row) {
    case 0:
        return "Commonly used by GarageBand, Logic, and Yamaha.";
    case 1:
        return "Commonly used by Roland.";
    case 2:
        return "Labels the first octave as 0 (zero). Default setting for Zelvarachord.";
    default:
        return {};
    }
}

std::optional<int> menuRowFor(int32_t stored, int rowCount)
{
    // With three rows, 0 to 2 come back as they are, while -1 and 3 give no row.
    if (stored < 0 || stored >= rowCount)
        return std::nullopt;
    return static_cast<int>(stored);
}

bool equalNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The casts matter: tolower is undefined for negative values, which a plain char can hold for
    // bytes above 127, as in UTF-8 names.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool isThemeFile(const fs::path& file)
{
    const std::string name = file.filename().string();
    if (name.empty() || name.front() == '.')
        return false;
    // With an error code, a file that can't be examined counts as not regular instead of throwing.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return false;
    // The recorded type is asked first, so a typed file is listed whatever its extension; the
    // extension decides only for the others, and its letter case counts.
    if (platform::ResourceStore::finderInfo(file).type == kThemeType)
        return true;
    return file.extension() == kThemeExtension && name.size() > std::string_view(kThemeExtension).size();
}

std::vector<std::string> themeRows(const fs::path& themesFolder)
{
    std::vector<std::string> rows{kDefaultTheme};
    std::error_code ec;
    if (themesFolder.empty() || !fs::is_directory(themesFolder, ec))
        return rows;
    for (const fs::path& item : platform::ResourceStore::list(themesFolder)) {
        if (!isThemeFile(item))
            continue;
        const fs::path name = item.filename();
        // "Dark.rsrc" is listed as "Dark", while a typed file named "Dark.v2" keeps its whole
        // name. Two files can therefore give the same row text, which is why rowsNamed() returns a
        // list.
        rows.push_back(name.extension() == kThemeExtension ? name.stem().string() : name.string());
    }
    return rows;
}

std::optional<int> firstRowNamed(const std::vector<std::string>& rows, std::string_view name)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (equalNoCase(rows[i], name))
            return static_cast<int>(i);
    return std::nullopt;
}

std::vector<int> rowsNamed(const std::vector<std::string>& rows, std::string_view name)
{
    std::vector<int> out;
    for (size_t i = 0; i < rows.size(); ++i)
        if (equalNoCase(rows[i], name))
            out.push_back(static_cast<int>(i));
    return out;
}

const ColorRowDesign& design(ColorRow row)
{
    return kDesigns[static_cast<size_t>(row)];
}

VNColor& SwatchColors::operator[](ColorRow row)
{
    switch (row) {
    case ColorRow::SampleUsed:
        return sampleUsed;
    case ColorRow::BlackKey:
        return blackKey;
    case ColorRow::WhiteKey:
        return whiteKey;
    case ColorRow::BaseKey:
        break;
    }
    return baseKey;
}

const VNColor& SwatchColors::operator[](ColorRow row) const
{
    // Casting away const lets both overloads share one switch. Nothing is written, and the result
    // is const again for the caller.
    return const_cast<SwatchColors&>(*this)[row];
}

SwatchColors recordColors(const VNPrefsClass& prefs)
{
    return {prefs.sampleUsedTextColor, prefs.blackKeySelColor, prefs.whiteKeySelColor, prefs.baseKeyColor};
}

SwatchColors systemColors(const VNPrefsClass& prefs)
{
    return {kSampleUsedDesignColor, prefs.GetThemeColor(kFocusHighlightBrush), prefs.GetTextHighlightColor(),
            prefs.GetThemeColor(kCoachMarkBrush)};
}

std::string systemThemeName(const VNPrefsClass& prefs)
{
    return prefs.GetThemeName(prefs.GetThemeColor(kFocusHighlightBrush));
}

bool pickUnticksAppearance(ColorRow row, const VNColor& fill, const VNColor& chosen)
{
    // The sample highlight row isn't a key row, so no pick there unticks the box; confirming a key
    // row's present colour doesn't either.
    return design(row).keyRow && !(fill == chosen);
}

std::string engineerToStore(std::string_view fieldText)
{
    // Without a line break the search gives npos and substr keeps the whole text. "Ann\nLee"
    // stores "Ann", but "\nLee" has an empty first line and stores the placeholder name.
    const std::string_view line = fieldText.substr(0, fieldText.find_first_of("\r\n"));
    return line.empty() ? std::string(kUnnamedEngineer) : std::string(line);
}

void store(const FormValues& form, VNPrefsClass& prefs)
{
    prefs.appearanceColors = form.appearanceColors;
    prefs.baseKeyColor = form.colors.baseKey;
    prefs.blackKeySelColor = form.colors.blackKey;
    prefs.defaultEngineer = engineerToStore(form.engineerText);
    if (form.octaveRow >= 0)
        prefs.octaveLabel = form.octaveRow;
    if (form.startupRow >= 0)
        prefs.docStartupAction = form.startupRow;
    prefs.saveDocWinPosition = form.saveDocWinPosition;
    // The row's text is stored, not its number, so the choice survives files being added to or
    // removed from the folder; the next fill looks it up by name.
    prefs.themeName = form.themeRowText;
    prefs.sampleUsedTextColor = form.colors.sampleUsed;
    prefs.whiteKeySelColor = form.colors.whiteKey;
    prefs.removalWarning = form.removalWarning;

    prefs.displayLibAtStartup = false;
    prefs.displayAudioWindowAtStartup = false;
    prefs.displayHelpText = false;
    prefs.saveLibWinPosition = false;
    prefs.saveAudioWinPosition = false;
    prefs.saveLibWinSize = false;
}

}
