/*
 * Plans and writes a SoundFont bank from the lists held in sf2, either as a full build on a worker
 * or as an instrument preview on the calling thread. The two planners check the lists and return a
 * plan without storing it; writeBank uses the plan member, which must be filled before Run or
 * BuildInstPreview. The bank writer reports back through this object's event overrides. A build
 * ends in finishRun, which tells the observer the outcome; a preview ends in ShutDown, which hands
 * the file to the player.
 */
#include "engine/soundfont/soundfontthreadmulti.h"

#include "engine/core/alerts.h"
#include "engine/core/buildfailure.h"
#include "engine/core/exceptions.h"
#include "engine/core/libraryprobes.h"
#include "engine/core/numbertext.h"
#include "engine/core/vnglobals.h"
#include "engine/soundfont/sf2creator.h"
#include "engine/soundfont/sf2previewtarget.h"

namespace fs = std::filesystem;

namespace {

void log(std::string_view method)
{
    VNLogAction(std::string("SoundFontThreadMulti Method: ") + std::string(method));
}

// An instrument's name as the user knows it: without the blanks and NULs of its stored field.
std::string shownName(const std::string& stored)
{
    // The explicit length 2 puts the NUL into the set; a plain literal would end before it. A name
    // made only of blanks and NULs gives empty quotes.
    const size_t end = stored.find_last_not_of(std::string(" \0", 2));
    return Quote() + (end == std::string::npos ? std::string() : stored.substr(0, end + 1)) + EndQuote();
}

// planBuild reports mismatched lists as a sentence for the user, where planInstPreview throws an
// out-of-bounds exception.
BuildFailure listsDisagree(const std::string& what)
{
    return BuildFailure::plan("The bank cannot be built: " + what);
}

}

SoundFontThreadMulti::~SoundFontThreadMulti()
{
    // The worker calls back into this object: it must be gone (or be this very thread, letting
    // go from its observer) before the object's parts are.
    m_runner.requestStop();
    m_runner.wait();
}

void SoundFontThreadMulti::Run()
{
    // The listener is set before the start so that no early report is missed. It holds its own
    // copy of the observer, while finishRun reads targetb afresh. Without an observer the build
    // still runs.
    if (auto observer = targetb)
        m_runner.setProgressListener(
            [observer](int32_t value, const std::string& message) { observer->buildProgress(value, message); });
    m_runner.start([this](WorkerContext& context) { Event_Run(context); },
                   [this](const WorkerRunner::Outcome& outcome) { finishRun(outcome); });
}

void SoundFontThreadMulti::wait()
{
    m_runner.wait();
}

void SoundFontThreadMulti::Init(bool playPreview)
{
    log("Init");
    // The plan, sf2 and PreviewInstOnly are not touched here and carry over from an earlier run.
    m_runner.reset();
    currentvalue = 0;
    PlayPreview = playPreview;
}

std::string SoundFontThreadMulti::currentmsg() const
{
    // Only the progress number is kept in this object; the text is read from the runner's context,
    // to which UpdateProgress passes it.
    return m_runner.context().message();
}

void SoundFontThreadMulti::UpdateProgress(int32_t value, const std::string& message)
{
    log("UpdateProgress");
    currentvalue = value;
    // The instrument preview runs on the asking thread, with no observer and nothing to cancel.
    if (PreviewInstOnly)
        m_runner.context().finalReport(value, message);
    else
        m_runner.context().report(value, message);
}

// The default events of SF2WriterEvents call this, which is how the bank writer's steps reach
// UpdateProgress.
void SoundFontThreadMulti::report(int32_t value, const std::string& message)
{
    UpdateProgress(value, message);
}

void SoundFontThreadMulti::zoneBegun(int32_t zone, int32_t zones, int32_t previousSample)
{
    // A preview's value follows the previous zone's sample instead of the zone's place: after
    // sample 3 it is 30, after sample 12 it is 120, so it is no percentage.
    if (PreviewInstOnly)
        report(10 * previousSample, "Creating Hydra - igen " + Str(previousSample));
    else
        SF2WriterEvents::zoneBegun(zone, zones, previousSample);
}

