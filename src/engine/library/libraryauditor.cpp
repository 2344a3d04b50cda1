/*
 * Walks a library folder and writes metadata for the WAVE files that lack it, normally on a worker
 * thread. AuditLibrary() records the folder and either starts a runner or marks a request as
 * pending; job() repeats auditFolder() until a run ends with nothing pending. m_mutex guards the
 * folder, the two flags, the runner and the summary, and m_idle wakes wait() once m_running drops.
 * The listener is called without that mutex held, so a callback may ask for another audit or read
 * the state.
 */
#include "engine/library/libraryauditor.h"

#include "engine/core/exceptions.h"
#include "engine/core/riffreader.h"
#include "engine/core/vnglobals.h"
#include "engine/library/blupmetadata.h"
#include "engine/library/wavloopextractor.h"
#include "engine/platform/filetyperegistry.h"
#include "engine/platform/resourcestore.h"
#include "engine/platform/temporaryfiles.h"

#include <system_error>

LibraryAuditor::LibraryAuditor(Listener listener) : m_listener(std::move(listener)) {}

LibraryAuditor::~LibraryAuditor()
{
    // The runner is taken out under the lock but stopped and joined after it is released. job()
    // needs m_mutex to finish, so joining with the lock held would deadlock.
    std::unique_ptr<WorkerRunner> runner;
    {
        std::lock_guard lock(m_mutex);
        m_pending = false;
        runner = std::move(m_runner);
    }
    if (runner)
        runner->requestStop();
    runner.reset(); // waits for the thread
}

void LibraryAuditor::AuditLibrary(const std::filesystem::path& folder)
{
    std::unique_ptr<WorkerRunner> finished;
    WorkerRunner* runner = nullptr;
    {
        std::lock_guard lock(m_mutex);
        m_folder = folder;
        if (m_running) {
            // Only the last folder is kept: requests for B and then C during a run lead to one
            // further run, over C.
            m_pending = true;
            return;
        }
        // Set before the thread exists, so a second call arriving in between becomes pending
        // instead of starting another runner.
        m_running = true;
        finished = std::move(m_runner);
        m_runner = std::make_unique<WorkerRunner>();
        runner = m_runner.get();
    }
    finished.reset(); // the thread of an earlier run has ended or is ending: joined here
    // Started outside the lock: a runner that can't make a thread reports on this thread.
    runner->start([this](WorkerContext& context) { job(context); },
                  [this](const WorkerRunner::Outcome& outcome) {
                      // job() has already cleared the flags on a normal return. Clearing them
                      // again here could wipe the m_running of a newer run that was requested in
                      // the meantime.
                      if (outcome.kind == WorkerRunner::Outcome::Kind::Completed)
                          return;
                      if (outcome.kind == WorkerRunner::Outcome::Kind::Failed)
                          VNLogNotice("The library audit stopped: " + outcome.message);
                      std::lock_guard lock(m_mutex);
                      m_running = false;
                      m_pending = false;
                      m_idle.notify_all();
                  });
}

void LibraryAuditor::job(WorkerContext& context)
{
    for (;;) {
        std::filesystem::path folder;
        {
            std::lock_guard lock(m_mutex);
            folder = m_folder;
            // The folder is read under the same lock, so this run already serves a request made up
            // to now and its mark can go.
            m_pending = false;
        }
        ++m_runs;
        const Summary summary = auditFolder(folder, m_listener, &context.stopFlag());
        if (m_listener.runFinished)
            m_listener.runFinished();
        // Testing m_pending and clearing m_running under one lock keeps requests from getting
        // lost: one that comes before is seen here, one that comes after finds m_running false and
        // starts a new runner.
        std::lock_guard lock(m_mutex);
        m_summary = summary;
        // A stop request wins over a pending run, which is then dropped.
        if (!m_pending || context.stopRequested()) {
            m_running = false;
            m_pending = false;
            m_idle.notify_all();
            return;
        }
    }
}

void LibraryAuditor::wait()
{
    std::unique_lock lock(m_mutex);
    // m_running stays true between a run and the pending one after it, so this one flag covers
    // both.
    m_idle.wait(lock, [this] { return !m_running; });
}

bool LibraryAuditor::busy() const
{
    std::lock_guard lock(m_mutex);
    return m_running;
}

LibraryAuditor::Summary LibraryAuditor::lastSummary() const
{
    std::lock_guard lock(m_mutex);
    return m_summary;
}

bool LibraryAuditor::needsMetadata(const std::filesystem::path& file)
{
    const auto fork = platform::ResourceStore::open(file);
    std::string type;
    // A type recorded in the sidecar outranks the extension: a .wav file recorded as some other
    // type is not audited.
    if (fork && !fork->finderType.empty())
        type = fork->finderType;
    else if (auto kind = platform::FileTypeRegistry::instance().byExtension(file.extension().string()))
        type = kind->macType;
    if (!sameFourCC(type, "WAVE"))
        return false;
    // Only emptiness is tested, so a recorded "0" counts as present and the file is left alone.
    return !fork || fork->text(blup::kType, blup::kSampleSize).empty() || fork->text(blup::kType, blup::kRate).empty();
}

LibraryAuditor::Summary LibraryAuditor::auditFolder(const std::filesystem::path& folder, const Listener& listener,
                                                    const std::atomic<bool>* stop)
{
    VNLogAction("LibAuditThread Run");
    Summary summary;
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        return summary;
    platform::temporaryfiles::removeStale(folder); // the debris of imports killed half-way
    const auto entries = platform::ResourceStore::list(folder);
    WAVLoopExtractor extractor;
    const int total = int(entries.size());
    for (const auto& entry : entries) {
        // Checked before the entry is counted, so after a stop the summary covers just the entries
        // that were handled.
        if (stop && stop->load())
            break;
        ++summary.entries;
        const std::string name = entry.filename().string();
        // One file's trouble is that file's alone: it is logged and the run goes on.
        try {
            // symlink_status looks at the link itself, so a link to a WAVE file is passed over and
            // its target is not written to through it.
            if (std::filesystem::is_regular_file(std::filesystem::symlink_status(entry, ec))) {
                if (needsMetadata(entry)) {
                    ++summary.audited;
                    if (extractor.ScanForLoops(entry) && extractor.WriteResources(entry, 0)) {
                        ++summary.written;
                        if (listener.fileWritten)
                            listener.fileWritten(entry);
                    } else {
                        ++summary.skipped;
                        // Scan and write share this branch. An extractor status of Ok is taken to
                        // mean that the scan went through and the write failed.
                        const std::string why = extractor.status() == WAVLoopExtractor::Status::Ok
                                                    ? std::string("its metadata could not be written.")
                                                    : extractor.failureMessage();
                        std::string line = "Library audit: ";
                        line += name;
                        line += " was skipped: ";
                        line += why;
                        VNLogNotice(line);
                    }
                }
            }
        } catch (const NilObjectException&) {
            ++summary.skipped;
            VNLogAction("LibAuditThread Run: Action NilObjectException");
        } catch (const RuntimeException& e) {
            ++summary.skipped;
            VNLogAction(std::string("LibAuditThread Run: ") + e.name());
        } catch (const std::exception& e) {
            ++summary.skipped;
            VNLogNotice("Library audit: " + name + " was skipped: " + e.what());
        }
        // Reported for each visited entry, including subfolders and files that needed nothing, so
        // the count reaches the total unless the run is stopped.
        if (listener.progress)
            listener.progress(summary.entries, total);
    }
    return summary;
}
