#pragma once
// The data folders' lock as a QLockFile ("instance.lock" in the product folder), kept until the
// object goes. A lock left by a process that no longer runs is taken over.
#include <QLockFile>

#include <memory>
#include <mutex>

#include "engine/platform/datafolderlock.h"

namespace platformqt {

class QtDataFolderLock final : public platform::DataFolderLock {
public:
    static constexpr const char* kFileName = "instance.lock";

    bool hold(const std::filesystem::path& productFolder) override;

private:
    std::mutex m_mutex;
    std::unique_ptr<QLockFile> m_lock;
};

}
