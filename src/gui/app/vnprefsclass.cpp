/*
 * Turns the preferences record into lines of "Key:value" text and back, and looks up theme colours
 * and named variations. Reading goes from readPrefsFile(), which fetches a bounded amount of text,
 * to readFromText(), which picks each setting out through PrefsText; saving goes from fileText()
 * to an atomic write. The constructor falls back to InitDefaults() when reading gives nothing. The
 * recent list is shared with the caller, so reading changes it for both.
 */
#include "gui/app/vnprefsclass.h"

#include "engine/core/numbertext.h"
#include "engine/core/vnglobals.h"
#include "engine/platform/atomicfile.h"
#include "engine/platform/resourcestore.h"
#include "gui/controls/themecolorsource.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <unordered_map>

namespace {

constexpr const char* kLineEnd = "\n";

struct Variation {
    const char* name;
    VNColor color;
};

// The order is part of the interface: GetThemeColorName() and GetVariationColorComponents() take a
// row's position counted from 1, so 1 is "Azul" and 21 "Black and White". A new row needs a higher
// kVariationCount. Too many rows don't compile, but too few do, and leave null names at the end.
constexpr std::array<Variation, VNPrefsClass::kVariationCount> kVariations{{
    {"Azul", {102, 134, 183}},    {"Bondi", {48, 143, 145}},    {"Copper", {204, 102, 51}},
    {"Crimson", {204, 51, 51}},   {"Emerald", {51, 153, 102}},  {"French Blue", {102, 102, 153}},
    {"Gold", {153, 153, 0}},      {"Ivy", {51, 102, 51}},       {"Lavendar", {102, 102, 204}},
    {"Magenta", {153, 51, 153}},  {"Nutmeg", {153, 102, 51}},   {"Pistachio", {181, 224, 64}},
    {"Plum", {153, 102, 153}},    {"Poppy", {244, 111, 25}},    {"Rose", {153, 102, 102}},
    {"Sapphire", {51, 102, 255}}, {"Silver", {119, 119, 119}},  {"Sunny", {230, 193, 68}},
    {"Teal", {71, 121, 121}},     {"Turquoise", {0, 153, 204}}, {"Black and White", {0, 0, 0}},
}};

// Same components as the "Lavendar" row, so GetThemeName() gives that name for it.
constexpr VNColor kOutsideTableColor{102, 102, 204};
constexpr VNColor kDefaultSampleUsedColor{0, 75, 255};

// The brushes the appearance colours use: focus highlight and the coach-mark colour.
constexpr int32_t kFocusHighlightBrush = 19;
constexpr int32_t kCoachMarkBrush = 23;

// Keys are matched only at the start of a line, so a typed text that happens to hold a key
// (an engineer named "ThemeName:x") can never stand in for another setting. Every key ends in its
// only ":", so one pass files each line under the text up to its first ":"; the first line of a
// key wins.
class PrefsText {
public:
    // The stored values are views into text, so the text must outlive this object. The keys are
    // copies, and value() hands out copies as well.
    PrefsText(std::string_view text, std::string_view noCasePrefix)
    {
        size_t pos = 0;
        // The test is <= so that find() and substr() may also run at the very end, where they are
        // still valid and give an empty line. The last round sets pos to size + 1, which ends the
        // loop.
        while (pos <= text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string_view::npos)
                end = text.size();
            std::string_view line = text.substr(pos, end - pos);
            // Files with "\r\n" line ends read the same as those with "\n"; without this the value
            // "True\r" would count as false.
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            // The key keeps its colon and the rest of the line is the value, later colons
            // included: "ThemeName:a:b" is filed as "ThemeName:" with "a:b". try_emplace leaves an
            // existing entry alone, which makes the first line win.
            if (const size_t colon = line.find(':'); colon != std::string_view::npos)
                m_values.try_emplace(std::string(line.substr(0, colon + 1)), line.substr(colon + 1));
            m_sawNoCasePrefix = m_sawNoCasePrefix || startsWithNoCase(line, noCasePrefix);
            pos = end + 1;
        }
    }

    // The value after the first line that begins with key; empty when no line does.
    std::string value(const std::string& key) const
    {
        const auto it = m_values.find(key);
        return it == m_values.end() ? std::string() : std::string(it->second);
    }

