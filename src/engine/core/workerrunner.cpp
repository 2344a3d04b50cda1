/*
 * Runs a job on its own thread or on the caller's and turns whatever it throws into an Outcome.
 * The runner and the thread's lambda share ownership of the context and the running flag, so both
 * outlive whichever side ends first. Stopping is cooperative: a request only sets a flag, and the
 * job ends when it next checks it. A request made earlier stays in force for a later job unless
 * reset() is called in between.
 */
#include "engine/core/workerrunner.h"

#include "engine/core/buildfailure.h"
#include "engine/core/exceptions.h"
#include "engine/core/vnglobals.h"

void WorkerContext::checkStop() const
{
    if (stopRequested())
        throw BuildFailure::cancelled();
}

void WorkerContext::report(int32_t value, const std::string& message)
{
    // The listener hears this value even when the stop check that follows ends the job.
    finalReport(value, message);
    checkStop();
}

void WorkerContext::finalReport(int32_t value, const std::string& message)
{
    m_progress = value;
    {
        // The lock covers only the copy and is released before the listener runs, so a listener
        // may call message() without a deadlock.
        std::lock_guard lock(m_mutex);
        m_message = message;
    }
    if (m_listener)
        m_listener(value, message);
}

std::string WorkerContext::message() const
{
    std::lock_guard lock(m_mutex);
    return m_message;
}

WorkerRunner::WorkerRunner()
    : m_context(std::make_shared<WorkerContext>()), m_running(std::make_shared<std::atomic<bool>>(false))
{
}

WorkerRunner::~WorkerRunner()
{
    requestStop();
    std::lock_guard lock(m_threadMutex);
    if (!m_thread.joinable())
        return;
    // A thread can't join itself, and destroying a joinable std::thread ends the program, so here
    // it is detached.
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

void WorkerRunner::setProgressListener(ProgressListener listener)
{
    // Stored without a lock, while the worker reads it during reports; that is why it must be set
    // before the job starts.
    m_context->m_listener = std::move(listener);
}

void WorkerRunner::reset()
{
    m_context->m_stop = false;
    m_context->m_progress = 0;
    std::lock_guard lock(m_context->m_mutex);
    m_context->m_message.clear();
}

WorkerRunner::Outcome WorkerRunner::runHere(WorkerContext& context, const Job& job)
{
    Outcome outcome;
    try {
        if (job)
            job(context);
        return outcome;
    } catch (const BuildFailure& failure) {
        // Build failures and cancels go to the caller without a log entry here; the handlers below
        // do log.
        outcome.kind = failure.isCancel() ? Outcome::Kind::Cancelled : Outcome::Kind::Failed;
        outcome.message = failure.what();
        outcome.error = std::current_exception();
    } catch (const RuntimeException& e) {
        VNLogAction(std::string("Worker stopped by ") + e.name());
        outcome.kind = Outcome::Kind::Failed;
        outcome.message = e.what();
        outcome.error = std::current_exception();
    } catch (const std::exception& e) {
        VNLogError("WorkerRunner.run", e.what(), false, &e);
        outcome.kind = Outcome::Kind::Failed;
        outcome.message = e.what();
        outcome.error = std::current_exception();
    } catch (...) {
        // Nothing is known about the thrown object, so the message stays empty and only `error`
        // carries it.
        VNLogError("WorkerRunner.run", "unknown failure", false);
        outcome.kind = Outcome::Kind::Failed;
        outcome.error = std::current_exception();
    }
    return outcome;
}

bool WorkerRunner::start(Job job, Finish finish)
{
    std::lock_guard lock(m_threadMutex);
    // A thread that has finished but was not joined still counts as started, so a second start is
    // refused until wait() has joined it.
    if (m_thread.joinable() || m_running->load())
        return false;
    *m_running = true;
    // The running flag is already set at this point. Set after the thread was made, it could
    // overwrite the false of a very short job and stay true for good.
    try {
        // The thread holds the shared state itself, so it may outlive a runner that handed it over.
        m_thread = std::thread(
            [context = m_context, running = m_running, job = std::move(job), finish = std::move(finish)]() mutable {
                const Outcome outcome = runHere(*context, job);
                job = nullptr; // what the job held goes before the outcome is told
                try {
                    if (finish)
                        finish(outcome);
                } catch (...) {
                    // An exception leaving the thread's function would end the program, so one
                    // from the receiver stops here. The running flag drops only afterwards, so
                    // isRunning() is still true inside the callback.
                    VNLogError("WorkerRunner.finish", "the outcome's receiver failed", false);
                }
                *running = false;
            });
    } catch (const std::system_error& e) {
        *m_running = false;
        Outcome outcome;
        outcome.kind = Outcome::Kind::Failed;
        outcome.message = e.what();
        outcome.error = std::current_exception();
        if (finish)
            finish(outcome);
    }
    return true;
}

void WorkerRunner::wait()
{
    std::lock_guard lock(m_threadMutex);
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}
