/*
 * Brings one source file into the library folder, as a plain copy or as one or more converted
 * files. The source's kind picks the road in run(): an old library file is copied, a CD track is
 * handed to its hook, and the rest is opened as a movie and converted. On the copying and
 * converting roads freeTarget() settles the names before anything is written; after a conversion
 * writeMetadata() adds pan and loop. The outcome gathers the files made and the failure text, and
 * a skipped name leaves both empty. convertFoundFile() is a shorter road over the same helpers.
 */
#include "audioimport/singlefileimport.h"

#include "audioconvert/audiomovie.h"
#include "audioconvert/varnholtaudioconverter.h"
#include "core/coremidimodule.h"
#include "core/importfilenaming.h"
#include "core/libraryfolder.h"
#include "libraryfiles/aifloopextractor.h"
#include "libraryfiles/wavloopextractor.h"
#include "platform/resourcestore.h"

#include <system_error>

namespace fs = std::filesystem;
using importplan::SourceKind;

namespace {

// Links are not followed, so a dangling link counts as taken, and so does a path whose status
// cannot be read. A leftover sidecar alone also blocks the name.
bool occupied(const fs::path& p)
{
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found ||
           fs::symlink_status(platform::ResourceStore::sidecarPath(p), ec).type() != fs::file_type::not_found;
}

// Follows links, unlike occupied(); an error counts as no.
bool isRegularFile(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The library file for `name`: a free one, or the one the user named instead; none for Skip.
std::optional<fs::path> freeTarget(const LibraryFolder& library, const std::string& name,
                                   const SingleFileImport::Hooks& hooks)
{
    std::optional<fs::path> target = library.childForNewFile(name);
    if (target && !occupied(*target))
        return target;
    // Asked once only. When the library gives no path for the name, the plain name is put into the
    // question instead.
    const std::string other = hooks.askName ? hooks.askName(target ? target->filename().string() : name)
                                            : VNGetImportFileName(target ? target->filename().string() : name);
    if (other.empty())
        return std::nullopt;
    target = library.child(other);
    // The answer was checked when it was given; a file that took the name meanwhile is kept.
    if (!target || occupied(*target))
        return std::nullopt;
    return target;
}

// The source's sustain loop and the rate its frames are counted at.
struct SourceLoop {
    // Empty when the source has no active loop; the rate can be known even then.
    std::optional<importplan::Loop> loop;
    double rate = 0;
};

// A failed scan gives no loop and a rate of 0.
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

// Expects an extractor that has already scanned the source. The caller keeps it because the
// conversion rate needs it too.
SourceLoop aiffLoop(AIFLoopExtractor& x)
{
    SourceLoop s;
    s.rate = x.getSampleRate();
    if (x.loopActive)
        s.loop = importplan::Loop{x.loopStart, x.loopEnd};
    return s;
}

std::string conversionFailure(const fs::path& source, int32_t status)
{
    return source.filename().string() + ": " + VarnholtAudioConverter::statusText(status);
}

}

// Scans the converted file again because its own rate and frame count are needed to move the loop.
// False when that scan or the writing fails.
bool SingleFileImport::writeMetadata(const fs::path& file, int32_t pan,
                                     const std::optional<importplan::Loop>& sourceLoop, double sourceRate)
{
    WAVLoopExtractor x;
    if (!x.ScanForLoops(file))
        return false;
    // The converted file has no loop of its own: only the source's counts.
    x.loopActive = false;
    x.loopStart = x.loopEnd = 0;
    if (sourceLoop) {
        // The loop's frames were counted at the source's rate. If no loop comes back for the new
        // file, it stays without one.
        if (const auto moved =
                importplan::loopForConvertedFile(*sourceLoop, sourceRate, x.sampleRate, x.sampleFrameCount)) {
            x.loopActive = true;
            x.loopStart = moved->start;
            x.loopEnd = moved->end;
        }
    }
    // Written without a loop as well, since the pan has to be stored either way.
    return x.WriteResources(file, pan);
}

SingleFileImport::Outcome SingleFileImport::run(const fs::path& source, const fs::path& libraryFolder,
                                                const Hooks& hooks, bool quiet)
{
    Outcome out;
    if (source.empty() || !isRegularFile(source))
        return out;
    const std::string sourceName = source.filename().string();
    const platform::FinderInfo info = platform::ResourceStore::finderInfo(source);
    // The CD question goes first and overrides whatever type, creator and name would say.
    out.kind = hooks.isCDTrack && hooks.isCDTrack(source) ? importplan::SourceKind::CDTrack
                                                          : importplan::kindOf(info.type, info.creator, sourceName);

    std::error_code ec;
    const bool haveLibrary = !libraryFolder.empty() && fs::is_directory(libraryFolder, ec);
    const LibraryFolder library(libraryFolder);

    if (out.kind == SourceKind::OldLibraryFile) {
        if (hooks.status)
            hooks.status("Importing " + StripFileSuffix(sourceName) + ".");
        if (!haveLibrary)
            return out;
        out.refreshLibrary = true;
        const std::optional<fs::path> same = library.child(sourceName);
        // Importing a file that already lies in this library must not make a second copy. If no
        // file of that name exists, the comparison is false and the copy goes on.
        if (same && fs::equivalent(source, *same, ec))
            return out; // already this library's file
        const std::optional<fs::path> target = freeTarget(library, sourceName, hooks);
        if (!target)
            return out;
        if (platform::ResourceStore::copyFile(source, *target))
            out.made.push_back(*target);
        else
            out.failure = sourceName + ": the file could not be copied into the library.";
        return out;
    }
    if (out.kind == SourceKind::CDTrack) {
        if (hooks.importCDTrack)
            hooks.importCDTrack(source);
        return out;
    }

    // Quiet silences this line, but not the one for an old library file.
    if (!quiet && hooks.status)
        hooks.status("Importing \n" + sourceName + ".");
    const std::unique_ptr<AudioMovie> movie = AudioMovie::open(source);
    if (!movie) {
        out.failure = sourceName + ": " + VarnholtAudioConverter::statusText(VarnholtAudioConverter::kSourceUnreadable);
        return out;
    }
    // Either test is enough to make it stereo, which affects both the base name and the planned
    // files.
    const bool stereo = movie->isStereo() || CoreMIDIModule::AudioFileIsStereo(source);
    const std::string base = importplan::baseName(sourceName, stereo);
    // Comes after the opening, so an unreadable source is reported even when there is no library
    // folder.
    if (!haveLibrary || base.empty())
        return out;

    const std::vector<importplan::PlannedFile> planned = importplan::plannedFiles(out.kind, base, stereo);
    VarnholtAudioConverter converter;

    // This kind uses the first planned file only and carries no loop over.
    if (out.kind == SourceKind::Other) {
        const std::optional<fs::path> target = freeTarget(library, planned[0].name, hooks);
        if (!target)
            return out;
        out.refreshLibrary = true;
        const int32_t status = converter.VNConvertMovieToFile(*movie, *target);
        if (status != VarnholtAudioConverter::kConverted) {
            out.failure = conversionFailure(source, status);
            return out;
        }
        writeMetadata(*target, planned[0].pan, std::nullopt, 0);
        out.made.push_back(*target);
        if (hooks.completed)
            hooks.completed(*target);
        return out;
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
    // Runs parallel to the planned files: the same index means the same half.
    std::vector<fs::path> targets;
    for (const importplan::PlannedFile& p : planned) {
        const std::optional<fs::path> target = freeTarget(library, p.name, hooks);
        if (!target)
            return out; // a Skip on either half imports neither
        targets.push_back(*target);
    }
    // Only the AIFF conversion below uses this rate; a WAV is converted without one.
    const double rate = importplan::conversionRate(out.kind, aiff.getSampleRate(), movie->sampleRate());
    for (size_t i = 0; i < planned.size(); ++i) {
        // The same movie is converted once per planned file, so the balance must be set before
        // each pass.
        movie->setBalance(planned[i].balance);
        const int32_t status = out.kind == SourceKind::Aiff
                                   ? converter.VNConvertMovieToFileVary(*movie, targets[i], rate)
                                   : converter.VNConvertMovieToFile(*movie, targets[i]);
        if (status != VarnholtAudioConverter::kConverted) {
            // The first failure is the one kept, and the loop goes on. If the first of two halves
            // fails and the second succeeds, the outcome holds one file and a failure text.
            if (out.failure.empty())
                out.failure = conversionFailure(source, status);
            continue;
        }
        // Each half gets the same source loop, but its own pan.
        writeMetadata(targets[i], planned[i].pan, loop.loop, loop.rate);
        out.made.push_back(targets[i]);
        if (hooks.completed)
            hooks.completed(targets[i]);
    }
    return out;
}

// Makes a single file with pan 0, whatever the source's channels, and gives no reason when it
// returns an empty name.
std::string SingleFileImport::convertFoundFile(const fs::path& file, const fs::path& libraryFolder, const Hooks& hooks)
{
    std::error_code ec;
    if (file.empty() || !isRegularFile(file) || libraryFolder.empty() || !fs::is_directory(libraryFolder, ec))
        return {};
    const std::unique_ptr<AudioMovie> movie = AudioMovie::open(file);
    if (!movie)
        return {};
    const std::string name = importplan::missingSampleFileName(file.filename().string());
    if (name.empty())
        return {};
    const std::optional<fs::path> target = freeTarget(LibraryFolder(libraryFolder), name, hooks);
    if (!target)
        return {};
    if (VarnholtAudioConverter().VNConvertMovieToFile(*movie, *target) != VarnholtAudioConverter::kConverted)
        return {};
    // The source is scanned as a WAV whatever its kind; if that fails, the new file gets no loop.
    const SourceLoop loop = wavLoop(file);
    writeMetadata(*target, 0, loop.loop, loop.rate);
    if (hooks.completed)
        hooks.completed(*target);
    // May differ from the planned name when another was chosen, so the caller must go by this one.
    return target->filename().string();
}
