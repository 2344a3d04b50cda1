#pragma once
// What a DLS build hands back to the window that started it. The writer thread calls finished()
// exactly once, from the writer thread, when the build has ended; the implementation passes it
// on to the GUI thread (a queued call) and must not block. The worker never touches a widget or
// shows an alert: showing the outcome is the GUI's job.
#include <filesystem>
#include <string>

class DLSBuildHost {
public:
    enum class Status {
        Complete, // the bank is in place
        Failed,   // nothing was left behind; message says why
        Canceled, // stopped by the user; nothing was left behind
    };

    struct Result {
        Status status = Status::Failed;
        // "Complete!", or the alert text "The DLS file could not be created.", or for a cancel
        // "The build was cancelled."
        std::string message;
        // Why a build failed, in a sentence for the alert's explanation; empty otherwise.
        std::string detail;
        std::filesystem::path file; // the bank file the build was writing
    };

    virtual ~DLSBuildHost() = default;
    virtual void finished(const Result& result) = 0;
};
