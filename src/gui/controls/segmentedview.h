#pragma once
// A segmented mode switch: segments numbered from 1, each with a behaviour (momentary, radio,
// toggles, sticky), an on/off value, a label, a content width and an optional image. A click
// released over a segment raises Action with its number, then applies the segment's behaviour.
#include "gui/controls/picture.h"
#include "gui/controls/segmentedmodel.h"

#include <QWidget>
#include <map>
#include <string>

class SegmentedView : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedView(QWidget* parent = nullptr);
    ~SegmentedView() override;

    // Labels separated by tabs, applied once at opening and then emptied.
    std::string InitialValue;

    // Opening: labels from InitialValue, shown, sized to its segments, Open raised. Runs by
    // itself when first shown; later calls do nothing.
    void open();

    int32_t SegmentCount() const { return m_model.SegmentCount(); }
    void setSegmentCount(int32_t n);
    int32_t SelectedIndex() const { return m_model.SelectedIndex(); }
    void setSelectedIndex(int32_t v)
    {
        m_model.setSelectedIndex(v);
        update();
    }

    int32_t Behavior(int32_t s) const { return m_model.Behavior(s); }
    void setBehavior(int32_t s, int32_t b) { m_model.setBehavior(s, b); }
    bool Value(int32_t s) const { return m_model.Value(s); }
    void setValue(int32_t s, bool on)
    {
        m_model.setValue(s, on);
        update();
    }
    std::string Label(int32_t s) const { return m_model.Label(s); }
    void setLabel(int32_t s, const std::string& text);
    int32_t SegmentWidth(int32_t s) const { return m_model.SegmentWidth(s); }
    void setSegmentWidth(int32_t s, int32_t w);
    // The first image of file on segment s; an empty path removes the image. A missing file or
    // a folder changes nothing.
    void SetSegmentIcon(int32_t s, const std::string& file);
    void ClearSegmentIcon(int32_t s);

    const SegmentedModel& model() const { return m_model; }
    // The segment under x (1-based), 0 for none.
    int32_t segmentAt(int x) const;

signals:
    void Open();
    void Close();
    void Action(int32_t part);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ResizeOptimal();
    std::vector<int> segmentEdges() const;
    int naturalWidth(int32_t s) const;

    SegmentedModel m_model;
    std::map<int32_t, Picture> m_icons;
    bool m_open = false;
    int32_t m_pressedSegment = 0;
};
