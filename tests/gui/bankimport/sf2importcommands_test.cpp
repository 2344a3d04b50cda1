// File > Open SoundFont Bank as Document with real document windows: a bank that can't be read
// leaves neither its import window nor a document made for it behind.
#include "gui/bankimport/sf2importcommands.h"

#include "engine/core/folders.h"
#include "engine/core/privatetempdir.h"
#include "engine/document/document.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/services.h"
#include "gui/app/app.h"
#include "gui/app/documentwindow.h"
#include "gui/docwindow/docwindowprovider.h"
#include "gui/docwindow/sfdocwindow.h"
#include "support/fakeshellservices.h"
#include "support/sf2testbank.h"
#include "support/testpaths.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include <algorithm>

using namespace testsupport;
namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// Runs the command that opens a bank as a document against a real App and checks what is left once
// it returns. The fixture supplies a fake alert presenter and a folder per test; each test writes
// bank bytes there through bankFile(), calls the command, then compares windows, alerts and files
// with the state before. settle() has to run between the command and the counting, because windows
// waiting for a deferred delete would still be counted.
class OpenBankAsDocument : public ::testing::Test {
protected:
    // services() reads alerts, so alerts must stay declared before scoped; members are built in
    // declaration order, whatever the initialiser list says.
    OpenBankAsDocument() : scoped(services())
    {
        App::Environment env;
        env.screen = ScreenMetrics{24, 1280, 776};
        env.resourcesFolder = home.root() / "resources";
        env.quitEventLoop = [] {};
        app = std::make_unique<App>(env);
        app->setDocumentProvider(std::make_shared<DocWindowProvider>());
        // The folder is named after the test, so files of an earlier run would otherwise still be
        // in it.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    // The body runs before the members go, so app and the fake services still exist while windows
    // close. Import windows go first, then the documents.
    ~OpenBankAsDocument() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<SF2MassImportWindow*>(w))
                w->close();
        // Held as a list of its own, so deleting a window can't disturb the loop.
        const QList<DocumentWindow*> open = app->docWindows();
        for (DocumentWindow* w : open)
            delete w->widget();
        settle();
    }

    platform::Services services() { return testsupport::fakeShellServices(alerts); }

    // Delivers the pending deleteLater() calls of all objects at once; no event loop runs here to
    // do it.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    static int openImportWindows()
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<SF2MassImportWindow*>(w) != nullptr;
        return n;
    }

    fs::path bankFile(const std::string& name, const std::string& bytes)
    {
        const fs::path file = folder / name;
        writeFile(file, bytes);
        return file;
    }

    // The messages shown since the first `from` ones.
    std::vector<std::string> alertTexts(size_t from = 0) const
    {
        std::vector<std::string> out;
        // Beeps carry no text and are dropped before `from` is applied, so `from` must be a count
        // that this method returned itself. With one message shown earlier, alertTexts(1) starts
        // at the second.
        for (const auto& e : alerts->events())
            if (e.kind != "beep")
                out.push_back(e.kind == "warning" ? e.text : e.request.message);
        // The min keeps the erase within the vector when `from` exceeds the number of messages.
        out.erase(out.begin(), out.begin() + std::ptrdiff_t(std::min(from, out.size())));
        return out;
    }

    static size_t entriesIn(const fs::path& dir)
    {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
            ++n;
        return n;
    }

    // 3000 points of 16 bits make 6000 bytes, the bulk of the file, so a cut at half its length
    // falls in the sample data.
    static TestBank smallBank()
    {
        TestBank bank;
        bank.samples = {{"Tone", std::vector<int16_t>(3000, 1200), 44100}};
        bank.instruments = {{"Tone", {{0, 0, 127, -1000, 1}}}};
        bank.presets = {{"Tone Lead", 0, 3, 0}};
        return bank;
    }

    ScopedXdgHome home;
    std::shared_ptr<platform::FakeAlertPresenter> alerts = std::make_shared<platform::FakeAlertPresenter>();
    platform::ScopedServices scoped;
    std::unique_ptr<App> app;
    sf2importcommands::Environment commands;
    fs::path library = *fiLibraryFolder();
    fs::path folder = artifactDir("bankimport") / ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

