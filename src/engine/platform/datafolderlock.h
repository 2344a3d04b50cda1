#pragma once
// Only one running instance may delete in the application's data folders (emptying Logs at
// start-up, removing preview banks at quit): the one holding this lock. A second instance that
// could not reach the first (the single-instance meeting point failed) runs beside it, writes
// its own files, and deletes nothing. The Qt implementation is a QLockFile in the product folder.
#include <filesystem>

namespace platform {

class DataFolderLock {
public:
    virtual ~DataFolderLock() = default;
    // Takes the lock in `productFolder` unless another process holds it. True while this
    // process holds it; asking again after a refusal tries once more.
    virtual bool hold(const std::filesystem::path& productFolder) = 0;
};

// Headless runs (tools, GUI-free tests) are the only instance there is.
class UnguardedDataFolderLock final : public DataFolderLock {
public:
    bool hold(const std::filesystem::path&) override { return true; }
};

class FakeDataFolderLock final : public DataFolderLock {
public:
    bool hold(const std::filesystem::path&) override { return held; }
    bool held = true;
};

}
