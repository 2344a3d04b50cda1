// The library controller over a fake of its host, with no document window and no application:
// what it asks of the window goes through the host, and what it needs from the application
// (menus, the removal preference, the other open documents) comes from its environment.
#include "engine/document/document.h"
#include "engine/library/libraryfixture.h"
#include "engine/library/wavloopextractor.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/services.h"
#include "gui/controls/drawerbutton.h"
#include "gui/controls/gradientheader.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/librarylistmodel.h"
#include "gui/docwindow/librarypreviewplayer.h"
#include "gui/library/libraryauditservice.h"
#include "gui/library/librarycontroller.h"
#include "support/riffbytes.h"
#include "support/testpaths.h"

#include <QItemSelectionModel>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Records what the controller hands to the import.
struct RecordingImport : ImportHandlers {
    // Counts how often the sheet is asked for; no sheet is opened.
    int sheets = 0;
    void ShowSampleAutomationSheetForLibrary() override { ++sheets; }
};

// The library panel's controls on a bare widget, and a record of every operation asked for.
class FakeLibraryHost final : public LibraryHost {
public:
    // The parameter hides the member of the same name and is empty after the move, so the body has
    // to reach the folder through this.
    explicit FakeLibraryHost(fs::path folder) : folder(std::move(folder))
    {
        list.setModel(&model);
        model.setLibraryFolder(this->folder);
    }

    QWidget& window() override { return widget; }
    Document& document() override { return doc; }
    fs::path libraryFolder() const override { return folder; }
    DocListBox& libraryList() override { return list; }
    LibraryListModel& libraryModel() override { return model; }
    GradientHeader& libraryHeader() override { return header; }
    DrawerButton& previewButton() override { return preview; }
    DrawerButton& addFileButton() override { return addFile; }
    DrawerButton& removeFileButton() override { return removeFile; }
    LibraryPreviewPlayer& previewPlayer() override { return player; }
    void setLibraryPreviewing(bool previewing) override { this->previewing = previewing; }
    bool listsPageShown() const override { return listsPage; }
    // The switches and focus requests share one log of short texts, so a test can check their
    // order as well as whether they came.
    void setAddSampleEnabled(bool enabled) override { log.push_back(enabled ? "add on" : "add off"); }
    void setRemoveSampleEnabled(bool enabled) override { log.push_back(enabled ? "remove on" : "remove off"); }
    void setEditSampleEnabled(bool enabled) override { log.push_back(enabled ? "edit on" : "edit off"); }
    // The samples list counts as having nothing selected throughout these tests.
    bool samplesSelected() const override { return false; }
    void markFocused(List l) override { log.push_back("marked " + name(l)); }
    void markLibraryUnfocused() override { log.push_back("library unmarked"); }
    void focusList(List l) override { log.push_back("focus " + name(l)); }
    void setDroppedSamples(std::vector<fs::path> f, std::vector<std::string> p) override
    {
        // Files and paths are kept apart as they arrive, so a test can check that entry i of one
        // belongs to entry i of the other.
        dropped = std::move(f);
        droppedPaths = std::move(p);
    }
    ImportHandlers& importer() override { return import; }
    SampleListHandlers& sampleList() override { return samples; }

    static std::string name(List l)
    {
        return l == List::Instruments ? "instruments" : l == List::Samples ? "samples" : "library";
    }

    fs::path folder;
    // The widget is declared before the controls that are its children. Members are destroyed in
    // reverse, so the controls go first and detach themselves; the other way round the widget
    // would try to delete members it does not own.
    QWidget widget;
    Document doc;
    DocListBox list{&widget};
    LibraryListModel model;
    GradientHeader header{&widget};
    DrawerButton preview{&widget}, addFile{&widget}, removeFile{&widget};
    // The player's maker returns null, so there is nothing behind it to play a sound.
    LibraryPreviewPlayer player{[] { return nullptr; }};
    RecordingImport import;
    SampleListHandlers samples;
    bool listsPage = true;
    bool previewing = false;
    std::vector<std::string> log;
    std::vector<fs::path> dropped;
    std::vector<std::string> droppedPaths;
};

// Runs a real controller over the fake window. A test first writes its files with libraryFile,
// then calls make, which builds the controller and fills the list, and after that selects rows and
// calls the handlers directly. Files written later are not part of that first filling.
class LibraryOverFakeHost : public ::testing::Test {
protected:
    LibraryOverFakeHost() : services(platform::Services{.alertPresenter = alerts}) {}

