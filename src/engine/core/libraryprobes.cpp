/*
 * Spreads the probing over the calling thread and up to three helpers, which draw file indexes
 * from a shared counter. The first failure is kept, ends the handing out of files and is rethrown
 * to the caller once the helpers are done.
 */
#include "engine/core/libraryprobes.h"
#include "engine/core/usablecores.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// Below this many files one thread is as fast as several.
constexpr size_t kParallelFrom = 64;
constexpr unsigned kMaxThreads = 4;

}

std::vector<SampleDataCopier::Probe> probeLibraryFiles(const std::vector<std::filesystem::path>& files)
{
    std::vector<SampleDataCopier::Probe> probes(files.size());
    std::atomic<size_t> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    auto work = [&] {
        try {
            // The atomic increment hands out an index once, so threads write to different elements
            // and need no lock.
            for (size_t i = next++; i < files.size(); i = next++)
                probes[i] = SampleDataCopier::probe(files[i]);
        } catch (...) {
            std::lock_guard lock(failureMutex);
            if (!failure)
                failure = std::current_exception();
            next = files.size(); // the others stop at their next file
        }
    };
    const unsigned threads = files.size() < kParallelFrom ? 1 : std::clamp(usableCoreCount(), 1u, kMaxThreads);
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // fewer helpers; this thread does the rest
        }
    }
    work();
    // The helpers use this function's locals, so they must be joined before it returns or throws.
    for (auto& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
    return probes;
}
