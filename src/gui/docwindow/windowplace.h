#pragma once
// Where a document window opens: its stored place is the top-left corner of its content area
// (inside the frame), so a window reopens exactly where it was; a place on no screen moves to the
// top-left corner of the first screen's available area.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace windowplace {

// `screens` are the available areas of the screens, the primary one first.
QPoint onScreen(QPoint place, QSize size, const QList<QRect>& screens);

}
