#pragma once
// The document window's import sheets: the automated sample import sheet, the sample editor's
// drum assignment sheet, and the import of audio CD tracks into the library. One controller per
// window, made through the window's collaborator makers; it and its sheets reach the window only
// through its ImportSheetsHost.
#include "gui/audioimportsheets/cdtrackimport.h"
#include "gui/audioimportsheets/cdtrackreader.h"
#include "gui/docwindow/docwindowhandlers.h"
#include "gui/docwindow/importsheetshost.h"

#include <QObject>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class ImportSheetsController final : public ImportSheetHandlers {
public:
    struct Environment {
        // Reads audio CD tracks; none: the drive through libcdio-paranoia.
        std::function<std::unique_ptr<CDTrackReader>()> trackReader;
        // Where the user saves a track's movie file, given the proposed name; none: the save
        // dialog over the window.
        std::function<std::optional<std::filesystem::path>(const std::string& proposedName)> chooseMovieFile;
    };

    ImportSheetsController(std::unique_ptr<ImportSheetsHost> host, Environment environment);
    ~ImportSheetsController() override;

    // Every new window gets a controller with this environment.
    static void install(Environment environment);

    void ShowSampleAutomationSheet(bool dragDropFromLibrary) override;
    void ShowDrumAutomationSheet() override;
    // The questions are asked here; the track is read and converted on a worker under the
    // window's import sheet, whose Cancel stops it, and the library list and any alert come back
    // on the GUI thread.
    void ImportCDFile(const std::filesystem::path& track,
                      const std::function<void(bool stopped)>& finished = {}) override;
    bool isCDTrack(const std::filesystem::path& file) const override;

private:
    struct TrackRun;
    void startNextTrack();
    void endTrack(const CDTrackImport::Result& result);

    std::unique_ptr<ImportSheetsHost> m_host;
    ImportSheetsHost& w;
    Environment m_env;
    std::deque<std::pair<std::filesystem::path, std::function<void(bool)>>> m_tracks;
    // Carries the worker's result to the GUI thread; goes after the run (declared first).
    std::unique_ptr<QObject> m_mailbox;
    std::unique_ptr<TrackRun> m_run;
};
