#pragma once
// The writer thread of a DLS build. It runs the creator's chunk writers in file order on its own
// thread, into a temporary file beside the chosen one, and renames that into place only when the
// bank is complete; a failed or cancelled build removes what it wrote and keeps any file that
// stood there before. Progress and the cancel request are atomics the GUI may read and set at
// any time; the outcome goes to the build's BankBuildObserver once, from this thread. A failure's
// message begins with "The DLS file could not be created." and says why.
#include "core/bankbuildobserver.h"
#include "core/sampledatacopier.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class DLSCreator;

class DLSThreadMulti : public std::enable_shared_from_this<DLSThreadMulti> {
public:
    DLSThreadMulti(std::shared_ptr<DLSCreator> creator, std::shared_ptr<BankBuildObserver> observer);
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
    // Starts the thread. The thread keeps this object alive until it has reported.
    void Run();
    // The thread body: writes the bank, then reports through ShutDown. Public so that tests
    // and the synchronous path can run it on the calling thread.
    void Event_Run();
    // The Cancel Build button: asks the running writers to stop. They stop at their next step,
    // remove the partial file and report Canceled. Safe from any thread, any number of times.
    void Cancel();
    // Stores the progress; stops the build (by throwing BuildFailure) when cancel was asked.
    void UpdateProgress(int32_t value, const std::string& message);
    // Probes a library file (rate, channels and bits stored here when its format chunk could be
    // read).
    SampleDataCopier::Probe DoTheWaveShuffle(const std::filesystem::path& file);
    // Waits until the thread has ended (for tests and for quitting while a build runs).
    void wait();

    bool isCanceled() const { return m_canceled.load(); }
    const std::atomic<bool>& canceledFlag() const { return m_canceled; }
    bool isRunning() const { return killme.load(); }
    int32_t currentvalue() const { return m_currentvalue.load(); }
    std::string currentmsg() const;

    // Set while the writers run: a build that ends in this state did not finish its bank.
    std::atomic<bool> killme{false};

private:
    using Outcome = BankBuildObserver::Outcome;
    // Reports the end of the build to the observer.
    void ShutDown(Outcome outcome, const std::string& message);

    std::shared_ptr<BankBuildObserver> m_observer;
    std::atomic<bool> m_canceled{false};
    std::atomic<int32_t> m_currentvalue{0};
    mutable std::mutex m_msgMutex;
    std::string m_currentmsg;
    std::thread m_thread;
    std::mutex m_threadMutex;
};
