/*
 * Runs real imports in a real document window while the test plays the part of the user. The
 * fixture's constructor installs callbacks that read its members when called, so a test can change
 * Shift, the chosen files or the hooks between commands. It also registers makers, so windows
 * opened afterwards get the recording handlers, which write into one shared record; the library
 * recorder then passes each call on to the real controller. A test makes its source files, opens a
 * window, calls a handler and lets settle() finish the work before checking the results.
 */
#pragma once
// A document window whose library is the private home's library, with the real library panel
// behind a recorder (what was added, under which progress sheet), the automated sheet and the CD
// import recorded, the open dialog, Shift, alerts and the name prompt scripted.
#include "engine/core/libraryfolder.h"
#include "engine/library/libraryfixture.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/nameconflictprompt.h"
#include "engine/platform/services.h"
#include "gui/audioimport/audioimportcontroller.h"
#include "gui/controls/importprogresswindow.h"
#include "gui/docwindow/docwindowcollaborators.h"
#include "gui/docwindow/docwindowfixture.h"
#include "gui/docwindow/sfdocwindow.h"
#include "gui/library/libraryauditservice.h"
#include "gui/library/librarycontroller.h"
#include "support/externaltool.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <algorithm>
#include <stdexcept>

namespace importtest {

namespace fs = std::filesystem;

// One request to add a sample, as it stood when it reached the library panel.
struct Added {
    std::string name;
    // True for the call that gives a name alone; low, base and high are then zero and carry no
    // meaning.
    bool keysFromName;
    int low, base, high;
    // A plain pointer that does not keep the sheet alive: compare it with others, but do not
    // follow it once the import is over.
    ImportProgressWindow* sheet; // the window's progress sheet at the time
    bool sheetVisible;
};

// The recorders hold a reference to the fixture's one object, so a test can start afresh with
// recorded = {}. That also clears the switches and onAdd, so set those after a reset.
struct Recorded {
    std::vector<Added> added;
    std::vector<bool> automationSheets; // dragDropFromLibrary of each automated sheet shown
    std::vector<fs::path> cdTracks;
    // Makes an add fail before it is recorded or passed on, so the refused sample appears neither
    // in added nor in the document.
    bool throwOnAdd = false;
    // The CD import tells that the import sheet's Cancel stopped each track.
    bool cdTracksStopped = false;
    // Told of each sample added, after it was recorded.
    std::function<void(const Added&)> onAdd;
};

class RecordingLibrary final : public LibraryHandlers {
public:
    // The window is taken from the host before the host is moved into the controller. The cast is
    // to a reference, so a host with any other kind of window throws std::bad_cast.
    RecordingLibrary(std::unique_ptr<LibraryHost> host, const LibraryController::Environment& env, Recorded& recorded)
        : w(dynamic_cast<SFDocWindow&>(host->window())), m_real(std::move(host), env), r(recorded)
    {
    }
    void ButtonAddSample(const std::string& name) override
    {
        // Noted before the real call, so the record, the scripted failure and onAdd all come
        // before the row exists in the document. The null sheet and false are placeholders that
        // note() fills in.
        note({name, true, 0, 0, 0, nullptr, false});
        m_real.ButtonAddSample(name);
    }
    void ButtonAddSample(const std::string& name, int low, int base, int high, bool loop,
                         const std::string& instrument) override
    {
        note({name, false, low, base, high, nullptr, false});
        m_real.ButtonAddSample(name, low, base, high, loop, instrument);
    }
    void PopulateSampleList(int kind) override { m_real.PopulateSampleList(kind); }
    void AuditLibrary() override { m_real.AuditLibrary(); }

private:
    void note(Added a)
    {
        if (r.throwOnAdd)
            throw std::runtime_error("the document refused the sample");
        // Looked up at the moment of the call, because the sheet may be hidden or replaced by the
        // time a test checks it.
        a.sheet = w.myImportProgressWindow.data();
        a.sheetVisible = a.sheet && a.sheet->isVisible();
        r.added.push_back(a);
        // Called last, so added.size() already counts this sample: it is 1 during the first call.
        if (r.onAdd)
            r.onAdd(a);
    }
    SFDocWindow& w; // before the controller, which takes the host
    LibraryController m_real;
    Recorded& r;
};

// Replaces the automated sheet and the CD import with entries in the record; no sheet is opened
// and no track is read.
class RecordingSheets final : public ImportSheetHandlers {
public:
    explicit RecordingSheets(Recorded& recorded) : r(recorded) {}
    void ShowSampleAutomationSheet(bool dragDropFromLibrary) override
    {
        r.automationSheets.push_back(dragDropFromLibrary);
    }
    void ImportCDFile(const fs::path& file, const std::function<void(bool)>& finished) override
    {
        r.cdTracks.push_back(file);
        // Answers at once, inside the call, as if the track had ended. An empty callback must be
        // skipped, since calling one throws.
        if (finished)
            finished(r.cdTracksStopped);
    }
    // Stands in for a track of a mounted audio CD: plain WAV data under a track's name.
    bool isCDTrack(const fs::path& file) const override { return file.filename() == "Track 1.wav"; }

private:
    Recorded& r;
};

class ImportFixture : public docwindowtest::DocWindowFixture {
protected:
    ImportFixture() : services(platform::Services{.alertPresenter = alerts, .nameConflictPrompt = names})
    {
        AudioImportController::Environment env;
        // Reads the member at each call and not once at installation, which lets a test press or
        // release Shift at any point.
        env.modifiers = [this] { return modifiers; };
        env.chooseFiles = [this](QWidget*, const std::vector<std::string>& filters) {
            offeredFilters = filters;
            // Runs before the chosen files are copied out, so a hook can change them as well as
            // the modifiers.
            if (duringDialog)
                duringDialog();
            return chosen;
        };
        env.threads = 2;
        env.perform = [this](const SingleFileImport::Plan& plan, const SingleFileImport::Feedback& feedback,
                             platform::DurableBatch* batch) {
            // Tested at each call, so a hook set after the constructor still takes effect. It runs
            // on the worker, and with two files at once it may be entered from two threads.
            if (beforePerform)
                beforePerform(plan);
            return SingleFileImport::perform(plan, feedback, batch);
        };
        AudioImportController::install(env);
        // Keeps a full copy, so a test can change a few fields, such as the thread count, and
        // install it again without losing the scripted dialog and Shift.
        importEnvironment = env;
        LibraryController::Environment libraryEnv;
        libraryEnv.audit = &audit;
        libraryEnv.modifiers = [this] { return modifiers; };
        // The maker outlives this constructor, so it copies the local environment, but it refers
        // to the fixture through this and must be removed before the fixture goes.
        DocWindowCollaborators::makers().library = [this, libraryEnv](std::unique_ptr<LibraryHost> host) {
            return std::make_unique<RecordingLibrary>(std::move(host), libraryEnv, recorded);
        };
        DocWindowCollaborators::makers().importSheets = [this](std::unique_ptr<ImportSheetsHost>) {
            return std::make_unique<RecordingSheets>(recorded);
        };
    }
    ~ImportFixture() override
    {
        // A running audit has to end while the fixture's members still exist.
        audit.auditor().wait();
        auto& makers = DocWindowCollaborators::makers();
        // The makers are shared beyond this fixture, and those set here point to it; left in
        // place, they would refer to a destroyed object in the next test.
        makers.import = nullptr;
        makers.library = nullptr;
        makers.importSheets = nullptr;
    }

