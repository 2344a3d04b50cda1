#pragma once
// The library audit: gives the library file metadata to every WAVE file of the library folder
// that lacks it (a sidecar without "BLup" 133 or 134, or no sidecar at all). One serial worker:
// a request while a run goes on merges into one pending run that follows it. Each file is
// handled on its own: a file that can't be read is logged and skipped, and the run goes on.
// Files that carry their metadata are never rewritten.
#include "engine/core/workerrunner.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class LibraryAuditor {
public:
    // Called on the worker thread.
    struct Listener {
        // A file got its metadata.
        std::function<void(const std::filesystem::path& file)> fileWritten;
        // After each file of a run: how many of the folder's entries are done.
        std::function<void(int done, int total)> progress;
        // A run ended (a pending run may follow).
        std::function<void()> runFinished;
    };

    struct Summary {
        int entries = 0; // folder entries visited
        int audited = 0; // WAVE files that lacked metadata
        int written = 0; // files that got metadata
        int skipped = 0; // files that needed metadata but could not be read or written
    };

    explicit LibraryAuditor(Listener listener = {});
    ~LibraryAuditor();
    LibraryAuditor(const LibraryAuditor&) = delete;
    LibraryAuditor& operator=(const LibraryAuditor&) = delete;

    // Asks for a run over `folder` (resolved by the caller). Starts one when none runs; else the
    // request waits as the one pending run, for the folder last asked for.
    void AuditLibrary(const std::filesystem::path& folder);
    // Waits until no run is going on or pending.
    void wait();
    bool busy() const;
    // Runs started so far, pending runs that followed included.
    int runs() const { return m_runs.load(); }
    Summary lastSummary() const;

    // One pass over a folder on this thread; `stop` (when given) ends it between files.
    static Summary auditFolder(const std::filesystem::path& folder, const Listener& listener,
                               const std::atomic<bool>* stop = nullptr);
    // Whether one folder entry needs metadata: a WAVE file whose sidecar lacks 133 or 134.
    static bool needsMetadata(const std::filesystem::path& file);

private:
    void job(WorkerContext& context);

    Listener m_listener;
    mutable std::mutex m_mutex;
    std::condition_variable m_idle;
    std::unique_ptr<WorkerRunner> m_runner;
    std::filesystem::path m_folder;
    bool m_running = false;
    bool m_pending = false;
    std::atomic<int> m_runs{0};
    Summary m_summary;
};
