/*
 * Draws a row of equally wide segments and turns mouse clicks into Action signals. The model holds
 * labels, values and widths, while the view keeps the loaded images and the segment being pressed.
 * Changes to the count, labels or images resize the control through naturalWidth and
 * ResizeOptimal. Painting and hit testing share segmentEdges, so a click lands on the segment
 * drawn there. Set the segment count before opening, since InitialValue labels past the count are
 * dropped.
 */
#include "gui/controls/segmentedview.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kPadding = 16;
}

SegmentedView::SegmentedView(QWidget* parent) : QWidget(parent)
{
    resize(240, 20);
    setFocusPolicy(Qt::NoFocus);
}

SegmentedView::~SegmentedView()
{
    // Close pairs with Open: a control that was never opened raises neither.
    if (m_open)
        emit Close();
}

void SegmentedView::open()
{
    if (m_open)
        return;
    // Set before the rest so that a call to open() from an Open handler returns at once.
    m_open = true;
    m_model.applyInitialValue(InitialValue);
    InitialValue.clear();
    ResizeOptimal();
    emit Open();
}

void SegmentedView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    open();
}

void SegmentedView::setSegmentCount(int32_t n)
{
    m_model.setSegmentCount(n);
    ResizeOptimal();
    update();
}

void SegmentedView::setLabel(int32_t s, const std::string& text)
{
    if (!m_model.inRange(s))
        return;
    m_model.setLabel(s, text);
    ResizeOptimal();
    update();
}

void SegmentedView::setSegmentWidth(int32_t s, int32_t w)
{
    m_model.setSegmentWidth(s, float(w), width() <= 0);
    update();
}

void SegmentedView::SetSegmentIcon(int32_t s, const std::string& file)
{
    if (!m_model.inRange(s))
        return;
    if (file.empty()) {
        ClearSegmentIcon(s);
        return;
    }
    const QFileInfo info(QString::fromStdString(file));
    if (!info.exists() || info.isDir())
        return;
    QImage img;
    // An image that fails to load leaves the previous one and its path in place.
    if (img.load(info.filePath())) {
        // Premultiplied ARGB is a format QPainter draws quickly, so the conversion is done once
        // here and not at each paint.
        m_icons[s] = std::make_shared<QImage>(img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        m_model.setIcon(s, file);
    }
    ResizeOptimal();
    update();
}

void SegmentedView::ClearSegmentIcon(int32_t s)
{
    if (!m_model.inRange(s))
        return;
    m_icons.erase(s);
    m_model.setIcon(s, {});
    update();
}

// A set width counts as it is, without the image. Otherwise text and image are added, with a gap
// of 4 when there is text: text 30 and image 16 give 30 + 16 + 4 + 16 padding = 66. At least 8 is
// kept before padding, so an empty segment can still be clicked.
int SegmentedView::naturalWidth(int32_t s) const
{
    if (!m_model.widthIsAutomatic(s))
        return int(m_model.contentWidth(s)) + kPadding;
    int w = fontMetrics().horizontalAdvance(QString::fromStdString(m_model.Label(s)));
    auto icon = m_icons.find(s);
    if (icon != m_icons.end() && icon->second)
        w += icon->second->width() + (w > 0 ? 4 : 0);
    return std::max(w, 8) + kPadding;
}

void SegmentedView::ResizeOptimal()
{
    const int n = m_model.SegmentCount();
    if (n == 0)
        return;
    int total = 0;
    // Here total is the widest segment, not a sum: widths 40, 66 and 50 make the control 66 * 3 +
    // 2 = 200 wide.
    for (int s = 1; s <= n; ++s)
        total = std::max(total, naturalWidth(s));
    // Segments of one control share one width, as a native segmented control lays them out.
    resize(total * n + 2, std::max(20, fontMetrics().height() + 6));
}

// Gives one edge more than there are segments, so segment s lies between edges s - 1 and s.
// Multiplying before dividing spreads the leftover pixels: width 200 with 3 segments gives 0, 66,
// 132 and 199.
std::vector<int> SegmentedView::segmentEdges() const
{
    const int n = m_model.SegmentCount();
    std::vector<int> edges;
    edges.reserve(size_t(n) + 1);
    for (int i = 0; i <= n; ++i)
        edges.push_back(n > 0 ? i * (width() - 1) / n : 0);
    return edges;
}

int32_t SegmentedView::segmentAt(int x) const
{
    const auto edges = segmentEdges();
    // The right edge belongs to the next segment, so a shared edge never matches two.
    for (size_t i = 0; i + 1 < edges.size(); ++i)
        if (x >= edges[i] && x < edges[i + 1])
            return int32_t(i + 1);
    return 0;
}

void SegmentedView::paintEvent(QPaintEvent*)
{
    const int n = m_model.SegmentCount();
    if (n == 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette pal = palette();
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QRectF outer(0.5, 0.5, width() - 1.0, height() - 1.0);
    QPainterPath shape;
    shape.addRoundedRect(outer, 4, 4);
    // Clipping keeps the square segment fills inside the rounded corners.
    p.setClipPath(shape);
    const auto edges = segmentEdges();
    for (int s = 1; s <= n; ++s) {
        const QRectF r(edges[s - 1] + 0.5, 0.5, edges[s] - edges[s - 1], height() - 1.0);
        QColor face = pal.color(group, QPalette::Button);
        QColor ink = pal.color(group, QPalette::ButtonText);
        if (m_model.Value(s)) {
            face = pal.color(group, QPalette::Highlight);
            ink = pal.color(group, QPalette::HighlightedText);
        }
        if (s == m_pressedSegment)
            face = face.darker(120);
        p.fillRect(r, face);
        int textLeft = int(r.left());
        int textWidth = int(r.width());
        auto icon = m_icons.find(s);
        if (icon != m_icons.end() && icon->second) {
            const QImage& img = *icon->second;
            const int iy = (height() - img.height()) / 2;
            p.drawImage(int(r.left()) + 4, iy, img);
            // The image starts 4 in from the edge and 2 more separate it from the text area, in
            // which the label is centred.
            textLeft += img.width() + 6;
            textWidth -= img.width() + 6;
        }
        p.setPen(ink);
        p.drawText(QRect(textLeft, 0, textWidth, height()), Qt::AlignCenter, QString::fromStdString(m_model.Label(s)));
        if (s > 1) {
            p.setPen(pal.color(group, QPalette::Mid));
            p.drawLine(QPointF(r.left(), 0), QPointF(r.left(), height()));
        }
    }
    // The outline is drawn last and unclipped, so the fills don't cover it and its outer half
    // isn't cut off.
    p.setClipping(false);
    p.setPen(pal.color(group, QPalette::Mid));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

void SegmentedView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressedSegment = segmentAt(event->position().toPoint().x());
    update();
}

void SegmentedView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pt = event->position().toPoint();
    const bool inside = rect().contains(pt);
    // A click counts only when released over the segment it began on; sliding off gives part 0,
    // which changes nothing.
    const int32_t part = (inside && segmentAt(pt.x()) == m_pressedSegment) ? m_pressedSegment : 0;
    // Cleared before Action, so a repaint during the handler no longer shows the segment pressed.
    m_pressedSegment = 0;
    // Action comes before applyClick, so a handler reading Value sees the state before the click:
    // a toggle that is off still reads off.
    if (part > 0)
        emit Action(part);
    m_model.applyClick(part);
    update();
}
