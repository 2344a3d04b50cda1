/*
 * Brings the samples and presets of a SoundFont bank into a document in three steps. plan()
 * settles a library file for each sample and may ask the user; writeSamples() writes the files on
 * several threads and commits them without touching the document; apply() then adds samples and
 * presets and links them. The steps share arrays indexed by the bank's sample number, so a skipped
 * sample keeps its slot, with a problem text or an empty entry. run() does all three in a row for
 * a caller that needs no way to stop.
 */
#include "gui/bankimport/sf2documentimport.h"

#include "gui/bankimport/libraryimportwrites.h"
#include "gui/bankimport/parallelsamples.h"

#include "engine/audioimport/audiomovie.h"
#include "engine/audioimport/varnholtaudioconverter.h"
#include "engine/bankimport/sf2massimportclass.h"
#include "engine/core/exceptions.h"
#include "engine/core/libraryfolder.h"
#include "engine/core/privatetempdir.h"
#include "engine/core/usablecores.h"
#include "engine/core/vnglobals.h"
#include "engine/core/wavebuilderclass.h"
#include "engine/document/document.h"
#include "engine/platform/resourcestore.h"

#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool endsWithSf2(const std::string& name)
{
    if (name.size() < 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".sf2";
}

// The converter used when the environment brings none. Zero means success to writeOne(); other
// results are turned into text there.
int32_t convertWithFFmpeg(const fs::path& source, const fs::path& target, int32_t rate)
{
    const auto movie = AudioMovie::open(source);
    if (!movie) {
        VNLogAction("Nil Movie :: =" + source.filename().string());
        return VarnholtAudioConverter::kSourceUnreadable;
    }
    VarnholtAudioConverter converter;
    return converter.VNConvertMovieToFileNoProgressVary(*movie, target, rate);
}

// The starting settings are the same for every sample: keys 60 to 72, full velocity range, no
// loop. The name and rate alone differ, and the rate has to be the one the library file was
// written at.
Document::NewSample neutralSample(const std::string& libraryName, int32_t rate)
{
    Document::NewSample s;
    s.sampleName = libraryName;
    s.lowKey = "60";
    s.highKey = "72";
    s.baseKey = "60";
    s.loopMode = "0";
    s.reverb = "0";
    s.chorus = "0";
    s.volumeAttack = "-12000";
    s.pan = "0";
    s.volumeDecay = "-12000";
    s.volumeSustain = "0";
    s.volumeRelease = "-12000";
    s.spare1 = "-12000";
    s.spare2 = "0";
    s.spare3 = "0";
    s.loopStart = "0";
    s.loopEnd = "0";
    s.numSampleFrames = 0;
    s.sampleRate = rate;
    s.velocityBottom = 0;
    s.velocityTop = 127;
    return s;
}

} // namespace

std::string SF2DocumentImport::documentName(const fs::path& bankFile)
{
    std::string name = bankFile.filename().string();
    // The name has to end in ".sf2" for anything to change: "Piano.SF2" becomes "Piano [NEW]",
    // "a.sf2.sf2" becomes "a [NEW] [NEW]", and "a.sf2.bak" stays as it is.
    if (!endsWithSf2(name))
        return name;
    // Every ".sf2" of the name, in any letter case, as the final one is.
    std::string lower = name;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // Positions are found in the lower-case copy but cut from the original, which keeps its letter
    // case; both have the same length because the change is made byte by byte.
    std::string out;
    size_t from = 0;
    for (size_t at = lower.find(".sf2"); at != std::string::npos; at = lower.find(".sf2", at + 4)) {
        out += name.substr(from, at - from) + " [NEW]";
        from = at + 4;
    }
    return out + name.substr(from);
}

std::string SF2DocumentImport::libraryFileName(const std::string& sampleName, size_t index)
{
    // Cut at the first dot: "Kick.L.1" gives "Kick.wav". A name starting with a dot leaves
    // nothing, so with index 2 it becomes "Sample 3.wav".
    std::string base = sampleName.substr(0, sampleName.find('.'));
    // Blanks alone make no name.
    if (base.find_first_not_of(' ') == std::string::npos)
        base = "Sample " + std::to_string(index + 1);
    // Four bytes of the longest allowed name are kept back for ".wav".
    return LibraryFolder::safeFileName(base, LibraryFolder::kMaxNameBytes - 4) + ".wav";
}

int32_t SF2DocumentImport::libraryRate(uint32_t bankRate)
{
    // A rate of zero or above the converter's limit is replaced, which also makes writeOne() take
    // the converting road, since the rate then differs from the bank's.
    if (bankRate == 0 || bankRate > uint32_t(VarnholtAudioConverter::kHighestRate))
        return VarnholtAudioConverter::kLibraryRate;
    return int32_t(bankRate);
}

