/*
 * Opens the two import sheets and runs audio CD track imports one at a time. ImportCDFile() queues
 * a track; startNextTrack() asks the plan's questions, then hands the reading and conversion to a
 * worker. The worker's result is posted through the mailbox object to endTrack(), which reports
 * it, calls the track's callback and starts the next one. A non-null m_run marks a track under
 * way, and endTrack() does nothing without it.
 */
#include "gui/audioimportsheets/importsheetscontroller.h"

#include "engine/core/alerts.h"
#include "engine/core/handlerguard.h"
#include "engine/core/importfilenaming.h"
#include "engine/core/vnglobals.h"
#include "engine/core/workerrunner.h"
#include "gui/audioimportsheets/cdtrack.h"
#include "gui/audioimportsheets/drumautomationsheet.h"
#include "gui/audioimportsheets/paranoiatrackreader.h"
#include "gui/audioimportsheets/sampleautomationsheet.h"
#include "gui/controls/importprogresswindow.h"
#include "gui/docwindow/docwindowcollaborators.h"
#include "gui/platform/qtfilechooser.h"
#include "gui/platform/qtwindowhandle.h"

#include <QMetaObject>
#include <QPointer>

// m_host is declared before w, so it already owns the host when w is bound to it.
ImportSheetsController::ImportSheetsController(std::unique_ptr<ImportSheetsHost> host, Environment environment)
    : m_host(std::move(host)), w(*m_host), m_env(std::move(environment)), m_mailbox(std::make_unique<QObject>())
{
}

void ImportSheetsController::install(Environment environment)
{
    // The maker keeps its own copy of the environment and passes a copy to each controller it
    // makes.
    DocWindowCollaborators::makers().importSheets =
        [environment =
             std::move(environment)](std::unique_ptr<ImportSheetsHost> host) -> std::unique_ptr<ImportSheetHandlers> {
        return std::make_unique<ImportSheetsController>(std::move(host), environment);
    };
}

void ImportSheetsController::ShowSampleAutomationSheet(bool dragDropFromLibrary)
{
    SampleAutomationSheet* sheet = SampleAutomationSheet::instance(w);
    sheet->show();
    sheet->parent = &w.window();
    sheet->dragDropFromLibrary = dragDropFromLibrary;
}

void ImportSheetsController::ShowDrumAutomationSheet()
{
    DrumAutomationSheet* sheet = DrumAutomationSheet::instance(w);
    sheet->show();
    // Set on each call, since the sheet may be new or taken over from another window; with no
    // parent its PushButton1 would assign nothing.
    sheet->parent = &w.window();
}

bool ImportSheetsController::isCDTrack(const std::filesystem::path& file) const
{
    return cdtrack::trackOf(file).has_value();
}

// One track under way: its reader (used by the worker only), what was asked, and whether it
// opened the window's import sheet itself.
struct ImportSheetsController::TrackRun {
    std::filesystem::path track;
    std::function<void(bool)> finished;
    std::unique_ptr<CDTrackReader> reader;
    bool ownSheet = false;
    // Declared last and so destroyed first, before the reader that its worker uses.
    WorkerRunner runner;
};

ImportSheetsController::~ImportSheetsController()
{
    m_run.reset(); // waits for a track being read; its result reaches no one
}

void ImportSheetsController::ImportCDFile(const std::filesystem::path& track, const std::function<void(bool)>& finished)
{
    // While a run is under way the track just waits here; endTrack() picks it up.
    m_tracks.emplace_back(track, finished);
    if (!m_run)
        startNextTrack();
}

