/*
 * Builds a whole application for each test, with its dialogs and alerts replaced by members that
 * the test sets and reads. The constructor hands App and the document commands callbacks that read
 * chosenDocument and chosenSample at the moment of the call, so a test may change the answers
 * between steps. Alerts and save requests land in the shared alerts and chooser objects. The
 * destructor deletes the remaining windows while app and the scoped services still exist.
 */
#pragma once
// An application with the saving and opening of documents installed, in a private home: fake
// alerts (answering nothing unless scripted), a scripted save dialog, and a library folder.
#include "engine/core/libraryfolder.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/filechooser.h"
#include "engine/platform/services.h"
#include "gui/app/app.h"
#include "gui/document/docfiles.h"
#include "gui/docwindow/docwindowcollaborators.h"
#include "gui/docwindow/sfdocwindow.h"
#include "support/fakeshellservices.h"
#include "support/sinewav.h"
#include "support/testpaths.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace docfilestest {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // A file that can't be opened reads as an empty string, so a test that must tell missing from
    // empty also asks fs::exists.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

class DocFilesFixture : public ::testing::Test {
protected:
    DocFilesFixture() : scoped(services())
    {
        alerts->defaultAnswer = platform::AlertAnswer::None;
        App::Environment env;
        env.screen = ScreenMetrics{24, 1280, 776};
        env.resourcesFolder = home.root() / "resources";
        env.chooseDocument = [this] { return chosenDocument; };
        env.quitEventLoop = [] {};
        app = std::make_unique<App>(env);
        DocFilesEnvironment files;
        files.saveChooser = chooser;
        files.chooseSampleFile = [this](QWidget*) { return chosenSample; };
        docfiles::install(*app, files);
        libraryFolder = LibraryFolder::library()->path();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~DocFilesFixture() override
    {
        DocWindowCollaborators::makers().saving = nullptr;
        // Held as a copy, since windows may leave the app's list while the loop deletes them.
        const QList<DocumentWindow*> open = app->docWindows();
        for (DocumentWindow* w : open)
            delete w->widget();
        // Objects released with deleteLater wait for an event loop, and none runs here, so their
        // deletion is carried out by hand before the members go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    platform::Services services() { return testsupport::fakeShellServices(alerts); }

    SFDocWindow* front() const { return dynamic_cast<SFDocWindow*>(app->FrontmostDocumentWindow); }

    // A library file of that name, so that opening a document that names it asks nothing.
    void addLibraryFile(const std::string& name)
    {
        writeFile(libraryFolder / name, testsupport::sineWavFile(testsupport::SineWav{}));
    }

    // The messages of the alerts shown so far.
    std::vector<std::string> alertMessages() const
    {
        std::vector<std::string> out;
        for (const auto& a : alerts->alerts())
            out.push_back(a.message);
        return out;
    }

    testsupport::ScopedXdgHome home;
    std::shared_ptr<platform::FakeAlertPresenter> alerts = std::make_shared<platform::FakeAlertPresenter>();
    // Must follow alerts, which services() reads during construction, and precede app, so that app
    // is destroyed while its services are still in place.
    platform::ScopedServices scoped;
    std::shared_ptr<platform::FakeFileChooser> chooser = std::make_shared<platform::FakeFileChooser>();
    std::unique_ptr<App> app;
    std::optional<fs::path> chosenDocument;
    std::optional<fs::path> chosenSample;
    fs::path libraryFolder;
    // Each test's own folder of documents.
    fs::path dir =
        testsupport::artifactDir("docfiles") / ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

}