// Has two meanings. For a build it only asks the worker to stop and returns without waiting; for a
// preview it finishes the job by closing the bank and loading it into the player.
void SoundFontThreadMulti::ShutDown()
{
    log("ShutDown");
    if (!PreviewInstOnly) {
        // The worker sees this at its next step, removes its partial file and reports Canceled.
        m_runner.requestStop();
        return;
    }
    // The output is let go first, so the player does not open a file that is still being held for
    // writing.
    if (sf2)
        sf2->sf2binout.reset();
    // Names start at index 1, so an upper bound of 1 means that there is a first instrument to
    // load. Without one the player is not called.
    if (caller && sf2 && SF2Creator::ubound(sf2->PresetNameArray) >= 1)
        caller->LoadTheInstPlayer(sf2->wSoundFontBankName, sf2->PresetNameArray[1], sf2->sf2file);
}

SampleDataCopier::Probe SoundFontThreadMulti::probeLibraryFile(const fs::path& file)
{
    // tookProbe returns a reference to the temporary, which lives just until the result is copied
    // out. Returning a reference from this method as well would leave it dangling.
    return tookProbe(SampleDataCopier::probe(file));
}

const SampleDataCopier::Probe& SoundFontThreadMulti::tookProbe(const SampleDataCopier::Probe& probe)
{
    log("DoTheWaveShuffle");
    // A negative header position means there is no format to take, so the three fields keep the
    // values of the last file that had one.
    if (probe.headerPosition >= 0) {
        wavNumOfChannels = probe.channels;
        thisSampleRate = probe.sampleRate;
        wavBitsPerSample = probe.bitsPerSample;
    }
    return probe;
}

int32_t SoundFontThreadMulti::DoTheWaveShuffle(const fs::path& file)
{
    const auto probe = probeLibraryFile(file);
    return probe.headerPosition >= 0 ? int32_t(probe.headerPosition) : -1;
}

SampleSettingsPtr SoundFontThreadMulti::settingsOf(int32_t sampleNumber) const
{
    const auto& all = sf2->currentSamplesSettings;
    // Sample numbers start at 1; slot 0 of the list is refused like a number past the end.
    if (sampleNumber < 1 || sampleNumber > SF2Creator::ubound(all))
        throw OutOfBoundsException("currentSamplesSettings(" + Str(sampleNumber) + ")");
    if (!all[size_t(sampleNumber)])
        throw NilObjectException("currentSamplesSettings(" + Str(sampleNumber) + ")");
    return all[size_t(sampleNumber)];
}

// Works in two passes: first presets and zones from the lists alone, then the samples from their
// probed files. A problem in either throws, so a caller gets a complete plan or none.
SF2BankPlan SoundFontThreadMulti::planBuild()
{
    if (!sf2)
        throw NilObjectException("sf2");
    const SF2Creator& c = *sf2;
    if (!c.missingLibraryFiles.empty())
        throw BuildFailure::libraryFile(fs::path(c.missingLibraryFiles.front()), SampleDataCopier::Status::Missing);

    SF2BankPlan plan;
    const int32_t n = SF2Creator::ubound(c.PresetNameArray);
    const int32_t sampleCount = SF2Creator::ubound(c.blibFileArray);
    // Checked once up front because the loop below indexes these lists by instrument without
    // further tests.
    if (SF2Creator::ubound(c.PresetInstcountArray) < n || SF2Creator::ubound(c.instrumentBank) < n ||
        SF2Creator::ubound(c.instrumentPreset) < n)
        throw listsDisagree("some instruments have no zone count, bank or preset number.");
    if (SF2Creator::ubound(c.currentSamplesSettings) < sampleCount)
        throw listsDisagree("some samples have no settings.");

    // k is not reset per instrument: PresetInstIndexArray holds the zones of all instruments end
    // to end. With zone counts 2 and 3, the second instrument takes entries 3 to 5.
    int32_t k = 1;
    for (int32_t i = 1; i <= n; ++i) {
        const std::string& name = c.PresetNameArray[size_t(i)];
        plan.presets.push_back({SF2BankPlan::nameField(name, '\0'), uint16_t(c.instrumentPreset[size_t(i)]),
                                uint16_t(c.instrumentBank[size_t(i)])});
        SF2BankPlan::Instrument inst;
        inst.name = SF2BankPlan::nameField(name + std::string(20, ' '), ' ');
        for (int32_t j = 1; j <= c.PresetInstcountArray[size_t(i)]; ++j, ++k) {
            if (k > SF2Creator::ubound(c.PresetInstIndexArray))
                throw listsDisagree("the instrument " + shownName(name) + " has fewer samples than zones.");
            // The list stores sample numbers from 0, while the file and settings lists are read
            // from 1: a stored 0 means sample 1. A stored -1 gives 0 and is refused below.
            const int32_t s = c.PresetInstIndexArray[size_t(k)] + 1;
            if (s < 1 || s > sampleCount)
                throw listsDisagree("a zone of the instrument " + shownName(name) +
                                    " uses a sample that the bank does not have.");
            const SampleSettingsPtr settings = c.currentSamplesSettings[size_t(s)];
            if (!settings)
                throw listsDisagree("some samples have no settings.");
            inst.zones.push_back({s, SF2BankPlan::zoneGenerators(*settings, s - 1, SF2BankPlan::ZoneLayout::Build)});
        }
        plan.instruments.push_back(std::move(inst));
    }
    // This first check comes before the probing, so a plan whose presets and zones already exceed
    // a limit fails without a library file being probed.
    if (std::string problem = plan.limitProblem(c.headBytes()); !problem.empty())
        throw BuildFailure::plan(problem);
    // A bank without a preset or a sample is refused by synthesizers: nothing to build.
    if (plan.presets.empty() || sampleCount < 1)
        throw listsDisagree("no instrument of the document has samples.");

    // The check above guarantees at least one sample, so begin() + 1 is valid. Slot 0 is left out,
    // hence sample i is at probes[i - 1].
    const auto probes = probeLibraryFiles(std::vector<fs::path>(c.blibFileArray.begin() + 1, c.blibFileArray.end()));
    for (int32_t i = 1; i <= sampleCount; ++i) {
        const fs::path& file = c.blibFileArray[size_t(i)];
        const SampleSettingsPtr settings = c.currentSamplesSettings[size_t(i)];
        // The zone loop has checked only the samples that zones use; a sample without a zone is
        // first looked at here.
        if (!settings)
            throw listsDisagree("some samples have no settings.");
        plan.addSample(file, tookProbe(probes[size_t(i - 1)]), SF2BankPlan::nameField(file.filename().string(), ' '),
                       *settings);
    }
    // The zones were laid out before any file was probed, so their loop settings can be matched to
    // the samples only once the last one has been added.
    plan.unloopZonesOfUnloopedSamples();
    // Checked again because the plan now holds the samples too.
    if (std::string problem = plan.limitProblem(c.headBytes()); !problem.empty())
        throw BuildFailure::plan(problem);
    return plan;
}

