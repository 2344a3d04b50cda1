/*
 * Turns one audio CD track into a movie file and then a library file. plan() settles the track and
 * both file names without reading any sound; perform() streams the track through a sink into the
 * movie writer, finishes that movie, reopens it and converts it. A Plan whose ended is set passes
 * straight through perform() as the result. A Skip or a failed naming does not set ended, because
 * the movie is still to be made.
 */
#include "gui/audioimportsheets/cdtrackimport.h"

#include "engine/audioimport/audiomovie.h"
#include "engine/audioimport/varnholtaudioconverter.h"
#include "engine/core/callbackmodule.h"
#include "engine/core/libraryfolder.h"
#include "gui/audioimportsheets/pcmmoviewriter.h"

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
    // The reading and the conversion both report here, each with its own fraction. It is scaled to
    // a whole number: 0.25 becomes a quarter of kFractionWhole, and the cast drops any remainder.
    CallbackModule::MyMovieProgressProc(nullptr, CallbackModule::kMovieProgressUpdatePercent, 0,
                                        int32_t(fraction * CallbackModule::kFractionWhole), 0);
}

bool stopped(const std::atomic<bool>* stop)
{
    // A null flag means the caller offers no way to stop. Relaxed order is enough, since the flag
    // announces no other data.
    return stop && stop->load(std::memory_order_relaxed);
}

// Thrown from the conversion's progress to end it; the converter then leaves nothing behind.
struct ConversionStopped {};

}

CDTrackImport::Plan CDTrackImport::plan(const fs::path& trackFile, const Environment& env)
{
    using Outcome = Result::Outcome;
    Plan p;
    if (!env.reader || !env.chooseMovieFile) {
        p.ended = failed("No audio CD reader is available.");
        return p;
    }

    // The user names the movie file first; only then is the track looked for.
    const std::optional<fs::path> movie =
        env.chooseMovieFile(cdtrack::proposedMovieName(trackFile.filename().string()));
    if (!movie || movie->filename().empty()) {
        p.ended = ended(Outcome::Cancelled);
        return p;
    }

    std::error_code ec;
    const std::optional<CDTrack> track = cdtrack::trackOf(trackFile);
    // The error_code overload does not throw: a path that cannot be examined counts as missing and
    // ends the plan as Failed.
    if (!track || !fs::exists(trackFile, ec)) {
        p.ended = failed("The track is no longer on a disc in the drive.");
        return p;
    }
    p.track = *track;
    p.movieFile = *movie;

    // The library file is named before the drive is read, so no question waits on the reading.
    const LibraryFolder library(env.libraryFolder);
    const std::string name = cdtrack::libraryNameForMovie(movie->filename().string());
    std::optional<fs::path> target = library.childForNewFile(name);
    if (!target) {
        p.ended = failed("The library file could not be named.");
        return p;
    }
    // symlink_status looks at the name itself, so a link whose target is gone still counts as
    // taken; following it would report the name as free.
    if (fs::exists(fs::symlink_status(*target, ec))) {
        // Nothing in the library is replaced without asking; a Skip still keeps the movie.
        const std::string other = env.askOtherName ? env.askOtherName(target->filename().string()) : std::string();
        // An empty libraryFile without ended is how a Skip reaches perform(), which answers
        // Skipped once the movie is written.
        if (other.empty())
            return p;
        target = library.child(other);
        // A flag is used here and not ended, so that perform() still records the movie before it
        // reports the failure.
        if (!target) {
            p.namingFailed = true;
            return p;
        }
    }
    p.libraryFile = *target;
    return p;
}

CDTrackImport::Result CDTrackImport::perform(const Plan& plan, CDTrackReader& reader, const std::atomic<bool>* stop)
{
    using Outcome = Result::Outcome;
    if (plan.ended)
        return *plan.ended;

    PcmMovieWriter writer(plan.movieFile, CDTrackReader::kRate, CDTrackReader::kChannels);
    if (!writer.ok())
        return failed("The movie file could not be created.");
    const int32_t read = reader.readTrack(
        plan.track, [&](const int16_t* frames, size_t count) { return !stopped(stop) && writer.write(frames, count); },
        reportFraction);
    // The sink refuses frames both on a stop and on a write error, so the reader's status alone
    // cannot tell them apart. The stop is tested first, then writer.ok() separates a write error
    // from a drive error. A stop that comes after a complete read is left to the conversion.
    if (read != CDTrackReader::kRead && stopped(stop))
        return ended(Outcome::Stopped); // the movie, never finished, leaves no file
    if (read != CDTrackReader::kRead)
        return failed(writer.ok() ? CDTrackReader::statusText(read) : "The movie file could not be written.");
    // The movie has to be finished before AudioMovie opens it below.
    if (!writer.finish())
        return failed("The movie file could not be written.");

    Result result;
    result.movieFile = plan.movieFile;
    if (plan.namingFailed)
        return failed("The library file could not be named.");
    if (plan.libraryFile.empty()) {
        result.outcome = Outcome::Skipped;
        return result;
    }

    const std::unique_ptr<AudioMovie> opened = AudioMovie::open(plan.movieFile);
    if (!opened)
        return failed("The movie file could not be opened.");
    VarnholtAudioConverter converter;
    converter.setProgressSink([stop](double fraction) {
        reportFraction(fraction);
        // The progress sink returns nothing, so an exception carries the stop out of the
        // converter.
        if (stopped(stop))
            throw ConversionStopped();
    });
    int32_t converted = VarnholtAudioConverter::kConverted;
    try {
        converted = converter.VNConvertMovieToFile(*opened, plan.libraryFile);
    } catch (const ConversionStopped&) {
        // Unlike a stop during the reading, this result carries movieFile, as the movie is already
        // complete.
        result.outcome = Outcome::Stopped;
        return result;
    }
    if (converted != VarnholtAudioConverter::kConverted)
        return failed(VarnholtAudioConverter::statusText(converted));

    result.outcome = Outcome::Imported;
    result.libraryFile = plan.libraryFile;
    return result;
}

CDTrackImport::Result CDTrackImport::VNImportAudioTrack(const fs::path& trackFile, const Environment& env)
{
    const Plan p = plan(trackFile, env);
    // plan() has already turned a missing reader into a Failed result; the second test guards the
    // dereference below. No stop flag is passed, so this path cannot end as Stopped.
    if (p.ended || !env.reader)
        return p.ended ? *p.ended : failed("No audio CD reader is available.");
    return perform(p, *env.reader);
}
