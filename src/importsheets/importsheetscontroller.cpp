/*
 * Opens the two automation sheets for a document window and runs its audio CD import from start to
 * message. For a CD track it gathers the reader, the library folder and the dialogs into an
 * environment, lets CDTrackImport do the work, and then either refreshes the sample list or
 * reports the failure. The controller holds a reference to its window, so it must not outlive it.
 */
#include "importsheets/importsheetscontroller.h"

#include "controls/importprogresswindow.h"
#include "core/alerts.h"
#include "core/handlerguard.h"
#include "core/importfilenaming.h"
#include "core/vnglobals.h"
#include "docwindow/docwindowcollaborators.h"
#include "docwindow/sfdocwindow.h"
#include "importsheets/cdtrack.h"
#include "importsheets/cdtrackimport.h"
#include "importsheets/drumautomationsheet.h"
#include "importsheets/paranoiatrackreader.h"
#include "importsheets/sampleautomationsheet.h"
#include "platform/qt/qtfilechooser.h"
#include "platform/qt/qtwindowhandle.h"

ImportSheetsController::ImportSheetsController(SFDocWindow& window, Environment environment)
    : w(window), m_env(std::move(environment))
{
}

// Sets the maker used for windows created afterwards. The lambda keeps the environment and copies
// it into each controller, so the controllers don't share one object.
void ImportSheetsController::install(Environment environment)
{
    DocWindowCollaborators::makers().importSheets =
        [environment = std::move(environment)](SFDocWindow& window) -> std::unique_ptr<ImportSheetHandlers> {
        return std::make_unique<ImportSheetsController>(window, environment);
    };
}

void ImportSheetsController::ShowSampleAutomationSheet(bool dragDropFromLibrary)
{
    SampleAutomationSheet* sheet = SampleAutomationSheet::instance(w);
    sheet->show();
    sheet->parent = &w;
    // Written on every call, so the value from an earlier library drag cannot linger if the same
    // sheet is handed back.
    sheet->dragDropFromLibrary = dragDropFromLibrary;
}

void ImportSheetsController::ShowDrumAutomationSheet()
{
    DrumAutomationSheet* sheet = DrumAutomationSheet::instance(w);
    sheet->show();
    sheet->parent = &w;
}

bool ImportSheetsController::isCDTrack(const std::filesystem::path& file) const
{
    // Uses the same trackOf lookup as the import itself, so both agree on what counts as a track.
    return cdtrack::trackOf(file).has_value();
}

void ImportSheetsController::ImportCDFile(const std::filesystem::path& track)
{
    VNLogAction("SFDocWindow Method: ImportCDFile");
    HandlerGuard::run("SFDocWindow Method: ImportCDFile", [&] {
        // The shortened name serves the messages only; the import gets the full path.
        const std::string trackName = StripFileSuffix(track.filename().string());
        // The status is shown only in a progress window that is already open; none is created for
        // it.
        if (w.myImportProgressWindow && w.myImportProgressWindow->isVisible())
            w.myImportProgressWindow->setStatusText("Importing " + QString::fromStdString(trackName) + ".");

        // This pointer owns the reader while the environment below borrows it raw, so it has to
        // live until the import has returned.
        std::unique_ptr<CDTrackReader> reader =
            m_env.trackReader ? m_env.trackReader() : std::make_unique<ParanoiaTrackReader>();
        CDTrackImport::Environment env;
        env.reader = reader.get();
        env.libraryFolder = w.libraryFolder();
        // Called when the library already holds the proposed name; an empty answer makes the
        // import end as skipped.
        env.askOtherName = [](const std::string& taken) { return VNGetImportFileName(taken); };
        env.chooseMovieFile = m_env.chooseMovieFile;
        // The installed chooser takes precedence, and the platform's save dialog stands in when
        // there is none. Capturing this is fine because the lambda is used only during the call
        // below.
        if (!env.chooseMovieFile)
            env.chooseMovieFile = [this](const std::string& proposed) {
                platformqt::QtFileChooser chooser;
                platform::SaveFileRequest request;
                request.title = "Save the audio track as a movie";
                request.suggestedName = proposed;
                request.parent = platformqt::windowHandle(&w);
                return chooser.chooseSaveFile(request);
            };

        // Runs to its end before returning, dialogs, reading and conversion included, so the
        // result is final here.
        const CDTrackImport::Result result = CDTrackImport::VNImportAudioTrack(track, env);
        switch (result.outcome) {
        case CDTrackImport::Result::Outcome::Imported:
            // The list is refilled only after an import, as no other outcome adds a finished
            // library file.
            w.handlers.library->PopulateSampleList(1);
            break;
        case CDTrackImport::Result::Outcome::Failed:
            // The reason goes to the log as well as to the alert, so it can still be found after
            // the alert is closed.
            VNLogAction("SFDocWindow Method: ImportCDFile failed: " + result.reason);
            VNAlert("Stop", "The audio CD track " + trackName + " could not be imported. " + result.reason, "", "",
                    "OK", "", true, false, platformqt::windowHandle(&w));
            break;
        case CDTrackImport::Result::Outcome::Cancelled:
        // Both follow from the user's own choice in a dialog or from a taken name left as it is,
        // so no message appears.
        case CDTrackImport::Result::Outcome::Skipped:
            break;
        }
    });
}