    // Whether some line begins with the prefix given at construction, in any letter case.
    bool sawNoCasePrefix() const { return m_sawNoCasePrefix; }

private:
    static bool startsWithNoCase(std::string_view line, std::string_view prefix)
    {
        if (line.size() < prefix.size())
            return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(line[i])) !=
                std::tolower(static_cast<unsigned char>(prefix[i])))
                return false;
        return true;
    }

    std::unordered_map<std::string, std::string_view> m_values;
    bool m_sawNoCasePrefix = false;
};

bool toBool(const std::string& value)
{
    // Only this exact spelling, the one putBool() writes, is true; "true", "1" and a missing line
    // are all false.
    return value == "True";
}

// Leading number, saturated to 32 bits; 0 for an empty or non-numeric value.
int32_t toInt(const std::string& value)
{
    return ValInt32(value);
}

int toComponent(const std::string& value)
{
    // Keeps a hand-edited colour in range: 300 becomes 255, -5 becomes 0, and a missing line gives
    // 0.
    return std::clamp<int32_t>(toInt(value), 0, 255);
}

VNColor readColor(const PrefsText& text, const std::string& stem)
{
    // The stem and suffixes must match putColor(). A colour with none of its three lines comes out
    // black.
    return {toComponent(text.value(stem + "Red:")), toComponent(text.value(stem + "Green:")),
            toComponent(text.value(stem + "Blue:"))};
}

// A value never holds a line end: one would start a line of its own, read back as another
// setting. The value is cut at its first line end.
std::string_view oneLine(std::string_view value)
{
    // Without a line end find_first_of() returns npos, which substr() takes as "up to the end", so
    // the whole value is kept. "A\nThemeName:x" is cut to "A".
    return value.substr(0, value.find_first_of("\r\n"));
}

bool isOneLine(std::string_view value)
{
    return value.find_first_of("\r\n") == std::string_view::npos;
}

void putLine(std::string& out, const char* key, std::string_view value)
{
    out += key;
    out += oneLine(value);
    out += kLineEnd;
}

void putBool(std::string& out, const char* key, bool value)
{
    putLine(out, key, value ? "True" : "False");
}
void putInt(std::string& out, const char* key, int32_t value)
{
    putLine(out, key, std::to_string(value));
}

void putColor(std::string& out, const std::string& stem, const VNColor& c)
{
    putInt(out, (stem + "Red:").c_str(), c.r);
    putInt(out, (stem + "Green:").c_str(), c.g);
    putInt(out, (stem + "Blue:").c_str(), c.b);
}

std::string recentKey(int index)
{
    return "recentItem" + std::to_string(index) + ":";
}

} // namespace

// A null recent list is replaced here, so the other methods use m_recent without a test. theme is
// kept as a plain pointer and not owned: it must live as long as the record, since the colour
// lookups go back to it at each call.
VNPrefsClass::VNPrefsClass(std::filesystem::path prefsFile, std::shared_ptr<RecentDocuments> recent,
                           const ThemeColorSource* theme, ScreenMetrics screen)
    : m_prefsFile(std::move(prefsFile)),
      m_recent(recent ? std::move(recent) : std::make_shared<RecentDocuments>()),
      m_theme(theme),
      m_screen(screen)
{
    VNLogAction("VNPrefsClass Method: VNPrefsClass");
    if (!ReadPrefs())
        InitDefaults();
}

