#pragma once
// While sample rows are dragged over the instrument list, the list scrolls one row at a time when
// the pointer stands in a band along the top or the bottom of the list's visible rows. The bands
// are measured from the list's viewport, so they follow the list wherever the window and its
// splitters put it.
#include <QPoint>
#include <QSize>

namespace dragautoscroll {

// Height of each band in pixels.
inline constexpr int kBand = 30;

// -1 to scroll one row up, 1 one row down, 0 not at all, for a pointer at `pointer` in the
// coordinates of a viewport of size `viewport`.
inline int step(QSize viewport, QPoint pointer)
{
    if (pointer.x() < 0 || pointer.x() >= viewport.width() || pointer.y() < 0 || pointer.y() >= viewport.height())
        return 0;
    const int band = viewport.height() < 2 * kBand ? viewport.height() / 2 : kBand;
    if (pointer.y() < band)
        return -1;
    if (pointer.y() >= viewport.height() - band)
        return 1;
    return 0;
}

}
