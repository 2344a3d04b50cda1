#include "gui/audioimport/audioimportcontroller.h"

#include "engine/audioimport/varnholtaudioconverter.h"
#include "engine/core/callbackmodule.h"
#include "engine/core/durablebatch.h"
#include "engine/core/handlerguard.h"
#include "engine/core/libraryfolder.h"
#include "engine/core/usablecores.h"
#include "engine/core/vnglobals.h"
#include "engine/document/document.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/services.h"
#include "gui/audioimport/importbatch.h"
#include "gui/audioimport/importplan.h"
#include "gui/audioimport/libraryfileoverview.h"
#include "gui/audioimport/singlefileimport.h"
#include "gui/controls/importprogresswindow.h"
#include "gui/controls/waveformdrawingclass.h"
#include "gui/docwindow/docwindowcollaborators.h"
#include "gui/docwindow/listdrag.h"
#include "gui/platform/qtwindowhandle.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kLibraryDragMarker = "****VNSample,";
// How long the finished files' samples go in before the event loop has a turn.
constexpr std::chrono::milliseconds kApplySlice(30);

std::string method(const char* name)
{
    return std::string("SFDocWindow Method: ") + name;
}

bool isFile(const fs::path& file)
{
    std::error_code ec;
    return !file.empty() && fs::is_regular_file(file, ec);
}

// The local files a drop carries, in its order.
std::vector<fs::path> droppedFiles(const QMimeData* item)
{
    std::vector<fs::path> files;
    if (!item || !item->hasUrls())
        return files;
    for (const QUrl& url : item->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files.emplace_back(url.toLocalFile().toStdString());
    return files;
}

bool carriesLibraryRows(const QMimeData* item)
{
    if (!item)
        return false;
    if (item->hasFormat(QString::fromLatin1(listdrag::kLibraryFilesMime)))
        return true;
    return item->hasText() && item->text().contains(QString::fromLatin1(kLibraryDragMarker));
}

}

// One import under way: its files as asked, their plans, what the worker made of them.
struct AudioImportController::Run {
    std::vector<SampleImport> files;
    ImportContinuation then;
    std::vector<SingleFileImport::Plan> plans;
    std::vector<SingleFileImport::Outcome> outcomes;
    std::vector<fs::path> cdTracks;
    // Every file of the run is staged here and put in place by one commit, before the document
    // refers to any of them.
    platform::DurableBatch durable;
    platform::DurableBatchResult committed;
    size_t handed = 0;  // files whose work is done, the first ones of the run
    size_t applied = 0; // of those, the files whose samples are in
    uint64_t command = 0;
    // The sheet's Cancel was pressed.
    bool cancelled = false;
    // Whether a file of the run asked for the library audit, and for the library list to be
    // refilled: both are done once, after the last file's samples.
    bool auditLibrary = false;
    bool refreshLibrary = false;
    std::unique_ptr<ImportBatch> batch;
};

AudioImportController::AudioImportController(std::unique_ptr<ImportHost> host, Environment environment)
    : m_host(std::move(host)), w(*m_host), m_env(std::move(environment)), m_mailbox(std::make_unique<QObject>())
{
}

// The run goes first: its batch waits for the files being converted, whose events then reach
// no one.
AudioImportController::~AudioImportController()
{
    m_run.reset();
}

void AudioImportController::install(Environment environment)
{
    DocWindowCollaborators::makers().import = [environment = std::move(environment)](std::unique_ptr<ImportHost> host) {
        return std::make_unique<AudioImportController>(std::move(host), environment);
    };
}

bool AudioImportController::shift() const
{
    const Qt::KeyboardModifiers mods = m_env.modifiers ? m_env.modifiers() : QGuiApplication::queryKeyboardModifiers();
    return mods.testFlag(Qt::ShiftModifier);
}