PrefsResult VNPrefsClass::readPrefsFile()
{
    VNLogAction("VNPrefsClass Method: ReadPrefs");
    // Cleared before the first possible failure, so each failing return leaves an empty recent
    // list, while the settings keep the values they had.
    m_recent->clear();
    if (m_prefsFile.empty())
        return PrefsResult::failure(PrefsStatus::NoFolder, "There is no preferences folder.");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(m_prefsFile, ec))
        return PrefsResult::failure(PrefsStatus::Absent, "There is no preferences file.");
    // Set as soon as a regular file is found, so it is also true when that file then turns out
    // empty, too large or unreadable.
    prefsFileExists = true;
    std::ifstream in(m_prefsFile, std::ios::binary);
    if (!in)
        return PrefsResult::failure(PrefsStatus::Unreadable, "The preferences file could not be opened.");
    // Real preferences take a few kilobytes; anything past the bound is no preferences file. Read
    // in pieces, so that the usual small file costs no bound-sized buffer.
    std::string text;
    std::array<char, 16384> piece{};
    // Reads at most one byte past the bound, which is enough to tell a file that fits from one
    // that doesn't. At exactly 1048576 bytes, 64 full pieces arrive, then a read of one byte gets
    // nothing and the file is accepted; one byte more makes the size exceed the bound. A short
    // read ends the loop through the stream state, and gcount() still gives its tail.
    while (in && text.size() <= kMaxFileBytes) {
        const size_t wanted = std::min(piece.size(), kMaxFileBytes + 1 - text.size());
        in.read(piece.data(), static_cast<std::streamsize>(wanted));
        text.append(piece.data(), static_cast<size_t>(in.gcount()));
    }
    // Tests bad() and not fail(), because reaching the end of the file in a short read sets the
    // fail bit as well.
    if (in.bad())
        return PrefsResult::failure(PrefsStatus::Unreadable, "The preferences file could not be read.",
                                    static_cast<int64_t>(text.size()));
    in.close();
    if (text.size() > kMaxFileBytes) {
        VNLogNotice("The preferences file is larger than 1 MB and looks damaged: the default preferences are used.");
        return PrefsResult::failure(PrefsStatus::TooLarge, "The preferences file is larger than 1 MB.",
                                    static_cast<int64_t>(kMaxFileBytes));
    }
    if (text.empty())
        return PrefsResult::failure(PrefsStatus::Empty, "The preferences file is empty.");
    readFromText(text);
    return {};
}

void VNPrefsClass::readFromText(const std::string& fileText)
{
    const PrefsText text(fileText, "sampleUsedTextColor");
    // Each setting below is assigned whether or not its line exists: a missing line gives false, 0
    // or an empty text, not the value from InitDefaults(). A file without "RemovalWarning:" thus
    // turns the warning off, although the default is on.
    appearanceColors = toBool(text.value("AppearanceColors:"));
    // Without this test a file that has no such lines would get black from readColor() instead of
    // the default blue.
    if (text.sawNoCasePrefix())
        sampleUsedTextColor = readColor(text, "SampleUsedTextColor");
    else
        sampleUsedTextColor = kDefaultSampleUsedColor;
    baseKeyColor = readColor(text, "BaseKeyColor");
    blackKeySelColor = readColor(text, "BlackKeySelectionColor");
    defaultEngineer = text.value("DefaultEngineer:");
    displayHelpText = toBool(text.value("DisplayHelpText:"));
    removalWarning = toBool(text.value("RemovalWarning:"));
    displayLibAtStartup = toBool(text.value("DisplayLibraryAtStartup:"));
    displayAudioWindowAtStartup = toBool(text.value("DisplayAudioEditWindowAtStartup:"));
    docStartupAction = toInt(text.value("DocumentStartupAction:"));
    docWinLeft = toInt(text.value("DocumentWindowLeft:"));
    docWinTop = toInt(text.value("DocumentWindowTop:"));
    libWinHeight = toInt(text.value("LibraryWindowHeight:"));
    libWinLeft = toInt(text.value("LibraryWindowLeft:"));
    libWinTop = toInt(text.value("LibraryWindowTop:"));
    audioWinLeft = toInt(text.value("AudioEditWindowLeft:"));
    audioWinTop = toInt(text.value("AudioEditWindowTop:"));
    audioInputDevice = text.value("AudioInputDevice:");
    audioInputSource = text.value("AudioInputSource:");
    saveDocWinPosition = toBool(text.value("SaveDocumentWindowPosition:"));
    saveLibWinPosition = toBool(text.value("SaveLibraryWindowPosition:"));
    saveAudioWinPosition = toBool(text.value("SaveAudioEditWindowPosition:"));
    saveLibWinSize = toBool(text.value("SaveLibraryWindowSize:"));
    themeName = text.value("ThemeName:");
    whiteKeySelColor = readColor(text, "WhiteKeySelectionColor");
    // Must come after the three key colours are read, as it replaces them with the theme's. The
    // replaced values are what the next SavePrefs() writes. Without a theme all three become
    // black.
    if (appearanceColors) {
        blackKeySelColor = GetThemeColor(kFocusHighlightBrush);
        baseKeyColor = GetThemeColor(kCoachMarkBrush);
        whiteKeySelColor = GetTextHighlightColor();
    }
    keyOctaveNumbersOn = toBool(text.value("KeyboardOctaveNumberingOn:"));
    octaveLabel = toInt(text.value("octaveLabel:"));

    // Items are only appended here; the list is emptied beforehand by readPrefsFile(). A gap in
    // the numbering is skipped and doesn't end the search.
    for (int i = 0; i < kMaxRecentItems; ++i) {
        const std::string value = text.value(recentKey(i));
        if (value.empty())
            continue;
        std::error_code ec;
        // canonical() fails for a path that doesn't exist, so documents deleted or moved since the
        // last save drop out of the list. Those that remain are stored absolute and with links
        // resolved.
        const std::filesystem::path file = std::filesystem::canonical(value, ec);
        if (ec || !std::filesystem::is_regular_file(file, ec))
            continue;
        m_recent->append(file);
    }
}

