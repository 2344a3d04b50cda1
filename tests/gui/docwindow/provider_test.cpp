// New and Open from the application shell make real document windows: a new empty document, a
// saved document read back with its instruments and samples, and nothing (after an alert) for a
// file that holds no document.
#include "engine/document/documenthost.h"
#include "engine/document/documentwriter.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/services.h"
#include "gui/app/app.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/docwindowprovider.h"
#include "gui/docwindow/modetimer.h"
#include "gui/docwindow/sfdocwindow.h"
#include "support/documentbuilder.h"
#include "support/fakeshellservices.h"
#include "support/testpaths.h"

#include <QAbstractItemModel>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

class Provider : public ::testing::Test {
protected:
    Provider() : scoped(services())
    {
        App::Environment env;
        env.screen = ScreenMetrics{24, 1280, 776};
        env.resourcesFolder = home.root() / "resources";
        env.chooseDocument = [this] { return chosen; };
        env.quitEventLoop = [] {};
        app = std::make_unique<App>(env);
        app->setDocumentProvider(provider);
    }
    ~Provider() override
    {
        const QList<DocumentWindow*> open = app->docWindows();
        for (DocumentWindow* w : open)
            delete w->widget();
        // Windows closed during the test delete themselves once the event loop gets to it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    platform::Services services() { return testsupport::fakeShellServices(alerts); }

    SFDocWindow* front() const { return dynamic_cast<SFDocWindow*>(app->FrontmostDocumentWindow); }

    testsupport::ScopedXdgHome home;
    std::shared_ptr<platform::FakeAlertPresenter> alerts = std::make_shared<platform::FakeAlertPresenter>();
    platform::ScopedServices scoped;
    std::shared_ptr<DocWindowProvider> provider = std::make_shared<DocWindowProvider>();
    std::unique_ptr<App> app;
    std::optional<fs::path> chosen;
};

TEST_F(Provider, NewMakesAnOpenUntitledWindow)
{
    app->CreateNewDocument();
    SFDocWindow* w = front();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(app->SFDocWindowCount(), 1);
    EXPECT_EQ(w->document().title(), "untitled");
    EXPECT_EQ(w->windowTitle().toStdString(), "untitled : Document Editor[*]");

    app->CreateNewDocument();
    ASSERT_NE(front(), w);
    EXPECT_EQ(front()->document().title(), "untitled 2");
    EXPECT_EQ(app->SFDocWindowCount(), 2);

    // Closing a window takes it off the application's list.
    front()->close();
    EXPECT_EQ(app->SFDocWindowCount(), 1);
}

TEST_F(Provider, OpenReadsASavedDocumentIntoANewWindow)
{
    const fs::path file = testsupport::artifactDir("docwindow") / "Opened Bank.zlsb";
    {
        Document doc;
        testsupport::DocumentBuilder("Opened Bank")
            .sample("g1", "a.wav", {10, 20, 30})
            .instrument("Piano", 0, 3, "g1", "a.wav")
            .fill(doc);
        doc.setSortState(1, Document::kSortAscending);
        DocumentHost host;
        ASSERT_TRUE(DocumentWriter::WriteSoundBankDocumentToFile(doc, file, host));
    }
    app->OpenSoundBankDocument(file);
    SFDocWindow* w = front();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->document().file(), fs::canonical(file));
    EXPECT_EQ(w->InstrumentsLBox->model()->rowCount(), 1);
    EXPECT_EQ(w->InstrumentsLBox->model()->index(0, 0).data().toString(), "Piano");
    EXPECT_EQ(w->SamplesLBox->model()->index(0, 2).data().toString(), "20");
    EXPECT_EQ(w->windowTitle().toStdString(), "Opened Bank.zlsb : Document Editor[*]");
    EXPECT_EQ(w->windowFilePath().toStdString(), fs::canonical(file).string());
    // A document kept sorted is sorted again once the window is up.
    EXPECT_EQ(w->SortTimer->Mode(), 1);
    // The same file again gives no second window.
    app->OpenSoundBankDocument(file);
    EXPECT_EQ(app->SFDocWindowCount(), 1);
}

TEST_F(Provider, AFileThatIsNoDocumentMakesNoWindow)
{
    const fs::path file = home.root() / "notes.zlsb";
    std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<soundbank><broken";
    DocWindowProvider direct;
    EXPECT_EQ(direct.openDocument(*app, file, DocumentProvider::Format::Xml), nullptr);
    EXPECT_EQ(app->SFDocWindowCount(), 0);
    EXPECT_FALSE(alerts->events().empty());
}

}
