#include "gui/controls/overviewrenderer.h"

#include "gui/controls/waveformsource.h"

#include <QPainter>
#include <algorithm>
#include <optional>
#include <span>
#include <vector>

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

// The black extent of each column of the working picture: every line of a column starts at the
// centre, so together they cover one run of rows, from the highest value to the lowest.
struct ColumnExtent {
    int top = 1; // rows top..bottom, clipped to the picture; top > bottom: nothing drawn
    int bottom = 0;
};

// The picture the column extents give once the working picture is halved in both directions,
// computed without drawing it: each pixel of the picture takes its 2 x 2 block of the working
// picture, n of its four pixels in the opaque colour and the rest white, as
// (255 * (4 - n) + channel * n) / 4 in each channel. That is what smooth scaling gives for an
// exact half, to the bit, and it saves drawing and scaling a picture four times the size.
QImage halvedPicture(const std::vector<ColumnExtent>& columns, QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return picture;
    QRgb shade[5];
    for (int n = 0; n <= 4; ++n) {
        const auto mix = [n](int channel) { return (255 * (4 - n) + channel * n) / 4; };
        shade[n] = qRgb(mix(colour.red()), mix(colour.green()), mix(colour.blue()));
    }
    picture.fill(shade[0]);
    uchar* const bits = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    const auto covers = [](const ColumnExtent& c, int row) { return c.top <= row && row <= c.bottom; };
    for (int x = 0; x < size.width(); ++x) {
        const ColumnExtent& left = columns[2 * size_t(x)];
        const ColumnExtent& right = columns[2 * size_t(x) + 1];
        // Only the rows the two columns' runs reach differ from white.
        const bool leftDrawn = left.top <= left.bottom;
        const bool rightDrawn = right.top <= right.bottom;
        if (!leftDrawn && !rightDrawn)
            continue;
        const int first = std::min(leftDrawn ? left.top : INT32_MAX, rightDrawn ? right.top : INT32_MAX) / 2;
        const int last =
            std::min(size.height() - 1, std::max(leftDrawn ? left.bottom : 0, rightDrawn ? right.bottom : 0) / 2);
        for (int y = first; y <= last; ++y) {
            const int n = int(covers(left, 2 * y)) + int(covers(left, 2 * y + 1)) + int(covers(right, 2 * y)) +
                          int(covers(right, 2 * y + 1));
            reinterpret_cast<QRgb*>(bits + y * stride)[x] = shade[n];
        }
    }
    return picture;
}

template <class Source>
OverviewRenderer::Result renderFrom(const Source& source, QSize size, QColor colour,
                                    const OverviewRenderer::Progress& progress, const std::atomic<bool>* cancel)
{
    using Result = OverviewRenderer::Result;
    Result result;
    const int u = size.width() * 2;
    const int v = size.height() * 2;
    const OverviewRenderer::Geometry g = OverviewRenderer::geometry(source.frameCount(), u, v);
    result.factor = double(g.step);
    // Every value is a line from the centre to its height in its column. In an opaque colour
    // the lines of a column together cover one run of rows, so only that run is kept; a
    // translucent colour shows where lines overlap, so there every line is drawn.
    const bool merge = colour.alpha() == 255;
    std::vector<ColumnExtent> columns;
    QImage work;
    std::optional<QPainter> painter;
    if (merge) {
        columns.resize(size_t(u));
    } else {
        work = QImage(u, v, QImage::Format_ARGB32_Premultiplied);
        if (work.isNull())
            return result;
        work.fill(Qt::white);
        painter.emplace(&work);
        painter->setPen(QPen(colour, 1));
    }
    const auto extend = [&](int x, int y) {
        if (x < 0 || x >= u)
            return;
        ColumnExtent& c = columns[size_t(x)];
        const int top = std::max(0, std::min(g.centre, y));
        const int bottom = std::min(v - 1, std::max(g.centre, y));
        if (c.top > c.bottom) {
            c = {top, bottom};
        } else {
            c.top = std::min(c.top, top);
            c.bottom = std::max(c.bottom, bottom);
        }
    };
    result.amplitudes.reserve(size_t(std::min<uint64_t>(g.valueCount + 1, source.frameCount())));
    bool reachedEnd = false;
    const bool finished = readValuesOf(source, g, cancel, [&](uint64_t i, int16_t r) {
        const int x = g.column(i, u);
        const int y = static_cast<int>(double(r) / g.amplitudeDivisor + g.centre);
        if (merge)
            extend(x, y);
        else
            painter->drawLine(x, g.centre, x, y);
        result.amplitudes.push_back(r);
        reachedEnd = i == g.valueCount;
        if (progress)
            progress(i, g.valueCount);
    });
    if (!finished)
        return Result{};
    // The last value may lie past the data; the rendering still ends at 100 percent.
    if (progress && !reachedEnd)
        progress(g.valueCount, g.valueCount);
    if (merge) {
        result.picture = halvedPicture(columns, size, colour);
    } else {
        painter.reset();
        result.picture = work.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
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
