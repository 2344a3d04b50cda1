// What the Build command and the Build window decide without a window: the window's settings
// filled from and stored into a document, the change test, and where the save dialog opens.
#include <gtest/gtest.h>

#include "engine/build/buildform.h"
#include "engine/build/destinationchoice.h"
#include "engine/document/document.h"
#include "engine/platform/services.h"
#include "engine/platform/specialfolders.h"
#include "support/banktestdocument.h"
#include "support/testpaths.h"

namespace {

namespace fs = std::filesystem;

// Two separate parts are tested, both on plain values. The BuildForm tests turn stored settings,
// which are all text, into the typed values of the window and back, and use snapshots to tell
// whether anything changed. The DestinationTest cases put fake special folders inside a temporary
// directory and check which item, folder and note chooseDestination returns. What joins the parts
// is the destination index: the form keeps it as a number, the settings as text, and
// chooseDestination takes it to find a folder.
TEST(BuildForm, ANewDocumentsSettingsFillTheWindowAsDesigned)
{
    DocBuildSettings fresh;
    fresh.docBuildFontBankName = "untitled";
    const BuildForm f = BuildForm::fromSettings(fresh, "Ada");
    EXPECT_EQ(f.bankName, "untitled");
    EXPECT_EQ(f.engineer, "Ada");
    EXPECT_EQ(f.comments, "");
    EXPECT_TRUE(f.soundFont);
    EXPECT_EQ(f.dlsLevelIndex, 0);
    EXPECT_EQ(f.dlsLevel(), 2);
    EXPECT_TRUE(f.appendExtension);
    EXPECT_TRUE(f.setCreator);
    EXPECT_EQ(f.destination, 0);
    EXPECT_TRUE(f.dismiss);
    EXPECT_EQ(f.toSettings(), [&] {
        DocBuildSettings s = fresh;
        s.docBankEngineer = "Ada";
        return s;
    }());
}

TEST(BuildForm, EachSettingsTextShowsAsItsRuleSays)
{
    // A stored name wins over the preference, and an empty one falls back to it. A preference of
    // "not specified", in whatever mix of capitals, counts as no name and shows nothing.
    struct EngineerCase {
        std::string stored, preference, shown;
    } engineers[] = {
        {"", "Not Specified", ""}, {"", "Not specified", ""}, {"", "NOT SPECIFIED", ""},
        {"", "Ada", "Ada"},        {"Bo", "Ada", "Bo"},
    };
    for (const auto& c : engineers) {
        DocBuildSettings s;
        s.docBankEngineer = c.stored;
        EXPECT_EQ(BuildForm::fromSettings(s, c.preference).engineer, c.shown) << c.stored << "/" << c.preference;
    }
    // Just "0" selects SoundFont and just "1" ticks a box, so "00" and "1 " do neither. The pop-up
    // texts are read as numbers up to the first other character: "1.9" gives 1 and "3 " gives 3.
    // Text without a number, and numbers past the last item such as level 5 or destination 10,
    // fall back to item 0.
    struct PopupCase {
        std::string format, level, destination, flag;
        bool soundFont;
        int levelIndex, destinationIndex;
        bool checked;
    } popups[] = {
        {"0", "1", "7", "1", true, 1, 7, true},      {"1", "0", "9", "0", false, 0, 9, false},
        {"", "", "", "", false, 0, 0, false},        {"x", "abc", "Logic", "yes", false, 0, 0, false},
        {"00", "5", "10", "1 ", false, 0, 0, false}, {"0", "1.9", "3 ", "1", true, 1, 3, true},
    };
    for (const auto& c : popups) {
        DocBuildSettings s;
        s.docBuildTargetFormat = c.format;
        s.docBuildDLSPopupMenu = c.level;
        s.docBuildPopupMenu1 = c.destination;
        // The three boxes follow the same rule, so one text serves them all.
        s.docBuildFileextensioncheckbox = s.docBuildCheckBox2 = s.docBuildDismissCheckBox = c.flag;
        const BuildForm f = BuildForm::fromSettings(s, "");
        SCOPED_TRACE(c.format + "/" + c.level + "/" + c.destination + "/" + c.flag);
        EXPECT_EQ(f.soundFont, c.soundFont);
        EXPECT_EQ(f.dlsLevelIndex, c.levelIndex);
        EXPECT_EQ(f.destination, c.destinationIndex);
        EXPECT_EQ(f.appendExtension, c.checked);
        EXPECT_EQ(f.setCreator, c.checked);
        EXPECT_EQ(f.dismiss, c.checked);
    }
}

TEST(BuildForm, StoredSettingsComeBackAsTheWindowShowedThem)
{
    BuildForm f;
    f.bankName = "Bank";
    f.engineer = "Eng";
    f.comments = "line one\nline two";
    f.soundFont = false;
    f.dlsLevelIndex = 1;
    f.appendExtension = false;
    f.setCreator = false;
    f.destination = 8;
    f.dismiss = false;
    const DocBuildSettings s = f.toSettings();
    EXPECT_EQ(s.docBuildTargetFormat, "1");
    EXPECT_EQ(s.docBuildDLSPopupMenu, "1");
    EXPECT_EQ(s.docBuildFileextensioncheckbox, "0");
    EXPECT_EQ(s.docBuildCheckBox2, "0");
    EXPECT_EQ(s.docBuildPopupMenu1, "8");
    EXPECT_EQ(s.docBuildDismissCheckBox, "0");
    // The preference differs from the stored engineer on purpose: "Eng" has to come back, not
    // "Other".
    const BuildForm back = BuildForm::fromSettings(s, "Other");
    EXPECT_EQ(back.snapshot(), f.snapshot());
    // Compared on its own because the snapshot does not contain it.
    EXPECT_EQ(back.dismiss, f.dismiss);
}

TEST(BuildForm, TheChangeTestIgnoresTheDismissalBoxAndAnEmptySnapshot)
{
    BuildForm f;
    const auto opening = f.snapshot();
    // The eight entries match the form's values without the dismissal box.
    ASSERT_EQ(opening.size(), 8u);
    EXPECT_FALSE(f.changedFrom(opening));
    f.dismiss = false;
    EXPECT_FALSE(f.changedFrom(opening));
    f.destination = 3;
    EXPECT_TRUE(f.changedFrom(opening));
    // An empty snapshot means there is nothing to compare with, so even a form that was altered
    // counts as unchanged.
    EXPECT_FALSE(f.changedFrom({}));
    // A fresh form, so that the bank name alone makes the difference.
    BuildForm named;
    named.bankName = "B";
    EXPECT_TRUE(named.changedFrom(opening));
}

class DestinationTest : public ::testing::Test {
protected:
    // The services take the fake folders before their paths are filled in. That works because both
    // hold the same object, and because the member order below builds folders ahead of services.
    // Of the paths set here, just the desktop is created on disk.
    DestinationTest() : services(platform::Services{.specialFolders = folders})
    {
        folders->userSoundBanksPath = dir / "sounds" / "sf2";
        folders->systemSoundBanksPath = dir / "system" / "sf2";
        folders->desktopPath = dir / "Desktop";
        folders->documentsPath = dir / "Documents";
        folders->applicationDataPath = dir / "data";
        fs::create_directories(dir / "Desktop");
    }
    testsupport::TempDir dir;
    std::shared_ptr<platform::FakeSpecialFolders> folders = std::make_shared<platform::FakeSpecialFolders>();
    platform::ScopedServices services;
};

TEST_F(DestinationTest, OtherApplicationsWithoutAFolderUseTheUsersSoundBanksAndSaySo)
{
    // The folders for these items do not exist in the fixture, so the index falls back to 0 and
    // the note must name both the item asked for and the one used instead.
    for (int index : {5, 7, 8, 9}) {
        const DestinationChoice c = chooseDestination(index);
        SCOPED_TRACE(index);
        EXPECT_EQ(c.index, 0);
        EXPECT_EQ(c.folder, dir / "sounds" / "sf2");
        EXPECT_NE(c.note.find(BuildForm::kDestinationItems[size_t(index)]), std::string::npos) << c.note;
        EXPECT_NE(c.note.find("User Sound Banks"), std::string::npos) << c.note;
    }
}

TEST_F(DestinationTest, AFolderThatExistsIsUsedAsItIs)
{
    // With this folder in place, item 8 keeps its own index and needs no note, unlike in the test
    // before.
    fs::create_directories(dir / "data" / "Logic" / "Sampler Instruments");
    DestinationChoice c = chooseDestination(8);
    EXPECT_EQ(c.index, 8);
    EXPECT_EQ(c.folder, dir / "data" / "Logic" / "Sampler Instruments");
    EXPECT_EQ(c.note, "");

    c = chooseDestination(2);
    EXPECT_EQ(c.index, 2);
    EXPECT_EQ(c.folder, dir / "Desktop");
    EXPECT_EQ(c.note, "");
}

TEST_F(DestinationTest, ItemsStandingForTheUsersSoundBanksGetTheFolderMade)
{
    for (int index : {0, 4, 6}) {
        // Removed before each item, so that every one of the three has to create the folder itself
        // and cannot rely on the one before.
        fs::remove_all(dir / "sounds");
        const DestinationChoice c = chooseDestination(index);
        EXPECT_EQ(c.index, index);
        EXPECT_EQ(c.folder, dir / "sounds" / "sf2");
        EXPECT_TRUE(fs::is_directory(dir / "sounds" / "sf2"));
        EXPECT_EQ(c.note, "");
    }
    // Documents is not made: the dialog opens where the platform puts it.
    EXPECT_EQ(chooseDestination(3).folder, fs::path());
}

}
