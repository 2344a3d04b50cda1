// Artwork and key pictures, the three-state switch, drawer buttons, list headers, the progress
// window and toolbar visibility.
#include "engine/core/exceptions.h"
#include "gui/controls/bundlepictures.h"
#include "gui/controls/drawerbutton.h"
#include "gui/controls/gradientheader.h"
#include "gui/controls/progresswindow.h"
#include "gui/controls/themecolorsource.h"
#include "gui/controls/triswitch.h"
#include "gui/controls/windowmanager.h"
#include "gui/controls/zlspecificglobals.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <thread>

namespace G = ZLSpecificGlobals;

// The tests check small controls that are independent of one another. Picture tests compare
// addresses to prove sharing and single pixels to prove content. Most widget tests show the
// control, wait until it is exposed, then drive it with mouse events or setters while spies or
// handlers collect its signals. The key pictures and the progress window outlive a single test, so
// a test sets up the pictures it reads and closes the windows it opened.
TEST(Artwork, AccessorsShareOnePictureAndKnowOnlyTheirNames)
{
    // Addresses are compared, not pixels: two calls must hand out the same object.
    EXPECT_EQ(WhiteKey().get(), WhiteKey().get());
    EXPECT_EQ(WhiteKey()->size(), QSize(16, 88));
    EXPECT_EQ(BlackKeyPress()->size(), QSize(8, 52));
    EXPECT_EQ(sampleDragPic()->size(), QSize(24, 24));
    EXPECT_EQ(ZelvarachordSplash()->size(), QSize(600, 300));
    EXPECT_EQ(bundlePicture("libBtnPlay.png")->size(), QSize(33, 25));
    EXPECT_EQ(bundlePicture("hdl_blue_dn.png").get(), bundlePicture("hdl_blue_dn.png").get());
    // An unknown name gives null rather than an exception, so a caller can test for it.
    EXPECT_EQ(bundlePicture("no such picture.png"), nullptr);
    EXPECT_NE(tri4().get(), tri2().get());
    ASSERT_TRUE(SelStartMCursor());
    EXPECT_EQ(SelStartMCursor().get(), SelStartMCursor().get());
    EXPECT_NE(SelStartMCursor().get(), SelEndMCursor().get());
}

// The start-up draws the artwork on a helper thread while the window asks for it: every asker
// gets the one picture, whole.
TEST(Artwork, DrawnOnAHelperIsThePictureTheGuiThreadGets)
{
    // The helper and the two lookups below run at the same time, so either thread may be the first
    // to need a picture.
    std::thread helper(drawWindowArtwork);
    const Picture asked = bundlePicture("tooleditinst.png");
    const Picture row = instPic();
    // Joined before the lookups are repeated: equal addresses then show that the helper, once
    // finished, had not replaced a picture already handed out.
    helper.join();
    ASSERT_TRUE(asked && row);
    EXPECT_EQ(asked.get(), bundlePicture("tooleditinst.png").get());
    EXPECT_EQ(row.get(), instPic().get());
    EXPECT_EQ(asked->size(), QSize(32, 32));
    EXPECT_NE(asked->pixelColor(16, 16), asked->pixelColor(0, 0)) << "the tile is drawn";
}

