#pragma once
// The writer thread of a DLS build: the creator's chunk writers run in file order on the worker
// runner, over the plan the build start made on the asking thread, into a temporary file beside
// the chosen one, which takes its place only when the bank is complete. A failed or cancelled
// build removes what it wrote and keeps any file that stood there before. Progress and the cancel
// request may be read and set from any thread; the outcome goes to the build's BankBuildObserver
// exactly once, from the worker. A failure's message begins with "The DLS file could not be
// created." and says why.
#include "engine/core/bankbuildobserver.h"
#include "engine/core/sampledatacopier.h"
#include "engine/core/workerrunner.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

class DLSCreator;

class DLSThreadMulti : public std::enable_shared_from_this<DLSThreadMulti> {
public:
    DLSThreadMulti(std::shared_ptr<DLSCreator> creator, std::shared_ptr<BankBuildObserver> observer);
    // Asks a running build to stop and waits for it (unless this is the worker letting go).
    ~DLSThreadMulti();
    DLSThreadMulti(const DLSThreadMulti&) = delete;
    DLSThreadMulti& operator=(const DLSThreadMulti&) = delete;

    std::shared_ptr<DLSCreator> dls;
    int32_t max = 0; // number of waves of the build
    bool PlayPreview = false;
    int32_t thisSampleRate = 0;
    int32_t wavNumOfChannels = 0;
    int32_t wavBitsPerSample = 0;

    // Resets the progress and the cancel request; on the GUI thread before Run().
    void Init(bool playPreview);
    // Starts the build on its worker. The worker keeps this object alive until it has reported.
    void Run();
    // The build on the calling thread, with the same single report (tests, synchronous callers).
    void Event_Run();
    // The Cancel Build button: asks the running writers to stop. They stop at their next step,
    // remove the partial file and report Canceled. Safe from any thread, any number of times.
    void Cancel();
    // Stores the progress; stops the build (by throwing BuildFailure) when cancel was asked.
    void UpdateProgress(int32_t value, const std::string& message);
    // Probes a library file (rate, channels and bits stored here when its format chunk could be
    // read).
    SampleDataCopier::Probe DoTheWaveShuffle(const std::filesystem::path& file);
    // Waits until the worker has ended (for tests and for quitting while a build runs).
    void wait();

    bool isCanceled() const { return m_runner.context().stopRequested(); }
    const std::atomic<bool>& canceledFlag() const { return m_runner.context().stopFlag(); }
    bool isRunning() const { return killme.load(); }
    int32_t currentvalue() const { return m_runner.context().progress(); }
    std::string currentmsg() const { return m_runner.context().message(); }

    // Set while the writers run: a build that ends in this state did not finish its bank.
    std::atomic<bool> killme{false};

private:
    using Outcome = BankBuildObserver::Outcome;
    // The writers, in file order; throws what stops them.
    void writeBank(WorkerContext& context);
    // Closes what the run left open, removes an unfilled claim and reports.
    void finishRun(const WorkerRunner::Outcome& result);
    // Reports the end of the build to the observer.
    void ShutDown(Outcome outcome, const std::string& message);

    std::shared_ptr<BankBuildObserver> m_observer;
    WorkerRunner m_runner;
};
