/*
 * Builds the application's menus once from the static specification and keeps their actions by
 * name, so that other code can enable, rename or query an item without holding a pointer. Choosing
 * an item emits its name, and a menu about to open asks for an enabling pass. Such a pass starts
 * with resetEnabling, lets others switch items by name, and ends with finishEnabling, which
 * derives the submenus' state from their children. Every window's bar shows the same menu objects,
 * so one change appears in all of them.
 */
#include "gui/app/menu.h"

#include "gui/app/accesskeys.h"
#include "gui/app/windowmenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// Separators get a placeholder so that the result has one entry per item; callers pair captions
// and items by index.
std::vector<std::string> captionsOf(const std::vector<MenuItemSpec>& items)
{
    std::vector<std::string> captions;
    captions.reserve(items.size());
    for (const MenuItemSpec& item : items)
        captions.push_back(item.kind == MenuItemSpec::Kind::Separator ? "-" : item.caption);
    return captions;
}

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

}

Menu::Menu(QObject* parent) : QObject(parent)
{
    std::vector<std::string> titles;
    for (const MenuSpec& spec : MenuBarSpec::menus())
        titles.push_back(spec.title);
    const std::vector<std::string> markedTitles = accesskeys::marked(titles);
    for (size_t i = 0; i < MenuBarSpec::menus().size(); ++i)
        m_topMenus.push_back(buildMenu(MenuBarSpec::menus()[i], markedTitles[i]));
    // Has to follow the loop, because the lookup by name finds only menus that buildMenu has
    // already registered.
    m_windowMenu = std::make_unique<WindowMenu>(menu("WindowMenu"));
}

Menu::~Menu()
{
    // The window menu object was built around one of the menus deleted next, so it goes first. The
    // top menus have no parent and bars do not take ownership of them, so they are deleted here;
    // submenus go with their parent menu.
    m_windowMenu.reset();
    for (QMenu* m : m_topMenus)
        delete m;
}

QMenu* Menu::buildMenu(const MenuSpec& spec, const std::string& markedTitle)
{
    auto* m = new QMenu(qs(markedTitle));
    m->menuAction()->setObjectName(QString::fromStdString(spec.name));
    const QString name = QString::fromStdString(spec.name);
    // A menu is also registered as an item through its own action, so the calls that take an item
    // name work on menus too.
    m_items.insert(name, m->menuAction());
    m_menus.insert(name, m);
    m_auto.insert(name, spec.autoEnable);
    connect(m, &QMenu::aboutToShow, this, &Menu::enablingRequested);
    const std::vector<std::string> texts = accesskeys::marked(captionsOf(spec.items));
    for (size_t i = 0; i < spec.items.size(); ++i)
        addItem(m, spec.items[i], texts[i]);
    return m;
}

void Menu::addItem(QMenu* parent, const MenuItemSpec& spec, const std::string& text)
{
    const QString name = QString::fromStdString(spec.name);
    QAction* action = nullptr;
    if (spec.kind == MenuItemSpec::Kind::Submenu) {
        QMenu* sub = parent->addMenu(qs(text));
        action = sub->menuAction();
        m_menus.insert(name, sub);
        connect(sub, &QMenu::aboutToShow, this, &Menu::enablingRequested);
        QStringList children;
        const std::vector<std::string> texts = accesskeys::marked(captionsOf(spec.children));
        for (size_t i = 0; i < spec.children.size(); ++i) {
            addItem(sub, spec.children[i], texts[i]);
            children << QString::fromStdString(spec.children[i].name);
        }
        // Remembered by name for finishEnabling, which enables the submenu according to these
        // children.
        m_submenuChildren.insert(name, children);
    } else if (spec.kind == MenuItemSpec::Kind::Separator) {
        action = parent->addSeparator();
    } else {
        action = parent->addAction(qs(text));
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
            // Qt's default role guesses from the item's text and may move an item to the
            // application menu on macOS; NoRole keeps it where the specification puts it.
            action->setMenuRole(QAction::NoRole);
            break;
        }
        // The name is captured by value because the action fires long after this call. It also
        // stays the same when setItemText changes the caption.
        connect(action, &QAction::triggered, this, [this, name] { emit itemChosen(name); });
    }
    action->setObjectName(name);
    m_items.insert(name, action);
    m_auto.insert(name, spec.autoEnable);
}

QMenuBar* Menu::createBar(QWidget* window) const
{
    auto* bar = new QMenuBar(window);
    // Adding a menu shares it rather than copying it, so the bar can be destroyed with its window
    // while the menus live on.
    for (QMenu* m : m_topMenus)
        bar->addMenu(m);
    // F10 opens the first menu, as on most desktops; Alt+letter opens the others.
    auto* f10 = new QAction(bar);
    f10->setShortcut(QKeySequence(Qt::Key_F10));
    f10->setShortcutContext(Qt::WindowShortcut);
    connect(f10, &QAction::triggered, bar, [bar] {
        if (!bar->actions().isEmpty())
            bar->setActiveAction(bar->actions().first());
    });
    window->addAction(f10);
    return bar;
}

QAction* Menu::item(const QString& name) const
{
    return m_items.value(name, nullptr);
}
QMenu* Menu::menu(const QString& name) const
{
    return m_menus.value(name, nullptr);
}
// Includes menus, submenus and separators, which are registered in the same map as the commands.
QStringList Menu::itemNames() const
{
    return m_items.keys();
}
bool Menu::autoEnable(const QString& name) const
{
    return m_auto.value(name, false);
}

QString Menu::caption(const QString& name) const
{
    const QAction* a = item(name);
    return a ? qs(accesskeys::caption(a->text().toStdString())) : QString();
}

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
    // The access key is read from the old text before it is replaced and passed on for the new
    // one, so a renamed item is asked to keep its key.
    if (QAction* a = item(name))
        a->setText(qs(accesskeys::markedWith(text.toStdString(), accesskeys::keyOf(a->text().toStdString()))));
}

void Menu::resetEnabling()
{
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        // Menus are skipped here: submenus wait for finishEnabling, and top menus are switched on
        // below whatever their flag says. A disabled top menu could not be opened, and opening is
        // what requests the next pass.
        if (m_menus.contains(it.key()))
            continue;
        it.value()->setEnabled(m_auto.value(it.key(), false));
    }
    for (QMenu* m : m_topMenus)
        m->menuAction()->setEnabled(true);
}

// Must run after the items have their final state. A submenu without the automatic flag is enabled
// if at least one child is: with three children and one enabled it opens, with none it is greyed
// out. With the flag it is enabled regardless.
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
    // The window menu's current actions are added from the menu itself, so entries not registered
    // here by name are checked as well.
    actions += m_windowMenu->menu()->actions();
    for (QAction* a : actions)
        if (!a->shortcut().isEmpty() && a->shortcut().matches(sequence) == QKeySequence::ExactMatch)
            return true;
    return false;
}
