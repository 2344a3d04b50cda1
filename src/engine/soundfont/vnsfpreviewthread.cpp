/*
 * Lays out a one-zone preview bank and writes it on the caller's thread. preparePlan probes the
 * first library file and either fills the shared plan or returns the alerts to show;
 * BuildSampleEditorPreview writes that plan through the creator, so it needs a preparePlan that
 * succeeded. ShutDown ends the run by giving the file to the player. A cancel travels as an
 * exception from UpdateProgress, and the report made after the write keeps a canceled bank from
 * being handed over.
 */
#include "engine/soundfont/vnsfpreviewthread.h"

#include "engine/core/alerts.h"
#include "engine/core/buildfailure.h"
#include "engine/core/exceptions.h"
#include "engine/core/vnglobals.h"
#include "engine/soundfont/sf2creator.h"
#include "engine/soundfont/sf2previewtarget.h"

namespace fs = std::filesystem;

namespace {

void log(std::string_view method)
{
    VNLogAction(std::string("VNSFPreviewThread Method: ") + std::string(method));
}

}

void VNSFPreviewThread::Init(bool playPreview)
{
    log("Init");
    canceled = false;
    currentvalue = 0;
    PlayPreview = playPreview;
}

void VNSFPreviewThread::UpdateProgress(int32_t value, const std::string& message)
{
    log("UpdateProgress");
    currentvalue = value;
    currentmsg = message;
    // Tested after the value and message are stored, so they still show the step at which the run
    // stopped.
    if (canceled)
        throw BuildFailure::cancelled();
}

void VNSFPreviewThread::hydraStep(HydraStep step)
{
    // Ibag and Imod stop here; the other steps get the base class handling.
    if (step != HydraStep::Ibag && step != HydraStep::Imod)
        SF2WriterEvents::hydraStep(step);
}

SampleDataCopier::Probe VNSFPreviewThread::probeLibraryFile(const fs::path& file, std::vector<std::string>* alerts)
{
    log("DoTheWaveShuffle");
    SampleDataCopier::Probe probe = SampleDataCopier::probe(file);
    // The format fields change only when the probe found a header position; after a failure they
    // keep their earlier values.
    if (probe.headerPosition >= 0) {
        wavNumOfChannels = probe.channels;
        thisSampleRate = probe.sampleRate;
        wavBitsPerSample = probe.bitsPerSample;
    } else if (probe.status != SampleDataCopier::Status::Missing && alerts) {
        // A file that is not PCM gets two alerts, the specific one ahead of the general one. A
        // missing file gets none here, because preparePlan words that alert itself.
        if (probe.formatFailure == AudioFileClass::Failure::NotPCM)
            alerts->emplace_back(AudioFileClass::kNotPCMMessage);
        alerts->push_back("An error has occurred while parsing the format chunk of " + Quote() +
                          file.filename().string() + ".'");
    }
    return probe;
}

int32_t VNSFPreviewThread::DoTheWaveShuffle(const fs::path& file)
{
    const auto probe = probeLibraryFile(file, nullptr);
    return probe.headerPosition >= 0 ? int32_t(probe.headerPosition) : -1;
}

VNSFPreviewThread::PlanResult VNSFPreviewThread::preparePlan()
{
    if (!sf2)
        throw NilObjectException("sf2");
    const SF2Creator& c = *sf2;
    PlanResult result;
    // Returns a copy of the result with ok still false; alerts already gathered from the probe
    // stay in front of the new one.
    auto refuse = [&](std::string alert) {
        result.alerts.push_back(std::move(alert));
        return result;
    };
    auto couldNotFind = [&](const std::string& name) {
        return refuse("The file " + Quote() + name + EndQuote() + " could not be found.");
    };
    if (!c.missingLibraryFiles.empty())
        return couldNotFind(c.missingLibraryFiles.front());
    // Files are counted from index 1, so an upper bound of 0 means there are none. This test
    // precedes the one for settings, so an empty creator does not throw for lack of them.
    if (SF2Creator::ubound(c.blibFileArray) < 1)
        return result;
    if (!currentSampleSettings)
        throw NilObjectException("currentSampleSettings");
    const SampleSettings& settings = *currentSampleSettings;

    // Starting afresh keeps a second call from adding to the first call's presets and instruments.
    // A later refusal leaves the plan half filled, so it is usable only when the result is ok.
    plan = SF2BankPlan();
    std::string presetName = c.wPresetName;
    presetName.resize(SF2BankPlan::kNameBytes, '\0');
    plan.presets.push_back({SF2BankPlan::nameField(presetName, '\0'), 0, 0});
    SF2BankPlan::Instrument inst;
    inst.name = SF2BankPlan::nameField(kInstrumentName, ' ');
    inst.zones.push_back({1, SF2BankPlan::zoneGenerators(settings, 0, SF2BankPlan::ZoneLayout::SampleEditorPreview)});
    plan.instruments.push_back(std::move(inst));

    // The bank describes the first library file only, as its one zone does.
    const fs::path& file = c.blibFileArray[1];
    const SampleDataCopier::Probe probe = probeLibraryFile(file, &result.alerts);
    using S = SampleDataCopier::Status;
    // Missing has to be tested before the header position, or the file would be refused without
    // any alert.
    if (probe.status == S::Missing)
        return couldNotFind(file.filename().string());
    if (probe.headerPosition < 0)
        return result; // with the probe's alerts
    if (probe.status == S::NoDataChunk)
        return refuse("This file is not formatted as expected and may be corrupt");
    // A BuildFailure from adding the sample or from the size limits becomes an alert; other
    // exceptions pass on to the caller.
    try {
        plan.addSample(file, probe, SF2BankPlan::nameField("1" + file.filename().string(), ' '), settings);
        plan.unloopZonesOfUnloopedSamples();
        if (std::string problem = plan.limitProblem(c.headBytes()); !problem.empty())
            throw BuildFailure::plan(problem);
    } catch (const BuildFailure& failure) {
        return refuse(failure.what());
    }
    result.ok = true;
    return result;
}

void VNSFPreviewThread::BuildSampleEditorPreview()
{
    log("BuildIt");
    killme = true;
    if (!sf2)
        throw NilObjectException("sf2");
    sf2->writeBank(plan, *this, nullptr, false);
    UpdateProgress(95, "Initializing Note Channel...");
    killme = false;
    ShutDown();
}

void VNSFPreviewThread::ShutDown()
{
    log("ShutDown");
    if (!sf2)
        return;
    // The stream is closed before the player is given the path, so the player does not load a file
    // still being written.
    sf2->sf2binout.reset();
    if (sf2->caller && !sf2->sf2file.empty()) {
        sf2->caller->UnloadTheInstPlayer();
        sf2->caller->LoadThePlayer(sf2->wSoundFontBankName, kPlayerInstrumentName, sf2->sf2file);
    }
}
