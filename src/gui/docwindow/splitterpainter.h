#pragma once
// Paints a splitter bar's handle: dimples or lines, small or large, in the normal or the disabled
// greys, and the bar's outline during a deferred drag. Pixel for pixel, on the bar's own surface.
#include "gui/docwindow/splittercore.h"

class QPainter;

namespace splitter {

struct PaintState {
    int width = 0, height = 0;
    int top = 0;        // the bar's top in its window (the outline starts at a negative top)
    bool active = true; // the bar's window is the active one
    bool enabled = true;
};

// The grey a table entry of the large dimple takes (row and column 1 to 5); negative: not drawn.
double dimpleValue(int row, int column, bool disabled, bool darkBackground);

void paintHandle(QPainter& g, const SplitterCore& bar, const PaintState& state);

}
