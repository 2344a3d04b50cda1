/*
 * Runs one job on a worker and brings its progress and outcome to the GUI thread by polling. The
 * worker stores the outcome and then raises a shared flag; the timer sees the flag, passes on the
 * last progress and calls the finishing callback once.
 */
#include "gui/bankimport/backgroundimport.h"

#include "gui/controls/importprogresswindow.h"

#include <QPointer>
#include <QProgressBar>

namespace {
// Often enough for a smooth bar, seldom enough to cost nothing.
constexpr int kPollMs = 30;
}

BackgroundImport::BackgroundImport(QObject* parent) : QObject(parent)
{
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
}

BackgroundImport::~BackgroundImport()
{
    m_poll.stop();
    // The stop request comes before the wait, so a job that looks at its stop flag can end early
    // instead of running to its end.
    m_runner.requestStop();
    m_runner.wait();
}

bool BackgroundImport::start(WorkerRunner::Job job, Finished finished)
{
    if (m_started)
        return false;
    m_started = true;
    m_finished = std::move(finished);
    // The worker touches only the shared flag and outcome; the GUI thread reads them once the
    // flag is up.
    const bool started =
        m_runner.start(std::move(job), [ended = m_ended, outcome = m_outcome](const WorkerRunner::Outcome& o) {
            *outcome = o;
            // The release store follows the outcome's copy and pairs with the acquire load in
            // poll(), so a raised flag means the whole outcome can be read.
            ended->store(true, std::memory_order_release);
        });
    // A worker that can't start is reported through the same flag, so the caller still gets
    // `finished` from the timer and never from inside start().
    if (!started) {
        m_outcome->kind = WorkerRunner::Outcome::Kind::Failed;
        m_ended->store(true, std::memory_order_release);
    }
    m_poll.start();
    return true;
}

void BackgroundImport::poll()
{
    // Read before the progress: if the flag is up, the values read next are the job's last ones
    // and are signalled before `finished` runs.
    const bool ended = m_ended->load(std::memory_order_acquire);
    const int value = m_runner.context().progress();
    std::string text = m_runner.context().message();
    if (value != m_lastValue || text != m_lastText) {
        m_lastValue = value;
        m_lastText = text;
        emit progressed(value, QString::fromStdString(text));
    }
    if (!ended || m_done)
        return;
    m_poll.stop();
    m_runner.wait();
    // Set before the callback, so isRunning() is already false when the callback closes a window
    // that refuses to close during a job.
    m_done = true;
    if (Finished finished = std::move(m_finished))
        finished(*m_outcome);
}

void BackgroundImport::showOn(ImportProgressWindow* sheet, bool withText)
{
    if (!sheet)
        return;
    QPointer<ImportProgressWindow> shown = sheet;
    connect(this, &BackgroundImport::progressed, sheet, [shown, withText](int value, const QString& text) {
        if (!shown)
            return;
        if (withText && !text.isEmpty())
            shown->setStatusText(text);
        shown->ProgressBar1->setValue(value);
    });
    connect(sheet, &ImportProgressWindow::cancelRequested, this, &BackgroundImport::requestStop);
}
