#include "gui/docwindow/windowplace.h"

namespace windowplace {

QPoint onScreen(QPoint place, QSize size, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return place;
    // The corner that carries the title bar must lie on some screen.
    const QPoint corner = place + QPoint(qMin(size.width(), 20) - 1, 0);
    for (const QRect& screen : screens)
        if (screen.contains(place) && screen.contains(corner))
            return place;
    return screens.first().topLeft();
}

}