void AudioImportController::statusLine(const std::string& text)
{
    if (ImportProgressWindow* sheet = w.progressSheet())
        sheet->setStatusText(QString::fromStdString(text));
}

void AudioImportController::add(const importplan::Addition& a)
{
    if (a.keysFromName)
        w.library().ButtonAddSample(a.fileName);
    else
        w.library().ButtonAddSample(a.fileName, a.low, a.base, a.high, a.loop, a.instrument);
}

void AudioImportController::SomethingChanged()
{
    VNLogAction("SFDocWindow Method: SomethingChanged");
    w.markChanged();
    if (m_env.updateMenus)
        m_env.updateMenus();
}

std::string AudioImportController::failureMessage()
{
    return "Some files could not be imported.";
}

void AudioImportController::reportFailures()
{
    if (m_failures.empty())
        return;
    std::string list;
    for (const std::string& f : m_failures)
        list += (list.empty() ? "" : "\n") + f;
    m_failures.clear();
    platform::AlertRequest alert;
    alert.icon = platform::AlertIcon::Caution;
    alert.message = failureMessage();
    alert.explanation = list;
    alert.defaultCaption = "OK";
    alert.parent = platformqt::windowHandle(&w.window());
    platform::alertPresenter()->showAlert(alert);
}

// ---------------------------------------------------------------------------------------------
// Commands

void AudioImportController::AddButton_Action()
{
    ImportSample(true, shift());
}

void AudioImportController::AddButton2_Action()
{
    ImportSample(true, true);
}

void AudioImportController::ImportSample(bool addToDocument, bool automate)
{
    VNLogAction("SFDocWindow Method: ImportSample");
    HandlerGuard::run(method("ImportSample"), [&] {
        VNNavClass nav(&w.window(), m_env.chooseFiles);
        nav.GetFiles();
        if (nav.selectionCount < 1)
            return;
        if (automate)
            ImportSamplesWithAutomation(nav);
        else
            ImportSamplesWithoutAutomation(nav, addToDocument, addToDocument);
    });
}

void AudioImportController::ButtonInput()
{
    VNLogAction("LibraryWindow Method: ButtonInput");
    HandlerGuard::run("LibraryWindow Method: ButtonInput", [&] {
        VNNavClass nav(&w.window(), m_env.chooseFiles);
        nav.GetFiles();
        if (nav.selectionCount < 1)
            return;
        // Shift as the dialog closes chooses the road.
        if (shift())
            ImportSamplesWithAutomation(nav);
        else
            ImportSamplesWithoutAutomation(nav, false, false);
    });
}

void AudioImportController::ImportSamplesWithoutAutomation(const VNNavClass& nav, bool addToDocument, bool auditLibrary)
{
    HandlerGuard::run(method("ImportSamplesWithoutAutomation"), [&] {
        std::vector<SampleImport> files;
        for (int32_t i = 1; i <= nav.selectionCount; ++i) {
            const std::optional<fs::path> file = nav.GetFileByIndex(i);
            if (file && isFile(*file))
                files.push_back({*file, addToDocument, auditLibrary, nullptr, false});
        }
        ImportSamples(files, {});
    });
}

void AudioImportController::ImportSamplesWithAutomation(const VNNavClass& nav)
{
    HandlerGuard::run(method("ImportSamplesWithAutomation"), [&] {
        std::vector<fs::path> files;
        std::vector<std::string> paths;
        for (int32_t i = 1; i <= nav.selectionCount; ++i) {
            const std::optional<fs::path> file = nav.GetFileByIndex(i);
            if (file && isFile(*file)) {
                files.push_back(*file);
                paths.push_back(fs::absolute(*file).string());
            }
        }
        std::sort(paths.begin(), paths.end());
        w.setDroppedSamples(std::move(files), std::move(paths));
        w.importSheets().ShowSampleAutomationSheet(false);
    });
}

// ---------------------------------------------------------------------------------------------
// Drops

