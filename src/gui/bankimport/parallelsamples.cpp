/*
 * Threads draw indexes from one shared counter until it passes the end, `stop` is set or a task
 * throws. The calling thread works along with the helpers, then joins them before the result or
 * the first exception leaves.
 */
#include "gui/bankimport/parallelsamples.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

size_t parallelsamples::run(size_t count, unsigned threads, const std::atomic<bool>& stop,
                            const std::function<void(size_t)>& task)
{
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    std::exception_ptr error;

    const auto work = [&] {
        for (;;) {
            if (stop.load(std::memory_order_relaxed) || failed.load(std::memory_order_relaxed))
                return;
            // Each thread that runs out still raises the counter: 5 tasks on 3 threads can leave
            // it at 8, hence the min() in the result.
            const size_t i = next.fetch_add(1);
            if (i >= count)
                return;
            try {
                task(i);
            } catch (...) {
                std::lock_guard lock(errorMutex);
                if (!error)
                    error = std::current_exception();
                failed = true;
            }
        }
    };

    // The caller counts as one thread: 4 threads for 3 tasks start 2 helpers, and no tasks start
    // none.
    const size_t helpers = std::min<size_t>(std::max(threads, 1u) - 1, count > 0 ? count - 1 : 0);
    std::vector<std::thread> pool;
    pool.reserve(helpers);
    for (size_t t = 0; t < helpers; ++t) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break; // fewer threads than asked for: the ones there are do the work
        }
    }
    work();
    for (std::thread& t : pool)
        t.join();
    if (error)
        std::rethrow_exception(error);
    return std::min(next.load(), count);
}
