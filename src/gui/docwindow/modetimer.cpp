/*
 * Wraps a single-shot timer whose timeout is passed on as Action and which mode 1 starts anew.
 */
#include "gui/docwindow/modetimer.h"

ModeTimer::ModeTimer(int period, QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(period);
    connect(&m_timer, &QTimer::timeout, this, &ModeTimer::Action);
}

void ModeTimer::setMode(int mode)
{
    if (mode == 1)
        m_timer.start();
    else
        m_timer.stop();
}
