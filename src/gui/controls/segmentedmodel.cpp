/*
 * Holds the state of a row of segments and applies clicks to it. Setters and getters check the
 * 1-based number with inRange before using it, less one, as an index. The count therefore has to
 * be set before labels or values, or they are dropped. A click goes through Behavior and setValue,
 * so it follows the same radio rule as a value set from code.
 */
#include "gui/controls/segmentedmodel.h"

#include <cmath>

void SegmentedModel::setSegmentCount(int32_t n)
{
    if (n < 0)
        n = 0;
    // A native segmented view holds a small number of segments.
    if (n > 1024)
        n = 1024;
    // Segments below the new count keep their settings; added ones start momentary, off and with
    // automatic width.
    m_segments.resize(size_t(n));
}

int32_t SegmentedModel::Behavior(int32_t s) const
{
    return inRange(s) ? m_segments[s - 1].behaviour : 0;
}

void SegmentedModel::setBehavior(int32_t s, int32_t b)
{
    if (inRange(s) && b >= Momentary && b <= Sticky)
        m_segments[s - 1].behaviour = b;
}

bool SegmentedModel::Value(int32_t s) const
{
    return inRange(s) && m_segments[s - 1].value;
}

void SegmentedModel::setValue(int32_t s, bool on)
{
    if (!inRange(s))
        return;
    // Turning one radio segment on clears the others first; toggles and sticky segments keep their
    // values. Turning a radio segment off skips this and can leave none on.
    if (on && m_segments[s - 1].behaviour == Radio) {
        // Radio segments are exclusive, as a native segmented control keeps them.
        for (auto& seg : m_segments)
            if (seg.behaviour == Radio)
                seg.value = false;
    }
    m_segments[s - 1].value = on;
}

std::string SegmentedModel::Label(int32_t s) const
{
    return inRange(s) ? m_segments[s - 1].label : std::string();
}

void SegmentedModel::setLabel(int32_t s, const std::string& text)
{
    if (inRange(s))
        m_segments[s - 1].label = text;
}

int32_t SegmentedModel::SegmentWidth(int32_t s) const
{
    // Rounded to the nearest whole pixel, 40.5 to 41; contentWidth gives the unrounded value.
    return inRange(s) ? int32_t(std::lround(m_segments[s - 1].width)) : 0;
}

void SegmentedModel::setSegmentWidth(int32_t s, float width, bool automatic)
{
    if (!inRange(s))
        return;
    m_segments[s - 1].width = automatic ? 0.0f : width;
    m_segments[s - 1].automatic = automatic;
}

bool SegmentedModel::widthIsAutomatic(int32_t s) const
{
    return !inRange(s) || m_segments[s - 1].automatic;
}

float SegmentedModel::contentWidth(int32_t s) const
{
    return inRange(s) ? m_segments[s - 1].width : 0.0f;
}

std::string SegmentedModel::icon(int32_t s) const
{
    return inRange(s) ? m_segments[s - 1].icon : std::string();
}

void SegmentedModel::setIcon(int32_t s, const std::string& file)
{
    if (inRange(s))
        m_segments[s - 1].icon = file;
}

void SegmentedModel::applyInitialValue(const std::string& text)
{
    if (text.empty())
        return;
    auto trim = [](const std::string& t) {
        const char* ws = " \t\r\n\v\f";
        const size_t b = t.find_first_not_of(ws);
        if (b == std::string::npos)
            return std::string();
        const size_t e = t.find_last_not_of(ws);
        return t.substr(b, e - b + 1);
    };
    int32_t number = 1;
    size_t start = 0;
    while (true) {
        const size_t tab = text.find('\t', start);
        // An empty part still uses up a number: "A", two tabs and "C" label segments 1 and 3 and
        // blank the label of 2.
        const std::string part = text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        setLabel(number, trim(part));
        ++number;
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
}

void SegmentedModel::applyClick(int32_t part)
{
    // Part 0 has behaviour 0 and falls to the default, as does a momentary segment, so neither
    // changes a value. SelectedIndex isn't touched by a click.
    switch (Behavior(part)) {
    case Radio:
    case Sticky:
        setValue(part, true);
        break;
    case Toggles:
        setValue(part, !Value(part));
        break;
    default:
        break;
    }
}
