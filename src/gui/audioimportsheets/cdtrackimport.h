#pragma once
// An audio CD track into the sample library, in two steps: the track is read from the drive into
// a movie file that the user names and keeps, and that movie is converted into a library file
// (16-bit mono at 44100 Hz). The track is not added to any document. Every way the run can end
// is told apart, so that a failure is reported and a cancel is not. The questions come first
// (plan), then the reading and the conversion (perform), which may run on a worker.
#include "gui/audioimportsheets/cdtrackreader.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class CDTrackImport {
public:
    struct Environment {
        CDTrackReader* reader = nullptr;
        // The save dialog for the movie file, given the proposed name; none when cancelled.
        std::function<std::optional<std::filesystem::path>(const std::string& proposedName)> chooseMovieFile;
        std::filesystem::path libraryFolder;
        // Another name for a library file name that is taken; "" to skip the file.
        std::function<std::string(const std::string& takenName)> askOtherName;
    };

    struct Result {
        // Cancelled: the save dialog was. Stopped: the import sheet's Cancel stopped the reading or
        // the conversion, and nothing went into the library.
        enum class Outcome { Imported, Cancelled, Skipped, Failed, Stopped };
        Outcome outcome = Outcome::Failed;
        std::string reason; // why a run failed, for the user
        std::filesystem::path movieFile;
        std::filesystem::path libraryFile;
    };

    // What is decided before the drive is read, on the thread that may ask the user: the movie
    // file (the save dialog), the track, and the library file (the name question; empty for a
    // Skip). `ended` holds the result when the run ends here.
    struct Plan {
        std::optional<Result> ended;
        CDTrack track;
        std::filesystem::path movieFile;
        std::filesystem::path libraryFile;
        bool namingFailed = false;
    };
    static Plan plan(const std::filesystem::path& trackFile, const Environment& environment);
    // Reads the track into the movie and converts the movie into the library file; any thread.
    // Once `stop` is set the reading or the conversion under way ends, leaving no part of its
    // file (a movie read whole stays where the user saved it).
    static Result perform(const Plan& plan, CDTrackReader& reader, const std::atomic<bool>* stop = nullptr);

    // plan() and perform() one after the other.
    static Result VNImportAudioTrack(const std::filesystem::path& trackFile, const Environment& environment);
};
