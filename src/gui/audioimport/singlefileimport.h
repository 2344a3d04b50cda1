#pragma once
// The import of one audio file into the library, free of any window: the file's road (an old
// library file is copied, a CD track handed on, AIFF and WAV split by channel when stereo,
// anything else mixed to one file), the names of the new files (a taken name is asked about,
// never replaced), the conversion, and each new file's sidecar: its library metadata (the new
// file's own format with the source's loop carried over in the new file's frames) and, when the
// plan asks for one, its waveform overview. What a window does with the new files (samples in
// the document) it does through the hooks.
#include "engine/library/blupmetadata.h"
#include "engine/platform/resourcefork.h"
#include "gui/audioimport/importplan.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class AudioMovie;
namespace platform {
class DurableBatch;
}

class SingleFileImport {
public:
    struct Hooks {
        // The sheet's "Importing" line.
        std::function<void(const std::string& text)> status;
        // Another name for a taken library file name ("Piano.wav"); "" skips the file. None:
        // VNGetImportFileName.
        std::function<std::string(const std::string& takenName)> askName;
        // A new library file has been written, with its metadata.
        std::function<void(const std::filesystem::path& file)> completed;
        // A CD track, for the CD track import.
        std::function<void(const std::filesystem::path& file)> importCDTrack;
        // Whether a file is a CD track whatever its type says (a track of a mounted audio CD).
        std::function<bool(const std::filesystem::path& file)> isCDTrack;
    };

    struct Outcome {
        importplan::SourceKind kind = importplan::SourceKind::Other;
        // Whether the road got as far as the library: the library list is refilled then.
        bool refreshLibrary = false;
        // The library files written, in the order they were made.
        std::vector<std::filesystem::path> made;
        // Why a file that should have been made was not (empty when nothing failed; a Skip is
        // no failure).
        std::string failure;
    };

    // One library file of a plan, named and free when the plan was made.
    struct Target {
        std::filesystem::path file;
        int balance = 0;
        int32_t pan = 0;
    };

    // Everything decided about one source before any file is written: its road, the names of its
    // library files (asked about when taken), the rate, and the loop to carry over. Made on the
    // thread that may ask the user; carried out by perform() on any thread.
    struct Plan {
        std::filesystem::path source;
        enum class Work { Nothing, Copy, Convert } work = Work::Nothing;
        // The sheet's line while the file is imported; empty for none.
        std::string statusText;
        std::vector<Target> targets;
        // Convert: the rate asked of the converter (the library's for every kind but AIFF).
        double rate = 0;
        bool varyRate = false;
        std::shared_ptr<AudioMovie> movie;
        std::optional<importplan::Loop> sourceLoop;
        double sourceRate = 0;
        // Draws the waveform overview of a new library file from the sound written at `written`,
        // as the resource its sidecar keeps; none (or no answer): the file gets no overview.
        std::function<std::optional<platform::Resource>(const std::filesystem::path& written,
                                                        const std::function<void(double)>& progress)>
            overview;
        // What is known before any work: the road, whether the library list is refilled, and a
        // failure found while planning.
        Outcome outcome;
    };

    // Names already given to files of the same run that are not written yet: a later file of the
    // run treats them as taken.
    using Reserved = std::set<std::string>;

    // What perform() tells while it works: the step it begins (the sheet's line) and the
    // fraction done of that step.
    struct Feedback {
        std::function<void(const std::string& text)> status;
        std::function<void(double fraction)> progress;
    };

    // Plans the import of one file; a CD track is handed to hooks.importCDTrack here. `quiet`
    // leaves out the "Importing" line.
    static Plan plan(const std::filesystem::path& source, const std::filesystem::path& libraryFolder,
                     const Hooks& hooks, bool quiet, Reserved& reserved);
    // Writes the planned files: copied or converted, each with its library metadata and the
    // plan's overview, drawn before the file's sidecar is written ("Preparing waveform for"
    // the file's name). The feedback's progress hears the fraction done of each conversion and
    // each overview; none: the import sheet. Calls no hook. With a batch, the converted files
    // and their sidecars are staged there and are in place once it is committed; without one
    // each is durable when made.
    static Outcome perform(const Plan& plan, const Feedback& feedback = {}, platform::DurableBatch* batch = nullptr);

    // plan() and perform() one after the other, with hooks.completed for each file made.
    static Outcome run(const std::filesystem::path& source, const std::filesystem::path& libraryFolder,
                       const Hooks& hooks, bool quiet = false);

    // A file from elsewhere, found for a sample whose library file is missing, planned for
    // conversion into the library under missingSampleFileName (a taken name is asked about).
    // Work::Nothing when nothing is to be made.
    static Plan planFoundFile(const std::filesystem::path& file, const std::filesystem::path& libraryFolder,
                              const Hooks& hooks);
    // perform() for a plan of planFoundFile(), its files made durable together: the new file's
    // name, or "" when nothing was made. Any thread; `progress` may throw to stop the conversion,
    // which then leaves nothing behind.
    static std::string convertPlannedFile(const Plan& plan, const std::function<void(double)>& progress);

    // A converted file's library metadata, read from `written` (where its sound is now): its own
    // format, the given loop (in the source's frames at sourceRate) moved to its frames, and the
    // pan. None when the file can't be read.
    static std::optional<blup::Values> metadata(const std::filesystem::path& written, int32_t pan,
                                                const std::optional<importplan::Loop>& sourceLoop, double sourceRate);
};
