#pragma once
// What a DLS build tells the Build window while its writer thread runs (the same shape as the
// SoundFont build's observer). Both calls come from the writer thread; an implementation that
// touches widgets queues them to the GUI thread and never blocks. The writer never touches a
// widget or shows an alert: showing the outcome is the GUI's job.
#include <cstdint>
#include <filesystem>
#include <string>

class DLSBuildObserver {
public:
    enum class Outcome {
        Completed, // the bank is in place
        Canceled,  // the user cancelled; no bank was left behind
        Failed,    // the message says why; no bank was left behind
    };

    virtual ~DLSBuildObserver() = default;
    // A progress value and message, as the writers report them ("Complete!" with 100 last).
    virtual void buildProgress(int32_t value, const std::string& message) = 0;
    // Exactly once per started build, as the writer thread's last act: its bank stream is closed
    // and a partial file already removed. A failure's message begins with "The DLS file could
    // not be created." and says why. `bank` is the file built (Completed) or the one that was not.
    virtual void buildFinished(Outcome outcome, const std::string& message, const std::filesystem::path& bank) = 0;
};
