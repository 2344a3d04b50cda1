#pragma once
// Runs a piece of GUI work on the application's GUI thread and waits for it, so that platform
// services may be called from worker threads too. Without a QApplication the work is not run.
#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace platformqt {

// True when `work` ran.
template <class Work>
bool runOnGuiThread(Work&& work)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    if (QThread::currentThread() == app->thread()) {
        work();
        return true;
    }
    return QMetaObject::invokeMethod(
        app, [&] { work(); }, Qt::BlockingQueuedConnection);
}

}
