#pragma once
// The application's preferences record and its file: key colours, octave labelling, default
// engineer, start-up action, window places and flags, plus the theme colour lookups. GUI-free:
// the appearance colours come through a ThemeColorSource, the screen through ScreenMetrics.
#include "engine/platform/readresult.h"
#include "gui/app/recentdocuments.h"
#include "gui/controls/vncolor.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

class ThemeColorSource;

// Why the preferences file gave nothing.
enum class PrefsStatus {
    Ok,
    NoFolder,   // there is no preferences folder
    Absent,     // no preferences file (or not a regular file)
    Unreadable, // it could not be opened or read
    Empty,      // it holds nothing
    TooLarge,   // it is larger than kMaxFileBytes, so taken as damaged
};
using PrefsResult = platform::ReadResult<PrefsStatus>;

// What the window-place defaults are computed from.
struct ScreenMetrics {
    int menuBarHeight = 0;
    int screenWidth = 1024;
    int availableHeight = 768;
};

class VNPrefsClass {
public:
    // File name inside the per-user preferences folder.
    static constexpr const char* kFileName = "Zelvarachord 1.6 Preferences";

    // Reads prefsFile, or takes the defaults when it gives nothing. recent is the recent-documents
    // list the record shares with the application: refilled by reading, written by SavePrefs
    // (null: the record keeps a list of its own). An empty prefsFile stands for "no preferences
    // folder". theme may be null (no appearance).
    VNPrefsClass(std::filesystem::path prefsFile, std::shared_ptr<RecentDocuments> recent,
                 const ThemeColorSource* theme, ScreenMetrics screen);

    // Reads the file into the record and the recent list; false when it gave nothing.
    bool ReadPrefs() { return bool(readPrefsFile()); }
    // ReadPrefs, telling why the file gave nothing.
    PrefsResult readPrefsFile();
    // Writes the whole record and the first ten recent items, replacing the file atomically.
    // False when nothing could be written (the old file then stays as it was).
    bool SavePrefs();
    void InitDefaults();

    // Theme colours and the table of 21 named variations.
    VNColor GetThemeColor(int32_t brush) const;
    std::string GetThemeColorName(int32_t number) const;
    std::string GetThemeName(const VNColor& color) const;
    // The system's text highlight colour; black without an appearance.
    VNColor GetTextHighlightColor() const;
    VNColor GetVariationColorComponents(int32_t number) const;

    // The file's text for the current record and recent list (what SavePrefs writes).
    std::string fileText() const;
    // Sets the record and the recent list from a file's text (ReadPrefs' step after reading).
    void readFromText(const std::string& text);
    const std::filesystem::path& prefsFile() const { return m_prefsFile; }
    RecentDocuments& recentDocuments() const { return *m_recent; }

    static constexpr int kMaxRecentItems = static_cast<int>(RecentDocuments::kMaxItems);
    // A larger preferences file is taken as damaged and not read.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1024} * 1024;
    static constexpr int kVariationCount = 21;

    bool saveDocWinPosition = false;
    bool saveLibWinPosition = false;
    bool saveLibWinSize = false;
    int32_t docWinLeft = 0;
    int32_t docWinTop = 0;
    int32_t libWinLeft = 0;
    int32_t libWinTop = 0;
    int32_t libWinHeight = 0;
    std::string defaultEngineer;
    bool displayLibAtStartup = false;
    int32_t docStartupAction = 0;
    bool appearanceColors = false;
    VNColor blackKeySelColor;
    VNColor whiteKeySelColor;
    VNColor baseKeyColor;
    std::string themeName;
    bool prefsFileExists = false;
    bool displayHelpText = false;
    bool removalWarning = false;
    bool keyOctaveNumbersOn = false;
    bool displayAudioWindowAtStartup = false;
    int32_t audioWinLeft = 0;
    int32_t audioWinTop = 0;
    bool saveAudioWinPosition = false;
    std::string audioInputDevice;
    std::string audioInputSource;
    VNColor sampleUsedTextColor;
    int32_t octaveLabel = 0;

private:
    std::filesystem::path m_prefsFile;
    std::shared_ptr<RecentDocuments> m_recent;
    const ThemeColorSource* m_theme;
    ScreenMetrics m_screen;
};