void ImportSheetsController::startNextTrack()
{
    // Goes on to the next track when one could not be started; a started run fills m_run and ends
    // the loop.
    while (!m_run && !m_tracks.empty()) {
        const std::filesystem::path track = m_tracks.front().first;
        std::function<void(bool)> finished = std::move(m_tracks.front().second);
        m_tracks.pop_front();
        VNLogAction("SFDocWindow Method: ImportCDFile");
        // Stays false unless the guarded block reaches one of its two ends. The callback is then
        // still called after the block, with false, so the caller does not wait forever.
        bool started = false;
        HandlerGuard::run("SFDocWindow Method: ImportCDFile", [&] {
            auto run = std::make_unique<TrackRun>();
            run->track = track;
            run->reader = m_env.trackReader ? m_env.trackReader() : std::make_unique<ParanoiaTrackReader>();
            CDTrackImport::Environment env;
            env.reader = run->reader.get();
            env.libraryFolder = w.libraryFolder();
            env.askOtherName = [](const std::string& taken) { return VNGetImportFileName(taken); };
            env.chooseMovieFile = m_env.chooseMovieFile;
            if (!env.chooseMovieFile)
                env.chooseMovieFile = [this](const std::string& proposed) {
                    platformqt::QtFileChooser chooser;
                    platform::SaveFileRequest request;
                    request.title = "Save the audio track as a movie";
                    request.suggestedName = proposed;
                    request.parent = platformqt::windowHandle(&w.window());
                    return chooser.chooseSaveFile(request);
                };
            const CDTrackImport::Plan plan = CDTrackImport::plan(track, env);
            // The run is stored even though no worker starts, because endTrack() takes the track
            // name and the callback from m_run.
            if (plan.ended) {
                run->finished = std::move(finished);
                m_run = std::move(run);
                endTrack(*plan.ended);
                started = true;
                return;
            }
            // Only a sheet shown here is hidden again by endTrack(); one already visible is left
            // to whoever opened it.
            if (!w.progressSheet() || !w.progressSheet()->isVisible()) {
                w.showProgressSheet();
                run->ownSheet = true;
            }
            const std::string trackName = StripFileSuffix(track.filename().string());
            if (ImportProgressWindow* sheet = w.progressSheet()) {
                sheet->setStatusText("Importing " + QString::fromStdString(trackName) + ".");
                // With the mailbox as context, the connection ends when the controller's mailbox
                // is destroyed, so the captured this is not used after that.
                QObject::connect(sheet, &ImportProgressWindow::cancelRequested, m_mailbox.get(), [this] {
                    if (m_run)
                        m_run->runner.requestStop();
                });
                // A Cancel pressed before the connection was made sends no signal to it, so the
                // sheet's own record is asked as well.
                if (sheet->cancelWasRequested())
                    run->runner.requestStop();
            }
            run->finished = std::move(finished);
            // Taken before the run moves into m_run; the move passes on ownership and leaves the
            // reader at the same address.
            CDTrackReader* reader = run->reader.get();
            // Shared by the worker, its completion and the queued call, so the result lives until
            // the last of them is done with it.
            auto result = std::make_shared<CDTrackImport::Result>();
            QPointer<QObject> mailbox = m_mailbox.get();
            m_run = std::move(run);
            m_run->runner.start(
                [plan, reader, result](WorkerContext& context) {
                    *result = CDTrackImport::perform(plan, *reader, &context.stopFlag());
                },
                [this, mailbox, result](const WorkerRunner::Outcome& outcome) {
                    // A Result starts out as Failed, so a run that did not complete needs only its
                    // reason filled in.
                    if (outcome.kind != WorkerRunner::Outcome::Kind::Completed)
                        result->reason = outcome.message;
                    // Queued, so endTrack() runs from the mailbox's event loop and not inside this
                    // callback, where it would wait for the very runner that is calling it. A call
                    // still queued when the mailbox is destroyed is dropped.
                    if (mailbox)
                        QMetaObject::invokeMethod(
                            mailbox.data(), [this, result] { endTrack(*result); }, Qt::QueuedConnection);
                });
            started = true;
        });
        if (!started && finished)
            finished(false);
    }
}

void ImportSheetsController::endTrack(const CDTrackImport::Result& result)
{
    if (!m_run)
        return;
    // The result may arrive before the worker has fully ended, so it is waited for before the run
    // is taken apart.
    m_run->runner.wait();
    std::unique_ptr<TrackRun> run = std::move(m_run);
    HandlerGuard::run("SFDocWindow Method: ImportCDFile", [&] {
        if (run->ownSheet)
            w.hideProgressSheet();
        const std::string trackName = StripFileSuffix(run->track.filename().string());
        switch (result.outcome) {
        case CDTrackImport::Result::Outcome::Imported:
            w.library().PopulateSampleList(1);
            break;
        case CDTrackImport::Result::Outcome::Failed:
            VNLogAction("SFDocWindow Method: ImportCDFile failed: " + result.reason);
            VNAlert("Stop", "The audio CD track " + trackName + " could not be imported. " + result.reason, "", "",
                    "OK", "", true, false, platformqt::windowHandle(&w.window()));
            break;
        // These ends are the user's own choice, so they raise no alert.
        case CDTrackImport::Result::Outcome::Cancelled:
        case CDTrackImport::Result::Outcome::Skipped:
        case CDTrackImport::Result::Outcome::Stopped:
            break;
        }
    });
    std::function<void(bool)> finished = std::move(run->finished);
    // The callback hears true for Stopped only; a cancelled save dialog, a Skip and a failure all
    // give false.
    const bool stopped = result.outcome == CDTrackImport::Result::Outcome::Stopped;
    // The reader and runner are released before the callback. As m_run is empty by then, a
    // callback that calls ImportCDFile() can start a track at once, and startNextTrack() below
    // then leaves it running.
    run.reset();
    if (finished)
        finished(stopped);
    startNextTrack();
}