// Follows the same two passes as planBuild but numbers and names the instruments itself, uses the
// preview's zone layout and probes the files one at a time.
SF2BankPlan SoundFontThreadMulti::planInstPreview()
{
    if (!sf2)
        throw NilObjectException("sf2");
    const SF2Creator& c = *sf2;
    SF2BankPlan plan;
    const int32_t n = SF2Creator::ubound(c.PresetNameArray);
    // Tested before the missing files, so an empty instrument gives an empty plan even when
    // library files are missing.
    if (n < 1)
        return plan; // an instrument without samples: no bank
    if (!c.missingLibraryFiles.empty())
        throw BuildFailure::libraryFile(fs::path(c.missingLibraryFiles.front()), SampleDataCopier::Status::Missing);
    const int32_t sampleCount = SF2Creator::ubound(c.blibFileArray);
    if (SF2Creator::ubound(c.PresetInstcountArray) < n)
        throw OutOfBoundsException("PresetInstcountArray");

    int32_t k = 1;
    for (int32_t i = 1; i <= n; ++i) {
        // Instrument i becomes preset i - 1 of bank 0, whatever numbers the document gives it.
        plan.presets.push_back({SF2BankPlan::nameField(c.PresetNameArray[size_t(i)], '\0'), uint16_t(i - 1), 0});
        SF2BankPlan::Instrument inst;
        // The stored name is built from the position alone, so the first is "1uper Cool Inst"; the
        // user's own name goes into the preset.
        inst.name = SF2BankPlan::nameField(Str(i) + "uper Cool Inst", ' ');
        for (int32_t j = 1; j <= c.PresetInstcountArray[size_t(i)]; ++j, ++k) {
            if (k > SF2Creator::ubound(c.PresetInstIndexArray))
                throw OutOfBoundsException("PresetInstIndexArray(" + Str(k) + ")");
            const int32_t s = c.PresetInstIndexArray[size_t(k)] + 1;
            if (s < 1 || s > sampleCount)
                throw OutOfBoundsException("blibFileArray(" + Str(s) + ")");
            inst.zones.push_back(
                {s, SF2BankPlan::zoneGenerators(*settingsOf(s), s - 1, SF2BankPlan::ZoneLayout::InstrumentPreview)});
        }
        plan.instruments.push_back(std::move(inst));
    }
    if (std::string problem = plan.limitProblem(c.headBytes()); !problem.empty())
        throw BuildFailure::plan(problem);
    for (int32_t i = 1; i <= sampleCount; ++i) {
        const fs::path& file = c.blibFileArray[size_t(i)];
        const SampleSettingsPtr settings = settingsOf(i);
        // The number in front keeps equal file names apart: two files called kick.wav become
        // 1kick.wav and 2kick.wav.
        plan.addSample(file, probeLibraryFile(file), SF2BankPlan::nameField(Str(i) + file.filename().string(), ' '),
                       *settings);
    }
    plan.unloopZonesOfUnloopedSamples();
    if (std::string problem = plan.limitProblem(c.headBytes()); !problem.empty())
        throw BuildFailure::plan(problem);
    return plan;
}

