#pragma once
// Counts the paint and resize events a widget handles: installed as its event filter, it shows
// whether the window stayed alive while work ran elsewhere.
#include <QEvent>
#include <QObject>

namespace testsupport {

class EventCounter : public QObject {
public:
    int paints = 0, resizes = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        resizes += event->type() == QEvent::Resize;
        return false;
    }
};

}
