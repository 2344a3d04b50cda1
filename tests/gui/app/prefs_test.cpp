// The preferences record and file: defaults, the exact file text, read rules, the appearance
// colours, recent documents, atomic saving; and the theme colour lookups.
#include "appfixture.h"
#include "gui/app/vnprefsclass.h"
#include "gui/controls/palettethemecolors.h"

#include <gtest/gtest.h>

using namespace apptest;

namespace {

// Answers for brushes 19 and 23 only. Any other number returns false and leaves the outputs
// untouched, which is how a source says it has no such colour.
class FixedTheme : public ThemeColorSource {
public:
    bool brushColor(int32_t brush, uint16_t& r, uint16_t& g, uint16_t& b) const override
    {
        if (brush == 19) {
            // Brush components have 16 bits. Multiples of 257 scale to 8 bits without rounding:
            // 65535 is 257 * 255, so these three become 255, 0 and 100.
            r = 65535, g = 0, b = 257 * 100;
            return true;
        }
        if (brush == 23) {
            r = 257 * 10, g = 257 * 20, b = 257 * 30;
            return true;
        }
        return false;
    }
    // Already in 8-bit components, unlike the brushes, so no scaling applies.
    VNColor highlightColor() const override { return {200, 210, 220}; }
};

class PrefsTest : public ::testing::Test {
protected:
    // Construction reads the file, so a second call to make() acts like a restart of the program.
    // Each record shares the same recent list and borrows the theme, which the fixture keeps alive
    // longer than the test's locals.
    VNPrefsClass make() { return VNPrefsClass(file, recent, &theme, {24, 1280, 776}); }

