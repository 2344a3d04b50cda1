/*
 * Gives the shell tests an App whose surroundings are all under the test's control. makeApp()
 * builds the App from environment() and then attaches the shared provider, which makes, keeps and
 * records the document windows the App asks for. Such a window puts itself on the App's list when
 * constructed and leaves it on an accepted close or on destruction. The environment's callbacks
 * work on the fixture's own fields, so a test sets answers such as volumes or dialogAnswer there
 * and reads counters such as loopQuits afterwards. The fixture must outlive the App, because those
 * callbacks hold a pointer to it.
 */
#pragma once
// Shared fixture of the application-shell tests: a private home, fake platform services, a fake
// MIDI system, fake document windows and a provider that makes them.
#include "engine/core/vnglobals.h"
#include "engine/platform/midiinput.h"
#include "engine/platform/services.h"
#include "gui/app/accesskeys.h"
#include "gui/app/app.h"
#include "gui/app/documentprovider.h"
#include "gui/app/documentwindow.h"
#include "gui/app/menu.h"
#include "support/fakeshellservices.h"
#include "support/riffbytes.h"
#include "support/testpaths.h"

#include <QCloseEvent>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace apptest {

namespace fs = std::filesystem;

using testsupport::readFile;

// A menu item's text as it reads on screen, without its access key mark.
inline QString caption(const QString& text)
{
    return QString::fromStdString(accesskeys::caption(text.toStdString()));
}

inline void writeFile(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk when the function returns.
    std::ofstream(p, std::ios::binary) << text;
}

// A document window as the shell sees one: records the commands it receives, enables what it
// is told to, and removes itself from the application when it closes.
class FakeDocWindow : public QWidget, public DocumentWindow {
public:
    FakeDocWindow(App& app, fs::path file, const QString& title) : savedFile(std::move(file)), m_app(&app)
    {
        setWindowTitle(title);
        resize(300, 200);
        m_app->AddWindow(this);
    }
    ~FakeDocWindow() override
    {
        // Null once the App is gone, as for windows the provider still keeps after a test's App
        // has ended. A window that was closed earlier comes through here a second time, so
        // RemoveWindow must accept one that is no longer listed.
        if (m_app)
            m_app->RemoveWindow(this);
    }

    QWidget* widget() override { return this; }
    fs::path alreadySavedFolderItem() const override { return savedFile; }
    bool runMenuHandler(const QString& name) override
    {
        // A refused name isn't recorded, so ran holds just the commands this window took, in
        // order.
        if (!handled.contains(name))
            return false;
        ran << name;
        return true;
    }
    void enableMenuItems(Menu& bar) override
    {
        for (const QString& name : enable)
            bar.setItemEnabled(name, true);
        // Disabling comes second, so a name in both lists ends up disabled. Items in neither list
        // keep the state they had.
        for (const QString& name : disable)
            bar.setItemEnabled(name, false);
    }

    fs::path savedFile;
    QStringList handled; // item names this window binds
    QStringList enable;  // items it enables while in front
    QStringList disable; // items it disables while in front
    QStringList ran;
    bool keepOpen = false; // the save prompt's Cancel
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Counted before the keepOpen check, so refused requests count too; a refused window stays
        // on the App's list.
        ++closeRequests;
        if (keepOpen) {
            event->ignore();
            return;
        }
        if (m_app)
            m_app->RemoveWindow(this);
        // Accepting only hides the widget; the object lives on until its owner destroys it.
        event->accept();
    }

private:
    QPointer<App> m_app;
};

class FakeProvider : public DocumentProvider {
public:
    DocumentWindow* newDocument(App& app) override
    {
        // The number is read from the App and not advanced here: a newDocCount of 3 gives
        // "Untitled 3". The path is empty because nothing is saved yet.
        auto* w = new FakeDocWindow(app, {}, QStringLiteral("Untitled %1").arg(app.newDocCount));
        owned.emplace_back(w);
        w->show();
        made.push_back(w);
        return w;
    }
    DocumentWindow* openDocument(App& app, const fs::path& file, Format format) override
    {
        // Recorded before failOpen is looked at, so a failed open still appears in opened while
        // made stays as it was.
        opened.push_back({file, format});
        if (failOpen)
            return nullptr;
        auto* w = new FakeDocWindow(app, file, QString::fromStdString(file.filename().string()));
        owned.emplace_back(w);
        w->show();
        made.push_back(w);
        return w;
    }

