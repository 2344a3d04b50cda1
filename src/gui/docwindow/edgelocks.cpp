/*
 * Repositions a page's controls when the page changes size, following edge locks read from each
 * widget's properties. The constructor records the controls' page-relative rectangles and locks;
 * apply then shifts or stretches them by the size difference, counted from the design size in
 * DesignPlaces mode and otherwise from the size at the previous apply.
 */
#include "gui/docwindow/edgelocks.h"

#include <QVariant>
#include <algorithm>

namespace {

bool isControl(const QWidget* w)
{
    // Parts of Qt's own composite widgets (a list's viewport, its scroll bars) are not controls.
    return !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"));
}

bool flag(const QWidget* w, const char* name, bool otherwise)
{
    const QVariant v = w->property(name);
    return v.isValid() ? v.toBool() : otherwise;
}

int depth(const QWidget* w, const QWidget* root)
{
    int d = 0;
    for (const QWidget* p = w; p && p != root; p = p->parentWidget())
        ++d;
    return d;
}

}

EdgeLocks::Locks EdgeLocks::locksOf(const QWidget* c)
{
    return {flag(c, "LockLeft", true), flag(c, "LockTop", true), flag(c, "LockRight", false),
            flag(c, "LockBottom", false)};
}

EdgeLocks::EdgeLocks(QWidget* page, Mode mode)
    : m_page(page), m_designSize(page->size()), m_mode(mode), m_lastSize(page->size())
{
    std::vector<QWidget*> controls;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        bool inside = isControl(w);
        // One unnamed or "qt_" ancestor below the page is enough to exclude the widget.
        for (QWidget* p = w->parentWidget(); inside && p != page; p = p->parentWidget())
            inside = isControl(p);
        if (inside)
            controls.push_back(w);
    }
    // Parents come before their children, because apply maps a child through its parent's
    // position, which must already be updated.
    std::stable_sort(controls.begin(), controls.end(),
                     [page](QWidget* a, QWidget* b) { return depth(a, page) < depth(b, page); });
    for (QWidget* w : controls)
        m_entries.push_back({w, QRect(w->mapTo(page, QPoint(0, 0)), w->size()), locksOf(w)});
}

QRect EdgeLocks::placed(const QRect& design, Locks locks, QSize designSize, QSize size)
{
    const int dw = size.width() - designSize.width();
    const int dh = size.height() - designSize.height();
    QRect r = design;
    // Both locks stretch, the right lock alone shifts: when the width goes from 400 to 500, the
    // control grows by 100 or moves by 100.
    if (locks.right && locks.left)
        r.setWidth(r.width() + dw);
    else if (locks.right)
        r.translate(dw, 0);
    if (locks.bottom && locks.top)
        r.setHeight(r.height() + dh);
    else if (locks.bottom)
        r.translate(0, dh);
    return r;
}

void EdgeLocks::apply()
{
    const QSize from = m_lastSize;
    m_lastSize = m_page->size();
    for (const Entry& e : m_entries) {
        if (!e.control)
            continue;
        QWidget* parent = e.control->parentWidget();
        const QPoint origin = parent == m_page ? QPoint(0, 0) : parent->mapTo(m_page, QPoint(0, 0));
        const QRect r = m_mode == Mode::DesignPlaces
                            ? placed(e.design, e.locks, m_designSize, m_page->size())
                            : placed(e.control->geometry().translated(origin), e.locks, from, m_page->size());
        // The rectangle is in page coordinates but setGeometry expects the parent's, so the
        // parent's origin is taken off again.
        e.control->setGeometry(r.translated(-origin));
    }
}