SF2DocumentImport::Plan SF2DocumentImport::plan(const SF2MassImportClass& bank, const Environment& env)
{
    const LibraryFolder library(env.libraryFolder);
    const size_t count = bank.samples.size();
    Plan plan;
    // Every sample ends with either a target or a problem text, never both; writeSamples() and
    // apply() rely on that.
    plan.target.assign(count, std::nullopt);
    plan.problem.assign(count, {});
    // Names this import takes: a later sample of the same name is asked about as if the
    // earlier one's file were there already.
    std::set<fs::path> taken;
    // The link itself is looked at, not what it points to, so a link to a missing file still
    // counts as taking the name.
    const auto occupied = [&](const fs::path& p) {
        std::error_code ec;
        return taken.count(p) > 0 || fs::exists(fs::symlink_status(p, ec));
    };
    for (size_t i = 0; i < count; ++i) {
        const SF2BankSample& sample = bank.samples[i];
        if (!sample.usable) {
            plan.problem[i] = sample.problem;
            continue;
        }
        std::string name = libraryFileName(sample.name, i);
        auto target = library.childForNewFile(name);
        if (target && occupied(*target)) {
            // Asked once per sample. An empty answer, no chooser at all, or another name that is
            // taken too leaves the sample without a target, and it is skipped.
            name = env.chooseOtherName ? env.chooseOtherName(name) : std::string();
            target = name.empty() ? std::nullopt : library.child(name);
            if (target && occupied(*target))
                target.reset();
        }
        if (!target) {
            plan.problem[i] = "no library file name";
            continue;
        }
        taken.insert(*target);
        plan.target[i] = std::move(target);
    }
    return plan;
}

namespace {

// Only spaces are trimmed, and just for the status text: "  Kick " shows as "Kick". A name of
// nothing but spaces gives an empty string.
std::string trimmedName(const std::string& name)
{
    const size_t first = name.find_first_not_of(' ');
    return first == std::string::npos ? "" : name.substr(first, name.find_last_not_of(' ') - first + 1);
}

// Writes one planned sample's library file; "" when written, else why not.
std::string writeOne(const SF2MassImportClass& bank, const SF2BankSample& sample, const fs::path& target, int32_t rate,
                     const SF2DocumentImport::Environment& env, const LibraryImportWrites& writes)
{
    // One builder per call, as several of these calls run at the same time.
    WaveBuilderClass builder;
    // Copied as it is: the bank's points are 16-bit PCM, kept at their own rate.
    if (!env.convert && rate == int32_t(sample.sampleRate)) {
        std::vector<int16_t> points;
        const WaveBuilderClass::Status read = builder.ReadSamplePoints(bank.theFile, bank.iSDTAPosition, sample.start,
                                                                       sample.end, bank.sampleDataPoints, points);
        if (read != WaveBuilderClass::Status::Ok)
            return WaveBuilderClass::statusMessage(read);
        return writes.writeWave(target, rate, points);
    }
    // Reached when a converter was supplied or libraryRate() replaced the bank's rate. The points
    // go to a temporary WAV file, are converted into a second one, and that one is copied into the
    // library.
    PrivateTempDir& temp = env.tempFolder ? *env.tempFolder : PrivateTempDir::process();
    WaveBuilderClass::Status status = WaveBuilderClass::Status::Ok;
    const ImportTemporaryFile wave(builder.CreateWaveFileInTemp(bank.theFile, int32_t(sample.sampleRate),
                                                                bank.iSDTAPosition, sample.start, sample.end,
                                                                bank.sampleDataPoints, status, temp));
    if (wave.path().empty())
        return WaveBuilderClass::statusMessage(status);
    // Held by pointer because the owner can't be copied or assigned, yet must outlive the try
    // block. Both temporary files are removed on return, after copyWave() has finished reading.
    std::unique_ptr<ImportTemporaryFile> converted;
    try {
        converted = std::make_unique<ImportTemporaryFile>(temp.createFile(".wav"));
    } catch (const RuntimeException&) {
        return WaveBuilderClass::statusMessage(WaveBuilderClass::Status::TargetError);
    }
    const auto convert = env.convert ? env.convert : convertWithFFmpeg;
    const int32_t result = convert(wave.path(), converted->path(), rate);
    return result == 0 ? writes.copyWave(converted->path(), target) : VarnholtAudioConverter::statusText(result);
}

} // namespace

