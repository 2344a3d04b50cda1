#pragma once
// What a SoundFont build tells the Build window while its worker thread runs. Both calls come
// from the worker thread; an implementation that touches widgets queues them to the GUI thread.
#include <cstdint>
#include <filesystem>
#include <string>

class SF2BuildObserver {
public:
    enum class Outcome {
        Completed, // the bank is in place
        Canceled,  // the user cancelled; no bank was left behind
        Failed,    // the message says why; no bank was left behind
    };

    virtual ~SF2BuildObserver() = default;
    // A progress value (0 to 100) and message, as the writer reports them.
    virtual void buildProgress(int32_t value, const std::string& message) = 0;
    // Exactly once per started build, as the worker's last act: its bank stream is closed and a
    // partial file already removed. `bank` is the file built (Completed) or the one that was not.
    virtual void buildFinished(Outcome outcome, const std::string& message, const std::filesystem::path& bank) = 0;
};
