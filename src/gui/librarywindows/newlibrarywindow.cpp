#include "gui/librarywindows/newlibrarywindow.h"

#include <QLabel>
#include <QProgressBar>

#include "gui/platform/guithread.h"

NewLibraryWindow::NewLibraryWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("NewLibraryWindow"));
    setWindowTitle(QStringLiteral("Updating Zelvarachord Library"));
    setFixedSize(515, 86);
    setModal(true);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StaticText1"));
    m_status->setGeometry(20, 14, 475, 20);
    m_status->setTextFormat(Qt::PlainText); // it shows file names
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setGeometry(20, 46, 475, 20);
    m_bar->setMaximum(100);
    m_bar->setValue(0);
}

void NewLibraryWindow::SetDisplay(const QString& text, int value, int maximum)
{
    m_status->setText(text);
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
    platformqt::runOnGuiThread([&] {
        if (m_window)
            m_window->SetDisplay(QString::fromStdString(text), value, maximum);
    });
}

bool NewLibraryWindowProgress::bailout() const
{
    return m_window && m_window->bailout;
}

void NewLibraryWindowProgress::close()
{
    platformqt::runOnGuiThread([this] {
        if (m_window)
            m_window->close();
    });
}

}