void AudioImportController::SamplesLBox_DropObject(const QMimeData* item, int)
{
    VNLogAction("SFDocWindow Control: SamplesLBox: DropObject");
    const bool automate = shift();
    // Files first: a drop of files from a file manager carries their names as text too.
    const std::vector<fs::path> files = droppedFiles(item);
    if (!files.empty()) {
        if (automate) {
            std::vector<std::string> paths;
            paths.reserve(files.size());
            for (const fs::path& file : files)
                paths.push_back(fs::absolute(file).string());
            std::sort(paths.begin(), paths.end());
            w.setDroppedSamples(files, std::move(paths));
            w.importSheets().ShowSampleAutomationSheet(false);
        } else {
            // Each file under a sheet of its own, all of them one command (a Cancel stops the rest);
            // the list is sorted again once the last one's samples are in.
            const uint64_t command = ++m_lastCommand;
            for (size_t i = 0; i < files.size(); ++i)
                enqueue({{files[i], true, true, nullptr, false}},
                        {nullptr,
                         i + 1 < files.size() ? std::function<void()>() : [this] { w.document().sortSampleRows(); }},
                        command);
        }
    } else if (item && item->hasText()) {
        const bool libraryRows = carriesLibraryRows(item);
        // The rows selected in this window's library list, top to bottom, whatever the text names.
        QList<int> rows = w.selectedLibraryRows();
        std::sort(rows.begin(), rows.end());
        if (automate) {
            std::vector<fs::path> libraryFiles;
            std::vector<std::string> paths;
            if (libraryRows) {
                const LibraryFolder library(w.libraryFolder());
                for (int row : rows) {
                    const std::optional<fs::path> file = library.child(w.libraryFileName(row).toStdString());
                    if (file && isFile(*file)) {
                        libraryFiles.push_back(*file);
                        paths.push_back(fs::absolute(*file).string());
                    }
                }
            }
            std::sort(paths.begin(), paths.end());
            w.setDroppedSamples(std::move(libraryFiles), std::move(paths));
            if (libraryRows)
                SomethingChanged();
            w.importSheets().ShowSampleAutomationSheet(true);
        } else if (libraryRows) {
            for (int row : rows)
                w.library().ButtonAddSample(w.libraryFileName(row).toStdString());
            SomethingChanged();
        }
        w.unsetSampleListCursor();
    }
    if (m_env.updateMenus)
        m_env.updateMenus();
    w.document().sortSampleRows();
}

void AudioImportController::AddSampleToInstrumentFromFinderDrop(const fs::path& file)
{
    HandlerGuard::run(method("AddSampleToInstrumentFromFinderDrop"), [&] {
        ImportSamples({{file, true, true, nullptr, false}}, {});
    });
}

void AudioImportController::ImportFilesIntoLibrary(const std::vector<fs::path>& files)
{
    HandlerGuard::run(method("ImportFilesIntoLibrary"), [&] {
        std::vector<SampleImport> imports;
        imports.reserve(files.size());
        for (const fs::path& file : files)
            imports.push_back({file, false, false, nullptr, false});
        ImportSamples(imports, {});
    });
}

void AudioImportController::ShowSampleAutomationSheetForLibrary()
{
    w.importSheets().ShowSampleAutomationSheet(true);
}

// ---------------------------------------------------------------------------------------------
// One file

void AudioImportController::ImportSingleSample(const fs::path& file, bool addToDocument, bool auditLibrary,
                                               const SampleAutomationBundlePtr& bundle, bool quiet)
{
    VNLogAction("SFDocWindow Method: ImportSingleSample");
    HandlerGuard::run(method("ImportSingleSample"), [&] {
        ImportSamples({{file, addToDocument, auditLibrary, bundle, quiet}}, {});
    });
}

void AudioImportController::ImportSamples(const std::vector<SampleImport>& files, const ImportContinuation& then)
{
    enqueue(files, then, ++m_lastCommand);
}

