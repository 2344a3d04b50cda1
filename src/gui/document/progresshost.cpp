/*
 * Passes progress reports on to the shared progress window and shows alerts. progressShow() picks
 * the window up and progressClose() lets it go; the setters between them do nothing while no
 * window is held. The held pointer clears itself if the window is destroyed, and closing twice is
 * harmless, which the destructor relies on.
 */
#include "gui/document/progresshost.h"

#include "engine/core/alerts.h"
#include "gui/controls/progresswindow.h"
#include "gui/platform/qtwindowhandle.h"

#include <QLabel>
#include <QProgressBar>

void ProgressHost::progressShow()
{
    m_window = ProgressWindow::current();
    m_window->show();
}

void ProgressHost::progressSetMaximum(int maximum)
{
    if (m_window)
        m_window->ProgressBar1->setMaximum(maximum);
}

void ProgressHost::progressSetValue(int value)
{
    if (m_window)
        m_window->ProgressBar1->setValue(value);
}

void ProgressHost::progressSetText(const std::string& text)
{
    if (m_window)
        m_window->StaticText1->setText(QString::fromStdString(text));
}

void ProgressHost::progressClose()
{
    if (m_window)
        m_window->close();
    m_window = nullptr;
}

void ProgressHost::alert(platform::AlertIcon icon, const std::string& message, bool beep)
{
    // Any icon other than Stop and Note is shown as a caution.
    const char* kind = icon == platform::AlertIcon::Stop   ? "Stop"
                       : icon == platform::AlertIcon::Note ? "Note"
                                                           : "Caution";
    // A parent that is hidden or already destroyed is passed over, and the alert gets an empty
    // window handle.
    QWidget* parent = m_parent && m_parent->isVisible() ? m_parent.data() : nullptr;
    VNAlert(kind, message, "", "", "OK", "", beep, false,
            parent ? platformqt::windowHandle(parent) : platform::WindowHandle());
}
