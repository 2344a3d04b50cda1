// The import sheets' controller and its sheets over a fake of their host, with no document window
// and no application: the automated sheet takes its batch from the host and adds through it.
#include "engine/document/document.h"
#include "gui/audioimportsheets/drumautomationsheet.h"
#include "gui/audioimportsheets/importsheetscontroller.h"
#include "gui/audioimportsheets/sampleautomationsheet.h"
#include "support/sinewav.h"
#include "support/testpaths.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// These tests run the real controller and sheets against a host that records what it is asked to
// do. The controller takes ownership of the fake host, and each sheet it opens is fetched through
// its static openSheet(). What a sheet adds lands in the recording library as Addition entries,
// while other visible effects land in the host's log as short texts in call order. Comparing the
// whole log therefore checks the order of the calls and also that nothing else logged took place.
struct Addition {
    std::string name;
    int low = 0, base = 0, high = 0;
    bool loop = false;
    bool operator==(const Addition&) const = default;
};

// Records the keys and loop flag but drops the last argument, and never touches the document, so
// no sample rows appear there.
struct RecordingLibrary : LibraryHandlers {
    std::vector<Addition> added;
    void ButtonAddSample(const std::string& name, int low, int base, int high, bool loop, const std::string&) override
    {
        added.push_back({name, low, base, high, loop});
    }
};

class FakeSheetsHost final : public ImportSheetsHost {
public:
    QWidget& window() override { return widget; }
    Document& document() override { return doc; }
    fs::path libraryFolder() const override { return {}; }
    void showProgressSheet() override {}
    void hideProgressSheet() override {}
    // Answers null, so the sheets have to get through an import with no progress window.
    ImportProgressWindow* progressSheet() override { return nullptr; }
    std::vector<fs::path> droppedSamples() const override { return files; }
    std::vector<std::string> droppedSamplesPaths() const override { return paths; }
    void clearSamplesToSelect() override { log.push_back("clear selection list"); }
    void selectSampleRows(const std::vector<int>& rows) override
    {
        // Logs the number of rows, not which ones, so "select 0" means an empty selection was
        // passed.
        log.push_back("select " + std::to_string(rows.size()));
    }
    void repaintInstrumentList() override {}
    void focusSampleList() override { log.push_back("focus samples"); }
    void focusInstrumentList() override { log.push_back("focus instruments"); }
    // With no editor page, the drum sheet has nowhere to put a key; the second test rests on this.
    SampleEditorPage* sampleEditorPage() override { return nullptr; }
    void setSampleEditorGMDrum(int) override { log.push_back("drum"); }
    void somethingChanged() override { log.push_back("changed"); }
    LibraryHandlers& library() override { return libraryPanel; }
    ImportHandlers& importer() override { return import; }
    AuditionHandlers& audition() override { return auditions; }

    QWidget widget;
    Document doc;
    std::vector<fs::path> files;
    std::vector<std::string> paths;
    std::vector<std::string> log;
    RecordingLibrary libraryPanel;
    ImportHandlers import;
    AuditionHandlers auditions;
};

TEST(SheetsOverFakeHost, TheAutomatedSheetSpreadsTheHostsLibraryBatchOverTheKeys)
{
    testsupport::TempDir library;
    auto fake = std::make_unique<FakeSheetsHost>();
    // Taken before the move below. The controller then owns the host, so this reference is good
    // only while the controller lives.
    FakeSheetsHost& host = *fake;
    // The names are out of alphabetical order so that the checks can tell the list's own order
    // from a sorted one.
    for (const char* name : {"b.wav", "a.wav"}) {
        testsupport::writeSineWav(library / name);
        host.files.push_back(library / name);
        host.paths.push_back((library / name).string());
    }
    host.files.push_back(library / "gone.wav"); // gone since it was collected: left out
    host.paths.push_back((library / "gone.wav").string());
    host.widget.show();
    ImportSheetsController controller(std::move(fake), {});

    controller.ShowSampleAutomationSheet(true);
    SampleAutomationSheet* sheet = SampleAutomationSheet::openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->parentWidget(), &host.widget);
    sheet->CheckBox1->setChecked(true);
    sheet->PushButton1->click();

    // Three files were offered and two exist, so the missing one takes neither an entry nor a key
    // range.
    ASSERT_EQ(host.libraryPanel.added.size(), 2u);
    const Addition& first = host.libraryPanel.added[0];
    const Addition& second = host.libraryPanel.added[1];
    EXPECT_EQ(first.name, "b.wav");
    EXPECT_EQ(second.name, "a.wav");
    EXPECT_TRUE(first.loop && second.loop);
    EXPECT_LE(first.low, first.high);
    EXPECT_EQ(second.low, first.high + 1); // consecutive ranges
    // The selection is empty because the recording library put no rows in the document. The strict
    // comparison also shows that "changed" was not logged.
    EXPECT_EQ(host.log, (std::vector<std::string>{"clear selection list", "select 0", "focus samples"}));
    EXPECT_EQ(SampleAutomationSheet::openSheet(), nullptr);
    // Deferred deletes wait for an event loop, and none runs here, so they are delivered by hand
    // while the controller and host still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(SheetsOverFakeHost, TheDrumSheetWithoutAnEditorChangesNothing)
{
    auto fake = std::make_unique<FakeSheetsHost>();
    FakeSheetsHost& host = *fake;
    ImportSheetsController controller(std::move(fake), {});
    controller.ShowDrumAutomationSheet();
    DrumAutomationSheet* sheet = DrumAutomationSheet::openSheet();
    ASSERT_NE(sheet, nullptr);
    // OK still closes the sheet, yet neither "drum" nor "changed" may reach the log.
    sheet->PushButton1_Action();
    EXPECT_EQ(DrumAutomationSheet::openSheet(), nullptr);
    EXPECT_TRUE(host.log.empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