std::string VNPrefsClass::fileText() const
{
    std::string out;
    // Each key must be spelled exactly as in readFromText(), because the lookup is case-sensitive
    // and an unmatched key reads as a missing line. The order of the lines doesn't matter to the
    // reader.
    putBool(out, "AppearanceColors:", appearanceColors);
    putColor(out, "SampleUsedTextColor", sampleUsedTextColor);
    putColor(out, "BaseKeyColor", baseKeyColor);
    putColor(out, "BlackKeySelectionColor", blackKeySelColor);
    putLine(out, "DefaultEngineer:", defaultEngineer);
    putBool(out, "DisplayHelpText:", displayHelpText);
    putBool(out, "RemovalWarning:", removalWarning);
    putBool(out, "DisplayLibraryAtStartup:", displayLibAtStartup);
    putBool(out, "DisplayAudioEditWindowAtStartup:", displayAudioWindowAtStartup);
    putInt(out, "DocumentStartupAction:", docStartupAction);
    putInt(out, "DocumentWindowLeft:", docWinLeft);
    putInt(out, "DocumentWindowTop:", docWinTop);
    putInt(out, "LibraryWindowHeight:", libWinHeight);
    putInt(out, "LibraryWindowLeft:", libWinLeft);
    putInt(out, "LibraryWindowTop:", libWinTop);
    putInt(out, "AudioEditWindowLeft:", audioWinLeft);
    putInt(out, "AudioEditWindowTop:", audioWinTop);
    putLine(out, "AudioInputDevice:", audioInputDevice);
    putLine(out, "AudioInputSource:", audioInputSource);
    putBool(out, "SaveDocumentWindowPosition:", saveDocWinPosition);
    putBool(out, "SaveLibraryWindowPosition:", saveLibWinPosition);
    putBool(out, "SaveAudioEditWindowPosition:", saveAudioWinPosition);
    putBool(out, "SaveLibraryWindowSize:", saveLibWinSize);
    putLine(out, "ThemeName:", themeName);
    putColor(out, "WhiteKeySelectionColor", whiteKeySelColor);
    putBool(out, "KeyboardOctaveNumberingOn:", keyOctaveNumbersOn);
    putInt(out, "octaveLabel:", octaveLabel);
    // A path with a line end can't be written as one line; it is left out of the file.
    const std::vector<std::filesystem::path>& recent = m_recent->items();
    // Counts the lines written, apart from i, so that the keys stay consecutive: if the second of
    // three paths is left out, the first and third become recentItem0 and recentItem1. A path left
    // out still uses up one of the places that i may visit.
    int written = 0;
    for (size_t i = 0; i < recent.size() && i < static_cast<size_t>(kMaxRecentItems); ++i) {
        const std::string path = recent[i].string();
        if (isOneLine(path))
            putLine(out, recentKey(written++).c_str(), path);
    }
    return out;
}

bool VNPrefsClass::SavePrefs()
{
    VNLogAction("VNPrefsClass Method: SavePrefs");
    const std::string text = fileText();
    if (m_prefsFile.empty())
        return false;
    std::error_code ec;
    // The error is not looked at: if the folder can't be made, the write below fails and returns
    // false.
    std::filesystem::create_directories(m_prefsFile.parent_path(), ec);
    if (!platform::AtomicFile::writeWhole(m_prefsFile, text))
        return false;
    // Done after the write, since that replaces the file. The result of the save doesn't depend on
    // it.
    platform::ResourceStore::setKind(m_prefsFile, "Zelvarachord Preferences");
    return true;
}

