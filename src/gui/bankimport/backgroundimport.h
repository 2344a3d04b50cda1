#pragma once
// The file work of an import on a worker thread (WorkerRunner), with the window left live: the
// GUI thread hears the work's progress and its one outcome from a timer, never waits for the
// worker and runs no event loop of its own. What the work produced is handed to `finished` on
// the GUI thread, where it is applied to the document and the library panel.
//
// Deleting the object asks the work to stop and waits for it; `finished` is then not called.
#include "engine/core/workerrunner.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

class ImportProgressWindow;

class BackgroundImport : public QObject {
    Q_OBJECT
public:
    using Finished = std::function<void(const WorkerRunner::Outcome&)>;

    explicit BackgroundImport(QObject* parent = nullptr);
    ~BackgroundImport() override;

    // Starts `job` on the worker; `finished` runs on this object's thread once the job has
    // ended, whatever its outcome. One job per object; false when one was started before.
    bool start(WorkerRunner::Job job, Finished finished);
    // The job sees it at its next look at the stop flag.
    void requestStop() { m_runner.requestStop(); }
    bool stopRequested() const { return m_runner.context().stopRequested(); }
    bool isRunning() const { return m_started && !m_done; }
    // Shows the progress on the sheet (its bar, and its line unless `withText` is false) and
    // lets the sheet's Cancel stop the job.
    void showOn(ImportProgressWindow* sheet, bool withText = true);

signals:
    // The job's progress (WorkerContext::report), once per change seen.
    void progressed(int value, const QString& text);

private:
    void poll();

    WorkerRunner m_runner;
    QTimer m_poll;
    std::shared_ptr<std::atomic<bool>> m_ended = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<WorkerRunner::Outcome> m_outcome = std::make_shared<WorkerRunner::Outcome>();
    Finished m_finished;
    int m_lastValue = -1;
    std::string m_lastText;
    bool m_started = false;
    bool m_done = false;
};
