#pragma once
// The audio import of one document window: the import commands (menus, toolbar, context menus,
// the library panel's Import), the plain road (each file imported under the progress sheet) and
// the automated road (the files handed to the automated sample import sheet), drops on the sample
// list, the import of one file, and the search for missing library files at a build. Files that
// could not be imported are named to the user in one message at the end of each command.
//
// An import is decided on the GUI thread (its road, the names of its files, the name questions),
// its files are converted and their waveform overviews drawn on a worker (several files at once),
// and what each file made is added to the document and the library list on the GUI thread, in
// the files' order, a few files per turn of the event loop. The sheet's Cancel stops the command
// after the files under way: no further file of it is begun (nor its CD tracks, nor the later
// files of a drop), and every file begun is finished, made durable and added. A command returns
// once its import is under way; one that comes while another runs waits for it.
#include "engine/platform/durablebatch.h"
#include "gui/audioimport/importplan.h"
#include "gui/audioimport/singlefileimport.h"
#include "gui/audioimport/vnnavclass.h"
#include "gui/document/docfilesenvironment.h"
#include "gui/docwindow/docwindowhandlers.h"
#include "gui/docwindow/importhost.h"

#include <QMimeData>
#include <QSize>
#include <Qt>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AudioImportController final : public ImportHandlers {
public:
    struct Environment {
        // The modifier keys held now; none: the keyboard's live state.
        std::function<Qt::KeyboardModifiers()> modifiers;
        // The open dialog; none: a QFileDialog.
        VNNavClass::Chooser chooseFiles;
        // The most files converted at once; 0: the cores this process may use.
        size_t threads = 0;
        // Writes the planned files of one source on the worker, into the run's batch; none:
        // SingleFileImport::perform.
        std::function<SingleFileImport::Outcome(const SingleFileImport::Plan&, const SingleFileImport::Feedback&,
                                                platform::DurableBatch*)>
            perform;
        // Draws the waveform overview of a new library file at `size` on the worker; none:
        // libraryfileoverview::draw in the overview's colour.
        std::function<std::optional<platform::Resource>(const std::filesystem::path& written, QSize size,
                                                        const std::function<void(double)>& progress)>
            drawOverview;
        // Makes the files of a run durable and puts them in place, on the worker once no file is
        // worked on; none: the batch's commit().
        std::function<platform::DurableBatchResult(platform::DurableBatch&)> commit;
        // Asks for the menus to be brought up to date; none: nothing.
        std::function<void()> updateMenus;
        // After a document was read into `window`: finds or removes the samples whose library
        // file is missing; none: nothing.
        std::function<void(QWidget& window, Document& document, const std::function<void()>& then)>
            checkForExistingSampleFiles;
    };

    AudioImportController(std::unique_ptr<ImportHost> host, Environment environment);
    ~AudioImportController() override;

    // Every new window gets a controller with this environment.
    static void install(Environment environment);

    // ---- commands
    void AddButton_Action() override;
    void AddButton2_Action() override;
    void ImportSample(bool addToDocument, bool automate) override;
    void ButtonInput() override;
    void ImportSamplesWithAutomation(const VNNavClass& nav);
    void ImportSamplesWithoutAutomation(const VNNavClass& nav, bool addToDocument, bool auditLibrary);

    // ---- drops
    void SamplesLBox_DropObject(const QMimeData* item, int action) override;
    void AddSampleToInstrumentFromFinderDrop(const std::filesystem::path& file);
    void ImportFilesIntoLibrary(const std::vector<std::filesystem::path>& files) override;
    void ShowSampleAutomationSheetForLibrary() override;

    // ---- one file
    void ImportSingleSample(const std::filesystem::path& file, bool addToDocument, bool auditLibrary,
                            const SampleAutomationBundlePtr& bundle, bool quiet) override;
    void ImportSamples(const std::vector<SampleImport>& files, const ImportContinuation& then) override;
    // Whether an import is under way.
    bool importing() const { return m_run != nullptr; }

    // ---- missing library files
    void CheckForExistingSampleFiles(Document& document, const std::function<void()>& then) override;
    // Plans the conversion of a file found for a missing sample into the library (a taken name is
    // asked about here); the conversion writes it, durable, and gives its name or "".
    static DocFilesEnvironment::LibraryConversion importIntoLibrary(const std::filesystem::path& file);

    // The message that names the files a command could not import.
    static std::string failureMessage();

private:
    struct Run;
    struct Pending {
        std::vector<SampleImport> files;
        ImportContinuation then;
        // The command the files belong to: the runs of one drop share one, every other import has
        // its own.
        uint64_t command = 0;
    };

    bool shift() const;
    void statusLine(const std::string& text);
    void add(const importplan::Addition& addition);
    void SomethingChanged();
    void reportFailures();

    // What goes on after a run: its CD tracks, the continuations (the run's, then those of the
    // runs a cancel dropped), the next import.
    struct Tail {
        std::vector<std::filesystem::path> tracks;
        std::vector<std::function<void()>> finished;
        uint64_t command = 0;
    };

    void enqueue(const std::vector<SampleImport>& files, const ImportContinuation& then, uint64_t command);
    void startNext();
    // The later runs of a cancelled command are not begun: their continuations are added to the
    // tail's.
    void dropCommand(uint64_t command, Tail& tail);
    void continueAfterRun(const std::shared_ptr<Tail>& tail, size_t track);
    // Handles the run's events one at a time, in the order they came.
    void deliver(std::function<void()> event);
    // The next finished file of the run into the document, or the run's end.
    void applyNext();
    // What file `index` of the run made, into the document.
    void apply(size_t index);
    // The library audit and the library list, once for the run's files.
    void refreshLibrary();
    void endRun();

    std::unique_ptr<ImportHost> m_host;
    ImportHost& w;
    Environment m_env;
    std::vector<std::string> m_failures;
    std::deque<Pending> m_pending;
    std::deque<std::function<void()>> m_events;
    bool m_delivering = false;
    uint64_t m_lastCommand = 0;
    // Carries the worker's events to the GUI thread; goes after the run (declared first).
    std::unique_ptr<QObject> m_mailbox;
    std::unique_ptr<Run> m_run;
};
