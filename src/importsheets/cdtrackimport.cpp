/*
 * Imports one audio CD track in two stages: the track is read into a movie file the user names,
 * and that movie is then converted into a file in the library folder. Each stage starts only when
 * the one before has succeeded, and every early end is returned as a Result with an outcome, and a
 * reason if it failed. The dialogs and the disc reader come in through the environment.
 */
#include "importsheets/cdtrackimport.h"

#include "audioconvert/audiomovie.h"
#include "audioconvert/varnholtaudioconverter.h"
#include "core/callbackmodule.h"
#include "core/libraryfolder.h"
#include "importsheets/pcmmoviewriter.h"

namespace fs = std::filesystem;

namespace {

CDTrackImport::Result ended(CDTrackImport::Result::Outcome outcome, std::string reason = {})
{
    CDTrackImport::Result r;
    r.outcome = outcome;
    r.reason = std::move(reason);
    return r;
}

CDTrackImport::Result failed(std::string reason)
{
    return ended(CDTrackImport::Result::Outcome::Failed, std::move(reason));
}

void reportFraction(double fraction)
{
    // The fraction is scaled to kFractionWhole and cut to a whole number, so 0.5 reports half of
    // that constant.
    CallbackModule::MyMovieProgressProc(nullptr, CallbackModule::kMovieProgressUpdatePercent, 0,
                                        int32_t(fraction * CallbackModule::kFractionWhole), 0);
}

}

CDTrackImport::Result CDTrackImport::VNImportAudioTrack(const fs::path& trackFile, const Environment& env)
{
    using Outcome = Result::Outcome;
    // The reader and the movie chooser are required; askOtherName may be missing, and a taken name
    // then ends the import as skipped.
    if (!env.reader || !env.chooseMovieFile)
        return failed("No audio CD reader is available.");

    // The user names the movie file first; only then is the track looked for.
    const std::optional<fs::path> movie =
        env.chooseMovieFile(cdtrack::proposedMovieName(trackFile.filename().string()));
    // Cancelling here ends the import before the disc is read or any file is created.
    if (!movie || movie->filename().empty())
        return ended(Outcome::Cancelled);

    std::error_code ec;
    const std::optional<CDTrack> track = cdtrack::trackOf(trackFile);
    // The error code overload keeps exists from throwing, so a drive that cannot be queried counts
    // as a missing track.
    if (!track || !fs::exists(trackFile, ec))
        return failed("The track is no longer on a disc in the drive.");

    PcmMovieWriter writer(*movie, CDTrackReader::kRate, CDTrackReader::kChannels);
    if (!writer.ok())
        return failed("The movie file could not be created.");
    // Frames go to the movie as they are read, and the result of each write is handed back to the
    // reader.
    const int32_t read = env.reader->readTrack(
        *track, [&](const int16_t* frames, size_t count) { return writer.write(frames, count); }, reportFraction);
    // Both a disc error and a failed write end up here; the writer's own state decides which of
    // the two the user is told about.
    if (read != CDTrackReader::kRead)
        return failed(writer.ok() ? CDTrackReader::statusText(read) : "The movie file could not be written.");
    // The movie has to be finished before it is opened again below for the conversion.
    if (!writer.finish())
        return failed("The movie file could not be written.");

    Result result;
    // Only the skipped and imported outcomes carry this path, since failed() builds a fresh
    // result. The movie itself is not deleted here, whatever happens next.
    result.movieFile = *movie;

    const LibraryFolder library(env.libraryFolder);
    const std::string name = cdtrack::libraryNameForMovie(movie->filename().string());
    std::optional<fs::path> target = library.childForNewFile(name);
    if (!target)
        return failed("The library file could not be named.");
    // The status of the link itself is tested, so a symbolic link whose target is gone still
    // counts as a taken name.
    if (fs::exists(fs::symlink_status(*target, ec))) {
        // Nothing in the library is replaced without asking.
        const std::string other = env.askOtherName ? env.askOtherName(target->filename().string()) : std::string();
        if (other.empty()) {
            result.outcome = Outcome::Skipped;
            return result;
        }
        // The answer goes through the library folder again, which may refuse to make a path of it.
        target = library.child(other);
        if (!target)
            return failed("The library file could not be named.");
    }

    const std::unique_ptr<AudioMovie> opened = AudioMovie::open(*movie);
    if (!opened)
        return failed("The movie file could not be opened.");
    VarnholtAudioConverter converter;
    const int32_t converted = converter.VNConvertMovieToFile(*opened, *target);
    if (converted != VarnholtAudioConverter::kConverted)
        return failed(VarnholtAudioConverter::statusText(converted));

    result.outcome = Outcome::Imported;
    result.libraryFile = *target;
    return result;
}