void AudioImportController::enqueue(const std::vector<SampleImport>& files, const ImportContinuation& then,
                                    uint64_t command)
{
    m_pending.push_back({files, then, command});
    if (!m_run)
        startNext();
}

void AudioImportController::startNext()
{
    if (m_run || m_pending.empty())
        return;
    Pending next = std::move(m_pending.front());
    m_pending.pop_front();
    m_run = std::make_unique<Run>();
    Run& run = *m_run;
    run.files = std::move(next.files);
    run.then = std::move(next.then);
    run.command = next.command;

    // Decided here, on the GUI thread: each file's road and the names of its library files, every
    // name question asked before any file is written.
    w.showProgressSheet();
    if (ImportProgressWindow* sheet = w.progressSheet())
        QObject::connect(sheet, &ImportProgressWindow::cancelRequested, m_mailbox.get(), [this] {
            if (!m_run)
                return;
            m_run->cancelled = true;
            if (m_run->batch)
                m_run->batch->cancel();
        });
    const fs::path libraryFolder = w.libraryFolder();
    // Each new library file's overview is drawn on the worker at the size the display has now.
    const QSize overviewSize = libraryfileoverview::sizeFor(w.waveformDisplaySize());
    const auto drawOverview =
        m_env.drawOverview ? m_env.drawOverview
                           : [colour = waveFormDrawingClass().theColor](const fs::path& written, QSize size,
                                                                        const std::function<void(double)>& progress) {
                                 return libraryfileoverview::draw(written, size, colour, progress);
                             };
    SingleFileImport::Hooks hooks;
    hooks.importCDTrack = [&run](const fs::path& track) { run.cdTracks.push_back(track); };
    hooks.isCDTrack = [this](const fs::path& f) { return w.importSheets().isCDTrack(f); };
    SingleFileImport::Reserved reserved;
    for (const SampleImport& f : run.files) {
        VNLogAction("SFDocWindow Method: ImportSingleSample");
        run.plans.push_back(SingleFileImport::plan(f.file, libraryFolder, hooks, f.quiet, reserved));
        run.plans.back().overview = [drawOverview, overviewSize](const fs::path& written,
                                                                 const std::function<void(double)>& progress) {
            return drawOverview(written, overviewSize, progress);
        };
    }
    run.outcomes.resize(run.plans.size());
    for (size_t i = 0; i < run.plans.size(); ++i)
        run.outcomes[i] = run.plans[i].outcome;

    const size_t threads = m_env.threads > 0 ? m_env.threads : usableCoreCount();
    run.batch = std::make_unique<ImportBatch>(threads);
    // A Cancel that came while the files were planned: no file is begun.
    if (run.cancelled)
        run.batch->cancel();

    // The worker reads the plans and writes each outcome in its own slot; the GUI thread reads a
    // slot only once its file is handed back.
    const auto perform =
        m_env.perform ? m_env.perform
                      : [](const SingleFileImport::Plan& plan, const SingleFileImport::Feedback& feedback,
                           platform::DurableBatch* batch) { return SingleFileImport::perform(plan, feedback, batch); };
    ImportBatch::Work work = [plans = &run.plans, outcomes = &run.outcomes, durable = &run.durable,
                              perform](size_t i, const ImportBatch::Feedback& feedback) {
        (*outcomes)[i] = perform((*plans)[i], {feedback.status, feedback.progress}, durable);
    };
    ImportBatch::Events events;
    events.showing = [this](size_t i) {
        deliver([this, i] {
            if (!m_run)
                return;
            const std::string& text = m_run->plans[i].statusText;
            if (!text.empty())
                statusLine(text);
            if (ImportProgressWindow* sheet = w.progressSheet())
                sheet->ProgressBar1->setValue(0);
        });
    };
    events.status = [this](size_t, const std::string& text) {
        deliver([this, text] {
            statusLine(text);
            if (ImportProgressWindow* sheet = w.progressSheet())
                sheet->ProgressBar1->setValue(0);
        });
    };
    events.progress = [](size_t, double fraction) {
        CallbackModule::MyMovieProgressProc(nullptr, CallbackModule::kMovieProgressUpdatePercent, 0,
                                            int32_t(std::lround(fraction * CallbackModule::kFractionWhole)), 0);
    };
    events.finished = [this](size_t i) {
        if (m_run)
            m_run->handed = i + 1;
    };
    events.beforeEnd = [run = &run, commit = m_env.commit] {
        run->committed = commit ? commit(run->durable) : run->durable.commit();
    };
    // The files are in place now: their samples go in, a few files per turn of the event loop, then
    // the run ends.
    events.ended = [this](bool) {
        deliver([this] {
            if (!m_run)
                return;
            if (!m_run->committed)
                VNLogError(method("ImportSingleSample"), m_run->committed.message, false);
            applyNext();
        });
    };
    QPointer<QObject> mailbox = m_mailbox.get();
    ImportBatch::Post post = [mailbox](std::function<void()> f) {
        if (mailbox)
            QMetaObject::invokeMethod(mailbox.data(), std::move(f), Qt::QueuedConnection);
    };
    run.batch->start(run.plans.size(), std::move(work), std::move(events), std::move(post));
}

