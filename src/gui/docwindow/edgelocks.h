#pragma once
// Keeps a page's controls at their distances from the window's edges as the page is resized.
// Each control has the locks of its form (left and top unless "LockLeft", "LockTop",
// "LockRight" and "LockBottom" say otherwise): locked to one edge it keeps its distance from
// that edge, locked to two opposite edges it stretches. Places are window places, also for
// controls inside a group box, as the form's design gives them.
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

class EdgeLocks {
public:
    // DesignPlaces: every control is placed from its design place for the page's size.
    // FromPresentPlaces: every control moves or stretches by the change of the page's size from
    // where it stands now, so places given meanwhile (by a splitter bar) are kept.
    enum class Mode { DesignPlaces, FromPresentPlaces };
    // Records every control of the page at its place for the page's present (design) size.
    explicit EdgeLocks(QWidget* page, Mode mode = Mode::DesignPlaces);

    // Places every control for the page's present size.
    void apply();

    // The place a control locked so would take in a page of the given size.
    struct Locks {
        bool left = true, top = true, right = false, bottom = false;
    };
    static QRect placed(const QRect& design, Locks locks, QSize designSize, QSize size);
    static Locks locksOf(const QWidget* control);

private:
    struct Entry {
        QPointer<QWidget> control;
        QRect design; // in page coordinates
        Locks locks;
    };
    QWidget* m_page;
    QSize m_designSize;
    Mode m_mode;
    QSize m_lastSize;
    std::vector<Entry> m_entries; // containers before what they contain
};
