/*
 * Queues the quit for the event loop; without an application object nothing happens.
 */
#include "gui/platform/qtapplifecycle.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace platformqt {

void QtAppLifecycle::requestQuit()
{
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

}
