#pragma once
// Runs the file work of one import on a worker: the files of the run are worked on by a pool of
// threads (independent files in parallel, taken in the run's order), and what each finished is
// handed back in that order, whatever order the pool finished them in. A cancel stops the pool
// from taking further files; every file already begun is finished and handed back, so the files
// handed back are always the first ones of the run.
//
// Everything the asking side hears goes through its `post`, which carries it to the asking
// thread: `showing(i)` when file i becomes the one the run waits for, then that file's
// `status(i, text)` (the step it is on, the latest one first) and `progress(i, fraction)` of that
// step, `finished(i)` once file i's work is done (in order), and `ended` last. Destroying the
// batch cancels it and waits for the files begun (and for `beforeEnd`).
#include "engine/core/workerrunner.h"

#include <cstddef>
#include <functional>
#include <string>

class ImportBatch {
public:
    using Post = std::function<void(std::function<void()>)>;
    // What the work of one file tells while it runs: the step it begins (a line for the sheet),
    // and the fraction done of that step (0 to 1).
    struct Feedback {
        std::function<void(const std::string& text)> status;
        std::function<void(double fraction)> progress;
    };
    // The work of file `index`. Runs on a pool thread; it keeps its result where the asking side
    // will read it in `finished`.
    using Work = std::function<void(size_t index, const Feedback& feedback)>;

    struct Events {
        std::function<void(size_t index)> showing;
        std::function<void(size_t index, const std::string& text)> status;
        std::function<void(size_t index, double fraction)> progress;
        std::function<void(size_t index)> finished;
        // On the worker, once no file is being worked on any more, before `ended` is posted (the
        // place to make the files written durable together).
        std::function<void()> beforeEnd;
        // Whether a cancel left files of the run undone.
        std::function<void(bool cancelled)> ended;
    };

    // `threads`: the most files worked on at once (at least 1).
    explicit ImportBatch(size_t threads);
    ~ImportBatch();
    ImportBatch(const ImportBatch&) = delete;
    ImportBatch& operator=(const ImportBatch&) = delete;

    // Starts the run of `count` files. One run per batch: false when it was started before.
    bool start(size_t count, Work work, Events events, Post post);
    // Any thread: no further file is begun.
    void cancel();
    bool isRunning() const { return m_runner.isRunning(); }
    // Waits until the run's last event has been posted.
    void wait() { m_runner.wait(); }

private:
    size_t m_threads;
    WorkerRunner m_runner;
};
