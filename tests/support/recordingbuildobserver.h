#pragma once
// Stands in for the Build window of a bank build: records every progress report and the one
// outcome, and lets the test wait for it.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/bankbuildobserver.h"

namespace testsupport {

class RecordingBuildObserver : public BankBuildObserver {
public:
    void buildProgress(int32_t value, const std::string& message) override
    {
        {
            std::lock_guard lock(m_mutex);
            progress.emplace_back(value, message);
        }
        if (onProgress)
            onProgress(value, message);
    }
    void buildFinished(Outcome o, const std::string& m, const std::filesystem::path& file) override
    {
        std::lock_guard lock(m_mutex);
        ++finishedCount;
        outcome = o;
        message = m;
        bank = file;
        m_done.notify_all();
    }
    // False when the build has not finished within `limit`.
    bool waitFinished(std::chrono::seconds limit = std::chrono::seconds(60))
    {
        std::unique_lock lock(m_mutex);
        return m_done.wait_for(lock, limit, [&] { return finishedCount > 0; });
    }

    // Called on the writer thread after each progress report is recorded.
    std::function<void(int32_t, const std::string&)> onProgress;
    std::vector<std::pair<int32_t, std::string>> progress;
    int finishedCount = 0;
    Outcome outcome = Outcome::Failed;
    std::string message;
    std::filesystem::path bank;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
};

}
