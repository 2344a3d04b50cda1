/*
 * Runs a given step on its own thread from the moment the object is made, and joins it in the
 * destructor at the latest.
 */
#include "gui/platform/startupwarmup.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <fontconfig/fontconfig.h>

namespace platformqt {

BackgroundStep::BackgroundStep(const std::function<void()>& step) : m_thread(step) {}

BackgroundStep::~BackgroundStep()
{
    finish();
}

void BackgroundStep::finish()
{
    // After an earlier finish() there is nothing left to join.
    if (m_thread.joinable())
        m_thread.join();
}

void readFontConfiguration()
{
    FcInit();
}

void connectSessionBus()
{
    if (QCoreApplication::instance())
        (void)QDBusConnection::sessionBus();
}

}
