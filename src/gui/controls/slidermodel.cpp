/*
 * Turns mouse points into slider values and decides when the owner hears of them. A press, its
 * drags and a release form one sequence: press opens tracking and remembers the starting value,
 * drag moves value, and release closes it. value is what the thumb shows, prevValue is what was
 * last reported, and reportIfChanged compares the two.
 */
#include "gui/controls/slidermodel.h"

#include <algorithm>
#include <cmath>

void SliderModel::SetValue(int32_t v)
{
    value = v;
    if (v != prevValue) {
        onValueChanged();
        prevValue = value;
    }
    requestRepaint();
}

int32_t SliderModel::GetThumbWidth() const
{
    if (small)
        return 12;
    return Round ? 15 : 14;
}

// The thumb's centre can travel only the length less one thumb. For width 114, thumb 14 and range
// 0 to 50, x = 57 gives (57 - 7) / 100 * 50 = 25, and x = 3 gives -2, brought up to 0.
int32_t SliderModel::GetValueFromCoords(int x, int y, int width, int height) const
{
    const int t = GetThumbWidth();
    double length;
    double c;
    if (width > height) {
        length = width - t;
        c = x;
    } else {
        length = height - t;
        c = y;
    }
    const int half = t / 2;
    double v = Minimum;
    // A track no longer than the thumb maps every point to the range's start.
    if (length > 0)
        v = (c - half) / length * (double(Maximum) - double(Minimum)) + Minimum;
    if (v < Minimum)
        v = Minimum;
    if (v > Maximum)
        v = Maximum;
    // Mirrors within the range: with 0 to 50, 10 becomes 40.
    if (reverseDirection)
        v = double(Minimum) + double(Maximum) - v;
    return static_cast<int32_t>(std::lround(v));
}

int32_t SliderModel::GetBits() const
{
    uint32_t bits = 0;
    // Entry i becomes bit i: entries 0, 2 and 3 set give 1 + 4 + 8 = 13.
    for (int i = 0; i < 32; ++i)
        if (Values[i])
            bits |= (1u << i);
    return static_cast<int32_t>(bits);
}

double SliderModel::thumbCentre(int width, int height) const
{
    const int t = GetThumbWidth();
    const int along = width > height ? width : height;
    const double length = along - t;
    const double span = double(Maximum) - double(Minimum);
    double fraction = span > 0 ? (double(value) - Minimum) / span : 0.0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (reverseDirection)
        fraction = 1.0 - fraction;
    // The same rounded half as in GetValueFromCoords, so a point on the thumb's centre maps back
    // to the current value.
    const int halfThumb = t / 2; // whole pixels
    return halfThumb + fraction * std::max(0.0, length);
}

void SliderModel::reportIfChanged()
{
    if (value != prevValue) {
        m_reported = true;
        onValueChanged();
        prevValue = value;
    }
}

void SliderModel::press(int x, int y, int width, int height, bool enabled)
{
    // A press on a disabled slider clears tracking as well, so the drags after it are ignored.
    m_tracking = enabled;
    m_reported = false;
    if (!enabled)
        return;
    startValue = value;
    value = GetValueFromCoords(x, y, width, height);
    if (LiveScroll)
        reportIfChanged();
    ThumbPressed = true;
    requestRepaint();
}

void SliderModel::drag(int x, int y, int width, int height, bool enabled)
{
    if (!enabled || !m_tracking)
        return;
    const bool inside = 0 < x && x < width && 0 < y && y < height;
    if (AbortOnDragOut && !inside) {
        if (!refreshed) {
            ThumbPressed = false;
            value = startValue;
            m_reported = true;
            onValueChanged();
            requestRepaint();
            refreshed = true;
        }
        return;
    }
    value = GetValueFromCoords(x, y, width, height);
    if (AbortOnDragOut) {
        ThumbPressed = true;
        refreshed = false;
    }
    if (LiveScroll && value != prevValue) {
        reportIfChanged();
        requestRepaint();
    }
}

void SliderModel::release(bool enabled)
{
    ThumbPressed = false;
    const bool tracked = m_tracking;
    m_tracking = false;
    if (!tracked) {
        // A disabled slider reports nothing: not a value an owner wrote directly, not a release.
        requestRepaint();
        return;
    }
    if (!enabled) {
        // Disabled during the drag: nothing more is reported, and the slider shows the value its
        // owner last heard of.
        value = m_reported ? prevValue : startValue;
        requestRepaint();
        return;
    }
    // Without LiveScroll this is where a drag's result is reported. It comes before onMouseUp so
    // that a handler there finds the value already reported.
    reportIfChanged();
    onMouseUp();
    requestRepaint();
}
