// Save As and the checks after an open over a stand-in for the document window: no window, no
// application object. The page's edits, the title, the recent documents and the used-sample
// marks go through the host and the environment.
#include "engine/core/alerts.h"
#include "engine/document/document.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/filechooser.h"
#include "engine/platform/services.h"
#include "gui/app/filetypes.h"
#include "gui/document/docfilesenvironment.h"
#include "gui/document/documentsaver.h"
#include "gui/document/openeddocumenthost.h"
#include "gui/docwindow/docfileshost.h"
#include "support/documentbuilder.h"
#include "support/testpaths.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Answers the saver and the checks from plain members and notes what they ask for. A test sets
// page, selected and typedName as if the user had done so, runs the code, then reads told, unused
// and used. The order of the entries in told is the order of the calls.
class FakeDocFilesHost final : public DocFilesHost {
public:
    explicit FakeDocFilesHost(std::unique_ptr<Document> doc) : document(std::move(doc)) {}

    Document& filedDocument() override { return *document; }
    QWidget* fileWindow() override { return &window; }
    fs::path libraryFolder() const override { return library; }
    void refreshLibraryList() override { told.push_back("library"); }
    // The title is taken at the moment of the call, so the entry shows whether the document had
    // already been renamed when the window was asked to follow.
    void retitle() override { told.push_back("title " + document->title()); }
    ImportProgressWindow* showImportProgress() override { return nullptr; }
    void hideImportProgress() override {}
    Page pageShown() const override { return page; }
    bool sampleEditsPending() const override { return false; }
    void commitSampleEdits() override { told.push_back("commit sample"); }
    void revertSampleEdits() override { told.push_back("revert sample"); }
    int selectedInstrument() const override { return selected; }
    std::string typedInstrumentName() const override { return typedName; }
    void setTypedInstrumentName(const std::string& name) override { typedName = name; }
    void showUsage(const std::vector<std::string>& unusedGuids, std::unordered_set<std::string> usedGuids,
                   const QIcon& unusedPicture, const QIcon&) override
    {
        unused = unusedGuids;
        used = std::move(usedGuids);
        // QIcon has no equality operator, so the test keeps just whether a picture arrived.
        unusedPictureShown = !unusedPicture.isNull();
    }
    void documentOpened() override {}

    std::unique_ptr<Document> document;
    QWidget window;
    fs::path library;
    Page page = Page::Lists;
    int selected = -1;
    std::string typedName;
    std::vector<std::string> told;
    std::vector<std::string> unused;
    std::unordered_set<std::string> used;
    bool unusedPictureShown = false;
};

std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DocFilesHostTest : public ::testing::Test {
protected:
    DocFilesHostTest()
    {
        FileTypes::_Initialize();
        DocFilesEnvironment files;
        files.saveChooser = chooser;
        // Reads host when a save happens, not here, and checks that the window passed along is the
        // one fileWindow() gave.
        files.savedTo = [this](const fs::path& file, QWidget* window) {
            recent.push_back(file);
            EXPECT_EQ(window, &host->window);
        };
        QPixmap red(4, 4);
        red.fill(Qt::red);
        // The pixmap is captured by value because the local one is gone by the time the checks ask
        // for pictures.
        files.usagePictures = [red] { return DocFilesEnvironment::UsagePictures{QIcon(red), QIcon(red)}; };
        DocFilesEnvironment::current() = files;
    }
    // The environment is shared by the whole process and its savedTo callback holds this fixture's
    // address, so it is emptied before the fixture goes.
    ~DocFilesHostTest() override { DocFilesEnvironment::current() = {}; }

    testsupport::ScopedXdgHome home;
    std::shared_ptr<platform::FakeAlertPresenter> alerts = std::make_shared<platform::FakeAlertPresenter>();
    platform::ScopedServices services{platform::Services{.alertPresenter = alerts}};
    std::shared_ptr<platform::FakeFileChooser> chooser = std::make_shared<platform::FakeFileChooser>();
    // The instrument holds g0 alone, which leaves g1 as the one unused sample. The same instrument
    // gives the Save As test its stored name "Piano".
    std::shared_ptr<FakeDocFilesHost> host =
        std::make_shared<FakeDocFilesHost>(testsupport::DocumentBuilder("Untitled")
                                               .sample("g0", "A.wav")
                                               .sample("g1", "B.wav")
                                               .instrument("Piano", 0, 0, "g0", "A.wav")
                                               .build());
    std::vector<fs::path> recent;
    testsupport::TempDir out;
};

// The typed "Grand" differs from the stored "Piano", which is what brings up the commit question.
// Commit puts the name into the document, the chooser supplies the path, and after the write come
// the title and the recent entry.
TEST_F(DocFilesHostTest, SaveAsCommitsTheTypedInstrumentNameAndRenamesRetitlesAndRecordsThroughTheHost)
{
    host->page = DocFilesHost::Page::InstrumentEditor;
    host->selected = 0;
    host->typedName = "Grand";
    // Set beforehand so that the check at the end shows the save clearing the mark.
    host->window.setWindowModified(true);
    alerts->script({platform::AlertAnswer::Default}); // "Commit"
    const fs::path file = out / "Keys.zvc";
    chooser->answers = {file};
    DocumentSaver saver(host);
    EXPECT_TRUE(saver._FileSaveAs_Action());

    ASSERT_EQ(alerts->alerts().size(), 1u);
    // The question still carries the old title, since it comes before the file is chosen.
    EXPECT_EQ(alerts->alerts()[0].message,
              "Commit changes to the document " + Quote() + "Untitled" + EndQuote() + " and save?");
    EXPECT_EQ(host->document->cell(0, 0), "Grand");
    // The new name in the written text proves that the commit took place before the write and not
    // after it.
    EXPECT_NE(readFile(file).find("<name>Grand</name>"), std::string::npos);
    // Comparing the whole list also rules out a library refresh and any commit or revert of sample
    // edits.
    EXPECT_EQ(host->told, std::vector<std::string>{"title Keys.zvc"});
    EXPECT_EQ(recent, std::vector<fs::path>{file});
    EXPECT_FALSE(host->document->dirty());
    EXPECT_FALSE(host->window.isWindowModified());
}

TEST_F(DocFilesHostTest, TheUnusedCheckMarksThroughTheHostWithTheEnvironmentsPictures)
{
    OpenedDocumentHost opened(host);
    // False does not mean that every sample is used: g1 is reported through showUsage all the
    // same.
    EXPECT_FALSE(opened.CheckForUnusedSamples());
    EXPECT_EQ(host->unused, std::vector<std::string>{"g1"});
    EXPECT_EQ(host->used, std::unordered_set<std::string>{"g0"});
    EXPECT_TRUE(host->unusedPictureShown);
}

}
