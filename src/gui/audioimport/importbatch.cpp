/*
 * One job on the runner's thread starts helper threads and then hands their results back itself.
 * The helpers draw file indices from a shared counter and mark each one done, while the job walks
 * the indices upwards and waits for each mark, so events leave in run order however the helpers
 * finish. Counter, marks, step texts and the index shown live in one Pool under its mutex. A stop
 * request ends the drawing of indices, and the walk ends at the first index never drawn.
 */
#include "gui/audioimport/importbatch.h"

#include "engine/core/vnglobals.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// What the pool and the thread handing results back share.
struct Pool {
    // Guards every other member, and is also held while events of the file shown are posted.
    std::mutex mutex;
    std::condition_variable changed;
    // Set to 1 even when the work threw, so the walk cannot wait forever on a failed file.
    std::vector<char> done;
    // The step each file is on, for when it becomes the one shown.
    std::vector<std::string> status;
    size_t next = 0; // the first file no thread has taken
    size_t shown = 0;
};

}

ImportBatch::ImportBatch(size_t threads) : m_threads(std::max<size_t>(1, threads)) {}

ImportBatch::~ImportBatch()
{
    // The stop comes before the wait; the other way round, destruction would sit through the whole
    // run.
    cancel();
    m_runner.wait();
}

void ImportBatch::cancel()
{
    m_runner.requestStop();
}

bool ImportBatch::start(size_t count, Work work, Events events, Post post)
{
    // With 8 threads allowed, 3 files get 3 threads; an empty run gets 1, which finds nothing to
    // take and leaves at once.
    const size_t threads = std::min(m_threads, std::max<size_t>(1, count));
    auto job = [count, threads, work = std::move(work), events, post](WorkerContext& context) {
        auto pool = std::make_shared<Pool>();
        pool->done.assign(count, 0);
        pool->status.assign(count, {});
        const auto take = [&] {
            for (;;) {
                size_t i = 0;
                {
                    std::lock_guard lock(pool->mutex);
                    // Stop test and increment share one hold of the lock: once the walk has seen a
                    // stop with i >= next, no helper can still take i.
                    if (context.stopRequested() || pool->next >= count)
                        return;
                    i = pool->next++;
                }
                // Only the file shown is heard; posted under the lock, so nothing of it can come
                // before its `showing`.
                Feedback feedback;
                // Both callbacks refer to locals of this job, so the work must not keep them after
                // it returns.
                feedback.status = [&, i](const std::string& text) {
                    std::lock_guard lock(pool->mutex);
                    pool->status[i] = text;
                    if (pool->shown == i && events.status)
                        post([events, i, text] { events.status(i, text); });
                };
                feedback.progress = [&, i](double fraction) {
                    std::lock_guard lock(pool->mutex);
                    // Unlike the step text, a fraction is not stored: what a file reports before
                    // it is shown is dropped.
                    if (pool->shown == i && events.progress)
                        post([events, i, fraction] { events.progress(i, fraction); });
                };
                // An exception leaving a thread would end the program, so it is logged here and
                // the file still counts as finished.
                try {
                    work(i, feedback);
                } catch (const std::exception& e) {
                    VNLogError("ImportBatch.work", e.what(), false, &e);
                } catch (...) {
                    VNLogError("ImportBatch.work", "unknown failure", false);
                }
                {
                    std::lock_guard lock(pool->mutex);
                    pool->done[i] = 1;
                }
                pool->changed.notify_all();
            }
        };
        std::vector<std::thread> helpers;
        for (size_t t = 0; t < threads; ++t) {
            try {
                helpers.emplace_back(take);
            } catch (const std::system_error&) {
                // The helpers made so far can do all the files, only more slowly.
                break;
            }
        }
        if (helpers.empty())
            take(); // no thread could be made: the files are worked on here

        // Hands back the files in order until one was never begun.
        size_t handed = 0;
        for (size_t i = 0; i < count; ++i) {
            {
                std::unique_lock lock(pool->mutex);
                // A file already taken is still waited for after a stop. With 5 files and a stop
                // once 0 to 2 are taken, next is 3: those three are handed back and the walk
                // breaks at 3.
                if (i >= pool->next && context.stopRequested())
                    break;
                pool->shown = i;
                if (events.showing)
                    post([events, i] { events.showing(i); });
                if (!pool->status[i].empty() && events.status)
                    post([events, i, text = pool->status[i]] { events.status(i, text); });
            }
            bool begun = true;
            {
                std::unique_lock lock(pool->mutex);
                // A cancel sets no condition: look at it now and then.
                while (!pool->done[i]) {
                    if (i >= pool->next && context.stopRequested()) {
                        begun = false;
                        break;
                    }
                    pool->changed.wait_for(lock, std::chrono::milliseconds(20));
                }
            }
            if (!begun)
                break;
            if (events.finished)
                post([events, i] { events.finished(i); });
            ++handed;
        }
        // The helpers use this job's locals by reference, so they must be joined before it
        // returns, and before beforeEnd may rely on no file being worked on.
        for (std::thread& helper : helpers)
            helper.join();
        if (events.beforeEnd)
            events.beforeEnd();
        // A stop that comes after the last file was handed back leaves handed equal to count, and
        // the run ends as a normal one.
        if (handed < count)
            context.checkStop(); // ends the run as cancelled
    };
    return m_runner.start(std::move(job), [events, post](const WorkerRunner::Outcome& outcome) {
        const bool cancelled = outcome.kind == WorkerRunner::Outcome::Kind::Cancelled;
        if (events.ended)
            post([events, cancelled] { events.ended(cancelled); });
    });
}
