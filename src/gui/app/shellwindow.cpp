#include "gui/app/shellwindow.h"

#include "gui/app/menu.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>

ShellWindow::ShellWindow(const Menu& menu, std::function<bool()> quit) : m_quit(std::move(quit))
{
    setObjectName("ShellWindow");
    setWindowTitle(QStringLiteral("Zelvarachord"));
    setMenuBar(menu.createBar(this));
    auto* hint = new QLabel(tr("Choose File ▸ New to start a sound bank, or File ▸ Open… to open one."), this);
    hint->setAlignment(Qt::AlignCenter);
    hint->setMargin(24);
    setCentralWidget(hint);
    resize(560, 160);
}

void ShellWindow::closeEvent(QCloseEvent* event)
{
    if (m_closingForQuit) {
        event->accept();
        return;
    }
    // Closing the last window means quitting; the quit closes (or hides) this window itself.
    event->ignore();
    if (m_quit)
        m_quit();
}
