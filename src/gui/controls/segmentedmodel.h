#pragma once
// The segments of the segmented control without its widget: count, behaviour, on/off value,
// label and content width per segment, numbered from 1, and what a click does to a segment.
// Out-of-range segment numbers and behaviour codes give neutral results and change nothing.
#include <cstdint>
#include <string>
#include <vector>

class SegmentedModel {
public:
    enum Behaviour : int32_t { Momentary = 1, Radio = 2, Toggles = 3, Sticky = 4 };

    int32_t SegmentCount() const { return int32_t(m_segments.size()); }
    void setSegmentCount(int32_t n);

    int32_t Behavior(int32_t s) const;
    void setBehavior(int32_t s, int32_t b);
    bool Value(int32_t s) const;
    void setValue(int32_t s, bool on);
    std::string Label(int32_t s) const;
    void setLabel(int32_t s, const std::string& text);
    // Content width in pixels; 0 and automatic until one is set.
    int32_t SegmentWidth(int32_t s) const;
    void setSegmentWidth(int32_t s, float width, bool automatic);
    bool widthIsAutomatic(int32_t s) const;
    float contentWidth(int32_t s) const;
    // The image file shown on a segment ("" for none).
    std::string icon(int32_t s) const;
    void setIcon(int32_t s, const std::string& file);

    int32_t SelectedIndex() const { return m_value; }
    void setSelectedIndex(int32_t v) { m_value = v; }

    // Labels from tab-separated text, each trimmed of white space; parts past the count are
    // dropped.
    void applyInitialValue(const std::string& text);
    // A click released over segment part (0: released elsewhere): the behaviour's effect.
    void applyClick(int32_t part);

    bool inRange(int32_t s) const { return s >= 1 && s <= SegmentCount(); }

private:
    struct Segment {
        int32_t behaviour = Momentary;
        bool value = false;
        std::string label;
        float width = 0.0f;
        bool automatic = true;
        std::string icon;
    };
    std::vector<Segment> m_segments;
    int32_t m_value = 0;
};
