/*
 * Shows the progress of a library copy in a small window. An adapter owns that window and passes
 * creation, updates, closing and deletion through runOnGuiThread, while bailout() reads the
 * window's flag directly.
 */
#include "gui/librarywindows/newlibrarywindow.h"

#include <QLabel>
#include <QProgressBar>

#include "gui/platform/guithread.h"
#include "ui_newlibrarywindow.h"

NewLibraryWindow::NewLibraryWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    Ui::NewLibraryWindow form;
    form.setupUi(this);
    m_status = form.StaticText1;
    m_bar = form.ProgressBar1;
}

void NewLibraryWindow::SetDisplay(const QString& text, int value, int maximum)
{
    m_status->setText(text);
    // The maximum goes first because the bar ignores a value outside its range: going from 100 to
    // 250, a value of 180 would be dropped.
    m_bar->setMaximum(maximum);
    m_bar->setValue(value);
    repaint();
}

QString NewLibraryWindow::statusText() const
{
    return m_status->text();
}

int NewLibraryWindow::progressValue() const
{
    return m_bar->value();
}

int NewLibraryWindow::progressMaximum() const
{
    return m_bar->maximum();
}

namespace librarywindows {

NewLibraryWindowProgress::NewLibraryWindowProgress()
{
    platformqt::runOnGuiThread([this] { m_window = new NewLibraryWindow; });
}

NewLibraryWindowProgress::~NewLibraryWindowProgress()
{
    // The window was created without a parent, so nothing else deletes it.
    platformqt::runOnGuiThread([this] { delete m_window; });
}

void NewLibraryWindowProgress::show()
{
    platformqt::runOnGuiThread([this] {
        if (m_window)
            m_window->show();
    });
}

void NewLibraryWindowProgress::setDisplay(const std::string& text, int value, int maximum)
{
    // Captures text by reference, so the lambda has to finish before this method returns.
    platformqt::runOnGuiThread([&] {
        if (m_window)
            m_window->SetDisplay(QString::fromStdString(text), value, maximum);
    });
}

bool NewLibraryWindowProgress::bailout() const
{
    return m_window && m_window->bailout;
}

// Closing just hides the window, which isn't set to delete itself; the pointer stays valid until
// the destructor.
void NewLibraryWindowProgress::close()
{
    platformqt::runOnGuiThread([this] {
        if (m_window)
            m_window->close();
    });
}

}