void AudioImportController::applyNext()
{
    if (!m_run)
        return;
    if (m_run->applied >= m_run->handed) {
        refreshLibrary();
        endRun();
        return;
    }
    // Posted from a posted event, the rest waits for the event loop's next turn: the window paints
    // and takes clicks between slices. Posted first, so a file that fails stops no other.
    QMetaObject::invokeMethod(
        m_mailbox.get(), [this] { deliver([this] { applyNext(); }); }, Qt::QueuedConnection);
    // A repaint of the window between every two files would cost more than the files.
    const auto sliceEnd = std::chrono::steady_clock::now() + kApplySlice;
    do
        apply(m_run->applied++);
    while (m_run && m_run->applied < m_run->handed && std::chrono::steady_clock::now() < sliceEnd);
}

void AudioImportController::apply(size_t index)
{
    if (!m_run || index >= m_run->outcomes.size())
        return;
    const SampleImport& f = m_run->files[index];
    SingleFileImport::Outcome& out = m_run->outcomes[index];
    // What the commit could not put in place is no library file.
    const size_t before = out.made.size();
    std::erase_if(out.made, [](const fs::path& made) { return !isFile(made); });
    if (out.made.size() < before && out.failure.empty())
        out.failure = f.file.filename().string() + ": " +
                      VarnholtAudioConverter::statusText(VarnholtAudioConverter::kWriteFailed);
    HandlerGuard::run(method("ImportSingleSample"), [&] {
        using importplan::SourceKind;
        if (out.kind != SourceKind::OldLibraryFile)
            for (const fs::path& made : out.made)
                if (const auto a = importplan::bundleAddition(made.filename().string(), f.bundle.get()))
                    add(*a);
        if (out.kind == SourceKind::Aiff || out.kind == SourceKind::Wav) {
            m_run->auditLibrary = m_run->auditLibrary || f.auditLibrary;
            for (const fs::path& made : out.made)
                w.addSampleToSelect(made);
            if (f.addToDocument && !out.made.empty()) {
                for (const fs::path& made : out.made)
                    add(importplan::documentAddition(out.kind, made.filename().string()));
                SomethingChanged();
            }
        } else if (out.kind == SourceKind::Other && f.addToDocument) {
            for (const fs::path& made : out.made)
                add(importplan::documentAddition(out.kind, made.filename().string()));
        }
        m_run->refreshLibrary = m_run->refreshLibrary || out.refreshLibrary;
        if (!out.failure.empty())
            m_failures.push_back(out.failure);
    });
    if (m_run && m_run->then.fileDone)
        m_run->then.fileDone(index);
}

