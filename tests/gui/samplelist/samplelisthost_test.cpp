// The sample list's controller over a stand-in for the document window: its own lists and models
// over a document, no window and no application object. What it changes outside the lists goes
// through the host; the clipboard, menus, pictures and mark colour come from its environment.
#include "engine/document/document.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/services.h"
#include "gui/controls/keyboardcanvas.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/instrumentlistmodel.h"
#include "gui/docwindow/samplelisthost.h"
#include "gui/docwindow/samplelistmodel.h"
#include "gui/samplelist/samplelistcontroller.h"
#include "support/documentbuilder.h"

#include <QIcon>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The window's part of the controller's work, recorded.
struct Seen {
    // Calls in the order they came, as short texts, so a test can check the order and that nothing
    // else was told.
    std::vector<std::string> told;
    // Starts with a text the tests do not expect, because an empty name is itself a valid result
    // when nothing is selected.
    std::string currentSampleName = "none";
    // Filled at the start for the same reason: an empty list then proves that the usage was shown
    // and found no unused sample.
    std::vector<std::string> unused{"not shown"};
    bool removeEnabled = false;
};

class FakeSampleListHost final : public SampleListHost {
public:
    // The models are built from the member document, not from the parameter, which has been moved
    // from by then.
    FakeSampleListHost(std::unique_ptr<Document> doc, Seen& seen)
        : document(std::move(doc)), samples(*document), instruments(*document), m_seen(seen)
    {
        samplesList.setModel(&samples);
        instrumentsList.setModel(&instruments);
    }

    Document& listedDocument() override { return *document; }
    QWidget* listWindow() override { return &window; }
    std::filesystem::path libraryFolder() const override { return {}; }
    DocListBox& sampleList() override { return samplesList; }
    DocListBox& instrumentList() override { return instrumentsList; }
    DocListBox& libraryList() override { return libraryListBox; }
    SampleListModel* sampleModel() override { return &samples; }
    InstrumentListModel* instrumentModel() override { return &instruments; }
    // The controller also writes the focus through this result: a test finds sampleFocus set after
    // a selection change, though no code here sets it.
    ListFocus listFocus() override { return {sampleFocus, instrumentFocus, libraryFocus}; }
    LastClick lastClick() override { return {clickTime, clickCell, clickRow}; }
    void setCurrentSampleName(const std::string& name) override { m_seen.currentSampleName = name; }
    // Keeps the unused guids and drops the marked ones and the two pictures, which the tests do
    // not look at.
    void showUsage(const std::vector<std::string>& unusedGuids, std::unordered_set<std::string>, const QIcon&,
                   const QIcon&) override
    {
        m_seen.unused = unusedGuids;
    }
    void setSampleHeadingFocused(bool focused) override
    {
        m_seen.told.push_back(focused ? "heading on" : "heading off");
    }
    void helpTextOn(bool, const std::string& text) override { m_seen.told.push_back("help " + text); }
    void helpTextOff() override { m_seen.told.push_back("help off"); }
    void enableRemoveSample(bool enabled) override { m_seen.removeEnabled = enabled; }
    bool hasAddToInstrument() const override { return false; }
    void enableAddToInstrument(bool) override {}
    void enablePreviewInstrument(bool) override {}
    bool editSampleEnabled() const override { return true; }
    KeyboardCanvas* instrumentKeyboard() override { return &keyboard; }
    void libraryListChanged() override { m_seen.told.push_back("library changed"); }
    void editSample() override { m_seen.told.push_back("edit sample"); }
    void importSample(bool, bool) override { m_seen.told.push_back("import"); }
    void addToInstrument() override { m_seen.told.push_back("add to instrument"); }

    // Must stay declared before the two models, because members are built in this order and the
    // models take the document in the constructor.
    std::unique_ptr<Document> document;
    SampleListModel samples;
    InstrumentListModel instruments;
    QWidget window;
    // The lists are children of the window and also members. Declared after it, they are destroyed
    // first and leave the parent, so the window does not try to delete them.
    DocListBox samplesList{&window}, instrumentsList{&window}, libraryListBox{&window};
    KeyboardCanvas keyboard;
    bool sampleFocus = false, instrumentFocus = false, libraryFocus = false;
    int32_t clickTime = 0, clickCell = 0, clickRow = 0;

private:
    // A reference, so the record has to outlive the host and the controller that owns it. The
    // tests declare it first.
    Seen& m_seen;
};

// Three samples with neighbouring key ranges and one instrument using the given guids. Sample C is
// not in any instrument the tests ask for, so it is the unused one.
std::unique_ptr<Document> threeSamples(const std::string& title, const std::string& instrumentGuids)
{
    std::string names;
    // Guids are single letters here, so the names can be built letter by letter: "A:B" becomes
    // "A.wav:B.wav".
    for (char g : instrumentGuids)
        names += g == ':' ? std::string(":") : std::string(1, g) + ".wav";
    return testsupport::DocumentBuilder(title)
        .sample("A", "A.wav", {40, 50, 60})
        .sample("B", "B.wav", {61, 70, 80})
        .sample("C", "C.wav", {81, 90, 100})
        .instrument("Keys", 0, 0, instrumentGuids, names)
        .build();
}

