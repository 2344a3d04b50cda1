#pragma once
// Runs one task per sample of an import on a few threads: the calling thread and up to
// `threads` - 1 more. Indexes are handed out in ascending order; once `stop` is set no further
// index is handed out, and every index handed out is finished before this returns. The tasks
// write only their own results, so what they produce does not depend on how many threads ran.
//
// A task that throws stops the handing out; the first exception is thrown again here once every
// thread has ended.
#include <atomic>
#include <cstddef>
#include <functional>

namespace parallelsamples {

// Returns how many indexes were handed out (all of them unless stopped).
size_t run(size_t count, unsigned threads, const std::atomic<bool>& stop, const std::function<void(size_t)>& task);

}