void VNPrefsClass::InitDefaults()
{
    VNLogAction("VNPrefsClass Method: InitDefaults");
    // The allowances of the current system's window frames (no title-bar or side extras).
    constexpr int docTitleAllowance = 23;
    constexpr int libTitleAllowance = 13;
    constexpr int docSideAllowance = 0;
    constexpr int libSideAllowance = 0;

    // Replaces the settings one by one, leaving the recent list, the audio input names,
    // displayAudioWindowAtStartup and prefsFileExists as they are.
    saveDocWinPosition = false;
    saveLibWinPosition = false;
    saveLibWinSize = false;
    libWinHeight = 387;
    defaultEngineer = "Not specified";
    displayLibAtStartup = false;
    docStartupAction = 1;
    appearanceColors = false;
    blackKeySelColor = {121, 121, 221};
    whiteKeySelColor = {187, 187, 255};
    baseKeyColor = {255, 0, 0};
    themeName = "Default";
    displayHelpText = false;
    removalWarning = true;
    keyOctaveNumbersOn = true;
    saveAudioWinPosition = false;
    sampleUsedTextColor = kDefaultSampleUsedColor;
    octaveLabel = 2;

    // With the default ScreenMetrics (menu bar 0, width 1024, available height 768) the document
    // window goes to 2, 25, the library window to 1024 - 225 - 2 = 797, 15, and the audio window
    // to 512 - 248 = 264, 623.
    docWinLeft = docSideAllowance + 2;
    docWinTop = m_screen.menuBarHeight + docTitleAllowance + 2;
    libWinLeft = m_screen.screenWidth - (225 + 2 * libSideAllowance) - 2;
    libWinTop = m_screen.menuBarHeight + libTitleAllowance + 2;
    audioWinLeft = m_screen.screenWidth / 2 - 248;
    audioWinTop = m_screen.availableHeight - 145;
}

VNColor VNPrefsClass::GetThemeColor(int32_t brush) const
{
    VNLogAction("VNPrefsClass Method: GetThemeColor");
    uint16_t r = 0, g = 0, b = 0;
    // A missing theme and a brush the theme can't give both end as black, so a caller can't tell
    // them from a brush that really is black.
    if (!m_theme || !m_theme->brushColor(brush, r, g, b))
        return {0, 0, 0};
    // Scales 16 bits to 8 with rounding: 65535 is 255 * 257, so dividing by 257 maps the full
    // range, and adding 128 first rounds to the nearest. 65535 gives 255, 385 gives 1 and 386
    // gives 2.
    auto to8 = [](uint16_t c) { return (static_cast<int>(c) + 128) / 257; };
    return {to8(r), to8(g), to8(b)};
}

std::string VNPrefsClass::GetThemeColorName(int32_t number) const
{
    VNLogAction("VNPrefsClass Method: GetThemeColorName");
    // The range check must come before the cast below, where 0 or a negative number would turn
    // into a huge index.
    if (number < 1 || number > kVariationCount)
        return "Default";
    return kVariations[static_cast<size_t>(number - 1)].name;
}

std::string VNPrefsClass::GetThemeName(const VNColor& color) const
{
    VNLogAction("VNPrefsClass Method: GetThemeName");
    // Needs an exact match in all three components; a colour one step off any row gives "Default".
    // Should two rows share a colour, the earlier one names it.
    for (const Variation& v : kVariations)
        if (v.color == color)
            return v.name;
    return "Default";
}

VNColor VNPrefsClass::GetTextHighlightColor() const
{
    // Unlike GetThemeColor(), this takes the theme's colour as it comes, with no scaling from 16
    // bits.
    return m_theme ? m_theme->highlightColor() : VNColor{};
}

VNColor VNPrefsClass::GetVariationColorComponents(int32_t number) const
{
    VNLogAction("VNPrefsClass Method: GetVariationColorComponents");
    // Takes the same numbers as GetThemeColorName(), but a number outside 1 to 21 gives a real
    // colour here while the name there is "Default". Number 0 gives 102, 102, 204, and number 4
    // gives Crimson's 204, 51, 51.
    if (number < 1 || number > kVariationCount)
        return kOutsideTableColor;
    return kVariations[static_cast<size_t>(number - 1)].color;
}
