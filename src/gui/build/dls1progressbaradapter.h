#pragma once
// The Build window's progress bar as the DLS Level 1 check moves it: redrawn at once, since the
// check runs on the GUI thread without returning to the event loop.
#include <QPointer>
#include <QProgressBar>

#include "engine/dls/dls1progressbar.h"

class DLS1ProgressBarAdapter final : public DLS1ProgressBar {
public:
    explicit DLS1ProgressBarAdapter(QProgressBar* bar) : m_bar(bar) {}
    void setMaximum(int32_t maximum) override
    {
        if (m_bar)
            m_bar->setMaximum(maximum);
    }
    void setValue(int32_t value) override
    {
        if (m_bar)
            m_bar->setValue(value);
    }
    void redraw() override
    {
        if (m_bar)
            m_bar->repaint();
    }

private:
    QPointer<QProgressBar> m_bar;
};
