#include "soundfont/vnsfpreviewthread.h"

#include "core/alerts.h"
#include "core/exceptions.h"
#include "core/vnglobals.h"
#include "soundfont/sf2creator.h"
#include "soundfont/sf2previewtarget.h"
#include "soundfont/sf2writefailure.h"

namespace fs = std::filesystem;

namespace {

void log(std::string_view method)
{
    VNLogAction(std::string("VNSFPreviewThread Method: ") + std::string(method));
}

void showStop(const std::string& message)
{
    VNAlert("Stop", message, "", "", "OK", "", true, true);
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
    if (canceled)
        throw SF2WriteFailure::canceled();
}

void VNSFPreviewThread::hydraStep(HydraStep step)
{
    if (step != HydraStep::Ibag && step != HydraStep::Imod)
        SF2WriterEvents::hydraStep(step);
}

SampleDataCopier::Probe VNSFPreviewThread::probeLibraryFile(const fs::path& file)
{
    log("DoTheWaveShuffle");
    SampleDataCopier::Probe probe = SampleDataCopier::probe(file);
    if (probe.formatFailure == AudioFileClass::Failure::NotPCM)
        VNAlert("Stop", std::string(AudioFileClass::kNotPCMMessage), "", "", "OK", "", true, false);
    if (probe.headerPosition >= 0) {
        wavNumOfChannels = probe.channels;
        thisSampleRate = probe.sampleRate;
        wavBitsPerSample = probe.bitsPerSample;
    } else if (probe.status != SampleDataCopier::Status::Missing) {
        showStop("An error has occurred while parsing the format chunk of " + Quote() + file.filename().string() +
                 ".'");
    }
    return probe;
}

int32_t VNSFPreviewThread::DoTheWaveShuffle(const fs::path& file)
{
    const auto probe = probeLibraryFile(file);
    return probe.headerPosition >= 0 ? int32_t(probe.headerPosition) : -1;
}

bool VNSFPreviewThread::preparePlan()
{
    if (!sf2)
        throw NilObjectException("sf2");
    const SF2Creator& c = *sf2;
    auto couldNotFind = [](const std::string& name) {
        showStop("The file " + Quote() + name + EndQuote() + " could not be found.");
        return false;
    };
    if (!c.missingLibraryFiles.empty())
        return couldNotFind(c.missingLibraryFiles.front());
    if (SF2Creator::ubound(c.blibFileArray) < 1)
        return false;
    if (!currentSampleSettings)
        throw NilObjectException("currentSampleSettings");
    const SampleSettings& settings = *currentSampleSettings;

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
    const SampleDataCopier::Probe probe = probeLibraryFile(file);
    using S = SampleDataCopier::Status;
    if (probe.status == S::Missing)
        return couldNotFind(file.filename().string());
    if (probe.headerPosition < 0)
        return false; // DoTheWaveShuffle's alert was shown
    if (probe.status == S::NoDataChunk) {
        showStop("This file is not formatted as expected and may be corrupt");
        return false;
    }
    try {
        plan.addSample(file, probe, SF2BankPlan::nameField("1" + file.filename().string(), ' '), settings);
        if (std::string problem = plan.limitProblem(c.headBytes()); !problem.empty())
            throw SF2WriteFailure(SF2WriteFailure::Kind::Plan, problem);
    } catch (const SF2WriteFailure& failure) {
        showStop(failure.what());
        return false;
    }
    return true;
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
    sf2->sf2binout.reset();
    if (sf2->caller && !sf2->sf2file.empty()) {
        sf2->caller->UnloadTheInstPlayer();
        sf2->caller->LoadThePlayer(sf2->wSoundFontBankName, kPlayerInstrumentName, sf2->sf2file);
    }
}
