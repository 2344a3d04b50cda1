/*
 * Starts the work on a worker, does the GUI thread's own share, then polls from a local event loop
 * until the work has ended. The worker only changes the record in the DeferringHost; a timer on
 * the GUI thread copies it to the window on show. Work that ends before the loop starts is
 * therefore never mirrored.
 */
#include "gui/document/filejob.h"

#include "gui/document/deferringhost.h"

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <exception>

namespace {

constexpr int kPollMs = 30;

// Carries the worker's progress over to the window on show, once per change.
class ProgressMirror {
public:
    ProgressMirror(const DeferringHost& from, DocumentHost& to) : m_from(from), m_to(to) {}

    // Passes on the latest state, not each step: if the count went from 2 to 7 since the last
    // poll, one update is made with the values of change 7. A window shown and closed between two
    // polls never appears.
    void update()
    {
        const DeferringHost::Progress p = m_from.progress();
        if (p.changes == m_seen)
            return;
        m_seen = p.changes;
        if (p.visible && !m_open) {
            m_to.progressShow();
            m_open = true;
        }
        if (!p.visible) {
            close();
            return;
        }
        m_to.progressSetMaximum(p.maximum);
        m_to.progressSetValue(p.value);
        m_to.progressSetText(p.text);
    }

    void close()
    {
        if (m_open)
            m_to.progressClose();
        m_open = false;
    }

private:
    const DeferringHost& m_from;
    DocumentHost& m_to;
    uint64_t m_seen = 0;
    bool m_open = false;
};

} // namespace

WorkerRunner::Outcome filejob::run(const std::function<void(DocumentHost&)>& work, DeferringHost& deferred,
                                   DocumentHost& shown, const std::function<void()>& alongside)
{
    std::atomic<bool> done{false};
    WorkerRunner::Outcome outcome;
    WorkerRunner runner;
    ProgressMirror mirror(deferred, shown);
    const bool started = runner.start([&](WorkerContext&) { work(deferred); },
                                      [&](const WorkerRunner::Outcome& o) {
                                          outcome = o;
                                          done.store(true, std::memory_order_release);
                                      });
    // Held back because the worker still uses `work`, `outcome` and `done` by reference; leaving
    // this function before it ends would pull them from under it.
    std::exception_ptr alongsideFailure;
    if (alongside && started) {
        try {
            alongside();
        } catch (...) {
            alongsideFailure = std::current_exception();
        }
    }
    if (started && !done.load(std::memory_order_acquire)) {
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(kPollMs);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            mirror.update();
            if (done.load(std::memory_order_acquire))
                loop.quit();
        });
        poll.start();
        // A late check: the work may have ended before the timer ran.
        if (!done.load(std::memory_order_acquire))
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // The flag is set inside the finish callback, so the worker may still be running when the loop
    // quits.
    runner.wait();
    mirror.close();
    if (alongsideFailure)
        std::rethrow_exception(alongsideFailure);
    return outcome;
}