TEST(Artwork, TintedKeysCarryTheColoursWithTheDotOnTop)
{
    G::InitKeyPictures(G::defaultBlackKeySelColor(), G::defaultWhiteKeySelColor(), G::defaultBaseKeyColor());
    // The default colours are written out as numbers, so a changed default shows up here.
    const QColor blackSel(121, 121, 221), whiteSel(187, 187, 255), red(255, 0, 0);
    EXPECT_EQ(G::blackKeySelectedPicture->pixelColor(3, 10), blackSel);
    EXPECT_EQ(G::blackKeySelectedPicture->pixelColor(3, 51), BlackKey()->pixelColor(3, 51)); // bottom rows show the key
    // The red dot covers row 47, while row 30 above it still has the selection colour.
    EXPECT_EQ(G::blackKeyBaseSelectedPicture->pixelColor(3, 47), red);
    EXPECT_EQ(G::blackKeyBaseSelectedPicture->pixelColor(3, 30), blackSel);
    EXPECT_EQ(G::whiteKeySelectedPicture->pixelColor(8, 40), whiteSel);
    // Column 0 is the key's edge, which the tint leaves as it was.
    EXPECT_EQ(G::whiteKeySelectedPicture->pixelColor(0, 40), WhiteKey()->pixelColor(0, 40));
    EXPECT_EQ(G::whiteKeyBaseSelectedPicture->pixelColor(7, 82), red);
    EXPECT_EQ(G::whiteKeyBasePicture->pixelColor(7, 82), red);
    EXPECT_EQ(G::whiteKeyBasePicture->pixelColor(8, 40), WhiteKey()->pixelColor(8, 40));
    // Away from the dot, the pressed base key is the pressed key's own picture, not the plain one.
    EXPECT_EQ(G::whiteKeyBasePressedPicture->pixelColor(8, 40), WhiteKeyPress()->pixelColor(8, 40));

    // Holding the old picture keeps it alive, so its address cannot be used again. The second call
    // must therefore have made a new picture with equal pixels.
    const Picture before = G::whiteKeySelectedPicture;
    G::InitKeyPictures(G::defaultBlackKeySelColor(), G::defaultWhiteKeySelColor(), G::defaultBaseKeyColor());
    EXPECT_NE(before.get(), G::whiteKeySelectedPicture.get());
    EXPECT_EQ(*before, *G::whiteKeySelectedPicture);
}

namespace {
// Hands out full red, 65535 in 16 bits or 255 in a QColor, even when has is false. The switch must
// therefore go by the return value, giving black when it is false, and not by the channels.
class FixedTheme : public ThemeColorSource {
public:
    bool has = true;
    bool brushColor(int32_t, uint16_t& r, uint16_t& g, uint16_t& b) const override
    {
        r = 65535;
        g = 0;
        b = 0;
        return has;
    }
    VNColor highlightColor() const override { return {}; }
};
}

TEST(TriSwitchControl, ClicksCycleTheStatesAndReportThePosition)
{
    TriSwitch sw;
    QSignalSpy opened(&sw, &TriSwitch::Open);
    sw.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sw));
    EXPECT_EQ(opened.count(), 1);
    std::vector<int> states;
    QObject::connect(&sw, &TriSwitch::MouseDown, [&](int x, int y) {
        EXPECT_EQ(QPoint(x, y), QPoint(4, 5));
        // Read inside the handler, so the list shows that the state has already advanced when the
        // signal comes: from the starting 1 to 2, 3 and back to 1.
        states.push_back(sw.selected);
    });
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(4, 5));
    EXPECT_EQ(states, (std::vector<int>{2, 3, 1}));

    // The field takes any number; painting the switch brings 7 down to 3, so the grab must come
    // before the check.
    sw.selected = 7;
    const QImage shown = sw.grab().toImage();
    EXPECT_EQ(sw.selected, 3);
    EXPECT_EQ(shown.pixelColor(10, 6), tri4()->pixelColor(10, 6));
    // From 0 the next click gives 1, so the cycle recovers from a value below its range.
    sw.selected = 0;
    QTest::mouseClick(&sw, Qt::LeftButton, {}, QPoint(4, 5));
    EXPECT_EQ(sw.selected, 1);

    FixedTheme theme;
    EXPECT_EQ(sw.GetVariationColor(&theme), QColor(255, 0, 0));
    theme.has = false;
    EXPECT_EQ(sw.GetVariationColor(&theme), QColor(0, 0, 0));
}

