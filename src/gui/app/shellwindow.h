#pragma once
// The window that carries the menu bar while no document window is open (this desktop has no
// menu bar of its own without a window). Closing it quits the application the orderly way.
#include <QMainWindow>

#include <functional>

class Menu;

class ShellWindow : public QMainWindow {
    Q_OBJECT
public:
    ShellWindow(const Menu& menu, std::function<bool()> quit);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<bool()> m_quit;
    bool m_closingForQuit = false;

    friend class App;
};
