#pragma once
// Lets GUI-free code ask the application to quit (after a fatal error).
#include <atomic>

namespace platform {

class AppLifecycle {
public:
    virtual ~AppLifecycle() = default;
    // Asynchronous: returns at once; the application quits from its event loop.
    virtual void requestQuit() = 0;
};

class FakeAppLifecycle final : public AppLifecycle {
public:
    void requestQuit() override { ++quitRequests; }
    std::atomic<int> quitRequests{0};
};

}