// Replaces the selection by whole rows, in the order given. The tests call the controller's change
// handler themselves afterwards.
void selectRows(QAbstractItemView& list, const std::vector<int>& rows)
{
    QItemSelectionModel* s = list.selectionModel();
    s->clearSelection();
    for (int r : rows)
        s->select(list.model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

class SampleListHostTest : public ::testing::Test {
protected:
    // Gives the controller its surroundings. The functions refer back to the fixture, which
    // outlives the controllers made inside a test.
    SampleListController::Environment environment()
    {
        SampleListController::Environment env;
        env.updateMenus = [this] { ++menuUpdates; };
        // Every controller of a test gets the same clipboard, which is how a copy in one document
        // can be pasted into another.
        env.instrumentClipboard = [this] { return &clipboard; };
        QPixmap red(4, 4);
        red.fill(Qt::red);
        env.usagePictures = [red] { return SampleListController::UsagePictures{QIcon(red), QIcon(red)}; };
        return env;
    }

    // Declared before the services, which take this presenter when they are built. The fixture
    // keeps its own pointer for scripting answers and reading the alerts.
    std::shared_ptr<platform::FakeAlertPresenter> alerts = std::make_shared<platform::FakeAlertPresenter>();
    platform::ScopedServices services{platform::Services{.alertPresenter = alerts}};
    std::vector<InstrumentSettings> clipboard;
    int menuUpdates = 0;
};

TEST_F(SampleListHostTest, ASelectionChangeReachesTheHostsNameItemsKeyboardAndOtherLists)
{
    Seen seen;
    auto owned = std::make_unique<FakeSampleListHost>(threeSamples("Doc", "A"), seen);
    // Taken before ownership moves to the controller, since the pointer is empty afterwards. The
    // host itself does not move, so the reference stays good.
    FakeSampleListHost& host = *owned;
    SampleListController c(std::move(owned), environment());

    // With B and C selected, the name comes from the first of them and the keyboard from the last:
    // C covers keys 81 to 100.
    selectRows(host.samplesList, {1, 2});
    c.SamplesLBox_Change();
    EXPECT_EQ(seen.currentSampleName, "B.wav");
    EXPECT_TRUE(seen.removeEnabled);
    EXPECT_TRUE(host.sampleFocus);
    // The keyboard shows the keys of the last selected sample.
    EXPECT_EQ(host.keyboard.loSelectedKey, 81);
    EXPECT_EQ(host.keyboard.hiSelectedKey, 100);
    EXPECT_EQ(seen.told, std::vector<std::string>{"library changed"});
    EXPECT_GT(menuUpdates, 0);

    // An empty selection must clear what the previous one set: the name, the remove item and the
    // keyboard's keys.
    selectRows(host.samplesList, {});
    c.SamplesLBox_Change();
    EXPECT_EQ(seen.currentSampleName, "");
    EXPECT_FALSE(seen.removeEnabled);
    EXPECT_EQ(host.keyboard.loSelectedKey, -1);
}

TEST_F(SampleListHostTest, RemovalAsksOverTheHostsWindowAndCopyPasteGoesThroughTheEnvironmentsClipboard)
{
    Seen seen;
    auto owned = std::make_unique<FakeSampleListHost>(threeSamples("Doc", "A:B"), seen);
    FakeSampleListHost& host = *owned;
    SampleListController c(std::move(owned), environment());

    // B is used once: asked, and removed on "Remove"; C is unused and goes without a question.
    selectRows(host.samplesList, {1, 2});
    // The answer has to be scripted before the removal, which asks during the call.
    alerts->script({platform::AlertAnswer::Default});
    c.RemoveButton_Action();
    ASSERT_EQ(alerts->alerts().size(), 1u);
    EXPECT_EQ(alerts->alerts()[0].message, "This Sample is used in 1 instrument. Are you sure you want to remove it "
                                           "from the sound bank document?");
    // Both selected samples are gone, and B has also left the instrument: its guids "A:B" are now
    // "A". With C gone as well, no unused sample remains.
    EXPECT_EQ(host.document->sampleRowCount(), 1);
    EXPECT_EQ(host.document->instrument(0).guids(), "A");
    EXPECT_TRUE(seen.unused.empty()) << "the check after the removal shows every sample used";
    EXPECT_TRUE(host.window.isWindowModified());

    // Copy needs the instrument list's focus; Paste then brings the instrument and its samples
    // into another document.
    selectRows(host.instrumentsList, {0});
    // The instrument row is selected but its list has no focus yet, so this copy must leave the
    // clipboard empty.
    c._EditKopy_Action();
    EXPECT_TRUE(clipboard.empty());
    host.instrumentFocus = true;
    c._EditKopy_Action();
    ASSERT_EQ(clipboard.size(), 1u);
    EXPECT_EQ(clipboard[0].name, "Keys");

    // A second host over an empty document, with its own record, so what the paste does is kept
    // apart from the first window.
    Seen otherSeen;
    auto other = std::make_unique<FakeSampleListHost>(std::make_unique<Document>(), otherSeen);
    FakeSampleListHost& target = *other;
    SampleListController pasting(std::move(other), environment());
    pasting._EditPaste_Action();
    ASSERT_EQ(target.document->instrumentCount(), 1);
    EXPECT_EQ(target.document->instrument(0).name(), "Keys");
    // One sample arrives, not two, because B was removed from the instrument before it was copied.
    EXPECT_EQ(target.document->sampleRowCount(), 1);
    EXPECT_TRUE(target.window.isWindowModified());
}

}
