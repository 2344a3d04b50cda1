#include "gui/controls/overviewrenderer.h"

#include "gui/controls/waveformsource.h"

#include <QPainter>
#include <algorithm>
#include <span>

namespace {

// Reads every step-th word, valueCount + 1 of them or fewer when the data ends first, and hands
// each to onValue with its index. False when cancelled.
template <class Source, class OnValue>
bool readValuesOf(const Source& source, const OverviewRenderer::Geometry& g, const std::atomic<bool>* cancel,
                  OnValue&& onValue)
{
    for (uint64_t i = 0; i <= g.valueCount; ++i) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return false;
        int16_t r = 0;
        if (!source.word(i * g.step, r))
            break;
        onValue(i, r);
    }
    return true;
}

// Points held in memory, read as the file's words would be.
class PointsSource {
public:
    explicit PointsSource(std::span<const int16_t> points) : m_points(points) {}
    uint64_t frameCount() const { return m_points.size(); }
    bool word(uint64_t index, int16_t& out) const
    {
        if (index >= m_points.size())
            return false;
        out = m_points[size_t(index)];
        return true;
    }

private:
    std::span<const int16_t> m_points;
};

template <class Source>
OverviewRenderer::Result renderFrom(const Source& source, QSize size, QColor colour,
                                    const OverviewRenderer::Progress& progress, const std::atomic<bool>* cancel)
{
    using Result = OverviewRenderer::Result;
    Result result;
    const int u = size.width() * 2;
    const int v = size.height() * 2;
    QImage work(u, v, QImage::Format_ARGB32_Premultiplied);
    if (work.isNull())
        return result;
    const OverviewRenderer::Geometry g = OverviewRenderer::geometry(source.frameCount(), u, v);
    result.factor = double(g.step);
    work.fill(Qt::white);
    QPainter p(&work);
    p.setPen(QPen(colour, 1));
    // Every value is a line from the centre to its height in its column. The lines of one column
    // all start at the centre, so together they cover what its highest and its lowest line
    // cover: in an opaque colour only those two are drawn, once the column is complete (a
    // translucent one shows where lines overlap, so there every line is drawn).
    const bool merge = colour.alpha() == 255;
    struct Column {
        int x = -1;
        int top = 0, bottom = 0;
    } column;
    const auto drawColumn = [&] {
        if (column.x < 0)
            return;
        p.drawLine(column.x, g.centre, column.x, column.top);
        if (column.bottom != column.top)
            p.drawLine(column.x, g.centre, column.x, column.bottom);
    };
    bool reachedEnd = false;
    const bool finished = readValuesOf(source, g, cancel, [&](uint64_t i, int16_t r) {
        const int x = g.column(i, u);
        const int y = static_cast<int>(double(r) / g.amplitudeDivisor + g.centre);
        if (!merge) {
            p.drawLine(x, g.centre, x, y);
        } else if (x != column.x) {
            drawColumn();
            column = {x, y, y};
        } else {
            column.top = std::min(column.top, y);
            column.bottom = std::max(column.bottom, y);
        }
        result.amplitudes.push_back(r);
        reachedEnd = i == g.valueCount;
        if (progress)
            progress(i, g.valueCount);
    });
    if (!finished)
        return Result{};
    drawColumn();
    // The last value may lie past the data; the rendering still ends at 100 percent.
    if (progress && !reachedEnd)
        progress(g.valueCount, g.valueCount);
    p.end();
    result.picture = work.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result.ok = !result.picture.isNull();
    return result;
}

}

int OverviewRenderer::Geometry::column(uint64_t i, int u) const
{
    if (valuesPerColumn > 0)
        return static_cast<int>(std::min<uint64_t>(i / valuesPerColumn, uint64_t(INT32_MAX)));
    // Fewer values than columns: spread them over the width.
    if (valueCount == 0)
        return 0;
    return static_cast<int>(i * uint64_t(u) / valueCount);
}

OverviewRenderer::Geometry OverviewRenderer::geometry(uint64_t frameCount, int u, int v, int stepColumns)
{
    Geometry g;
    const uint64_t columns = uint64_t(std::max(1, u)) * uint64_t(stepColumns);
    g.step = std::max<uint64_t>(1, frameCount / columns);
    g.valueCount = frameCount / g.step;
    g.amplitudeDivisor = std::max(1, v > 0 ? 65536 / v : 1);
    g.valuesPerColumn = u > 0 ? g.valueCount / uint64_t(u) : 0;
    g.centre = v / 2;
    return g;
}

OverviewRenderer::Result OverviewRenderer::render(const std::filesystem::path& file, QSize size, QColor colour,
                                                  const Progress& progress, const std::atomic<bool>* cancel)
{
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    WaveformSource source;
    if (source.open(file) != WaveformSource::Status::Ok)
        return {};
    return renderFrom(source, size, colour, progress, cancel);
}

OverviewRenderer::Result OverviewRenderer::render(std::span<const int16_t> points, QSize size, QColor colour)
{
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    return renderFrom(PointsSource(points), size, colour, {}, nullptr);
}

OverviewRenderer::Result OverviewRenderer::readValues(const std::filesystem::path& file, int pictureWidth,
                                                      const std::atomic<bool>* cancel)
{
    Result result;
    WaveformSource source;
    if (source.open(file) != WaveformSource::Status::Ok)
        return result;
    const Geometry g = geometry(source.frameCount(), pictureWidth, 2, 32);
    result.factor = double(g.step);
    if (!readValuesOf(source, g, cancel, [&](uint64_t, int16_t r) { result.amplitudes.push_back(r); }))
        return Result{};
    result.ok = true;
    return result;
}