TEST(DrawerButtonControl, ReleaseOverTheButtonIsItsAction)
{
    DrawerButton button;
    button.normalpic = bundlePicture("libBtnAdd.png");
    button.downpic = bundlePicture("libBtnAddDown.png");
    button.dimpic = bundlePicture("libBtnAddDim.png");
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QSignalSpy down(&button, &DrawerButton::MouseDown);
    QSignalSpy up(&button, &DrawerButton::MouseUp);

    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    // The picture follows the held button at once, before any release.
    EXPECT_EQ(button.currentPicture(), button.downpic);
    QTest::mouseMove(&button, QPoint(button.width(), button.height())); // the far edges count as inside
    EXPECT_FALSE(button.isMousedOut());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(down.count(), 1);
    EXPECT_EQ(up.count(), 1);

    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    // One pixel past the width is outside. The normal picture returns while the button is still
    // held, and the release then raises no MouseUp: two presses but still one action.
    QTest::mouseMove(&button, QPoint(button.width() + 1, 10));
    EXPECT_EQ(button.currentPicture(), button.normalpic);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(button.width() + 1, 10));
    EXPECT_EQ(down.count(), 2);
    EXPECT_EQ(up.count(), 1);

    button.setMode(1); // pressed by code, not by the mouse: nothing shows
    EXPECT_EQ(button.currentPicture(), nullptr);
    button.setMode(2);
    EXPECT_EQ(button.currentPicture(), button.dimpic);
    // Back to mode 0, so the dimmed picture below can come only from the button being disabled.
    button.setMode(0);
    button.setEnabled(false);
    EXPECT_EQ(button.currentPicture(), button.dimpic);
    // Without a dim picture the result is null; the normal picture does not stand in for it.
    button.dimpic = nullptr;
    EXPECT_EQ(button.currentPicture(), nullptr);
}

TEST(ListHeader, GradientAndFocusColours)
{
    const Picture g = GradientHeader::CreateGradient(250, 16, QColor(235, 235, 235), QColor(195, 195, 195));
    EXPECT_EQ(g->pixelColor(10, 0), QColor(235, 235, 235));
    // Row 8 of 16 is halfway down a fall of 40: 235 - 40 * 8 / 16 = 215. The step is taken over
    // the height, not the height less one.
    EXPECT_EQ(g->pixelColor(10, 8), QColor(215, 215, 215));
    // A QImage of height 0 is null and reports width 0, so the width of 10 shows that a real
    // picture comes back.
    EXPECT_EQ(GradientHeader::CreateGradient(10, 0, Qt::white, Qt::black)->width(), 10);

    GradientHeader header;
    header.resize(250, 16);
    QSignalSpy opened(&header, &GradientHeader::Open);
    header.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
    EXPECT_EQ(opened.count(), 1);
    // The header opens in its unfocused grey, and SetUnfocused below returns to exactly that
    // colour.
    EXPECT_EQ(header.stringColor, QColor(118, 118, 118));
    header.SetFocused();
    EXPECT_EQ(header.stringColor, QColor(0, 0, 0));
    header.SetUnfocused();
    EXPECT_EQ(header.stringColor, QColor(118, 118, 118));
}

namespace {

// Rows (in device pixels) that hold the black caption of a focused header.
std::pair<int, int> captionRows(const QString& caption, int height, qreal ratio)
{
    GradientHeader header;
    header.resize(250, height);
    header.label = caption;
    // The header is never shown here, so it is opened by hand.
    header.open();
    header.SetFocused();
    // The image has ratio times as many pixels and carries the ratio, so the header still paints
    // in its own units: 250 by 16 at ratio 2 fills 500 by 32 pixels.
    QImage image(QSize(250, height) * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    header.render(&image);
    // Both stay -1 if no dark pixel is found. The limit of 60 takes in the black text and leaves
    // out the lighter strip and its frame lines.
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 60) {
                top = top < 0 ? y : top;
                bottom = y;
            }
    return {top, bottom};
}

}

// Descenders of "Library" and "Samples" once fell below the 16-pixel strip.
TEST(ListHeader, CaptionsFitTheStripAtOneAndTwoTimes)
{
    for (qreal ratio : {1.0, 2.0})
        for (const QString& caption : {QStringLiteral("Library"), QStringLiteral("Samples")}) {
            const auto [top, bottom] = captionRows(caption, 16, ratio);
            // The same caption in a 60 pixel strip has room to spare and serves as the unclipped
            // measure.
            const auto [tallTop, tallBottom] = captionRows(caption, 60, ratio);
            // A caption that was not found at all has top -1 and fails here.
            EXPECT_GT(top, 0) << ratio;
            // At ratio 2 the last strip row is device rows 30 and 31, so the text must end by row
            // 29.
            EXPECT_LT(bottom, 15 * ratio) << "above the bottom frame line at " << ratio;
            EXPECT_EQ(bottom - top, tallBottom - tallTop) << caption.toStdString() << " clipped at " << ratio;
            EXPECT_GE(bottom - top + 1, 9 * ratio) << "legible height";
        }
}

