// The import commands: which road each takes with and without Shift, the open dialog's refusal
// list, and the batch the automated road hands to its sheet.
#include "importfixture.h"

#include "gui/audioimport/vnnavclass.h"

#include <gtest/gtest.h>

using namespace importtest;

namespace {

// Adds nothing to the fixture. It only names the group of tests that start an import from a
// command instead of a drop.
class Commands : public ImportFixture {};

TEST_F(Commands, ShiftChoosesTheAutomatedRoadWhenTheCommandRuns)
{
    // C, A, B is not alphabetical, so a result kept in the dialog's order cannot be mistaken for a
    // sorted one (A, B, C).
    chosen = {source("C.wav", 0.1, 44100, 440), source("A.wav", 0.1, 44100, 440), source("B.wav", 0.1, 44100, 440)};
    auto w = openWindow();
    struct Case {
        const char* what;
        std::function<void()> run;
        Qt::KeyboardModifiers held;
        bool automated;
        // Only checked on the plain road; in an automated case the value has no effect.
        bool addsToDocument;
    } cases[] = {
        {"Import (toolbar)", [&] { w->handlers.import->AddButton_Action(); }, Qt::NoModifier, false, true},
        {"Import (toolbar) with Shift", [&] { w->handlers.import->AddButton_Action(); }, Qt::ShiftModifier, true, true},
        {"Auto Import (toolbar)", [&] { w->handlers.import->AddButton2_Action(); }, Qt::NoModifier, true, true},
        {"Import Audio File (Library menu)", [&] { w->handlers.import->ImportSample(false, false); }, Qt::NoModifier,
         false, false},
        {"Import Samples with Automation", [&] { w->handlers.import->ImportSample(true, true); }, Qt::NoModifier, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one window and one library folder, so each starts by emptying both,
        // along with the record and the batch. The first case leaves three files, for instance,
        // and the second expects an empty library.
        for (const fs::path& f : platform::ResourceStore::list(libraryFolder))
            platform::ResourceStore::removeFile(f);
        w->document().clearRows();
        recorded = {};
        w->state.droppedSamples.clear();
        // The import asks the fixture for the modifiers when it needs them, so this must be set
        // before the command runs. The same AddButton_Action then gives the plain road in the
        // first case and the automated one in the second.
        modifiers = c.held;
        c.run();
        settle();
        if (c.automated) {
            // Nothing imported yet: the batch in the dialog's order, the paths sorted on their own.
            EXPECT_EQ(recorded.automationSheets, std::vector<bool>{false});
            EXPECT_EQ(w->state.droppedSamples, chosen);
            EXPECT_EQ(w->state.droppedSamplesPaths,
                      (std::vector<std::string>{(outside / "A.wav").string(), (outside / "B.wav").string(),
                                                (outside / "C.wav").string()}));
            EXPECT_TRUE(libraryNames().empty());
        } else {
            // Imported in the dialog's order.
            EXPECT_TRUE(recorded.automationSheets.empty());
            EXPECT_EQ(libraryNames(), (std::vector<std::string>{"A.wav", "B.wav", "C.wav"}));
            // The files reach the library either way; the flag decides whether rows follow. The
            // Library menu case therefore expects three files and no row.
            EXPECT_EQ(sampleNames(*w), c.addsToDocument ? (std::vector<std::string>{"C.wav", "A.wav", "B.wav"})
                                                        : std::vector<std::string>{});
            EXPECT_TRUE(sheetGone(*w));
        }
    }
}

TEST_F(Commands, TheLibraryPanelReadsShiftAsTheDialogCloses)
{
    chosen = {source("A.wav", 0.1, 44100, 440)};
    auto w = openWindow();
    // Held when the command ran, let go in the dialog: the plain road, into the library only.
    modifiers = Qt::ShiftModifier;
    // The scripted dialog calls this before it hands back the chosen files, so the change falls
    // between the start of the command and the end of the dialog.
    duringDialog = [&] { modifiers = Qt::NoModifier; };
    w->handlers.import->ButtonInput();
    settle();
    EXPECT_TRUE(recorded.automationSheets.empty());
    EXPECT_EQ(libraryNames(), std::vector<std::string>{"A.wav"});
    EXPECT_EQ(w->document().sampleRowCount(), 0);
    // Pressed in the dialog: the automated road.
    duringDialog = [&] { modifiers = Qt::ShiftModifier; };
    w->handlers.import->ButtonInput();
    // The record was not reset after the first run, which left it empty, so the single entry comes
    // from this second command.
    EXPECT_EQ(recorded.automationSheets, std::vector<bool>{false});
}

TEST_F(Commands, FilesTheImportCannotReadAreNamedAndLeftOut)
{
    const fs::path good = source("Good.aiff", 0.1, 44100, 440);
    const fs::path notes = outside / "notes.txt";
    libtest::writeBytes(notes, "a shopping list");
    const fs::path fake = outside / "Fake.mp3";
    // An audio extension on bytes that are not audio: a check of the name alone would let this
    // file through.
    libtest::writeBytes(fake, std::string(4000, 'x'));
    // A folder with a sound file's name, which has to be refused although its extension fits.
    fs::create_directory(outside / "Folder.wav");
    chosen = {notes, good, fake, outside / "Folder.wav"};
    auto w = openWindow();
    w->handlers.import->ImportSample(true, false);
    settle();
    // Stops the test here unless there is exactly one alert, because the next line reads the first
    // event without checking that it exists.
    ASSERT_EQ(alertMessages(), std::vector<std::string>{VNNavClass::refusalMessage()});
    // The refused names come in the order chosen, one to a line, with the good file between
    // notes.txt and Fake.mp3 dropped out.
    EXPECT_EQ(alerts->events()[0].request.explanation, "notes.txt\nFake.mp3\nFolder.wav");
    // The refusal does not stop the rest: the one readable file is still imported, and Good.aiff
    // arrives as Good.wav.
    EXPECT_EQ(sampleNames(*w), std::vector<std::string>{"Good.wav"});
    // The dialog offers the audio formats first, then every file.
    ASSERT_EQ(offeredFilters.size(), 2u);
    EXPECT_NE(offeredFilters[0].find("*.aiff"), std::string::npos);
    EXPECT_NE(offeredFilters[0].find("*.WAV"), std::string::npos);
    EXPECT_NE(offeredFilters[0].find("*.flac"), std::string::npos);
    EXPECT_EQ(offeredFilters[1], "All files (*)");

    // Cancelled: no sheet of any kind, nothing asked.
    chosen.clear();
    // Forgets the sheet of the import above, so a sheet found after the cancelled command could
    // only be a new one.
    w->myImportProgressWindow = nullptr;
    w->handlers.import->ImportSample(true, false);
    EXPECT_FALSE(w->myImportProgressWindow);
    // Still the one alert from the first command; the cancelled one added none.
    EXPECT_EQ(alertMessages().size(), 1u);
}

TEST(NavClass, HandsOutTheChosenFilesByIndex)
{
    testsupport::TempDir dir;
    std::vector<fs::path> files;
    for (const char* name : {"1.wav", "2.wav", "3.wav"}) {
        testsupport::makeToneWav(dir / name, 0.05, 8000, 440);
        files.push_back(dir / name);
    }
    VNNavClass nav(nullptr, [&](QWidget*, const std::vector<std::string>&) { return files; });
    nav.GetFiles();
    EXPECT_EQ(nav.selectionCount, 3);
    // Indexes count from one: 1 gives files[0] and 3 gives files[2], while 0 and 4 lie outside the
    // three files and give an empty result.
    EXPECT_EQ(nav.GetFileByIndex(1), files[0]);
    EXPECT_EQ(nav.GetFileByIndex(3), files[2]);
    EXPECT_FALSE(nav.GetFileByIndex(0));
    EXPECT_FALSE(nav.GetFileByIndex(4));
    // An empty list is what a cancelled dialog returns, and it must count as no selection.
    VNNavClass cancelled(nullptr, [](QWidget*, const std::vector<std::string>&) { return std::vector<fs::path>{}; });
    cancelled.GetFiles();
    EXPECT_EQ(cancelled.selectionCount, 0);
}

}