    std::unique_ptr<SFDocWindow> openWindow(std::unique_ptr<Document> document = nullptr)
    {
        SFDocWindow::Environment env;
        env.libraryFolder = libraryFolder;
        env.resourcesFolder = resources.path();
        env.screenWidth = 1280;
        auto w = std::make_unique<SFDocWindow>(document ? std::move(document) : std::make_unique<Document>(),
                                               std::move(env));
        w->open();
        // Registered before the first settle(), which only watches the windows in this list. The
        // caller owns the window.
        windows.emplace_back(w.get());
        settle();
        return w;
    }
    static bool importing(SFDocWindow& w)
    {
        // Gives false when the window's import handler is missing or is not the real controller,
        // as the cast then yields null.
        const auto* controller = dynamic_cast<const AudioImportController*>(w.handlers.import.get());
        return controller && controller->importing();
    }
    // Lets every import of the fixture's windows run to its end, then the library audit.
    void settle()
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            // Finished work reaches the window through the event loop, so waiting without
            // processing events would not let the import move on.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            bool running = false;
            // A window the test has already destroyed reads as null here and is skipped.
            for (const QPointer<SFDocWindow>& w : windows)
                running = running || (w && importing(*w));
            // Events are processed at least once, even with nothing running. After 30 seconds the
            // wait is given up without an error, leaving the test's own checks to fail.
            if (!running || waited.elapsed() > 30000)
                break;
        }
        audit.auditor().wait();
        // Delivers whatever the audit posted to this thread while it was waited for.
        QCoreApplication::processEvents();
    }
    std::vector<std::string> libraryNames() const
    {
        std::vector<std::string> names;
        for (const fs::path& p : platform::ResourceStore::list(libraryFolder))
            names.push_back(p.filename().string());
        return names;
    }
    // Every entry of the library folder, sidecars and temporaries included, sorted.
    std::vector<std::string> everythingInLibrary() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(libraryFolder))
            names.push_back(e.path().filename().string());
        // A directory iterator gives no fixed order, so the names are sorted to make them
        // comparable with a list.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> sampleNames(SFDocWindow& w) const
    {
        std::vector<std::string> names;
        for (int row = 0; row < w.document().sampleRowCount(); ++row)
            names.emplace_back(w.document().sampleRow(row).name());
        return names;
    }
    // A sound file outside the library (sox picks the format from the name).
    fs::path source(const std::string& name, double seconds, int rate, double leftHz, double rightHz = 0)
    {
        const fs::path file = outside / name;
        testsupport::makeToneWav(file, seconds, rate, leftHz, rightHz);
        return file;
    }
    std::vector<std::string> alertMessages() const
    {
        std::vector<std::string> messages;
        for (const auto& e : alerts->events())
            if (e.kind == "alert")
                messages.push_back(e.request.message);
        return messages;
    }
    static bool sheetGone(SFDocWindow& w)
    {
        // Hidden counts as gone, since the window may still hold a sheet it has closed.
        return !w.myImportProgressWindow || !w.myImportProgressWindow->isVisible();
    }

    libtest::LibraryKinds kinds;
    std::shared_ptr<platform::FakeAlertPresenter> alerts = std::make_shared<platform::FakeAlertPresenter>();
    std::shared_ptr<platform::FakeNameConflictPrompt> names = std::make_shared<platform::FakeNameConflictPrompt>();
    // Must stay below alerts and names: members are built in the order declared, and the
    // constructor hands both to this one.
    platform::ScopedServices services;
    fs::path libraryFolder = LibraryFolder::library()->path();
    testsupport::TempDir outside;
    LibraryAuditService audit;
    Recorded recorded;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // Left empty, it stands for a cancelled dialog.
    std::vector<fs::path> chosen;
    std::function<void()> duringDialog;
    std::vector<std::string> offeredFilters;
    // The import's environment as installed (2 files at once), and what runs on the worker before
    // each source's files are written.
    AudioImportController::Environment importEnvironment;
    std::function<void(const SingleFileImport::Plan&)> beforePerform;
    // Guarded pointers, because the test owns the windows and destroys them before the fixture
    // ends.
    std::vector<QPointer<SFDocWindow>> windows;
};

}