    fs::path libraryFile(const std::string& name)
    {
        const fs::path file = library / name;
        // The sound is 200 zero bytes, which at 16 bits and one channel is 100 frames of silence.
        libtest::writeBytes(file, testsupport::wavFile(1, 22050, 16, std::string(200, '\0')));
        WAVLoopExtractor x;
        // The resources are written only if the scan for loops succeeded; either failure is
        // reported here and not later as a puzzling list.
        EXPECT_TRUE(x.ScanForLoops(file) && x.WriteResources(file, 0));
        return file;
    }
    LibraryController& make(LibraryController::Environment env = {})
    {
        // The audit and the menu callback are set here over whatever the test passed in; its other
        // settings are kept.
        env.audit = &audit;
        env.updateMenus = [this] { ++menuPasses; };
        auto fake = std::make_unique<FakeLibraryHost>(library.path());
        // The address is taken before ownership moves to the controller, as the unique pointer is
        // empty afterwards.
        host = fake.get();
        controller = std::make_unique<LibraryController>(std::move(fake), std::move(env));
        controller->PopulateSampleList(1);
        // Waits for the audit to finish, so that a test does not start while it is still at work.
        audit.auditor().wait();
        return *controller;
    }
    void select(std::initializer_list<int> rows)
    {
        // Clearing first makes the given rows the whole selection, so an empty list just
        // deselects.
        host->list.clearSelection();
        for (int row : rows)
            host->list.selectionModel()->select(host->model.index(row, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    libtest::LibraryKinds kinds;
    std::shared_ptr<platform::FakeAlertPresenter> alerts = std::make_shared<platform::FakeAlertPresenter>();
    platform::ScopedServices services;
    testsupport::TempDir library;
    LibraryAuditService audit;
    // Not owned: it points into the controller and is valid only after make and while that
    // controller lives.
    FakeLibraryHost* host = nullptr;
    // Declared after the audit service and the library folder, so it is destroyed before them and
    // does not outlive the audit it was given.
    std::unique_ptr<LibraryController> controller;
    int menuPasses = 0;
};

TEST_F(LibraryOverFakeHost, FocusSelectionAndTheAutomatedAddGoThroughTheHost)
{
    libraryFile("a.wav");
    libraryFile("b.wav");
    LibraryController& c = make();
    ASSERT_EQ(c.rowNames(), (QStringList{"a.wav", "b.wav"}));

    c.LibraryListbox_GotFocus();
    c.LibraryListbox_LostFocus();
    // The whole log is compared, so an extra call or another order fails as well as a missing one.
    EXPECT_EQ(host->log, (std::vector<std::string>{"marked library", "library unmarked"}));
    EXPECT_EQ(menuPasses, 2);

    // Selecting on an editor page enables nothing there; with nothing selected, all goes off.
    host->log.clear();
    // The page is switched by hand around the first change, so both changes run the same handler
    // under different conditions and their calls end up in one log.
    host->listsPage = false;
    select({0, 1});
    c.LibraryListbox_Change();
    host->listsPage = true;
    select({});
    c.LibraryListbox_Change();
    EXPECT_EQ(host->log, (std::vector<std::string>{"add off", "remove off", "add off"}));
    EXPECT_EQ(host->removeFile.mode(), 2);

    // Tab moves on to the instruments, Shift-Tab back to the samples.
    host->log.clear();
    c.LibraryListbox_KeyDown(QStringLiteral("\t"));
    EXPECT_EQ(host->log, (std::vector<std::string>{"focus instruments"}));

    // The automated add hands the selected files, each with its own path, to the import's sheet.
    select({1, 0});
    c.ButtonAddSampleToSampleListAutomated();
    EXPECT_EQ(host->import.sheets, 1);
    // The check is on pairs, not on the order of the files: whichever file comes first, its path
    // must stand at the same index.
    ASSERT_EQ(host->dropped.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(host->dropped[i].string(), host->droppedPaths[i]);
}

TEST_F(LibraryOverFakeHost, RemovalTakesThePreferenceAndTheOpenDocumentsFromItsEnvironment)
{
    libraryFile("shared.wav");
    libraryFile("free.wav");
    // This document shares nothing with the library but the file name in its sample, and that is
    // enough for the file to count as used.
    Document other;
    Document::NewSample s;
    s.guid = "g";
    s.sampleName = "shared.wav";
    other.AddSampleToDoc(s);
    LibraryController::Environment env;
    env.removalWarning = [] { return false; };
    // The host is still null when this lambda is written. It is read only when the controller
    // asks, which is after make has set it.
    env.openDocuments = [&] { return std::vector<const Document*>{&other, &host->doc}; };
    LibraryController& c = make(env);

    // Used by another open document: refused.
    select({1});
    // The rows are in name order and not in order of writing, so row 1 is shared.wav. The removal
    // warning is off, yet the refusal still shows, because that setting covers the question and
    // not the check for use.
    c.ButtonRemove();
    ASSERT_EQ(alerts->events().size(), 1u);
    EXPECT_EQ(alerts->events()[0].kind, "warning");
    EXPECT_TRUE(fs::exists(library / "shared.wav"));

    // Not asked when the preference says so.
    select({0});
    c.ButtonRemove();
    // The count is still 1, from the refusal before, so this removal showed nothing. The file
    // leaves the disk and its row leaves the list.
    EXPECT_EQ(alerts->events().size(), 1u);
    EXPECT_FALSE(fs::exists(library / "free.wav"));
    EXPECT_EQ(c.rowNames(), QStringList{"shared.wav"});
}

} // namespace
