// The sample editor over a fake of its window, with no document window and no application: what
// it asks of the window when it opens and closes, and that its commit reaches the document as
// one change of record and row together.
#include "engine/document/document.h"
#include "gui/controls/superslider.h"
#include "gui/docwindow/docwindowhandlers.h"
#include "gui/docwindow/docwindowstate.h"
#include "gui/docwindow/editorstate.h"
#include "gui/docwindow/sampleeditorhost.h"
#include "gui/docwindow/sampleeditorpage.h"
#include "gui/sampleeditor/sampleeditorcontroller.h"

#include <QTemporaryDir>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Plays the window's part with plain members. A test sets the selection, hands the object to the
// controller, and then reads from `calls` what was asked and in which order. The getters record
// nothing.
class FakeEditorWindow final : public SampleEditorHost {
public:
    QWidget shell;
    Document doc;
    SampleEditorPage editorPage;
    DocWindowState shared;
    EditorState hidden;
    AuditionHandlers auditionHandlers;
    QTemporaryDir library;
    std::vector<int> selection;
    int shownPage = kListsPage;
    // The tests compare this list exactly and in order, so recording a further call here changes
    // what they must expect.
    std::vector<std::string> calls;

    QWidget& window() override { return shell; }
    Document& document() override { return doc; }
    SampleEditorPage* page() override { return &editorPage; }
    DocWindowState& state() override { return shared; }
    EditorState& editor() override { return hidden; }
    AuditionHandlers& audition() override { return auditionHandlers; }
    std::vector<int> selectedSampleRows() override { return selection; }
    void focusSampleList() override { calls.emplace_back("focus list"); }
    int currentPage() override { return shownPage; }
    // Keeps shownPage in step, so that currentPage() answers with the page the editor last asked
    // for.
    void showPage(int shown) override
    {
        shownPage = shown;
        calls.push_back("page " + std::to_string(shown));
    }
    int pageWidth() override { return 800; }
    void disableAddAndRemoveItems() override { calls.emplace_back("add/remove off"); }
    void disableCommandItems() override { calls.emplace_back("commands off"); }
    bool toolbarVisible() override { return true; }
    void hideToolbar() override { calls.emplace_back("toolbar hidden"); }
    void showMaximized() override { calls.emplace_back("maximized"); }
    void startTimer(Timer timer) override
    {
        // Requests for other timers are dropped and so never appear in the exact lists.
        if (timer == Timer::Sort)
            calls.emplace_back("sort timer");
    }
    QObject* loopUpdateTimer() override { return nullptr; }
    void setModifiedMark(bool modified) override { calls.push_back(modified ? "marked" : "unmarked"); }
    platform::WindowHandle alertParent() override { return {}; }
    void clearHelpLine() override {}
    // A temporary folder into which no WAV file is written, so the tests run without any audio
    // data.
    std::filesystem::path libraryFolder() override { return library.path().toStdString(); }
    void showDrumKeyWindow() override { calls.emplace_back("drum key window"); }
};

// Notes the first row of each change to the sample list, one entry per notification, so a commit
// announced twice would show as two entries.
struct SampleRowChanges : DocumentObserver {
    std::vector<int> rows;
    void rowsChanged(DocumentList list, int first, int) override
    {
        if (list == DocumentList::Samples)
            rows.push_back(first);
    }
};

Document::NewSample sample(const std::string& guid)
{
    Document::NewSample s;
    s.guid = guid;
    s.sampleName = guid + ".wav";
    s.lowKey = "48";
    s.baseKey = "60";
    s.highKey = "84";
    s.loopStart = "1000";
    s.loopEnd = "5000";
    s.numSampleFrames = 44100;
    return s;
}