// The list row pictures have one artwork: the resource files start-up reads.
TEST(Artwork, RowPicturesAreNotDrawnASecondTime)
{
    for (const char* name : {"unusedsample.png", "usedsample.png", "usedsampleselected.png"})
        EXPECT_EQ(bundlePicture(name), nullptr) << name;
    // A name that is known, to show that the nulls above come from the names and not from a lookup
    // that always fails.
    EXPECT_NE(bundlePicture("instPic.pct"), nullptr);
}

TEST(ProgressWindowControl, OneWindowWhileOpenAndAFreshOneAfterClosing)
{
    ProgressWindow* first = ProgressWindow::current();
    // While the window is open, each call gives the same one.
    EXPECT_EQ(ProgressWindow::current(), first);
    EXPECT_EQ(first->size(), QSize(405, 126));
    EXPECT_TRUE(first->Timer1->isActive());
    EXPECT_EQ(first->Timer1->interval(), 500);
    first->StaticText1->setText(QStringLiteral("Saving document…"));
    first->ProgressBar1->setValue(40);
    first->close();
    // Runs the event loop briefly, so anything that closing posted is handled before a window is
    // asked for again.
    QTest::qWait(10);
    ProgressWindow* second = ProgressWindow::current();
    // Freshness is judged by the empty text and zero progress, not by the address, since a new
    // window may reuse the old one's memory.
    EXPECT_TRUE(second->StaticText1->text().isEmpty());
    EXPECT_EQ(second->ProgressBar1->value(), 0);
    EXPECT_EQ(second->ProgressBar1->maximum(), 100);
    second->close();
}

TEST(ToolbarVisibility, ReadsAndSetsTheWindowsToolbars)
{
    QMainWindow window;
    window.addToolBar(QStringLiteral("Tools"));
    // The window is never shown, so QWidget::isVisible would be false for its toolbar. The answer
    // must come from whether the toolbar itself is hidden.
    EXPECT_TRUE(WindowManager::ToolbarVisible(&window));
    WindowManager::setToolbarVisible(&window, false);
    EXPECT_FALSE(WindowManager::ToolbarVisible(&window));
    QWidget plain;
    // A window without toolbars reads as not visible, and setting it does nothing harmful; only
    // null throws.
    EXPECT_FALSE(WindowManager::ToolbarVisible(&plain));
    WindowManager::setToolbarVisible(&plain, true);
    EXPECT_THROW(WindowManager::ToolbarVisible(nullptr), NilObjectException);
}

TEST(ToolbarVisibility, NarrowScreensHideTheToolbarAtEightHundredPixels)
{
    // The offscreen screen is 800 pixels wide; the width is passed in so both sides are tested.
    EXPECT_EQ(WindowManager::mainScreenWidth(), 800);
    struct Case {
        int width;
        bool shownBefore;
        bool readFirstHides, editorHides;
    };
    // 800 still counts as narrow and 801 does not. With the toolbar already hidden at 800, the
    // first function returns false because there was nothing to hide, while the editor's returns
    // true whatever the state before.
    const Case cases[] = {
        {800, true, true, true}, {800, false, false, true}, {801, true, false, false}, {640, true, true, true}};
    for (const Case& c : cases) {
        QMainWindow window;
        QToolBar* bar = window.addToolBar(QStringLiteral("Tools"));
        bar->setVisible(c.shownBefore);
        EXPECT_EQ(WindowManager::hideToolbarIfShownOnNarrowScreen(&window, c.width), c.readFirstHides) << c.width;
        // Set again because the call above may have hidden the toolbar, and both functions must
        // start from the same state.
        bar->setVisible(c.shownBefore);
        EXPECT_EQ(WindowManager::hideToolbarForEditorOnNarrowScreen(&window, c.width), c.editorHides) << c.width;
        // On a wide screen neither call may touch the toolbar, so it is as it was set.
        if (c.width > 800)
            EXPECT_EQ(WindowManager::ToolbarVisible(&window), c.shownBefore);
    }
}