    // Keeps the windows alive as long as the provider; made only points to them, so clearing made
    // destroys nothing and closed windows can still be inspected.
    std::vector<std::unique_ptr<FakeDocWindow>> owned;
    std::vector<FakeDocWindow*> made; // since the last clear
    std::vector<std::pair<fs::path, Format>> opened;
    bool failOpen = false;
};

// Everything the application object meets, faked, in a private home.
class AppFixture : public ::testing::Test {
protected:
    AppFixture()
        : alerts(std::make_shared<platform::FakeAlertPresenter>()),
          lifecycle(std::make_shared<platform::FakeAppLifecycle>()),
          opener(std::make_shared<platform::FakeUrlOpener>()),
          scoped(services()),
          provider(std::make_shared<FakeProvider>())
    {
    }

    // Runs inside the constructor, when only home and the three fakes exist, so it must not use
    // scoped or anything declared after it.
    platform::Services services()
    {
        platform::Services s = testsupport::fakeShellServices(alerts);
        s.appLifecycle = lifecycle;
        s.urlOpener = opener;
        return s;
    }

    App::Environment environment()
    {
        App::Environment env;
        env.theme = nullptr;
        env.screen = ScreenMetrics{24, 1280, 776};
        // The fields are copied when the App calls this, so a test can still set them after
        // makeApp() until then, but later changes don't reach a device already made.
        env.makeMidi = [this] {
            auto midi = std::make_unique<platform::FakeMidiInput>();
            midi->devices = midiDevices;
            midi->sources = midiSources;
            midi->clientStatus = midiClientStatus;
            midi->portStatus = midiClientStatus;
            return midi;
        };
        env.midiLog = [this](const std::string& line) { midiLines.push_back(line); };
        env.mountedVolumes = [this] { return volumes; };
        env.executable = home.root() / "opt" / "zelvarachord" / "bin" / "zelvarachord";
        env.resourcesFolder = home.root() / "resources";
        env.systemVersion = [this] { return systemVersion; };
        env.movieToolkitVersion = [this] { return movieVersion; };
        env.chooseDocument = [this] {
            ++dialogsShown;
            return dialogAnswer;
        };
        env.quitEventLoop = [this] { ++loopQuits; };
        env.webSite = "https://example.test";
        return env;
    }

    std::unique_ptr<App> makeApp()
    {
        auto app = std::make_unique<App>(environment());
        // Start-up isn't run here; a test that needs it calls Open() itself.
        app->setDocumentProvider(provider);
        return app;
    }

    fs::path prefsFile() const
    {
        return home.root() / "home" / ".config" / "Zelvarachord" / "Zelvarachord 1.6 Preferences";
    }
    fs::path dataFolder() const { return home.root() / "home" / ".local" / "share" / "Zelvarachord"; }

    // The texts of the action lines in memory, oldest first.
    static std::vector<std::string> actionTexts()
    {
        std::vector<std::string> texts;
        std::istringstream in(VNGlobals::instance().actionList());
        for (std::string line; std::getline(in, line);) {
            // Keeps what stands between the prefix and the last " | ". For "Action: Save | 12:00"
            // end is 12, so substr(8, 4) gives "Save". Searching from the right keeps a " | "
            // inside the text itself; lines of another shape are skipped.
            const auto start = line.find("Action: ");
            const auto end = line.rfind(" | ");
            if (start == 0 && end != std::string::npos)
                texts.push_back(line.substr(8, end - 8));
        }
        return texts;
    }

    // The member order matters: home comes first, so it is destroyed last, and scoped must follow
    // the three fakes that services() reads while initializing it.
    testsupport::ScopedXdgHome home;
    std::shared_ptr<platform::FakeAlertPresenter> alerts;
    std::shared_ptr<platform::FakeAppLifecycle> lifecycle;
    std::shared_ptr<platform::FakeUrlOpener> opener;
    platform::ScopedServices scoped;
    std::shared_ptr<FakeProvider> provider;

    std::vector<platform::FakeMidiInput::Device> midiDevices;
    int32_t midiSources = 0;
    int midiClientStatus = 0; // also the port's: -2 when there is no sequencer
    std::vector<std::string> midiLines;
    std::vector<MountedVolume> volumes;
    std::optional<VersionTriple> systemVersion = VersionTriple{6, 4, 2};
    std::optional<VersionTriple> movieVersion = VersionTriple{59, 27, 100};
    // Empty until a test sets it, so the chooser returns no file by default.
    std::optional<fs::path> dialogAnswer;
    int dialogsShown = 0;
    int loopQuits = 0;
};

}
