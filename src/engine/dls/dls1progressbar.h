#pragma once
// The progress bar the DLS Level 1 check moves while it works (the Build window's bar).
#include <cstdint>

class DLS1ProgressBar {
public:
    virtual ~DLS1ProgressBar() = default;
    virtual void setMaximum(int32_t maximum) = 0;
    virtual void setValue(int32_t value) = 0;
    // Repaints the bar now, not later from the event loop.
    virtual void redraw() = 0;
};