// `what` labels a failing round in the test output; `problem` is the text the alert must contain.
struct DamagedBank {
    const char* what;
    std::string bytes;
    const char* problem;
};

std::vector<DamagedBank> damagedBanks(const TestBank& bank)
{
    const std::string whole = testBankBytes(bank);
    auto badHeaders = testBankChunks(bank);
    // A sample header record takes 46 bytes, so a chunk one byte short no longer holds a whole
    // number of them. Cutting 20 bytes off the file instead ends it inside the last record.
    badHeaders["shdr"].pop_back();
    return {
        {"cut in its sample data", whole.substr(0, whole.size() / 2), "The bank file is cut short."},
        {"cut in its sample headers", whole.substr(0, whole.size() - 20), "The bank file is cut short."},
        {"with sample headers of a broken size", assembleTestBank(badHeaders),
         "The bank's sample headers are damaged."},
    };
}

TEST_F(OpenBankAsDocument, ADamagedBankClosesItsImportWindowAndTheDocumentMadeForIt)
{
    // The folder belongs to the whole process and may already hold entries, so the test compares
    // counts and doesn't expect zero.
    const size_t temporariesBefore = entriesIn(PrivateTempDir::process().path());
    for (const DamagedBank& damaged : damagedBanks(smallBank())) {
        SCOPED_TRACE(damaged.what);
        const size_t shown = alertTexts().size();
        const fs::path file = bankFile("truncated.sf2", damaged.bytes);
        EXPECT_EQ(sf2importcommands::openBankAsDocument(*app, file, commands), nullptr);
        settle();

        const std::vector<std::string> told = alertTexts(shown);
        // An assertion, as told[0] is read next.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_THAT(told[0], HasSubstr("The SoundFont bank truncated.sf2 is damaged:"));
        EXPECT_THAT(told[0], HasSubstr(damaged.problem));
        EXPECT_EQ(openImportWindows(), 0);
        EXPECT_EQ(app->SFDocWindowCount(), 0);
        EXPECT_EQ(app->FrontmostDocumentWindow, nullptr);
        EXPECT_EQ(entriesIn(library), 0u);
        EXPECT_EQ(entriesIn(PrivateTempDir::process().path()), temporariesBefore);
    }

    // The same command with a sound bank keeps both open.
    SF2MassImportWindow* window =
        sf2importcommands::openBankAsDocument(*app, bankFile("Tone.sf2", testBankBytes(smallBank())), commands);
    ASSERT_NE(window, nullptr);
    settle();
    EXPECT_EQ(openImportWindows(), 1);
    EXPECT_EQ(window->smplListBox->topLevelItemCount(), 1);
    EXPECT_EQ(app->SFDocWindowCount(), 1);
}

// Here the document existed before the command, so the clean-up after a failure must spare it; the
// other test covers a document made for the bank.
TEST_F(OpenBankAsDocument, AnEmptyDocumentInFrontIsLeftAsItWasByADamagedBank)
{
    app->CreateNewDocument();
    DocumentWindow* empty = app->FrontmostDocumentWindow;
    ASSERT_NE(empty, nullptr);
    const QString title = empty->widget()->windowTitle();

    const std::string whole = testBankBytes(smallBank());
    EXPECT_EQ(sf2importcommands::openBankAsDocument(*app, bankFile("truncated.sf2", whole.substr(0, 200)), commands),
              nullptr);
    settle();
    EXPECT_EQ(openImportWindows(), 0);
    // Stops the test if the document was closed, since `empty` would then dangle and is
    // dereferenced below.
    ASSERT_EQ(app->SFDocWindowCount(), 1);
    EXPECT_EQ(app->FrontmostDocumentWindow, empty);
    EXPECT_TRUE(empty->widget()->isVisible());
    EXPECT_EQ(empty->widget()->windowTitle(), title);
    auto* docWindow = dynamic_cast<SFDocWindow*>(empty);
    ASSERT_NE(docWindow, nullptr);
    EXPECT_FALSE(docWindow->document().dirty());
}

} // namespace
