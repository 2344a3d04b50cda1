#pragma once
// The SoundFont 2 build writer, and the instrument preview writer.
//
// A build runs on a worker of its own (Run, through WorkerRunner): it writes the sample data and
// the articulation list from a plan made on the GUI thread, completes the RIFF size, moves the
// finished bank into place and tells the Build window once, through its observer. A cancel
// (ShutDown from the GUI thread) sets the runner's stop flag, which the worker tests at every
// step; the worker then removes its own partial file and reports Canceled. A failure inside the
// worker is reported the same way (Failed, with a message) and never leaves the thread.
//
// The instrument preview (BuildInstPreview) runs on the caller's thread and hands the bank to the
// requesting window's instrument player.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/bankbuildobserver.h"
#include "engine/core/samplesettings.h"
#include "engine/core/workerrunner.h"
#include "engine/soundfont/sf2bankplan.h"
#include "engine/soundfont/sf2writerevents.h"

class SF2Creator;
class SF2PreviewTarget;

class SoundFontThreadMulti : public SF2WriterEvents {
public:
    SoundFontThreadMulti() = default;
    // Cancels a build still running and waits for its worker.
    ~SoundFontThreadMulti() override;
    SoundFontThreadMulti(const SoundFontThreadMulti&) = delete;
    SoundFontThreadMulti& operator=(const SoundFontThreadMulti&) = delete;

    // Starts the build's worker thread (the creator's output must hold the bank's head).
    void Run();
    // Waits until the worker has finished (the observer has heard the outcome).
    void wait();
    bool isRunning() const { return m_runner.isRunning(); }

    void Init(bool playPreview);
    // Build: asks the worker to stop (any thread); it removes its partial file and reports
    // Canceled. Instrument preview: hands the finished bank to the requesting window.
    void ShutDown();
    // Records a progress report and passes it to the Build window; during a build, a cancel
    // request stops the run here.
    void UpdateProgress(int32_t value, const std::string& message);
    // Parses a library file's format chunk: the position of its data chunk header (36 for a
    // canonical file), or -1. Shows no message of its own.
    int32_t DoTheWaveShuffle(const std::filesystem::path& file);
    void BuildInstPreview();

    // The layouts of the two banks this object writes, from its creator. Both throw
    // BuildFailure (with a message naming the file or the limit) for a bank that can't be
    // written; OutOfBoundsException / NilObjectException for lists that don't agree.
    SF2BankPlan planBuild();
    SF2BankPlan planInstPreview();

    std::string currentmsg() const;

    std::shared_ptr<SF2Creator> sf2;
    int32_t max = 0;
    std::atomic<bool> killme{false};
    std::atomic<int32_t> currentvalue{0};
    int32_t thisSampleRate = 0;
    int32_t wavNumOfChannels = 0;
    int32_t wavBitsPerSample = 0;
    bool PlayPreview = false;
    bool PreviewInstOnly = false;
    SampleSettingsPtr currentSampleSettings;
    SF2PreviewTarget* caller = nullptr;
    // The Build window's side of a build.
    std::shared_ptr<BankBuildObserver> targetb;
    // What the run writes; set before Run or BuildInstPreview.
    SF2BankPlan plan;

protected:
    void report(int32_t value, const std::string& message) override;
    void zoneBegun(int32_t zone, int32_t zones, int32_t previousSample) override;

private:
    void Event_Run(WorkerContext& context);
    // The worker's last act: closes the output and tells the observer how the run ended.
    void finishRun(const WorkerRunner::Outcome& outcome);
    // Writes everything after the head, completes the RIFF size and puts the bank in place.
    void writeBank();
    SampleSettingsPtr settingsOf(int32_t sampleNumber) const;
    SampleDataCopier::Probe probeLibraryFile(const std::filesystem::path& file);
    // Records a probe's format (as DoTheWaveShuffle does) and hands it back.
    const SampleDataCopier::Probe& tookProbe(const SampleDataCopier::Probe& probe);

    // Last, so the worker is stopped and gone before any other member is.
    WorkerRunner m_runner;
};