void SoundFontThreadMulti::writeBank()
{
    if (!sf2)
        throw NilObjectException("sf2");
    // Passing this object as the event receiver brings the writer's steps back to report and
    // zoneBegun. A preview passes no stop flag, so a stop request cannot reach its writing.
    sf2->writeBank(plan, *this, PreviewInstOnly ? nullptr : &m_runner.context().stopFlag(), !PreviewInstOnly);
}

void SoundFontThreadMulti::Event_Run(WorkerContext& context)
{
    VNLogAction("SoundFontThreadMulti Event: Run");
    killme = true;
    writeBank();
    // Corrected loops are only logged, after the bank has been written; they do not turn the build
    // into a failure.
    if (!plan.loopCorrections.empty()) {
        std::string lines = "Loops corrected to fit their samples in " + sf2->sf2file.filename().string() + ":";
        for (const auto& correction : plan.loopCorrections)
            lines += Delimiter() + correction;
        VNLogError("SoundFontThreadMulti.Event_Run", lines, false);
    }
    // The bank is in place: the last report no longer looks at the cancel flag.
    currentvalue = 100;
    context.finalReport(100, plan.completionMessage());
    killme = false;
}

// Reduces the worker's result to completed, cancelled or failed. A cancelled build carries no
// message, and a failed one gets its sentence from the stored exception.
void SoundFontThreadMulti::finishRun(const WorkerRunner::Outcome& result)
{
    using Kind = WorkerRunner::Outcome::Kind;
    auto outcome = BankBuildObserver::Outcome::Completed;
    std::string message = plan.completionMessage();
    if (result.kind == Kind::Cancelled) {
        message.clear();
        outcome = BankBuildObserver::Outcome::Canceled;
    } else if (result.kind == Kind::Failed) {
        outcome = BankBuildObserver::Outcome::Failed;
        message.clear();
        try {
            // Rethrowing lets the handlers choose the wording, so the specific ones must stay
            // ahead of the general one. A BuildFailure already holds a sentence for the user and
            // is shown as it is. Without a stored exception the runner's own message is used.
            if (result.error)
                std::rethrow_exception(result.error);
            message = result.message;
        } catch (const BuildFailure& failure) {
            message = failure.what();
        } catch (const RuntimeException& e) {
            VNLogAction(std::string("SoundFontThreadMulti Event: Run ") + e.name());
            message = std::string("The bank could not be built because of an internal error (") + e.name() + ").";
        } catch (const std::exception& e) {
            message = std::string("The bank could not be built: ") + e.what();
        } catch (...) {
            message = "The bank could not be built because of an internal error.";
        }
    }
    fs::path bank;
    if (sf2) {
        // The path is passed on for every outcome, so the observer must look at the outcome before
        // counting on the file.
        bank = sf2->sf2file;
        // Closes the output; a bank not put in place takes its temporary file with it.
        sf2->sf2binout.reset();
    }
    if (outcome == BankBuildObserver::Outcome::Failed)
        VNLogAction("SoundFontThreadMulti Event: Run failed: " + message);
    // The observer may let go of this object: nothing here is touched after the call.
    if (auto observer = targetb)
        observer->buildFinished(outcome, message, bank);
}

// Needs PreviewInstOnly set beforehand: otherwise ShutDown would only request a stop and the
// player would get nothing. It runs without the worker, so an exception from writeBank goes
// straight to the caller, past finishRun and the player.
void SoundFontThreadMulti::BuildInstPreview()
{
    killme = true;
    writeBank();
    UpdateProgress(100, "Complete!");
    killme = false;
    ShutDown();
}
