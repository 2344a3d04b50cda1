// The audio import controller over a fake of its host, with no document window and no
// application: drops of library rows and of files go to the library and the sheets through the
// host, and the missing-file check goes to the environment.
#include "engine/document/document.h"
#include "gui/audioimport/audioimportcontroller.h"
#include "gui/docwindow/listdrag.h"
#include "support/testpaths.h"

#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each call on the controller under test ends in a fake that only records it: the library panel
// and the sheets append to vectors, while the host counts calls and keeps the latest dropped
// lists. A test gets its controller from make(), which gives the host away and keeps a raw pointer
// to it. The test sets rows and selection through that pointer before a drop and reads the records
// afterwards. The vectors and counters add up over a test, so later expectations include what
// earlier drops left.
struct RecordingLibrary : LibraryHandlers {
    std::vector<std::string> added;
    void ButtonAddSample(const std::string& name) override { added.push_back(name); }
};

// One entry per sheet asked for: true for library files, false for files from disk.
struct RecordingSheets : ImportSheetHandlers {
    std::vector<bool> automationSheets;
    void ShowSampleAutomationSheet(bool fromLibrary) override { automationSheets.push_back(fromLibrary); }
};

class FakeImportHost final : public ImportHost {
public:
    QWidget& window() override { return widget; }
    Document& document() override { return doc; }
    fs::path libraryFolder() const override { return folder; }
    void showProgressSheet() override { ++sheetsShown; }
    void hideProgressSheet() override {}
    ImportProgressWindow* progressSheet() override { return nullptr; }
    QSize waveformDisplaySize() const override { return {}; }
    QList<int> selectedLibraryRows() const override { return selected; }
    // at() throws for a row the test did not set up, rather than quietly giving an empty name.
    QString libraryFileName(int row) const override { return rows.at(row); }
    void repaintLibraryList() override {}
    void unsetSampleListCursor() override {}
    void markChanged() override { ++changes; }
    // Replaces both lists, so they hold the last drop only. Their orders differ: the files keep
    // the order of the drop, the path strings arrive sorted.
    void setDroppedSamples(std::vector<fs::path> f, std::vector<std::string> p) override
    {
        dropped = std::move(f);
        droppedPaths = std::move(p);
    }
    void addSampleToSelect(const fs::path&) override {}
    LibraryHandlers& library() override { return libraryPanel; }
    ImportSheetHandlers& importSheets() override { return sheets; }

    QWidget widget;
    Document doc;
    fs::path folder;
    QList<int> selected;
    std::map<int, QString> rows;
    int sheetsShown = 0;
    int changes = 0;
    std::vector<fs::path> dropped;
    std::vector<std::string> droppedPaths;
    RecordingLibrary libraryPanel;
    RecordingSheets sheets;
};

class ImportOverFakeHost : public ::testing::Test {
protected:
    // A second call destroys the controller made before it, along with its host, so references
    // from an earlier call must not be used again.
    AudioImportController& make(AudioImportController::Environment env = {})
    {
        // Replaces whatever the caller set here. The member is read at each call, so a test
        // presses Shift by assigning `modifiers` between drops.
        env.modifiers = [this] { return modifiers; };
        env.updateMenus = [this] { ++menuPasses; };
        auto fake = std::make_unique<FakeImportHost>();
        fake->folder = library.path();
        // Taken before the move, which empties `fake`; the pointer is good only while the
        // controller keeps its host.
        host = fake.get();
        controller = std::make_unique<AudioImportController>(std::move(fake), std::move(env));
        return *controller;
    }
    fs::path file(const fs::path& folder, const std::string& name)
    {
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before its path is returned.
        std::ofstream(folder / name) << "sound";
        return folder / name;
    }

    testsupport::TempDir library;
    testsupport::TempDir outside;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    int menuPasses = 0;
    FakeImportHost* host = nullptr;
    // Declared last and so destroyed first, while the members its callbacks reach through `this`
    // still exist.
    std::unique_ptr<AudioImportController> controller;
};

TEST_F(ImportOverFakeHost, LibraryRowsDroppedGoToTheLibraryOrWithShiftToTheSheet)
{
    AudioImportController& c = make();
    const fs::path a = file(library.path(), "a.wav");
    const fs::path b = file(library.path(), "b.wav");
    // Row order gives b, gone, a; the selection gives a, gone, b; the alphabet gives a, b, gone.
    // The three differ, so the result shows which one was used.
    host->rows = {{0, "b.wav"}, {1, "gone.wav"}, {2, "a.wav"}};
    host->selected = {2, 1, 0};
    std::unique_ptr<QMimeData> drag(listdrag::libraryDrag({"a.wav"}));
    drag->setText("****VNSample,a.wav");

    // The selected rows top to bottom, whatever the drag names; a file that has gone too.
    c.SamplesLBox_DropObject(drag.get(), Qt::CopyAction);
    EXPECT_EQ(host->libraryPanel.added, (std::vector<std::string>{"b.wav", "gone.wav", "a.wav"}));
    // One mark for the whole drop, not one for each of the three samples.
    EXPECT_EQ(host->changes, 1);
    EXPECT_GE(menuPasses, 2);

    // With Shift: only the files there, as library files, with their paths sorted.
    modifiers = Qt::ShiftModifier;
    c.SamplesLBox_DropObject(drag.get(), Qt::CopyAction);
    EXPECT_EQ(host->sheets.automationSheets, std::vector<bool>{true});
    EXPECT_EQ(host->dropped, (std::vector<fs::path>{b, a}));
    EXPECT_EQ(host->droppedPaths, (std::vector<std::string>{a.string(), b.string()}));

    // Files from outside with Shift go to the sheet as files from disk.
    QMimeData files;
    const fs::path z = file(outside.path(), "z.wav");
    const fs::path y = file(outside.path(), "y.wav");
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(z.string())),
                   QUrl::fromLocalFile(QString::fromStdString(y.string()))});
    c.SamplesLBox_DropObject(&files, Qt::CopyAction);
    EXPECT_EQ(host->sheets.automationSheets, (std::vector<bool>{true, false}));
    EXPECT_EQ(host->dropped, (std::vector<fs::path>{z, y}));
    EXPECT_EQ(host->droppedPaths, (std::vector<std::string>{y.string(), z.string()}));
    EXPECT_EQ(host->sheetsShown, 0);
}

TEST_F(ImportOverFakeHost, TheMissingFileCheckGoesToTheEnvironmentWithTheWindow)
{
    AudioImportController::Environment env;
    QWidget* checkedOver = nullptr;
    Document* checked = nullptr;
    bool wentOn = false;
    env.checkForExistingSampleFiles = [&](QWidget& window, Document& document, const std::function<void()>& then) {
        checkedOver = &window;
        checked = &document;
        then();
    };
    AudioImportController& c = make(env);
    // A different document from the host's own, so comparing addresses shows which of the two was
    // passed on.
    Document read;
    c.CheckForExistingSampleFiles(read, [&] { wentOn = true; });
    EXPECT_EQ(checkedOver, &host->widget);
    EXPECT_EQ(checked, &read);
    EXPECT_TRUE(wentOn);

    // Without one, nothing is asked and the caller goes on.
    wentOn = false;
    make().CheckForExistingSampleFiles(read, [&] { wentOn = true; });
    EXPECT_TRUE(wentOn);
}

} // namespace