    // Must stay above file: members are initialised in declaration order and the path is built
    // from this folder.
    testsupport::TempDir dir;
    fs::path file = dir / "Zelvarachord 1.6 Preferences";
    std::shared_ptr<RecentDocuments> recent = std::make_shared<RecentDocuments>();
    FixedTheme theme;
};

TEST_F(PrefsTest, NoFileGivesDefaultsAndEmptyRecentList)
{
    // An entry from earlier shows that loading replaces the recent list instead of adding to it.
    recent->record("/stale");
    VNPrefsClass p = make();
    EXPECT_FALSE(p.prefsFileExists);
    EXPECT_TRUE(recent->empty());
    EXPECT_EQ(p.docStartupAction, 1);
    EXPECT_EQ(p.defaultEngineer, "Not specified");
    EXPECT_EQ(p.themeName, "Default");
    EXPECT_EQ(p.blackKeySelColor, (VNColor{121, 121, 221}));
    EXPECT_EQ(p.whiteKeySelColor, (VNColor{187, 187, 255}));
    EXPECT_EQ(p.baseKeyColor, (VNColor{255, 0, 0}));
    EXPECT_EQ(p.sampleUsedTextColor, (VNColor{0, 75, 255}));
    EXPECT_EQ(p.octaveLabel, 2);
    EXPECT_TRUE(p.removalWarning);
    EXPECT_TRUE(p.keyOctaveNumbersOn);
    EXPECT_FALSE(p.appearanceColors);
    // Window places from the screen: 1280 wide, 776 available, a 24-pixel top panel.
    EXPECT_EQ(p.docWinLeft, 2);
    // The top panel's height is added to a fixed offset: 24 + 25 = 49.
    EXPECT_EQ(p.docWinTop, 24 + 25);
    EXPECT_EQ(p.libWinLeft, 1280 - 227);
    EXPECT_EQ(p.libWinTop, 24 + 15);
    EXPECT_EQ(p.libWinHeight, 387);
    // Placed from the middle of the screen: half of 1280 is 640, less 248 gives 392.
    EXPECT_EQ(p.audioWinLeft, 640 - 248);
    EXPECT_EQ(p.audioWinTop, 776 - 145);
}

TEST_F(PrefsTest, EmptyFileGivesDefaultsButCountsAsFound)
{
    writeFile(file, "");
    VNPrefsClass p = make();
    // An empty file yields the same defaults as no file; only this flag tells the two apart.
    EXPECT_TRUE(p.prefsFileExists);
    EXPECT_EQ(p.docStartupAction, 1);
    EXPECT_EQ(p.themeName, "Default");
}

TEST_F(PrefsTest, ReadingSaysWhyTheFileGaveNothing)
{
    VNPrefsClass p = make();
    // Reading can be repeated on one record, and each call reports the state of the file at that
    // moment.
    EXPECT_EQ(p.readPrefsFile().status, PrefsStatus::Absent);
    writeFile(file, "");
    EXPECT_EQ(p.readPrefsFile().status, PrefsStatus::Empty);
    // The plain bool form: an empty file counts as nothing read.
    EXPECT_FALSE(p.ReadPrefs());
    writeFile(file, "ThemeName:Teal\n");
    const PrefsResult read = p.readPrefsFile();
    // The result converts to true on success, and then carries no message.
    EXPECT_TRUE(read);
    EXPECT_TRUE(read.message.empty());
    EXPECT_EQ(p.themeName, "Teal");
    fs::remove(file);
    // A folder that bears the file's name is treated like no file at all.
    fs::create_directory(file);
    EXPECT_EQ(p.readPrefsFile().status, PrefsStatus::Absent);
    // An empty path means there is no place for preferences. The recent list and the theme may
    // both be null.
    VNPrefsClass noFolder({}, nullptr, nullptr, {});
    const PrefsResult none = noFolder.readPrefsFile();
    EXPECT_EQ(none.status, PrefsStatus::NoFolder);
    EXPECT_FALSE(none.message.empty());
}

TEST_F(PrefsTest, SavedFileHasEveryKeyInOrder)
{
    // The files have to exist, because fs::canonical throws for a path it cannot resolve.
    writeFile(dir / "a.zl", "x");
    writeFile(dir / "b.zl", "x");
    VNPrefsClass p = make();
    recent->record(fs::canonical(dir / "a.zl"));
    recent->record(fs::canonical(dir / "b.zl"));
    p.defaultEngineer = "Ana";
    ASSERT_TRUE(p.SavePrefs());
    // The whole text is compared, so a renamed, moved or dropped key fails the test. Empty values
    // still get their line, as with AudioInputDevice: a record is read back without defaults for
    // absent keys.
    const std::string expected = "AppearanceColors:False\n"
                                 "SampleUsedTextColorRed:0\nSampleUsedTextColorGreen:75\nSampleUsedTextColorBlue:255\n"
                                 "BaseKeyColorRed:255\nBaseKeyColorGreen:0\nBaseKeyColorBlue:0\n"
                                 "BlackKeySelectionColorRed:121\nBlackKeySelectionColorGreen:121\n"
                                 "BlackKeySelectionColorBlue:221\n"
                                 "DefaultEngineer:Ana\n"
                                 "DisplayHelpText:False\nRemovalWarning:True\nDisplayLibraryAtStartup:False\n"
                                 "DisplayAudioEditWindowAtStartup:False\nDocumentStartupAction:1\n"
                                 "DocumentWindowLeft:2\nDocumentWindowTop:49\nLibraryWindowHeight:387\n"
                                 "LibraryWindowLeft:1053\nLibraryWindowTop:39\nAudioEditWindowLeft:392\n"
                                 "AudioEditWindowTop:631\nAudioInputDevice:\nAudioInputSource:\n"
                                 "SaveDocumentWindowPosition:False\nSaveLibraryWindowPosition:False\n"
                                 "SaveAudioEditWindowPosition:False\nSaveLibraryWindowSize:False\n"
                                 "ThemeName:Default\n"
                                 "WhiteKeySelectionColorRed:187\nWhiteKeySelectionColorGreen:187\n"
                                 "WhiteKeySelectionColorBlue:255\n"
                                 "KeyboardOctaveNumberingOn:True\noctaveLabel:2\n"
                                 "recentItem0:" +
                                 recent->items()[0].string() + "\nrecentItem1:" + recent->items()[1].string() + "\n";
    EXPECT_EQ(readFile(file), expected);
}

TEST_F(PrefsTest, WriteThenReadGivesTheSameRecord)
{
    writeFile(dir / "doc one", "x");
    VNPrefsClass p = make();
    recent->record(fs::canonical(dir / "doc one"));
    p.saveDocWinPosition = true;
    // A window may stand left of the main screen, so the minus sign has to survive the round trip.
    p.docWinLeft = -40;
    p.docWinTop = 77;
    p.defaultEngineer = "Zoë Ångström";
    p.docStartupAction = 2;
    p.blackKeySelColor = {1, 2, 3};
    p.whiteKeySelColor = {4, 5, 6};
    p.baseKeyColor = {7, 8, 9};
    p.sampleUsedTextColor = {10, 11, 12};
    p.themeName = "Teal";
    p.displayHelpText = true;
    p.removalWarning = false;
    p.keyOctaveNumbersOn = false;
    p.audioInputDevice = "Built-in";
    p.octaveLabel = 1;
    ASSERT_TRUE(p.SavePrefs());
    // A copy, because the next make() refills the shared list from the file.
    const std::vector<fs::path> savedRecent = recent->items();

    VNPrefsClass q = make();
    EXPECT_TRUE(q.prefsFileExists);
    // Comparing the generated texts covers every saved setting at once; the checks below confirm a
    // few of them directly.
    EXPECT_EQ(q.fileText(), p.fileText());
    EXPECT_EQ(recent->items(), savedRecent);
    EXPECT_EQ(q.defaultEngineer, "Zoë Ångström");
    EXPECT_EQ(q.docWinLeft, -40);
    EXPECT_EQ(q.octaveLabel, 1);
}

// Each case: the file's text, then what one property reads as.
TEST_F(PrefsTest, ReadRules)
{
    // Each check gets a record freshly built from its text. Integers too large for 32 bits stop at
    // the limit: 99999999999 reads as INT32_MAX.
    struct Case {
        const char* text;
        std::function<void(const VNPrefsClass&)> check;
    };
    const Case cases[] = {
        // Missing keys read as empty values, not as defaults.
        {"AppearanceColors:False\n",
         [](auto& p) {
             EXPECT_EQ(p.themeName, "");
             // Compare with no file at all, where this value is 2, the start-up action 1 and the
             // removal warning on.
             EXPECT_EQ(p.octaveLabel, 0);
             EXPECT_FALSE(p.removalWarning);
             EXPECT_EQ(p.docStartupAction, 0);
             EXPECT_EQ(p.baseKeyColor, (VNColor{0, 0, 0}));
         }},
        // A file from before the sample-used colour: that colour alone takes its default.
        {"ThemeName:Gold\n",
         [](auto& p) {
             // The default applies only while none of the three component keys is present.
             EXPECT_EQ(p.sampleUsedTextColor, (VNColor{0, 75, 255}));
         }},
        {"SampleUsedTextColorRed:9\n",
         [](auto& p) {
             // One component key is enough to switch the default off; the two absent ones then
             // read as 0.
             EXPECT_EQ(p.sampleUsedTextColor, (VNColor{9, 0, 0}));
         }},
        // The first occurrence wins.
        {"ThemeName:Gold\nThemeName:Teal\n", [](auto& p) { EXPECT_EQ(p.themeName, "Gold"); }},
        // A key inside a typed text never stands in for that setting.
        {"DefaultEngineer:x ThemeName:Evil\nThemeName:Gold\n",
         [](auto& p) {
             // A key counts only at the start of a line, so the typed text stays whole and the
             // real ThemeName line is the one that is used.
             EXPECT_EQ(p.defaultEngineer, "x ThemeName:Evil");
             EXPECT_EQ(p.themeName, "Gold");
         }},
        // Booleans: only True; integers: leading number, 0 otherwise; components clamped.
        {"RemovalWarning:true\nDisplayHelpText:True\n",
         [](auto& p) {
             EXPECT_FALSE(p.removalWarning);
             EXPECT_TRUE(p.displayHelpText);
         }},
        {"DocumentWindowLeft:-12px\nDocumentWindowTop:abc\nBaseKeyColorRed:300\nBaseKeyColorGreen:-5\n",
         [](auto& p) {
             // Reading stops at the first character that is not part of the number, so "-12px"
             // gives -12 and "abc" gives 0. Colour components are held to 0 through 255: 300
             // becomes 255 and -5 becomes 0.
             EXPECT_EQ(p.docWinLeft, -12);
             EXPECT_EQ(p.docWinTop, 0);
             EXPECT_EQ(p.baseKeyColor, (VNColor{255, 0, 0}));
         }},
        {"DocumentWindowLeft:99999999999\n", [](auto& p) { EXPECT_EQ(p.docWinLeft, INT32_MAX); }},
        // A value ends at the line end (CR LF too); unknown lines are ignored.
        {"junk\r\nDefaultEngineer:Ana\r\nThemeName:Rose",
         [](auto& p) {
             // The carriage return is not part of the value. The last line counts even though no
             // line end follows it.
             EXPECT_EQ(p.defaultEngineer, "Ana");
             EXPECT_EQ(p.themeName, "Rose");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeFile(file, c.text);
        VNPrefsClass p = make();
        c.check(p);
    }
}

// A typed engineer name once carried a line end into the file and set the start-up action.
TEST_F(PrefsTest, LineEndsInValuesNeverReachTheFile)
{
    writeFile(dir / "plain", "x");
    writeFile(dir / "two\nlines", "x");
    VNPrefsClass p = make();
    // Values are cut at their first line end. Written whole, the second part would become a line
    // of its own ahead of the real DocumentStartupAction, and since the first occurrence wins, 2
    // would replace 0.
    p.defaultEngineer = "Ann\nDocumentStartupAction:2";
    // A carriage return ends the value as well, so "Teal" is all that is kept.
    p.themeName = "Teal\r\nThemeName:Evil";
    p.docStartupAction = 0;
    // Put in front of the usable path so that leaving it out must also renumber: plain is expected
    // as recentItem0, not recentItem1.
    recent->append(fs::canonical(dir / "two\nlines"));
    recent->append(fs::canonical(dir / "plain"));
    ASSERT_TRUE(p.SavePrefs());
    const std::string text = readFile(file);
    EXPECT_NE(text.find("DefaultEngineer:Ann\n"), std::string::npos);
    EXPECT_EQ(text.find("lines"), std::string::npos) << "a recent path with a line end is left out";
    EXPECT_NE(text.find("recentItem0:" + fs::canonical(dir / "plain").string() + "\n"), std::string::npos);

    VNPrefsClass again = make();
    EXPECT_EQ(again.docStartupAction, 0);
    EXPECT_EQ(again.defaultEngineer, "Ann");
    EXPECT_EQ(again.themeName, "Teal");
    EXPECT_EQ(recent->items(), (std::vector<fs::path>{fs::canonical(dir / "plain")}));
}

TEST_F(PrefsTest, AnOversizedFileIsDamagedGivesTheDefaultsAndIsNamedInTheSessionLog)
{
    testsupport::ScopedXdgHome home;
    // The first line has 24 bytes, so the text exceeds the bound by exactly that much. Its valid
    // setting shows that an oversized file is refused as a whole and not read up to the limit.
    std::string text = "DocumentStartupAction:2\n" + std::string(VNPrefsClass::kMaxFileBytes, '\n');
    writeFile(file, text);
    VNPrefsClass p = make();
    EXPECT_EQ(p.docStartupAction, 1) << "defaults, not the first line";
    EXPECT_TRUE(p.prefsFileExists);
    EXPECT_EQ(p.readPrefsFile().status, PrefsStatus::TooLarge);
    // The preferences are read before the session log opens; the notice follows its opening.
    VNSetupLogFile();
    const auto logFile = VNGlobals::instance().logFile();
    ASSERT_TRUE(logFile);
    EXPECT_NE(readFile(*logFile).find("Notice: The preferences file is larger than 1 MB"), std::string::npos);

    // Just under the bound the file is read, blank lines and all.
    text.resize(VNPrefsClass::kMaxFileBytes);
    writeFile(file, text);
    EXPECT_EQ(make().docStartupAction, 2);
}

TEST_F(PrefsTest, AppearanceColorsReplaceTheStoredKeyColoursAndAreSavedSo)
{
    writeFile(file, "AppearanceColors:True\nBaseKeyColorRed:1\nBlackKeySelectionColorRed:2\n"
                    "WhiteKeySelectionColorRed:3\n");
    VNPrefsClass p = make();
    // The theme's brush 19 supplies the black key colour: 65535, 0 and 25700 divided by 257 give
    // 255, 0 and 100. Brush 23 supplies the base key, and the highlight colour the white keys.
    EXPECT_EQ(p.blackKeySelColor, (VNColor{255, 0, 100}));
    EXPECT_EQ(p.baseKeyColor, (VNColor{10, 20, 30}));
    EXPECT_EQ(p.whiteKeySelColor, (VNColor{200, 210, 220}));
    ASSERT_TRUE(p.SavePrefs());
    const std::string text = readFile(file);
    // Saving writes the colours in use, so the stored 2 for this component is overwritten by 255.
    EXPECT_NE(text.find("BlackKeySelectionColorRed:255\n"), std::string::npos);
    EXPECT_NE(text.find("BaseKeyColorGreen:20\n"), std::string::npos);
    EXPECT_NE(text.find("WhiteKeySelectionColorBlue:220\n"), std::string::npos);
}

TEST_F(PrefsTest, RecentItemsDropMissingFilesAndSaveWithoutGaps)
{
    for (const char* n : {"a", "c", "d"})
        writeFile(dir / n, "x");
    std::string text = "ThemeName:Default\n";
    text += "recentItem0:" + (dir / "a").string() + "\n";
    // This file is not created, and the numbers 2 and 4 to 8 do not occur at all. Reading must go
    // on past both kinds of gap.
    text += "recentItem1:" + (dir / "b-deleted").string() + "\n";
    text += "recentItem3:" + (dir / "c").string() + "\n";
    text += "recentItem9:" + (dir / "d").string() + "\n";
    writeFile(file, text);
    VNPrefsClass p = make();
    ASSERT_EQ(recent->size(), 3u);
    EXPECT_EQ(recent->items()[0].filename(), "a");
    EXPECT_EQ(recent->items()[1].filename(), "c");
    EXPECT_EQ(recent->items()[2].filename(), "d");
    ASSERT_TRUE(p.SavePrefs());
    const std::string saved = readFile(file);
    // Saved numbers follow the position in the list, so c moves from 3 to 1 and d from 9 to 2.
    EXPECT_NE(saved.find("recentItem1:" + fs::canonical(dir / "c").string() + "\n"), std::string::npos);
    EXPECT_NE(saved.find("recentItem2:" + fs::canonical(dir / "d").string() + "\n"), std::string::npos);
    EXPECT_EQ(saved.find("recentItem3:"), std::string::npos);
}

TEST_F(PrefsTest, OnlyTheFirstTenRecentItemsAreSaved)
{
    VNPrefsClass p = make();
    // These paths do not exist: append() takes them unchecked, and files that are gone are dropped
    // on reading. Appending keeps doc0 to doc9 as the first ten.
    for (int i = 0; i < 12; ++i)
        recent->append(dir / ("doc" + std::to_string(i)));
    const std::string text = p.fileText();
    EXPECT_NE(text.find("recentItem9:" + (dir / "doc9").string() + "\n"), std::string::npos);
    EXPECT_EQ(text.find("doc10"), std::string::npos);
}

TEST_F(PrefsTest, PermissionDeniedSaveReportsFalseAndKeepsTheOldFile)
{
    // Root is not bound by the permission bits, so the save would succeed and prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into any folder"; // scripts/test reruns it unprivileged
    writeFile(file, "ThemeName:Gold\n");
    VNPrefsClass p = make();
    p.themeName = "Teal";
    // Only the folder loses its write permission; the file itself stays writable. Overwriting in
    // place would therefore still work, while a save that puts a new file into the folder fails
    // and leaves the old text.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const bool saved = p.SavePrefs();
    // Restored before any check, so that the temporary folder can be cleared away whatever the
    // outcome.
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(file), "ThemeName:Gold\n");
}

TEST_F(PrefsTest, SavingWithoutAFolderReportsFalse)
{
    VNPrefsClass noFolder({}, nullptr, nullptr, {});
    EXPECT_FALSE(noFolder.SavePrefs());
}

TEST(ThemeColours, VariationTable)
{
    VNPrefsClass p({}, nullptr, nullptr, {});
    EXPECT_EQ(p.GetThemeName({119, 119, 119}), "Silver");
    EXPECT_EQ(p.GetThemeName({0, 0, 0}), "Black and White");
    EXPECT_EQ(p.GetThemeName({0, 153, 204}), "Turquoise");
    // Matching is exact: variation 9 is (102, 102, 204), and one step more in blue already gives
    // "Default".
    EXPECT_EQ(p.GetThemeName({102, 102, 205}), "Default");
    EXPECT_EQ(p.GetThemeColorName(9), "Lavendar");
    // Numbers outside 1 to 21 borrow the colour of variation 9 but not its name, which is
    // "Lavendar" in the table.
    for (int n : {0, 22, -3}) {
        EXPECT_EQ(p.GetThemeColorName(n), "Default");
        EXPECT_EQ(p.GetVariationColorComponents(n), p.GetVariationColorComponents(9));
    }
    EXPECT_EQ(p.GetVariationColorComponents(9), (VNColor{102, 102, 204}));
    // Round trip over the whole table: looking up each variation's colour must lead back to that
    // variation's name.
    for (int n = 1; n <= 21; ++n)
        EXPECT_EQ(p.GetThemeName(p.GetVariationColorComponents(n)), p.GetThemeColorName(n)) << n;
    // Without an appearance the brushes give black.
    EXPECT_EQ(p.GetThemeColor(19), (VNColor{0, 0, 0}));
}

TEST(ThemeColours, BrushComponentsAreScaledFromSixteenBits)
{
    QPalette palette;
    // Set as 16-bit values to test the scaling: 32896 is 257 * 128 and so becomes 128.
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor::fromRgba64(65535, 0, 32896));
    palette.setColor(QPalette::Active, QPalette::Link, QColor(10, 20, 30));
    palette.setColor(QPalette::Active, QPalette::Base, QColor(255, 255, 255));
    PaletteThemeColors theme(palette);
    VNPrefsClass p({}, nullptr, &theme, {});
    // The palette source maps brush 19 to Highlight and 23 to Link. It has no answer for brush 5,
    // which therefore gives black.
    EXPECT_EQ(p.GetThemeColor(19), (VNColor{255, 0, 128}));
    EXPECT_EQ(p.GetThemeColor(23), (VNColor{10, 20, 30}));
    EXPECT_EQ(p.GetThemeColor(5), (VNColor{0, 0, 0}));
    // Halfway between Highlight and Base, with halves rounded up: (0 + 255) / 2 = 127.5 gives 128,
    // and (128 + 255) / 2 = 191.5 gives 192.
    EXPECT_EQ(theme.highlightColor(), (VNColor{255, 128, 192}));
    EXPECT_EQ(toQColor(VNColor{1, 2, 3}), QColor(1, 2, 3));
}

}
