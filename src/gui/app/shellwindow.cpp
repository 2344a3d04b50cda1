#include "gui/app/shellwindow.h"

#include "gui/app/menu.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>

#include "ui_shellwindow.h"

ShellWindow::ShellWindow(const Menu& menu, std::function<bool()> quit) : m_quit(std::move(quit))
{
    Ui::ShellWindow form;
    form.setupUi(this);
    setMenuBar(menu.createBar(this));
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
