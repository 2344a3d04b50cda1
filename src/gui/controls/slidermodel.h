#pragma once
// The themed slider without its widget: value mapping from a point, mouse tracking with live or
// release reporting and the drag-out restore. Events go to the virtual hooks.
#include <array>
#include <cstdint>

class SliderModel {
public:
    virtual ~SliderModel() = default;

    int32_t Minimum = 0;
    int32_t Maximum = 0;
    int32_t value = 0;
    bool reverseDirection = false;
    bool small = false;
    bool LiveScroll = false;
    bool Round = false;
    bool TickMarks = false;
    int32_t NumTickMarks = 0;
    bool PointsDownRight = false;
    bool AbortOnDragOut = false;

    // Sets value (no clamping); reports it when it differs from the last report; repaints.
    void SetValue(int32_t v);

    int32_t GetThumbWidth() const;
    // The value for a point of a control of the given size.
    int32_t GetValueFromCoords(int x, int y, int width, int height) const;
    int32_t GetBits() const;

    // Mouse tracking; enabled is the control's state at that moment.
    void press(int x, int y, int width, int height, bool enabled);
    void drag(int x, int y, int width, int height, bool enabled);
    void release(bool enabled);
    // Marks the control opened: the current value counts as reported.
    void opened()
    {
        prevValue = value;
        m_open = true;
    }

    bool isOpen() const { return m_open; }
    bool thumbPressed() const { return ThumbPressed; }
    int32_t previousValue() const { return prevValue; }
    // Track attribute flags for painting: horizontal, right to left, show thumb, not ghost.
    std::array<bool, 32>& values() { return Values; }
    // The thumb's centre along the track for the current value.
    double thumbCentre(int width, int height) const;

protected:
    virtual void onValueChanged() {}
    virtual void onMouseUp() {}
    virtual void requestRepaint() {}

    bool ThumbPressed = false;
    int32_t prevValue = 0;
    int32_t startValue = 0;
    bool refreshed = false;
    std::array<bool, 32> Values{};

private:
    void reportIfChanged();
    bool m_open = false;
    bool m_tracking = false;
    bool m_reported = false;
};
