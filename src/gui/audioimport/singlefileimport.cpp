/*
 * Turns a source file into library files in two phases. plan() does all that may ask the user or
 * reserve a name: it finds the kind, opens the audio, settles the targets and reads the source's
 * loop. perform() then copies or converts as the Plan says, without asking anything, and a Plan
 * with neither kind of work passes its outcome through unchanged, which is how skips, CD tracks
 * and early failures travel. run() chains the two for one file; planFoundFile() and
 * convertPlannedFile() are the matching pair for a file found for a missing sample.
 */
#include "gui/audioimport/singlefileimport.h"

#include "engine/audioimport/audiomovie.h"
#include "engine/audioimport/varnholtaudioconverter.h"
#include "engine/core/callbackmodule.h"
#include "engine/core/coremidimodule.h"
#include "engine/core/importfilenaming.h"
#include "engine/core/libraryfolder.h"
#include "engine/library/aifloopextractor.h"
#include "engine/library/blupmetadata.h"
#include "engine/library/wavloopextractor.h"
#include "engine/platform/durablebatch.h"
#include "engine/platform/resourcefork.h"
#include "engine/platform/resourcestore.h"

#include <cmath>
#include <system_error>

namespace fs = std::filesystem;
using importplan::SourceKind;

namespace {

// symlink_status does not follow links, so a dangling link occupies its name, and so does a path
// whose lookup fails for another reason than absence. A sidecar left without its file counts too,
// as the new file would otherwise meet old resources.
bool occupied(const fs::path& p)
{
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found ||
           fs::symlink_status(platform::ResourceStore::sidecarPath(p), ec).type() != fs::file_type::not_found;
}

bool isRegularFile(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The reserved names cover files planned earlier in the run, which may not be on disk yet.
bool taken(const fs::path& p, const SingleFileImport::Reserved& reserved)
{
    return occupied(p) || reserved.contains(p.filename().string());
}

// The library file for `name`: a free one, or the one the user named instead; none for Skip. The
// name is reserved for this run.
std::optional<fs::path> freeTarget(const LibraryFolder& library, const std::string& name,
                                   const SingleFileImport::Hooks& hooks, SingleFileImport::Reserved& reserved)
{
    std::optional<fs::path> target = library.childForNewFile(name);
    // The question shows the name the library derived, or the requested one when it gave no path.
    if (!target || taken(*target, reserved)) {
        const std::string other = hooks.askName ? hooks.askName(target ? target->filename().string() : name)
                                                : VNGetImportFileName(target ? target->filename().string() : name);
        if (other.empty())
            return std::nullopt;
        target = library.child(other);
        // The answer was checked when it was given; a file that took the name meanwhile is kept.
        if (!target || taken(*target, reserved))
            return std::nullopt;
    }
    // From here the name is held; a caller that gives the target up must erase it again.
    reserved.insert(target->filename().string());
    return target;
}

// The source's sustain loop and the rate its frames are counted at.
struct SourceLoop {
    // Empty when the source has no active loop.
    std::optional<importplan::Loop> loop;
    // Stays 0 when a WAV scan fails; the loop is then empty as well.
    double rate = 0;
};

SourceLoop wavLoop(const fs::path& source)
{
    WAVLoopExtractor x;
    SourceLoop s;
    if (x.ScanForLoops(source)) {
        s.rate = x.sampleRate;
        if (x.loopActive)
            s.loop = importplan::Loop{x.loopStart, x.loopEnd};
    }
    return s;
}

// Takes an extractor the caller has already scanned, because plan() needs the same header's rate
// again for the conversion.
SourceLoop aiffLoop(AIFLoopExtractor& x)
{
    SourceLoop s;
    s.rate = x.getSampleRate();
    if (x.loopActive)
        s.loop = importplan::Loop{x.loopStart, x.loopEnd};
    return s;
}

// The import sheet's bar, where a conversion without a sink of its own reports too.
void reportToSheet(double fraction)
{
    // The fraction becomes an integer share of kFractionWhole, rounded to the nearest.
    CallbackModule::MyMovieProgressProc(nullptr, CallbackModule::kMovieProgressUpdatePercent, 0,
                                        int32_t(std::lround(fraction * CallbackModule::kFractionWhole)), 0);
}

std::string conversionFailure(const fs::path& source, int32_t status)
{
    return source.filename().string() + ": " + VarnholtAudioConverter::statusText(status);
}

}

std::optional<blup::Values> SingleFileImport::metadata(const fs::path& written, int32_t pan,
                                                       const std::optional<importplan::Loop>& sourceLoop,
                                                       double sourceRate)
{
    // The written file is scanned for its real rate and frame count, which the source's loop is
    // fitted to. A loop of 4800 to 48000 at 48000 Hz becomes 4410 to 44100 at 44100 Hz, if the
    // file is that long.
    WAVLoopExtractor x;
    if (!x.ScanForLoops(written))
        return std::nullopt;
    // The converted file has no loop of its own: only the source's counts.
    x.loopActive = false;
    x.loopStart = x.loopEnd = 0;
    // When the scaled loop has no length left, the file keeps the cleared values and has no loop.
    if (sourceLoop) {
        if (const auto moved =
                importplan::loopForConvertedFile(*sourceLoop, sourceRate, x.sampleRate, x.sampleFrameCount)) {
            x.loopActive = true;
            x.loopStart = moved->start;
            x.loopEnd = moved->end;
        }
    }
    return x.resourceValues(pan);
}

// Each early return hands back the plan as filled so far; without work set, perform() makes
// nothing from it. The outcome already carries the kind, the refresh request and any failure text.
SingleFileImport::Plan SingleFileImport::plan(const fs::path& source, const fs::path& libraryFolder, const Hooks& hooks,
                                              bool quiet, Reserved& reserved)
{
    Plan p;
    p.source = source;
    Outcome& out = p.outcome;
    if (source.empty() || !isRegularFile(source))
        return p;
    const std::string sourceName = source.filename().string();
    const platform::FinderInfo info = platform::ResourceStore::finderInfo(source);
    // The hook's yes overrides the type codes; without the hook, or on its no, kindOf decides.
    out.kind = hooks.isCDTrack && hooks.isCDTrack(source) ? importplan::SourceKind::CDTrack
                                                          : importplan::kindOf(info.type, info.creator, sourceName);

    std::error_code ec;
    const bool haveLibrary = !libraryFolder.empty() && fs::is_directory(libraryFolder, ec);
    const LibraryFolder library(libraryFolder);

    if (out.kind == SourceKind::OldLibraryFile) {
        p.statusText = "Importing " + StripFileSuffix(sourceName) + ".";
        if (!haveLibrary)
            return p;
        // Set before the name is settled, so the library list is refreshed even when the user
        // skips or the file is already there.
        out.refreshLibrary = true;
        const std::optional<fs::path> same = library.child(sourceName);
        // Compares the files themselves, not their paths, so another path to the same file is
        // recognised. Without this test the file would collide with its own name and the user
        // would be asked to rename it. A failed comparison gives false and goes on to the copy.
        if (same && fs::equivalent(source, *same, ec))
            return p; // already this library's file
        const std::optional<fs::path> target = freeTarget(library, sourceName, hooks, reserved);
        if (!target)
            return p;
        p.work = Plan::Work::Copy;
        p.targets.push_back({*target, 0, 0});
        return p;
    }
    if (out.kind == SourceKind::CDTrack) {
        // The track is handed over while planning; perform() has nothing left to do for it.
        if (hooks.importCDTrack)
            hooks.importCDTrack(source);
        return p;
    }

    if (!quiet)
        p.statusText = "Importing \n" + sourceName + ".";
    // Opened before any name question, so an unreadable source is reported without asking the user
    // anything. The open movie stays in the plan for perform().
    p.movie = AudioMovie::open(source);
    if (!p.movie) {
        out.failure = sourceName + ": " + VarnholtAudioConverter::statusText(VarnholtAudioConverter::kSourceUnreadable);
        return p;
    }
    // A plain PCM WAV file's channels are known from its header already.
    const bool stereo = p.movie->isStereo() || (!p.movie->pcmWav() && CoreMIDIModule::AudioFileIsStereo(source));
    const std::string base = importplan::baseName(sourceName, stereo);
    // Ends without a failure text: no library folder, or nothing left of the name to build on.
    if (!haveLibrary || base.empty())
        return p;

    const std::vector<importplan::PlannedFile> planned = importplan::plannedFiles(out.kind, base, stereo);
    p.rate = VarnholtAudioConverter::kLibraryRate;
    if (out.kind == SourceKind::Other) {
        // plannedFiles gives exactly one file for this kind, so the first entry is the whole plan.
        const std::optional<fs::path> target = freeTarget(library, planned[0].name, hooks, reserved);
        if (!target)
            return p;
        out.refreshLibrary = true;
        p.work = Plan::Work::Convert;
        p.targets.push_back({*target, planned[0].balance, planned[0].pan});
        return p;
    }

    // AIFF and WAV: read the source's own values first, then name every file before converting.
    AIFLoopExtractor aiff;
    SourceLoop loop;
    if (out.kind == SourceKind::Aiff) {
        aiff.ScanForLoops(source);
        loop = aiffLoop(aiff);
    } else {
        loop = wavLoop(source);
    }
    out.refreshLibrary = true;
    // Gathered apart from the plan, so a Skip on the second file leaves no half-filled target
    // list. If "StringsR.wav" is skipped, "StringsL.wav" is released and nothing is converted.
    std::vector<Target> targets;
    for (const importplan::PlannedFile& planFile : planned) {
        const std::optional<fs::path> target = freeTarget(library, planFile.name, hooks, reserved);
        if (!target) {
            // A Skip on either half imports neither; the half already named is free again.
            for (const Target& t : targets)
                reserved.erase(t.file.filename().string());
            return p;
        }
        targets.push_back({*target, planFile.balance, planFile.pan});
    }
    p.work = Plan::Work::Convert;
    p.targets = std::move(targets);
    // For a WAV source the extractor was never scanned, but conversionRate ignores both rates for
    // that kind and gives the library rate.
    p.rate = importplan::conversionRate(out.kind, aiff.getSampleRate(), p.movie->sampleRate());
    // Selects the converter call that takes a rate; the other call is given none.
    p.varyRate = out.kind == SourceKind::Aiff;
    p.sourceLoop = loop.loop;
    p.sourceRate = loop.rate;
    return p;
}

SingleFileImport::Outcome SingleFileImport::perform(const Plan& p, const Feedback& feedback,
                                                    platform::DurableBatch* batch)
{
    // Starting from the planned outcome keeps its kind, refresh request and failure text for the
    // caller.
    Outcome out = p.outcome;
    if (p.work == Plan::Work::Copy) {
        // A Copy plan has exactly one target, and its balance and pan play no part here.
        const Target& t = p.targets.front();
        if (platform::ResourceStore::copyFile(p.source, t.file))
            out.made.push_back(t.file);
        else
            out.failure = p.source.filename().string() + ": the file could not be copied into the library.";
        return out;
    }
    if (p.work != Plan::Work::Convert || !p.movie)
        return out;
    // The plan's movie stays as planned: each run of perform weighs the channels on its own copy.
    AudioMovie movie = *p.movie;
    VarnholtAudioConverter converter;
    if (feedback.progress)
        converter.setProgressSink(feedback.progress);
    converter.setDurableBatch(batch);
    // Each target is a full conversion of the same movie. A split source is therefore read twice,
    // once weighted to the left channel and once to the right.
    for (const Target& t : p.targets) {
        movie.setBalance(t.balance);
        // The metadata and the overview go into the sidecar the converter writes, so it is
        // written once.
        converter.setSidecarFiller([&p, &t, &feedback](platform::ResourceFork& fork, const fs::path& written) {
            // If the written file cannot be scanned, the metadata is left out but the overview is
            // still drawn.
            if (const std::optional<blup::Values> v = metadata(written, t.pan, p.sourceLoop, p.sourceRate))
                blup::addTo(fork, *v, blup::Names::Wave);
            if (!p.overview)
                return;
            if (feedback.status)
                feedback.status("Preparing waveform for " + t.file.filename().string());
            const std::function<void(double)> progress =
                feedback.progress ? feedback.progress : std::function<void(double)>(reportToSheet);
            // Returns the bar to the start, as drawing is a new step after the conversion.
            progress(0);
            if (std::optional<platform::Resource> picture = p.overview(written, progress))
                fork.add(std::move(*picture));
        });
        const int32_t status = p.varyRate ? converter.VNConvertMovieToFileVary(movie, t.file, p.rate)
                                          : converter.VNConvertMovieToFile(movie, t.file);
        if (status != VarnholtAudioConverter::kConverted) {
            // The first failure is the one kept, and the loop goes on: if the left half fails, the
            // right is still tried, so an outcome can hold both a made file and a failure.
            if (out.failure.empty())
                out.failure = conversionFailure(p.source, status);
            continue;
        }
        out.made.push_back(t.file);
    }
    return out;
}

SingleFileImport::Outcome SingleFileImport::run(const fs::path& source, const fs::path& libraryFolder,
                                                const Hooks& hooks, bool quiet)
{
    // Lives for this call only, so it separates the halves of one source but not the files of
    // different calls.
    Reserved reserved;
    const Plan p = plan(source, libraryFolder, hooks, quiet, reserved);
    if (!p.statusText.empty() && hooks.status)
        hooks.status(p.statusText);
    Outcome out = perform(p);
    // Copied library files are not announced through this hook, only converted ones.
    if (hooks.completed && p.outcome.kind != SourceKind::OldLibraryFile)
        for (const fs::path& made : out.made)
            hooks.completed(made);
    return out;
}

// Gives up quietly: a missing file, an unreadable source or a Skip returns a plan without work and
// without a failure text.
SingleFileImport::Plan SingleFileImport::planFoundFile(const fs::path& file, const fs::path& libraryFolder,
                                                       const Hooks& hooks)
{
    Plan p;
    p.source = file;
    std::error_code ec;
    if (file.empty() || !isRegularFile(file) || libraryFolder.empty() || !fs::is_directory(libraryFolder, ec))
        return p;
    p.movie = AudioMovie::open(file);
    if (!p.movie)
        return p;
    const std::string name = importplan::missingSampleFileName(file.filename().string());
    if (name.empty())
        return p;
    Reserved reserved;
    const std::optional<fs::path> target = freeTarget(LibraryFolder(libraryFolder), name, hooks, reserved);
    if (!target)
        return p;
    const SourceLoop loop = wavLoop(file);
    p.work = Plan::Work::Convert;
    // One target with balance 0: a stereo file is mixed to a single file here, since it replaces
    // one sample and must not split.
    p.targets.push_back({*target, 0, 0});
    p.rate = VarnholtAudioConverter::kLibraryRate;
    p.sourceLoop = loop.loop;
    p.sourceRate = loop.rate;
    return p;
}

std::string SingleFileImport::convertPlannedFile(const Plan& plan, const std::function<void(double)>& progress)
{
    platform::DurableBatch batch;
    const Outcome out = perform(plan, {{}, progress}, &batch);
    // The name is given out only after the commit succeeded, so the caller never gets one whose
    // file was not made durable.
    if (out.made.empty() || !batch.commit())
        return {};
    std::error_code ec;
    // Checked after the commit, because that is what puts the batch's files in place.
    if (!fs::is_regular_file(out.made.front(), ec))
        return {};
    return out.made.front().filename().string();
}
