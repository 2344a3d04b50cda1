/*
 * Keeps a menu's window items in step with the open windows. The constructor lays out the fixed
 * commands, disabled; refresh() then stores the front window and the window list, removes stale
 * items, inserts new ones and rewrites the text, check mark and icon of the items. An item holds
 * its window as a guarded pointer in a dynamic property, and that property also tells window items
 * from the commands. The commands act on what the last refresh() stored.
 */
#include "gui/app/windowmenu.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QSet>

namespace {

const char* kWindowProperty = "zlWindow";

QIcon diamondIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    p.drawPolygon(QPolygon({QPoint(8, 3), QPoint(13, 8), QPoint(8, 13), QPoint(3, 8)}));
    return QIcon(pixmap);
}

bool isWindowItem(const QAction* a)
{
    // Tests only that the property is there: an item whose window is destroyed still counts, so
    // refresh() can find and remove it.
    return a->property(kWindowProperty).isValid();
}

QString titleOf(const QWidget* w)
{
    // The title without its modified mark: in each run of "[*]" an unpaired last one is the
    // mark, and each pair before it stands for one "[*]" of the title itself.
    static const QLatin1String mark("[*]");
    const QString raw = w->windowTitle();
    QString t;
    // Each pass consumes a whole run of marks or one other character. In "a[*][*]b[*]" the run of
    // 2 yields one "[*]" and the final run of 1 yields none, giving "a[*]b".
    for (qsizetype i = 0; i < raw.size();) {
        qsizetype run = 0;
        while (QStringView(raw).mid(i).startsWith(mark)) {
            ++run;
            i += mark.size();
        }
        for (qsizetype k = 0; k < run / 2; ++k)
            t += mark;
        if (run == 0)
            t += raw[i++];
    }
    return t.replace(QLatin1Char('&'), QLatin1String("&&")); // a title's "&" is no access key
}

} // namespace

WindowMenu::WindowMenu(QMenu* menu) : QObject(menu), m_menu(menu)
{
    m_minimize = new QAction(tr("&Minimize"), m_menu);
    m_minimize->setObjectName("WindowMinimize");
    m_minimize->setShortcut(QKeySequence(QStringLiteral("Ctrl+M")));
    m_minimize->setShortcutContext(Qt::ApplicationShortcut);
    m_zoom = new QAction(tr("&Zoom"), m_menu);
    m_zoom->setObjectName("WindowZoom");
    m_bringAll = new QAction(tr("&Bring All to Front"), m_menu);
    m_bringAll->setObjectName("WindowBringAllToFront");
    m_menu->addAction(m_minimize);
    m_menu->addAction(m_zoom);
    m_menu->addSeparator();
    m_menu->addAction(m_bringAll);
    m_menu->addSeparator();
    for (QAction* a : {m_minimize, m_zoom, m_bringAll})
        a->setEnabled(false);
    // m_front is read when the command fires: a window destroyed since the last refresh reads as
    // null, which minimize() and zoom() ignore.
    connect(m_minimize, &QAction::triggered, this, [this] { minimize(m_front); });
    connect(m_zoom, &QAction::triggered, this, [this] { zoom(m_front); });
    connect(m_bringAll, &QAction::triggered, this, [this] {
        // bringAllToFront() dereferences every entry, so destroyed windows are dropped here.
        QList<QWidget*> live;
        for (const QPointer<QWidget>& w : m_listed)
            if (w)
                live << w.data();
        bringAllToFront(live);
    });
}

QList<QAction*> WindowMenu::windowItems() const
{
    QList<QAction*> items;
    for (QAction* a : m_menu->actions())
        if (isWindowItem(a))
            items << a;
    return items;
}

QWidget* WindowMenu::windowOf(const QAction* item)
{
    return item->property(kWindowProperty).value<QPointer<QWidget>>().data();
}

QAction* WindowMenu::makeWindowItem(QWidget* window)
{
    auto* a = new QAction(m_menu);
    a->setProperty(kWindowProperty, QVariant::fromValue(QPointer<QWidget>(window)));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [a] {
        if (QWidget* w = windowOf(a)) {
            if (w->isMinimized())
                w->showNormal();
            w->show();
            w->raise();
            w->activateWindow();
        }
        a->setChecked(a->isChecked());
    });
    return a;
}

void WindowMenu::refresh(const QList<QWidget*>& windowsFrontToBack, QWidget* front)
{
    m_front = front;
    m_listed.clear();
    for (QWidget* w : windowsFrontToBack)
        m_listed << QPointer<QWidget>(w);

    // Items of windows that have gone.
    const QList<QAction*> all = m_menu->actions();
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        QAction* a = *it;
        if (isWindowItem(a) && (!windowOf(a) || !windowsFrontToBack.contains(windowOf(a)))) {
            m_menu->removeAction(a);
            // Deletion waits for the event loop, in case refresh() runs inside this item's own
            // signal; removeAction() has already taken it out of the list read below.
            a->deleteLater();
        }
    }

    // Inventory: the windows already listed, and the top of the window list.
    QSet<QWidget*> listed;
    // Ends one past the last entry that is no window item: 5 for the menu as constructed.
    int top = 0;
    const QList<QAction*> remaining = m_menu->actions();
    for (int i = 0; i < remaining.size(); ++i) {
        if (isWindowItem(remaining[i]))
            listed.insert(windowOf(remaining[i]));
        else
            top = i + 1;
    }

    // New windows, frontmost first, each inserted at the top: the backmost new one ends first.
    for (QWidget* w : windowsFrontToBack) {
        if (listed.contains(w))
            continue;
        QAction* a = makeWindowItem(w);
        const QList<QAction*> now = m_menu->actions();
        // top needs no update, as nothing is inserted before it: with new windows A, B and top 5,
        // A goes in at 5, then B at 5 pushes A to 6. A null position appends, which is the case
        // while no entry follows the commands.
        m_menu->insertAction(top < now.size() ? now[top] : nullptr, a);
        // A window that occurs twice in the list still gets a single item.
        listed.insert(w);
    }

    static const QIcon diamond = diamondIcon();
    for (QAction* a : windowItems()) {
        QWidget* w = windowOf(a);
        if (!w)
            continue;
        a->setText(titleOf(w));
        a->setChecked(w == front);
        // The front window's item shows its check mark and no diamond, even when that window is
        // minimized.
        a->setIcon(w != front && w->isMinimized() ? diamond : QIcon());
    }

    m_minimize->setEnabled(front && (front->windowFlags() & Qt::WindowMinimizeButtonHint));
    m_zoom->setEnabled(front && (front->windowFlags() & Qt::WindowMaximizeButtonHint));
    m_bringAll->setEnabled(front != nullptr);
}

void WindowMenu::minimize(QWidget* front)
{
    if (front)
        front->showMinimized();
}

void WindowMenu::zoom(QWidget* front)
{
    if (!front)
        return;
    if (front->isMaximized())
        front->showNormal();
    else
        front->showMaximized();
}

void WindowMenu::bringAllToFront(const QList<QWidget*>& windowsFrontToBack)
{
    // Raised from back to front, so the windows keep their relative order: for A, B, C the calls
    // go C, B, A and A ends on top. Only A is activated, once, at the end.
    for (auto it = windowsFrontToBack.crbegin(); it != windowsFrontToBack.crend(); ++it) {
        QWidget* w = *it;
        if (w->isMinimized())
            w->showNormal();
        w->raise();
    }
    if (!windowsFrontToBack.isEmpty())
        windowsFrontToBack.front()->activateWindow();
}
