#include "app/menu.h"

#include "app/windowmenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

Menu::Menu(QObject* parent) : QObject(parent)
{
    for (const MenuSpec& spec : MenuBarSpec::menus())
        m_topMenus.push_back(buildMenu(spec));
    m_windowMenu = std::make_unique<WindowMenu>(menu("WindowMenu"));
}

Menu::~Menu()
{
    m_windowMenu.reset();
    for (QMenu* m : m_topMenus)
        delete m;
}

QMenu* Menu::buildMenu(const MenuSpec& spec)
{
    auto* m = new QMenu(QString::fromStdString(spec.title));
    m->menuAction()->setObjectName(QString::fromStdString(spec.name));
    const QString name = QString::fromStdString(spec.name);
    m_items.insert(name, m->menuAction());
    m_menus.insert(name, m);
    m_auto.insert(name, spec.autoEnable);
    connect(m, &QMenu::aboutToShow, this, &Menu::enablingRequested);
    for (const MenuItemSpec& item : spec.items)
        addItem(m, item);
    return m;
}

void Menu::addItem(QMenu* parent, const MenuItemSpec& spec)
{
    const QString name = QString::fromStdString(spec.name);
    QAction* action = nullptr;
    if (spec.kind == MenuItemSpec::Kind::Submenu) {
        QMenu* sub = parent->addMenu(QString::fromStdString(spec.caption));
        action = sub->menuAction();
        m_menus.insert(name, sub);
        connect(sub, &QMenu::aboutToShow, this, &Menu::enablingRequested);
        QStringList children;
        for (const MenuItemSpec& child : spec.children) {
            addItem(sub, child);
            children << QString::fromStdString(child.name);
        }
        m_submenuChildren.insert(name, children);
    } else if (spec.kind == MenuItemSpec::Kind::Separator) {
        action = parent->addSeparator();
    } else {
        action = parent->addAction(QString::fromStdString(spec.caption));
        if (!spec.shortcut.empty())
            action->setShortcut(QKeySequence(QString::fromStdString(MenuBarSpec::toPortableShortcut(spec.shortcut))));
        // Shortcuts work from every window of the application, not only the focused one.
        action->setShortcutContext(Qt::ApplicationShortcut);
        switch (spec.kind) {
        case MenuItemSpec::Kind::About:
            action->setMenuRole(QAction::AboutRole);
            break;
        case MenuItemSpec::Kind::Preferences:
            action->setMenuRole(QAction::PreferencesRole);
            break;
        case MenuItemSpec::Kind::Quit:
            action->setMenuRole(QAction::QuitRole);
            break;
        default:
            action->setMenuRole(QAction::NoRole);
            break;
        }
        connect(action, &QAction::triggered, this, [this, name] { emit itemChosen(name); });
    }
    action->setObjectName(name);
    m_items.insert(name, action);
    m_auto.insert(name, spec.autoEnable);
}

QMenuBar* Menu::createBar(QWidget* window) const
{
    auto* bar = new QMenuBar(window);
    for (QMenu* m : m_topMenus)
        bar->addMenu(m);
    return bar;
}

QAction* Menu::item(const QString& name) const { return m_items.value(name, nullptr); }
QMenu* Menu::menu(const QString& name) const { return m_menus.value(name, nullptr); }
QStringList Menu::itemNames() const { return m_items.keys(); }
bool Menu::autoEnable(const QString& name) const { return m_auto.value(name, false); }

void Menu::setItemEnabled(const QString& name, bool enabled)
{
    if (QAction* a = item(name))
        a->setEnabled(enabled);
}

bool Menu::isItemEnabled(const QString& name) const
{
    const QAction* a = item(name);
    return a && a->isEnabled();
}

void Menu::setItemText(const QString& name, const QString& text)
{
    if (QAction* a = item(name))
        a->setText(text);
}

void Menu::resetEnabling()
{
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        if (m_menus.contains(it.key()))
            continue;
        it.value()->setEnabled(m_auto.value(it.key(), false));
    }
    for (QMenu* m : m_topMenus)
        m->menuAction()->setEnabled(true);
}

void Menu::finishEnabling()
{
    for (auto it = m_submenuChildren.cbegin(); it != m_submenuChildren.cend(); ++it) {
        bool any = autoEnable(it.key());
        for (const QString& child : it.value())
            any = any || isItemEnabled(child);
        setItemEnabled(it.key(), any);
    }
}

bool Menu::isItemShortcut(const QKeySequence& sequence) const
{
    QList<QAction*> actions = m_items.values();
    actions += m_windowMenu->menu()->actions();
    for (QAction* a : actions)
        if (!a->shortcut().isEmpty() && a->shortcut().matches(sequence) == QKeySequence::ExactMatch)
            return true;
    return false;
}