SF2DocumentImport::Written SF2DocumentImport::writeSamples(const SF2MassImportClass& bank, const Plan& plan,
                                                           const Environment& env, const std::atomic<bool>& stop)
{
    // Either list may be the shorter one; indexing stays within both.
    const size_t count = std::min(bank.samples.size(), plan.target.size());
    Written written;
    written.rate.assign(count, 0);
    written.problem.assign(count, {});
    LibraryImportWrites writes({env.overviewOfPoints, env.overviewOfFile});
    const unsigned threads = env.threads > 0 ? env.threads : usableCoreCount();
    // Each task writes only to its own index of `written`, so no lock is needed. The status,
    // convert and overview functions of the environment are called from these threads, possibly
    // several at once, and must allow for it.
    written.reached = parallelsamples::run(count, threads, stop, [&](size_t i) {
        if (!plan.target[i])
            return;
        const SF2BankSample& sample = bank.samples[i];
        if (env.status)
            env.status("Preparing " + trimmedName(sample.name) + " waveform...");
        const int32_t rate = libraryRate(sample.sampleRate);
        std::string problem = writeOne(bank, sample, *plan.target[i], rate, env, writes);
        // A rate is stored only on success, so zero with no problem text tells apply() that the
        // sample was not written.
        if (problem.empty())
            written.rate[i] = rate;
        else
            written.problem[i] = std::move(problem);
    });
    // Judged by the indexes handed out, not by the flag: a stop that comes after the last sample
    // was handed out changes nothing and does not count.
    written.stopped = written.reached < count;
    // Committed after a stop as well, so the samples finished by then are kept. This must come
    // after run() has joined its threads, because commit() takes only what is staged by then.
    written.commitFailed = !writes.commit();
    return written;
}

SF2DocumentImport::Outcome SF2DocumentImport::apply(const SF2MassImportClass& bank, const Plan& plan,
                                                    const Written& written, Document& document,
                                                    const SF2ZoneLinker::Progress& progress)
{
    // Works through the samples in bank order, whatever order the threads wrote them in, so the
    // document's order is the same each time.
    Outcome outcome;
    const size_t count = bank.samples.size();
    outcome.samples.guidOfBankSample.assign(count, {});
    outcome.samples.libraryRate.assign(count, 0);
    outcome.stopped = written.stopped;
    for (size_t i = 0; i < count; ++i) {
        const std::string& name = bank.samples[i].name;
        if (i < plan.problem.size() && !plan.problem[i].empty()) {
            outcome.skipped.push_back(name + ": " + plan.problem[i]);
            continue;
        }
        // Samples beyond the written range have no entries to read.
        if (i >= written.rate.size())
            continue;
        if (!written.problem[i].empty()) {
            outcome.skipped.push_back(name + ": " + written.problem[i]);
            continue;
        }
        const int32_t rate = written.rate[i];
        if (rate == 0 || !plan.target[i])
            continue; // not reached before the import was stopped
        // One failed commit discards every written sample, since it is not known which files are
        // in place; the presets are still created below.
        if (written.commitFailed) {
            outcome.skipped.push_back(name + ": Its library file could not be written.");
            continue;
        }
        document.AddSampleToDoc(neutralSample(plan.target[i]->filename().string(), rate));
        document.setDirty(true);
        // The new sample is read back as the last of the list, so nothing else may be added
        // between these two steps.
        outcome.samples.guidOfBankSample[i] = document.SamplesSettings().back()->guid;
        outcome.samples.libraryRate[i] = rate;
        ++outcome.samplesAdded;
    }

    const size_t presets = bank.presetRows.size();
    outcome.presets.instrumentRowOfPreset.assign(presets, -1);
    for (size_t j = 0; j < presets; ++j) {
        // A preset without a bank or program number of its own gets 0.
        const int32_t bankNumber = j < bank.pBank.size() ? bank.pBank[j] : 0;
        const int32_t preset = j < bank.pPreset.size() ? bank.pPreset[j] : 0;
        document.CreateNewPresetFull(bank.presetRows[j], bankNumber, preset, "", "", Document::Adding::Bulk);
        // The row is taken as the last one right after adding: with 5 instruments there before,
        // the first preset gets row 5. Existing instruments thus shift the rows away from the
        // bank's own preset numbers.
        outcome.presets.instrumentRowOfPreset[j] = document.instrumentCount() - 1;
    }
    // Comes last because it needs both maps complete. A skipped sample has an empty guid in its
    // slot, which keeps the bank's sample numbers valid as indexes.
    SF2ZoneLinker::docLinkSamplesToPresets(bank, document, outcome.samples, outcome.presets, progress);
    return outcome;
}

SF2DocumentImport::Outcome SF2DocumentImport::run(const SF2MassImportClass& bank, Document& document,
                                                  const Environment& environment,
                                                  const SF2ZoneLinker::Progress& progress)
{
    const Plan planned = plan(bank, environment);
    // Nothing sets this flag, so every sample is reached unless a task throws, and then the
    // document is still untouched.
    const std::atomic<bool> never{false};
    const Written written = writeSamples(bank, planned, environment, never);
    return apply(bank, planned, written, document, progress);
}
