#pragma once
// What a bank build (SoundFont 2 or DLS) tells the Build window while its writer thread runs.
// Both calls come from the writer thread; an implementation that touches widgets queues them to
// the GUI thread and never blocks. The writer never touches a widget or shows an alert: showing
// the outcome is the GUI's job.
#include <cstdint>
#include <filesystem>
#include <string>

class BankBuildObserver {
public:
    enum class Outcome {
        Completed, // the bank is in place
        Canceled,  // the user cancelled; no bank was left behind
        Failed,    // the message says why; no bank was left behind
    };

    virtual ~BankBuildObserver() = default;
    // A progress value (0 to 100) and message, as the writer reports them ("Complete!" with 100
    // last).
    virtual void buildProgress(int32_t value, const std::string& message) = 0;
    // Exactly once per started build, as the writer thread's last act: its bank stream is closed
    // and a partial file already removed. `bank` is the file built (Completed) or the one that
    // was not.
    virtual void buildFinished(Outcome outcome, const std::string& message, const std::filesystem::path& bank) = 0;
};
