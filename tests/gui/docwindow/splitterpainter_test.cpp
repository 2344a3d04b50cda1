// The splitter bar's handle, painted into an image and read back pixel by pixel.
#include "gui/docwindow/splitterpainter.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using namespace splitter;

// The smallest window a bar can live in: one control, which is the bar itself. Its id is the
// address of x, whose value is not used, and the methods ignore the id they are given.
class OneBar : public SplitterControls {
public:
    Rect bar{249, 0, 10, 590};
    int x = 0;
    int windowWidth() const override { return 800; }
    int windowHeight() const override { return 590; }
    std::vector<ControlId> controls() const override { return {&x}; }
    ControlInfo info(ControlId) const override { return {}; }
    Rect rect(ControlId) const override { return bar; }
    void setRect(ControlId, const Rect& r) override { bar = r; }
    bool visible(ControlId) const override { return true; }
    void setVisible(ControlId, bool) override {}
    SplitterCore* splitterOf(ControlId) const override { return nullptr; }
    void warningBox(const std::string&) override {}
};

// One channel is enough because the expected shades are greys, with red, green and blue equal.
int grey(const QImage& image, int px, int py)
{
    return qRed(image.pixel(px, py));
}

// Turns a brightness from 0 to 1 into the channel value through Qt's own conversion, so that the
// expected numbers are rounded by QColor as well.
int g(double v)
{
    return QColor::fromHsvF(0, 0, float(v)).red();
}

// Starts from a white image, so a pixel the painter leaves alone reads 255.
QImage paint(SplitterCore& bar, PaintState state)
{
    QImage image(state.width, state.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setBackground(Qt::white);
    paintHandle(p, bar, state);
    return image;
}

TEST(SplitterPainter, ThreeSmallDimplesCentredOnTheBar)
{
    OneBar window;
    SplitterCore bar(window, &window.x);
    bar.setHandleType(3);
    // The last two flags say whether the window is active and whether the bar is enabled.
    const QImage active = paint(bar, {10, 590, 0, true, true});
    // The middle dimple sits at 590 / 2 = 295 and the others 6 above and below. Each covers 3x3
    // pixels, here x 4 to 6, so x 3 is still white.
    for (int cy : {289, 295, 301}) {
        EXPECT_EQ(grey(active, 5, cy), g(0.3)) << cy;
        EXPECT_EQ(grey(active, 4, cy - 1), g(0.8));
        EXPECT_EQ(grey(active, 4, cy), g(0.44));
        EXPECT_EQ(grey(active, 5, cy - 1), g(0.44));
        EXPECT_EQ(grey(active, 5, cy + 1), g(0.6));
        EXPECT_EQ(grey(active, 6, cy), g(0.6));
        EXPECT_EQ(grey(active, 6, cy + 1), g(0.8));
        EXPECT_EQ(grey(active, 3, cy), 255);
    }
    EXPECT_EQ(grey(active, 5, 292), 255);
    // An inactive window lifts them by 0.2.
    const QImage inactive = paint(bar, {10, 590, 0, false, true});
    EXPECT_EQ(grey(inactive, 5, 295), g(0.5));
    // 0.8 + 0.2 reaches full white, so this corner can no longer be told from the background.
    EXPECT_EQ(grey(inactive, 4, 294), g(1.0));
    EXPECT_EQ(grey(inactive, 4, 295), g(0.64));
}

TEST(SplitterPainter, LargeDimpleSkipsItsCornersAndDisabledGreys)
{
    OneBar window;
    SplitterCore bar(window, &window.x);
    bar.setHandleType(4);
    const QImage normal = paint(bar, {10, 590, 0, true, true});
    // Centre (5, 295): the block covers x 3..7, y 293..297.
    EXPECT_EQ(grey(normal, 3, 293), 255);
    EXPECT_EQ(grey(normal, 7, 297), 255);
    EXPECT_EQ(grey(normal, 4, 293), g(dimpleValue(1, 2, false, false)));
    EXPECT_EQ(grey(normal, 5, 296), g(1.0)); // 100 lifted past white on a normal background
    const QImage disabled = paint(bar, {10, 590, 0, true, false});
    // The expected shade comes from the painter's own table function, so this line checks where it
    // is applied, not its value. The next line makes sure that disabled really differs from
    // normal.
    EXPECT_EQ(grey(disabled, 4, 293), g(dimpleValue(1, 2, true, false)));
    EXPECT_NE(grey(disabled, 4, 293), grey(normal, 4, 293));
}

TEST(SplitterPainter, LinesAndConcealment)
{
    OneBar window;
    SplitterCore bar(window, &window.x);
    bar.setHandleType(1);
    QImage lines = paint(bar, {10, 590, 0, true, true});
    for (int x : {3, 5, 7}) {
        // Rows 290 and 300 lie 5 above and below the centre at 295, and row 301 is the first blank
        // one. The columns are 2 apart around x 5.
        EXPECT_EQ(grey(lines, x, 290), g(0.55)) << x;
        EXPECT_EQ(grey(lines, x, 300), g(0.55));
        EXPECT_EQ(grey(lines, x, 301), 255);
    }
    EXPECT_EQ(grey(lines, 4, 295), 255);
    // The bar keeps its handle type 1; concealing alone must suppress the painting.
    bar.setConceal(true);
    const QImage blank = paint(bar, {10, 590, 0, true, true});
    for (int y = 0; y < 590; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(grey(blank, x, y), 255);
}

}