TEST(SampleEditorOverAFakeWindow, OpensCommitsAndLeavesThroughItsWindow)
{
    auto owned = std::make_unique<FakeEditorWindow>();
    // The controller takes ownership below, but moving the pointer does not move the object, so
    // this reference stays valid as long as the controller lives.
    FakeEditorWindow& host = *owned;
    host.doc.AddSampleToDoc(sample("a"));
    host.doc.AddSampleToDoc(sample("b"));
    host.selection = {1};
    // Captured by reference in updateMenus, so it is declared before the controller and outlives
    // it.
    int menuPasses = 0;
    SampleEditorController::Environment env;
    env.screenWidth = [] { return 1280; };
    env.inputHeld = [] { return false; };
    env.updateMenus = [&] { ++menuPasses; };
    SampleEditorController editor(std::move(owned), env);
    EXPECT_EQ(editor.currentADSRField, -1);
    EXPECT_EQ(editor.snapShotField, (std::array<std::string, 9>{}));

    editor.EditSample();
    EXPECT_EQ(host.shownPage, SampleEditorHost::kSampleEditorPage);
    // An exact list: with the toolbar visible and a screen 1280 wide, the editor asks neither to
    // hide the toolbar nor to maximize the window.
    EXPECT_THAT(host.calls, testing::ElementsAre("page 1", "add/remove off", "commands off"));
    EXPECT_FALSE(host.shared.editingMultipleSamples);
    EXPECT_EQ(host.shared.currentSampleName, "b.wav");
    EXPECT_EQ(host.shared.sampleEditorLowKey, 48);
    EXPECT_EQ(host.shared.sampleEditorHighKey, 84);

    editor.BevelButton3_Action();
    EXPECT_EQ(host.calls.back(), "drum key window");

    // OK with the pan moved: the selected sample's record and its pan cell change together, in
    // one change the list hears once; the other sample is untouched.
    SampleRowChanges heard;
    // Added only after the opening, so that what it hears comes from the commit alone.
    host.doc.addObserver(&heard);
    host.calls.clear();
    // Set directly, with no drag and no signal, so the commit has to read the slider itself: (60 -
    // 50) * 10 = 100.
    host.editorPage.PanSlider->value = 60;
    editor.SampleDonePBtn1_Action();
    // The observer is a local object that is destroyed before the document, so it must be taken
    // out of the document's list first.
    host.doc.removeObserver(&heard);
    EXPECT_THAT(heard.rows, testing::ElementsAre(1));
    EXPECT_EQ(host.doc.recordForGuid("b")->outputPan, 100);
    EXPECT_EQ(host.doc.sampleRow(1).cell(SampleRow::Pan), "R 100");
    EXPECT_EQ(host.doc.recordForGuid("a")->outputPan, 0);
    EXPECT_TRUE(host.doc.dirty());
    EXPECT_EQ(host.shownPage, SampleEditorHost::kListsPage);
    // Leaving goes back to the lists page first, then starts the sort, returns the focus and sets
    // the modified mark.
    EXPECT_THAT(host.calls, testing::ElementsAre("page 0", "sort timer", "focus list", "marked"));
    EXPECT_GE(menuPasses, 1);
}

TEST(SampleEditorOverAFakeWindow, UpdateByGuidMarksTheDocumentOnlyWhenARowHoldsIt)
{
    auto owned = std::make_unique<FakeEditorWindow>();
    FakeEditorWindow& host = *owned;
    host.doc.AddSampleToDoc(sample("a"));
    host.doc.setDirty(false);
    // The environment is empty, so the update by guid has to work without any of its functions.
    SampleEditorController editor(std::move(owned), {});

    editor.UpdateSampleSettings("nobody", 1, 2, 3, 4, 5);
    EXPECT_FALSE(host.doc.dirty());
    editor.UpdateSampleSettings("a", 30, 40, 50, 5, 6);
    EXPECT_TRUE(host.doc.dirty());
    EXPECT_EQ(host.doc.sampleRow(0).cell(SampleRow::Base), "40");
    EXPECT_EQ(host.doc.recordForGuid("a")->velocityRangeTop, 6);
    // Two calls but one mark: the unknown guid asks nothing of the window.
    EXPECT_THAT(host.calls, testing::ElementsAre("marked"));
}

}
