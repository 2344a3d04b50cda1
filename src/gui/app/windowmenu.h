#pragma once
// The Window menu below its title: Minimize, Zoom, a separator, Bring All to Front, a separator,
// then one item per open document window under the window's title. refresh() runs in every
// enabling pass: it drops the items of closed windows and adds items for new ones at the top
// of the window list, keeping the items that stand; the front window's item is checked and a
// minimized window's item carries a diamond.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QAction;
class QMenu;

class WindowMenu : public QObject {
    Q_OBJECT
public:
    explicit WindowMenu(QMenu* menu);

    // windowsFrontToBack: the listed (document) windows, frontmost first. front: the frontmost
    // window of the application that is not floating (may be a dialog), or null.
    void refresh(const QList<QWidget*>& windowsFrontToBack, QWidget* front);

    QMenu* menu() const { return m_menu; }
    QAction* minimizeItem() const { return m_minimize; }
    QAction* zoomItem() const { return m_zoom; }
    QAction* bringAllToFrontItem() const { return m_bringAll; }
    // The window items in menu order.
    QList<QAction*> windowItems() const;
    // The window an item stands for; null when it has closed.
    static QWidget* windowOf(const QAction* item);

    // The three standard commands, acting on `front` (Zoom: maximize, or back to the place the
    // window had before).
    static void minimize(QWidget* front);
    static void zoom(QWidget* front);
    static void bringAllToFront(const QList<QWidget*>& windowsFrontToBack);

private:
    QAction* makeWindowItem(QWidget* window);

    QMenu* m_menu;
    QAction* m_minimize;
    QAction* m_zoom;
    QAction* m_bringAll;
    // What the last refresh saw, for the three commands (windows may close before they run).
    QPointer<QWidget> m_front;
    QList<QPointer<QWidget>> m_listed;
};
