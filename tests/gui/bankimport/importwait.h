#pragma once
// Lets the event loop run until an import window's file work has ended and its results are in
// (or the window is gone): the imports write on a worker and finish on the GUI thread.
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>

template <class Window>
bool waitForImport(Window* window, int timeoutMs = 60000)
{
    QPointer<Window> w = window;
    QElapsedTimer waited;
    waited.start();
    while (w && w->importRunning() && waited.elapsed() < timeoutMs)
        QTest::qWait(5);
    return !w || !w->importRunning();
}

template <class Window>
bool waitForImport(const QPointer<Window>& window, int timeoutMs = 60000)
{
    return waitForImport(window.data(), timeoutMs);
}

template <class Window>
bool waitForImport(const std::unique_ptr<Window>& window, int timeoutMs = 60000)
{
    return waitForImport(window.get(), timeoutMs);
}
