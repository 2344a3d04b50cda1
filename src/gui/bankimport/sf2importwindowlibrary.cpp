/*
 * Gives bank samples their library file names and writes them at the library's rate. The names are
 * settled first, one sample after another, because chooseTarget may ask the user and records each
 * name in a set shared by the run. writeAll then runs writeIntoLibrary for several samples at once
 * and commits the files together at the end. Problems are returned as text, with an empty string
 * for a sample that has none.
 */
#include "gui/bankimport/sf2importwindowlibrary.h"

#include "engine/audioimport/varnholtaudioconverter.h"
#include "engine/core/importfilenaming.h"
#include "engine/core/libraryfolder.h"
#include "engine/core/numbertext.h"
#include "engine/core/usablecores.h"
#include "engine/core/wavebuilderclass.h"
#include "engine/platform/resourcestore.h"
#include "gui/bankimport/parallelsamples.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kWav = ".wav";

// A name also counts as taken when only its sidecar exists, as a new file would otherwise meet
// another file's data. symlink_status doesn't follow links, so a dangling link is taken too, and
// so is a path that can't be examined: only a clear "not found" makes a name free.
bool occupied(const fs::path& p, const std::set<fs::path>& chosen)
{
    std::error_code ec;
    const auto there = [&](const fs::path& q) { return fs::symlink_status(q, ec).type() != fs::file_type::not_found; };
    return chosen.count(p) > 0 || there(p) || there(platform::ResourceStore::sidecarPath(p));
}

sf2importlibrary::Target failed(std::string problem)
{
    return {sf2importlibrary::Target::Kind::Failed, {}, std::move(problem)};
}

}

std::string sf2importlibrary::libraryFileName(std::string_view sampleName, size_t rowNumber)
{
    // "Piano.L" gives "Piano.wav", and so does "Piano.R"; chooseTarget settles that clash. ".x"
    // has nothing before the dot and becomes "Sample 3.wav" in row 3. The length limit leaves room
    // for the four bytes of the extension.
    std::string_view base = sampleName.substr(0, sampleName.find('.'));
    std::string name = base.empty() ? "Sample " + Str(rowNumber) : std::string(base);
    return LibraryFolder::safeFileName(name, LibraryFolder::kMaxNameBytes - kWav.size()) + std::string(kWav);
}

sf2importlibrary::Target sf2importlibrary::chooseTarget(const std::optional<LibraryFolder>& library,
                                                        const std::string& fileName, std::set<fs::path>& chosen)
{
    if (!library)
        return failed("There is no library folder.");
    std::optional<fs::path> target = library->child(fileName);
    if (!target)
        return failed("Its name can't be used as a library file name.");
    if (occupied(*target, chosen)) {
        const std::string answer = VNGetImportFileName(fileName);
        if (answer.empty())
            return {Target::Kind::Skipped, {}, {}};
        target = library->child(answer);
        // The user is asked once. An answer that can't be used or is itself taken skips the
        // sample, so no existing file is replaced.
        if (!target || occupied(*target, chosen))
            return {Target::Kind::Skipped, {}, {}};
    }
    chosen.insert(*target);
    return {Target::Kind::Chosen, *target, {}};
}

std::string sf2importlibrary::writeIntoLibrary(const Bank& bank, const Planned& sample,
                                               const LibraryImportWrites& writes)
{
    // The reader and the points are local to the call, so samples written at the same time share
    // only the bank's description and the writes object.
    WaveBuilderClass builder;
    std::vector<int16_t> points;
    const WaveBuilderClass::Status read = builder.ReadSamplePoints(bank.file, int64_t(bank.dataOffset), sample.start,
                                                                   sample.end, bank.samplePoints, points);
    if (read != WaveBuilderClass::Status::Ok)
        return WaveBuilderClass::statusMessage(read);
    constexpr int32_t kRate = VarnholtAudioConverter::kLibraryRate;
    if (sample.sampleRate == uint32_t(kRate))
        return writes.writeWave(sample.libraryFile, kRate, points);
    // Another rate: resampled in memory to the library's, as a conversion of a file of the same
    // points would be, and written once.
    const std::optional<std::vector<int16_t>> resampled =
        VarnholtAudioConverter::resampledPoints(points, int32_t(sample.sampleRate), kRate);
    if (!resampled)
        return VarnholtAudioConverter::statusText(VarnholtAudioConverter::kMixFailed);
    if (resampled->empty())
        return VarnholtAudioConverter::statusText(VarnholtAudioConverter::kSourceEmpty);
    return writes.writeWave(sample.libraryFile, kRate, *resampled);
}

sf2importlibrary::Written sf2importlibrary::writeAll(const Bank& bank, const std::vector<Planned>& samples,
                                                     LibraryImportWrites& writes, unsigned threads,
                                                     const std::atomic<bool>& stop,
                                                     const std::function<void(size_t)>& status)
{
    Written written;
    // Sized before the threads start: each sample writes only its own element, so no lock is
    // needed and the vector never moves.
    written.problem.assign(samples.size(), {});
    written.reached =
        parallelsamples::run(samples.size(), threads > 0 ? threads : usableCoreCount(), stop, [&](size_t i) {
            // Called from the writing threads, possibly several at once, just before the sample is
            // read.
            if (status)
                status(i);
            written.problem[i] = writeIntoLibrary(bank, samples[i], writes);
        });
    // Runs after a stop as well, so the samples finished by then are kept.
    written.commitFailed = !writes.commit();
    return written;
}
