#pragma once
// The application's one menu bar. On this platform every window carries its own QMenuBar, so the
// bar is kept as shared menus and actions: createBar() makes a QMenuBar for a window from the
// same QMenus, and every item (a QAction whose objectName is the item's name) is one object
// however many windows show it. A chosen item is announced by name (itemChosen); the enabling
// pass is asked for (enablingRequested) before a menu opens.
#include "gui/app/menuspec.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class WindowMenu;

class Menu : public QObject {
    Q_OBJECT
public:
    explicit Menu(QObject* parent = nullptr);
    ~Menu() override;

    // A new menu bar showing the seven menus, for `window` (which takes ownership). Alt+letter
    // opens a menu by its title's access key; F10 in that window opens the first menu.
    QMenuBar* createBar(QWidget* window) const;

    // Any item by name, title items of menus and submenus included; null when none. Its text
    // carries the access key's "&" mark; caption() gives the text as designed.
    QAction* item(const QString& name) const;
    // The menu headed by a title item ("FileMenu", "FileOpenRecent", "FileExport"...).
    QMenu* menu(const QString& name) const;
    QStringList itemNames() const;
    bool autoEnable(const QString& name) const;
    QString caption(const QString& name) const;

    void setItemEnabled(const QString& name, bool enabled);
    bool isItemEnabled(const QString& name) const;
    // Shows `text` (a caption as designed) with the item's access key kept where it occurs.
    void setItemText(const QString& name, const QString& text);

    // Start of every enabling pass: items with the automatic flag on are enabled, the others
    // disabled. Menu and submenu titles are never disabled, so a menu can always be opened.
    void resetEnabling();
    // End of every enabling pass: a submenu title is enabled when one of its items is.
    void finishEnabling();

    // True when `sequence` is the shortcut of some item (the pass must run before it fires).
    bool isItemShortcut(const QKeySequence& sequence) const;

    WindowMenu& windowMenu() const { return *m_windowMenu; }
    std::vector<QMenu*> topMenus() const { return m_topMenus; }

signals:
    void itemChosen(const QString& name);
    void enablingRequested();

private:
    QMenu* buildMenu(const MenuSpec& spec, const std::string& markedTitle);
    void addItem(QMenu* menu, const MenuItemSpec& spec, const std::string& text);

    std::vector<QMenu*> m_topMenus;
    QHash<QString, QAction*> m_items;
    QHash<QString, QMenu*> m_menus;
    QHash<QString, bool> m_auto;
    QHash<QString, QStringList> m_submenuChildren;
    std::unique_ptr<WindowMenu> m_windowMenu;
};
