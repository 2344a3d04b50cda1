#pragma once
// Runs the file work of an open or a save on a worker thread. The work reports to a
// DeferringHost; meanwhile the GUI thread waits in an event loop that repaints and runs timers but
// takes no user input, and shows the work's progress through `shown` as it moves. When the work
// is done the progress window is closed; what the work kept for the GUI is left in the
// DeferringHost for the caller to replay. Work the GUI thread itself must do while the worker runs
// (making the text the worker writes) is passed as `alongside`: it runs right after the worker
// starts, before the waiting.
#include "engine/core/workerrunner.h"

#include <functional>

class DeferringHost;
class DocumentHost;

namespace filejob {

// An exception from `alongside` is passed on once the worker has ended; `alongside` must see to
// it that the work then ends too.
WorkerRunner::Outcome run(const std::function<void(DocumentHost&)>& work, DeferringHost& deferred, DocumentHost& shown,
                          const std::function<void()>& alongside = {});

}
