#pragma once
// Two slow start-up steps that Qt would otherwise take on the GUI thread on the way to the first
// window, run on helper threads while the GUI thread is busy with its own start:
// - reading the font configuration (every fontconfig file parsed, the font caches read), which the
//   first text laid out needs; it needs no application object, so it overlaps the connection to
//   the display;
// - connecting to the session bus, which the accessibility bridge asks for synchronously at the
//   start of the event loop and the menu bar when it looks for a global menu (without a bus, that
//   is a failed attempt to launch one).
// Each is guarded by the library's own lock: whatever a helper hasn't finished when the GUI thread
// gets there, the GUI thread waits for, as it would have done the work itself.
#include <functional>
#include <thread>

namespace platformqt {

// One step on its own thread, joined by finish() or when the object goes: a step that uses the
// application object must be finished before that object goes.
class BackgroundStep {
public:
    explicit BackgroundStep(const std::function<void()>& step);
    ~BackgroundStep();
    BackgroundStep(const BackgroundStep&) = delete;
    BackgroundStep& operator=(const BackgroundStep&) = delete;

    // Waits for the step; called from the thread that made the object.
    void finish();

private:
    std::thread m_thread;
};

// fontconfig keeps one current configuration for the process; when the GUI thread asks for it
// before this is done, it loads its own and this one is dropped.
void readFontConfiguration();
// The default session bus connection, made once per process. Nothing without an application object.
void connectSessionBus();

}