void AudioImportController::refreshLibrary()
{
    HandlerGuard::run(method("ImportSingleSample"), [&] {
        LibraryHandlers& library = w.library();
        if (m_run->auditLibrary)
            library.AuditLibrary();
        if (m_run->refreshLibrary) {
            library.PopulateSampleList(1);
            w.repaintLibraryList();
        }
    });
}

void AudioImportController::endRun()
{
    if (!m_run)
        return;
    // The batch has posted its last event; its thread is ending.
    m_run->batch->wait();
    std::unique_ptr<Run> run = std::move(m_run);
    w.hideProgressSheet();
    auto tail = std::make_shared<Tail>();
    tail->command = run->command;
    tail->finished.push_back(std::move(run->then.finished));
    // A cancelled command ends here: its CD tracks and its later runs are not begun.
    if (run->cancelled)
        dropCommand(run->command, *tail);
    else
        tail->tracks = std::move(run->cdTracks);
    // The runs of one command follow one another: their failures are named once, after the last.
    if (m_pending.empty())
        reportFailures();
    run.reset();
    continueAfterRun(tail, 0);
}

void AudioImportController::dropCommand(uint64_t command, Tail& tail)
{
    tail.tracks.clear();
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->command != command) {
            ++it;
            continue;
        }
        tail.finished.push_back(std::move(it->then.finished));
        it = m_pending.erase(it);
    }
}

void AudioImportController::continueAfterRun(const std::shared_ptr<Tail>& tail, size_t track)
{
    // CD tracks go to their own import, one after another, once this run's files are in.
    if (track < tail->tracks.size()) {
        w.importSheets().ImportCDFile(tail->tracks[track], [this, tail, track](bool stopped) {
            if (stopped) {
                dropCommand(tail->command, *tail);
                if (m_pending.empty())
                    reportFailures();
            }
            continueAfterRun(tail, track + 1);
        });
        return;
    }
    for (const std::function<void()>& finished : tail->finished)
        if (finished)
            finished();
    startNext();
}

void AudioImportController::deliver(std::function<void()> event)
{
    m_events.push_back(std::move(event));
    // A dialog shown while an event is handled runs an event loop that may bring the next one:
    // it waits its turn here.
    if (m_delivering)
        return;
    m_delivering = true;
    while (!m_events.empty()) {
        const std::function<void()> next = std::move(m_events.front());
        m_events.pop_front();
        // Nothing leaves into the event loop: a file whose samples could not be added is logged,
        // and the run goes on to its end, so its sheet closes.
        try {
            next();
        } catch (const std::exception& e) {
            VNLogError(method("ImportSingleSample"), e.what(), false, &e);
        } catch (...) {
            VNLogError(method("ImportSingleSample"), "unknown failure", false);
        }
    }
    m_delivering = false;
}

// ---------------------------------------------------------------------------------------------
// Missing library files

void AudioImportController::CheckForExistingSampleFiles(Document& document, const std::function<void()>& then)
{
    if (m_env.checkForExistingSampleFiles)
        m_env.checkForExistingSampleFiles(w.window(), document, then);
    else if (then)
        then();
}

DocFilesEnvironment::LibraryConversion AudioImportController::importIntoLibrary(const fs::path& file)
{
    DocFilesEnvironment::LibraryConversion conversion;
    const std::optional<LibraryFolder> library = LibraryFolder::library();
    if (!library)
        return conversion;
    SingleFileImport::Plan plan = SingleFileImport::planFoundFile(file, library->path(), {});
    if (plan.work == SingleFileImport::Plan::Work::Nothing)
        return conversion;
    conversion.statusText = "Importing \n" + file.filename().string() + ".";
    conversion.convert = [plan = std::move(plan)](const std::function<void(double)>& progress) {
        return SingleFileImport::convertPlannedFile(plan, progress);
    };
    return conversion;
}
