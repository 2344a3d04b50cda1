/*
 * Stages library WAV files and their sidecars in a set of batches, then commits the batches in
 * parallel. The three ways in (points, a finished file, a caller's own writer) each stage the WAV
 * first and end in writeSidecar(), which takes the WAV back if the sidecar fails. The target's
 * path alone picks the batch, so every step for one file meets in the same one. commit() has to
 * come last, after all writing threads have finished.
 */
#include "gui/bankimport/libraryimportwrites.h"

#include "engine/core/mono16wavwriter.h"
#include "engine/core/riffreader.h"
#include "engine/core/riffwriter.h"
#include "engine/core/usablecores.h"
#include "engine/platform/resourcestore.h"

#include <algorithm>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr unsigned kMostBatches = 16;
constexpr size_t kCopyBlock = size_t(1) << 20;
const std::string kWriteProblem = "Its library file could not be written.";

} // namespace

LibraryImportWrites::LibraryImportWrites(Overview overview) : m_overview(std::move(overview))
{
    // At least one batch, so the modulo in batchFor() never divides by zero; 64 usable cores still
    // give 16.
    const unsigned count = std::clamp(usableCoreCount(), 1u, kMostBatches);
    for (unsigned i = 0; i < count; ++i)
        m_batches.push_back(std::make_unique<DurableBatch>());
}

DurableBatch& LibraryImportWrites::batchFor(const fs::path& target) const
{
    return *m_batches[std::hash<std::string>()(target.string()) % m_batches.size()];
}

std::string LibraryImportWrites::writeWave(const fs::path& target, int32_t rate, std::span<const int16_t> points) const
{
    // A RIFF size field has 32 bits and counts 36 header bytes besides the data, so the data may
    // take at most 4294967259 bytes: 2147483629 points of two bytes pass, one more is refused.
    const uint64_t bytes = uint64_t(points.size()) * 2;
    if (rate <= 0 || bytes > std::numeric_limits<uint32_t>::max() - 36)
        return kWriteProblem;
    RiffWriter wav;
    if (!wav.openReplacing(target, &batchFor(target)))
        return kWriteProblem;
    beginMono16Wave(wav, uint32_t(rate), uint32_t(bytes));
    wav.writeBytes(points.data(), size_t(bytes));
    endMono16Wave(wav);
    if (!wav.commit())
        return kWriteProblem;
    return writeSidecar(target, m_overview.ofPoints ? m_overview.ofPoints(points) : std::nullopt);
}

std::string LibraryImportWrites::copyWave(const fs::path& from, const fs::path& target) const
{
    RiffReader source;
    if (!source.openFile(from))
        return "Its temporary audio file is missing.";
    RiffWriter wav;
    if (!wav.openReplacing(target, &batchFor(target)))
        return kWriteProblem;
    // Never larger than the source and never empty: a 3 MiB file is copied in three rounds, and an
    // empty one gets a one-byte block and no round.
    std::vector<char> block(size_t(std::min<uint64_t>(kCopyBlock, std::max<uint64_t>(source.size(), 1))));
    for (uint64_t at = 0; at < source.size() && wav.ok();) {
        const size_t n = size_t(std::min<uint64_t>(block.size(), source.size() - at));
        if (!source.readExact(at, block.data(), n))
            return "Its temporary audio file could not be read.";
        wav.writeBytes(block.data(), n);
        at += n;
    }
    if (!wav.commit())
        return kWriteProblem;
    // Drawn from the source, because the target is not in place until commit().
    return writeSidecar(target, m_overview.ofFile ? m_overview.ofFile(from) : std::nullopt);
}

std::string LibraryImportWrites::stageWave(const fs::path& target,
                                           const std::function<std::string(DurableBatch&)>& write) const
{
    DurableBatch& batch = batchFor(target);
    std::string problem = write(batch);
    // The staged path is both the proof that `write` did its part and the file the overview is
    // drawn from, as the target does not exist under its own name yet.
    const std::optional<fs::path> staged = batch.staged(target);
    if (problem.empty() && !staged)
        problem = kWriteProblem;
    if (!problem.empty()) {
        batch.unstage(target);
        return problem;
    }
    return writeSidecar(target, m_overview.ofFile ? m_overview.ofFile(*staged) : std::nullopt);
}

std::string LibraryImportWrites::writeSidecar(const fs::path& target, std::optional<platform::Resource> overview) const
{
    platform::ResourceFork fork;
    fork.finderType = kFinderType;
    fork.finderCreator = kFinderCreator;
    if (overview)
        fork.add(std::move(*overview));
    DurableBatch& batch = batchFor(target);
    if (platform::ResourceStore::save(target, fork, &batch))
        return {};
    // The WAV file is staged already: it is taken back, so no library file goes in place
    // without its sidecar.
    batch.unstage(target);
    return kWriteProblem;
}

bool LibraryImportWrites::commit()
{
    // Bytes rather than vector<bool>, whose neighbouring elements share storage and could not be
    // set from several threads at once.
    std::vector<uint8_t> committed(m_batches.size(), 0);
    std::vector<std::thread> helpers;
    const auto commitOne = [&](size_t i) { committed[i] = m_batches[i]->commit() ? 1 : 0; };
    for (size_t i = 1; i < m_batches.size(); ++i) {
        try {
            helpers.emplace_back(commitOne, i);
        } catch (const std::system_error&) {
            // No further thread to be had: this batch is committed here before the loop goes on.
            commitOne(i);
        }
    }
    commitOne(0);
    for (std::thread& t : helpers)
        t.join();
    return std::all_of(committed.begin(), committed.end(), [](uint8_t ok) { return ok != 0; });
}

ImportTemporaryFile::~ImportTemporaryFile()
{
    if (!m_file.empty())
        platform::ResourceStore::removeFile(m_file);
}
