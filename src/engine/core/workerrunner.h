#pragma once
// Runs one long job (a bank build, a waveform picture, an audit) on a thread of its own.
//
// The job gets a WorkerContext: the stop flag to look at, and report() for progress, which also
// ends the job (by throwing BuildFailure::cancelled()) once a stop was asked. Whatever the job
// does, the finish callback hears exactly one outcome, on the worker thread, as the thread's last
// act: Completed when the job returned, Cancelled when it ended on a cancel failure, Failed for
// anything else it threw (caught at the thread's top; nothing leaves the thread).
//
// Destroying the runner asks the job to stop and waits for the thread. When the last owner lets
// go from inside the finish callback (on the worker itself), the thread is handed over instead:
// it is detached, and touches nothing but the state it shares with its own lambda from then on.
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class WorkerContext {
public:
    bool stopRequested() const { return m_stop.load(std::memory_order_relaxed); }
    // The flag itself, for loops that take a `const std::atomic<bool>*`.
    const std::atomic<bool>& stopFlag() const { return m_stop; }
    // Throws BuildFailure::cancelled() once a stop was asked.
    void checkStop() const;
    // Stores the progress, passes it to the progress listener, then checks the stop flag.
    void report(int32_t value, const std::string& message);
    // Stores the progress and passes it on, without looking at the stop flag (the last report of
    // a job that can no longer be cancelled).
    void finalReport(int32_t value, const std::string& message);

    int32_t progress() const { return m_progress.load(); }
    std::string message() const;

private:
    friend class WorkerRunner;
    std::atomic<bool> m_stop{false};
    std::atomic<int32_t> m_progress{0};
    mutable std::mutex m_mutex;
    std::string m_message;
    std::function<void(int32_t, const std::string&)> m_listener;
};

class WorkerRunner {
public:
    struct Outcome {
        enum class Kind { Completed, Cancelled, Failed };
        Kind kind = Kind::Completed;
        // The text of what stopped the job (empty when it completed or threw no std::exception).
        std::string message;
        // What the job threw, for a caller that words its own message; null when it completed.
        std::exception_ptr error;
    };
    using Job = std::function<void(WorkerContext&)>;
    using Finish = std::function<void(const Outcome&)>;
    using ProgressListener = std::function<void(int32_t value, const std::string& message)>;

    WorkerRunner();
    ~WorkerRunner();
    WorkerRunner(const WorkerRunner&) = delete;
    WorkerRunner& operator=(const WorkerRunner&) = delete;

    // Sets who hears progress reports (on the worker thread). Before start or runHere.
    void setProgressListener(ProgressListener listener);
    // Starts the job on a new thread. A runner runs one job: false (and nothing called) when it
    // was started before. If no thread can be made, finish hears Failed on this thread.
    bool start(Job job, Finish finish);
    // Runs the job on this thread with the same catch-all and the same one outcome.
    static Outcome runHere(WorkerContext& context, const Job& job);
    Outcome runHere(const Job& job) { return runHere(*m_context, job); }

    // Any thread, any number of times: the job sees it at its next check.
    void requestStop() { m_context->m_stop = true; }
    // Clears a stop request and the progress before a new run.
    void reset();
    // Waits until the thread has ended; returns at once on the worker thread itself.
    void wait();
    bool isRunning() const { return m_running->load(); }

    WorkerContext& context() { return *m_context; }
    const WorkerContext& context() const { return *m_context; }

private:
    std::shared_ptr<WorkerContext> m_context;
    std::shared_ptr<std::atomic<bool>> m_running;
    std::thread m_thread;
    std::mutex m_threadMutex;
};
