#include "gui/platform/startupwarmup.h"

#include <QBuffer>
#include <QDBusConnection>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>

#include <fontconfig/fontconfig.h>

namespace platformqt {

BackgroundStep::BackgroundStep(const std::function<void()>& step) : m_thread(step) {}

BackgroundStep::~BackgroundStep()
{
    finish();
}

void BackgroundStep::finish()
{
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

void prepareFontsAndImageFormats()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    (void)QFontDatabase::families();
    // Data of no known format makes the reader ask every plugin in turn, which loads each.
    QBuffer nothing;
    nothing.open(QIODevice::ReadOnly);
    QImageReader reader(&nothing);
    (void)reader.format();
}

}
