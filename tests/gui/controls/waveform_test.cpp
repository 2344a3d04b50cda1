// Waveform overview and display: reading library WAV files within their bounds, the overview
// geometry and picture, the cache in the sidecar (never written for a failed drawing), the
// worker's progress, the synchronous import rendering, and the loop markers.
#include "engine/platform/resourcestore.h"
#include "gui/controls/keylabelowner.h"
#include "gui/controls/overviewrenderer.h"
#include "gui/controls/waveformdisplayclass.h"
#include "gui/controls/waveformdrawingclass.h"
#include "gui/controls/waveformmarkermodel.h"
#include "gui/controls/waveformsource.h"
#include "support/riffbytes.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

using namespace testsupport;

namespace {

// Each value goes through uint16_t, so negatives keep their two's complement bits: -1 becomes FF
// FF. le16 then puts the low byte first, as WAV data needs.
std::string words(const std::vector<int16_t>& values)
{
    std::string out;
    for (int16_t v : values)
        out += le16(uint16_t(v));
    return out;
}

// The period counts values, not seconds: with the default 400 the curve is 0 at index 0 and peaks
// at index 100. The amplitude must stay within 32767 or the cast to int16_t no longer holds the
// rounded value.
std::string sine(size_t frames, double amplitude = 20000.0, double period = 400.0)
{
    std::vector<int16_t> v(frames);
    for (size_t i = 0; i < frames; ++i)
        v[i] = int16_t(std::lround(amplitude * std::sin(2 * M_PI * double(i) / period)));
    return words(v);
}

// The bytes are written as given, with no header added or checked, which lets the tests store
// broken files as easily as sound ones. The file lies in the TempDir, so that object has to
// outlive every use of the returned path.
std::filesystem::path writeWav(const TempDir& dir, const std::string& name, const std::string& bytes)
{
    auto path = dir / name;
    writeFile(path, bytes);
    return path;
}

}

// The table pairs each file with the status, frames and 16-bit words that open() must report. A
// frame spans all channels: six words in stereo are three frames but still six words. In every
// readable case the last word is 6, so one check shows that reading starts and ends in the right
// place.
TEST(WaveformSource, ReadsOnlyWhatTheChunksHold)
{
    TempDir dir;
    const std::string data = words({1, 2, 3, 4, 5, 6});
    struct Case {
        std::string name;
        std::string bytes;
        WaveformSource::Status status;
        uint64_t frames;
        uint64_t words;
    };
    const std::string oddChunk = chunk("LIST", "abc"); // three bytes and a pad byte
    // In the pad row the next chunk starts after the pad byte, so stepping on by the bare length
    // of three would miss the format. In the zeroalign row the block alignment is 0 while six
    // frames are still expected, so the frame count cannot come from dividing by that field.
    const Case cases[] = {
        {"plain", wavFile(1, 44100, 16, data), WaveformSource::Status::Ok, 6, 6},
        {"pad", list("RIFF", "WAVE", oddChunk + chunk("fmt ", fmtFields(1, 1, 44100, 16)) + chunk("data", data)),
         WaveformSource::Status::Ok, 6, 6},
        {"stereo", wavFile(2, 44100, 16, data), WaveformSource::Status::Ok, 3, 6},
        {"zeroalign",
         list("RIFF", "WAVE",
              chunk("fmt ", le16(1) + le16(1) + le32(44100) + le32(0) + le16(0) + le16(16)) + chunk("data", data)),
         WaveformSource::Status::Ok, 6, 6},
        {"nofmt", list("RIFF", "WAVE", chunk("data", data)), WaveformSource::Status::NoFormat, 0, 0},
        {"nodata", list("RIFF", "WAVE", chunk("fmt ", fmtFields(1, 1, 44100, 16))), WaveformSource::Status::NoData, 0,
         0},
        {"notwave", list("RIFF", "AVI ", chunk("data", data)), WaveformSource::Status::NotWave, 0, 0},
        {"short", "RIF", WaveformSource::Status::NotWave, 0, 0},
        // The data chunk claims 1000 bytes but the file ends after 12 of them.
        {"truncated",
         "RIFF" + le32(2000) + "WAVE" + chunk("fmt ", fmtFields(1, 1, 44100, 16)) + "data" + le32(1000) + data,
         WaveformSource::Status::Ok, 6, 6},
    };
    for (const Case& c : cases) {
        WaveformSource source;
        EXPECT_EQ(source.open(writeWav(dir, c.name + ".wav", c.bytes)), c.status) << c.name;
        EXPECT_EQ(source.frameCount(), c.frames) << c.name;
        EXPECT_EQ(source.wordCount(), c.words) << c.name;
        int16_t w = 0;
        // The word count is itself the first index out of range, so this read must fail. For files
        // without usable data that means index 0 fails too.
        EXPECT_FALSE(source.word(c.words, w)) << c.name;
        if (c.words > 0) {
            ASSERT_TRUE(source.word(c.words - 1, w)) << c.name;
            EXPECT_EQ(w, 6) << c.name;
        }
    }
    // A file that cannot be opened has its own status, unlike the three-byte file above, which
    // opens but is NotWave.
    WaveformSource missing;
    EXPECT_EQ(missing.open(dir / "absent.wav"), WaveformSource::Status::CannotOpen);
}

// 8448 is 528 columns times 16 values. With k = 7 there are 59136 frames, so taking every seventh
// leaves 8448 values again. The centre is half the height, 77, and the divisor 65536 / 154 = 425
// scales the whole 16-bit range to the height.
TEST(WaveformOverview, GeometryReadsSixteenToThirtyOneValuesPerColumn)
{
    for (uint64_t k : {1u, 2u, 7u}) {
        const auto g = OverviewRenderer::geometry(8448 * k, 528, 154);
        EXPECT_EQ(g.step, k);
        EXPECT_EQ(g.valueCount, 8448u);
        EXPECT_EQ(g.valuesPerColumn, 16u);
        EXPECT_EQ(g.centre, 77);
        EXPECT_EQ(g.amplitudeDivisor, 65536 / 154);
    }
    // Fewer frames than columns are spread over the width; nothing divides by zero.
    const auto few = OverviewRenderer::geometry(100, 528, 154);
    // Value 50 of 100 lands halfway across: 50 * 528 / 100 = 264.
    EXPECT_EQ(few.step, 1u);
    EXPECT_EQ(few.column(50, 528), 264);
    const auto none = OverviewRenderer::geometry(0, 528, 154);
    EXPECT_EQ(none.column(0, 528), 0);
    // Here 65536 / 200000 would be 0 in whole numbers, so the divisor needs a lower limit of 1
    // before amplitudes are divided by it.
    EXPECT_GE(OverviewRenderer::geometry(10, 4, 200000).amplitudeDivisor, 1);
}

// The file holds 16896 frames, which at the doubled working size of 528 by 154 gives a step of 2.
// That step is what comes back as the factor.
TEST(WaveformOverview, RendersEveryStepthWordWithinTheData)
{
    TempDir dir;
    const auto file = writeWav(dir, "s.wav", wavFile(1, 44100, 16, sine(size_t(8448) * 2)));
    const auto result = OverviewRenderer::render(file, QSize(264, 77), Qt::black);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.picture.size(), QSize(264, 77));
    EXPECT_EQ(result.factor, 2.0);
    // 8448 values: the 8449th word would lie past the data and is not read.
    EXPECT_EQ(result.amplitudes.size(), 8448u);
    // The sine starts at 0 and its peaks reach only about 47 of the 77 working rows on either side
    // of the centre, so the corner keeps the background.
    EXPECT_EQ(result.picture.pixelColor(0, 0), QColor(Qt::white));
    // The waveform reaches well away from the centre line somewhere in the middle columns.
    int dark = 0;
    // Column 132 comes from working columns 264 and 265, which cover frames 8448 to 8511. That is
    // 48 to 111 within the 400-frame period, so the peak at 100 is included: 20000 / 425 is about
    // 47 working rows, or 23 after halving, well above the limit of 10.
    for (int y = 0; y < 77; ++y)
        if (result.picture.pixelColor(132, y).lightness() < 200)
            ++dark;
    EXPECT_GT(dark, 10);

    // The first file has the RIFF tag but another form type, the second has no RIFF tag at all.
    // Both must fail without leaving amplitudes behind.
    for (const std::string& bad : {std::string("RIFF") + le32(4) + "JUNK", std::string("nonsense")}) {
        const auto failed = OverviewRenderer::render(writeWav(dir, "bad.wav", bad), QSize(264, 77), Qt::black);
        EXPECT_FALSE(failed.ok);
        EXPECT_TRUE(failed.amplitudes.empty());
    }
}

TEST(WaveformOverview, PictureIsTheOneEveryLineDrawnGives)
{
    // Against the plain drawing, one line from the centre per value: the renderer draws fewer
    // lines and must give the same picture, for noise, a sine, one-sided values and fewer values
    // than columns, in black, another opaque colour and a translucent one.
    std::vector<int16_t> noise(40000);
    // The fixed seed gives the same noise on every run. The unsigned multiplication wraps modulo
    // 2^32 by definition, and the upper 16 bits are taken because the low bits of such a generator
    // repeat after short periods.
    uint32_t seed = 12345;
    for (int16_t& v : noise) {
        seed = seed * 1664525u + 1013904223u;
        v = int16_t(seed >> 16);
    }
    // A sawtooth from 0 to 2999 that never goes negative, so its lines all lie on one side of the
    // centre.
    std::vector<int16_t> positive(20000);
    for (size_t i = 0; i < positive.size(); ++i)
        positive[i] = int16_t(i % 3000);
    std::vector<int16_t> wave(12000);
    for (size_t i = 0; i < wave.size(); ++i)
        wave[i] = int16_t(20000 * std::sin(double(i) / 300.0));
    // Both ends of the 16-bit range are included. With a divisor of 425 and centre 77, -32768 ends
    // at row 0 and 32767 at row 154, one below the last row, where the painter clips it.
    const std::vector<int16_t> few = {0, 30000, -30000, 5, -5, 12000, 0, -32768, 32767};
    const QSize size(264, 77);
    // The translucent colour is the strictest case: lines drawn over each other in one column add
    // up and darken it, so leaving out a line shows unless its share of the blending is made up
    // for. With opaque colours only the reach of the lines matters.
    for (const auto& points : {noise, positive, wave, few})
        for (const QColor colour : {QColor(Qt::black), QColor(40, 120, 200), QColor(200, 30, 30, 128)}) {
            // The reference is drawn at twice the size and then scaled down smoothly, so the
            // comparison also covers the blended edge pixels.
            const int u = size.width() * 2, v = size.height() * 2;
            const auto g = OverviewRenderer::geometry(points.size(), u, v);
            QImage work(u, v, QImage::Format_ARGB32_Premultiplied);
            work.fill(Qt::white);
            QPainter p(&work);
            p.setPen(QPen(colour, 1));
            // The loop allows one value beyond valueCount, and the second condition keeps the
            // index inside the data. The end row is computed in double and truncated only after
            // the centre is added: -5 gives 76.99 and so row 76, where whole-number division would
            // give 77.
            for (uint64_t i = 0; i <= g.valueCount && i * g.step < points.size(); ++i)
                p.drawLine(int(g.column(i, u)), g.centre, int(g.column(i, u)),
                           int(double(points[size_t(i * g.step)]) / g.amplitudeDivisor + g.centre));
            // Painting ends before the image is read for scaling.
            p.end();
            const QImage expected = work.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const auto drawn = OverviewRenderer::render(points, size, colour);
            ASSERT_TRUE(drawn.ok);
            EXPECT_EQ(drawn.picture, expected) << points.size() << " points, alpha " << colour.alpha();
        }
}

// The text resource is put into the sidecar first, so that storing a picture can be seen to add to
// the existing resources instead of replacing them.
TEST(WaveformCache, StoredOverviewReadsBackBesideOtherResources)
{
    TempDir dir;
    const auto file = writeWav(dir, "s.wav", wavFile(1, 44100, 16, sine(4000)));
    ASSERT_TRUE(platform::ResourceStore::update(
        file, [](platform::ResourceFork& fork) { fork.addText("BLup", 128, "", "loop start"); }));
    // A sidecar that exists but holds no overview gives a null picture, just as a missing one
    // does.
    EXPECT_EQ(waveFormDrawingClass::cachedOverview(file), nullptr);
    // Black is stored as grey bytes, a colour as it is: both read back pixel for pixel.
    for (const QColor colour : {QColor(Qt::black), QColor(40, 120, 200)}) {
        const auto rendered = OverviewRenderer::render(file, QSize(264, 77), colour);
        // The second pass stores over the first, so reading back the second colour also shows that
        // a new overview replaces the old one.
        ASSERT_TRUE(waveFormDrawingClass::storeOverview(file, rendered.picture));
        const Picture cached = waveFormDrawingClass::cachedOverview(file);
        ASSERT_TRUE(cached);
        EXPECT_EQ(cached->size(), QSize(264, 77));
        // QImage counts images of different formats as unequal, and the cached picture need not
        // have the format of the rendered one. Converting both leaves only the pixels to compare.
        EXPECT_EQ(cached->convertToFormat(QImage::Format_ARGB32),
                  rendered.picture.convertToFormat(QImage::Format_ARGB32))
            << colour.name().toStdString();
    }
    // Opened afresh after both stores, the sidecar must still hold the loop text, with the
    // overview under PICT 15128 and its name.
    const auto fork = platform::ResourceStore::open(file);
    ASSERT_TRUE(fork);
    EXPECT_EQ(fork->text("BLup", 128), "loop start");
    const auto* res = fork->find("PICT", 15128);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->name, "Waveform Overview");
    // The file keeps the type its extension gives it.
    EXPECT_EQ(platform::ResourceStore::finderInfo(file).creator, "");
}

// The picture, file and flags are set before start(), because the worker relies on them once it
// runs. Waiting on the Finished spy runs the event loop, which lets signals from the worker
// arrive.
TEST(WaveformCache, WorkerReportsEachWholePercentAndSaves)
{
    TempDir dir;
    const auto file = writeWav(dir, "s.wav", wavFile(1, 44100, 16, sine(30000)));
    auto* drawing = new waveFormDrawingClass;
    drawing->thePic = std::make_shared<QImage>(264, 77, QImage::Format_ARGB32_Premultiplied);
    drawing->theFile = file;
    drawing->savePicture = true;
    drawing->DrawLoadingprogess = true;
    QSignalSpy progress(drawing, &waveFormDrawingClass::Progress);
    QSignalSpy finished(drawing, &waveFormDrawingClass::Finished);
    drawing->start();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    ASSERT_FALSE(progress.isEmpty());
    // Starting from 0 with a strict comparison means that 0 itself is not reported, no percentage
    // comes twice and none goes backwards, while the last must be exactly 100.
    int last = 0;
    for (const auto& args : progress) {
        EXPECT_GT(args.at(0).toInt(), last);
        last = args.at(0).toInt();
    }
    EXPECT_EQ(last, 100);
    EXPECT_TRUE(waveFormDrawingClass::cachedOverview(file));
}

// The file is a well-formed RIFF with a data chunk, but its form type is not WAVE. Saving is
// switched on, so an empty cache can only come from the failed drawing and not from a display that
// was never asked to save.
TEST(WaveformCache, FailedDrawingCachesNothing)
{
    TempDir dir;
    const auto file = writeWav(dir, "riffnotwave.wav", "RIFF" + le32(12) + "JUNK" + chunk("data", "abcd"));
    waveformDisplayClass display;
    display.resize(264, 77);
    display.initDisplay();
    display.savePicture = true;
    display.drawWaveOnFinish = true;
    display.CreateTheWaveform(file);
    display.waitForDrawing();
    // After the drawing has ended, its signals may still be waiting in the event queue. This pause
    // delivers them, so the checks see the display after it has handled the failure.
    QTest::qWait(50);
    EXPECT_EQ(display.loaded, 0);
    // Not even an empty sidecar may be left behind, which is stricter than finding no overview in
    // it.
    EXPECT_FALSE(platform::ResourceStore::open(file).has_value());
    EXPECT_EQ(waveFormDrawingClass::cachedOverview(file), nullptr);
}

TEST(WaveformCache, DisplayShowsTheRenderedWaveformWhenDone)
{
    TempDir dir;
    const auto file = writeWav(dir, "s.wav", wavFile(1, 44100, 16, sine(20000)));
    waveformDisplayClass display;
    display.resize(264, 77);
    display.initDisplay();
    display.savePicture = true;
    display.drawWaveOnFinish = true;
    display.drawLoadingProgress = true;
    display.CreateTheWaveform(file);
    // The caption is set before CreateTheWaveform returns, while the result arrives later through
    // the event loop. That is why the next line has to wait.
    EXPECT_EQ(display.caption, "Creating waveform...");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !display.sampleAmplitudes.empty(); }, 10000));
    EXPECT_EQ(display.loaded, 100);
    EXPECT_TRUE(display.caption.empty());
    // 20000 frames over 8448 values is 2.37, which is cut to a step of 2.
    EXPECT_EQ(display.myFactor, 2.0);
    EXPECT_FALSE(display.sampleAmplitudes.empty());
    ASSERT_TRUE(display.waveformPic);
    EXPECT_TRUE(display.loopBand());
    EXPECT_TRUE(waveFormDrawingClass::cachedOverview(file));
}

namespace {

// A window that owns a display: two key labels, and a count of the paints that came after the
// rendering had finished.
class OwnerWindow : public QWidget, public KeyLabelOwner {
public:
    // The display is held by reference and read in paintEvent, so it must outlive this window. The
    // labels are children of the window, which deletes them.
    explicit OwnerWindow(const waveformDisplayClass& display) : m_display(display)
    {
        resize(400, 300);
        m_labels[0] = new QLabel(QStringLiteral("C5"), this);
        m_labels[0]->setGeometry(259, 206, 60, 16);
        m_labels[1] = new QLabel(QStringLiteral("C4"), this);
        m_labels[1]->setGeometry(300, 238, 60, 16);
    }
    // Any index other than 0 or 1 gives null, so a caller has to check the result.
    QLabel* KeyLabel(int index) const override { return index >= 0 && index < 2 ? m_labels[index] : nullptr; }
    int paintsAfterRendering = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Paints from showing the window or during the drawing come while loaded is below 100 and
        // are not counted.
        if (m_display.loaded == 100)
            ++paintsAfterRendering;
    }

private:
    const waveformDisplayClass& m_display;
    QLabel* m_labels[2] = {};
};

}

// The display is declared before the window, so it is destroyed after the window that refers to
// it. The window is exposed before the rendering starts, since a hidden one would get no paint
// events to count.
TEST(WaveformCache, OwningWindowHasItsKeyLabelMovedAndIsRepaintedWhenTheOverviewIsDone)
{
    TempDir dir;
    const auto file = writeWav(dir, "s.wav", wavFile(1, 44100, 16, sine(20000)));
    waveformDisplayClass display;
    display.resize(264, 77);
    display.initDisplay();
    OwnerWindow window(display);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    display.thisWidow = &window;
    display.savePicture = true;
    display.drawWaveOnFinish = true;
    display.CreateTheWaveform(file);
    // These checks run without waiting, so the label must change inside CreateTheWaveform itself:
    // its text is cleared and it moves from x = 259 to 300, where the second label stands, keeping
    // its own y.
    EXPECT_TRUE(window.KeyLabel(0)->text().isEmpty());
    EXPECT_EQ(window.KeyLabel(0)->x(), 300);
    EXPECT_EQ(window.KeyLabel(0)->y(), 206);
    EXPECT_TRUE(window.KeyLabel(0)->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return display.loaded == 100; }, 10000));
    // Once after the overview was saved and once after it was shown.
    EXPECT_GE(window.paintsAfterRendering, 2);

    // A window that offers no key labels still gets its rendering.
    QWidget plain;
    display.thisWidow = &plain;
    display.CreateTheWaveform(file);
    // The first run left loaded at 100. It must be back at 0 here, or the wait below would succeed
    // at once without a second rendering.
    EXPECT_EQ(display.loaded, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return display.loaded == 100; }, 10000));
}

// PreCreate does all its work before it returns, so the checks follow with no wait. It finds the
// bar in the sheet by its object name, which therefore has to match.
TEST(WaveformCache, ImportRenderingMovesTheSheetBarEveryThousandValues)
{
    TempDir dir;
    const auto file = writeWav(dir, "s.wav", wavFile(1, 44100, 16, sine(8448)));
    QWidget sheet;
    auto* bar = new QProgressBar(&sheet);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    // A progress bar signals only when its value changes. Starting at 37 makes the reset to 0
    // visible as the first recorded value, and connecting afterwards keeps 37 itself out of the
    // list.
    bar->setValue(37);
    std::vector<int> values;
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) { values.push_back(v); });
    waveFormDrawingClass drawing;
    drawing.thePic = std::make_shared<QImage>(264, 77, QImage::Format_ARGB32_Premultiplied);
    drawing.progressWindow = &sheet;
    drawing.PreCreate(file);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.front(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    // The last step is at value 8000 of 8448, about 94 percent, so the bar does not reach 100
    // here.
    EXPECT_LT(values.back(), 100);
    EXPECT_EQ(values.size(), 9u); // 0, then 1000 ... 8000 (value 0 sets 0 again: no signal)
    EXPECT_TRUE(waveFormDrawingClass::cachedOverview(file));
}

// Frames scale to the width: 250 of 1000 over 264 pixels is 66, and 750 is 198. Without a
// waveform, or with a length of 0 that would be a zero divisor, the markers keep their earlier 5
// and 9.
TEST(WaveformMarkers, FramesBecomePositionsOnlyWithAWaveform)
{
    WaveformMarkerModel m;
    m.gSelStart = 5;
    m.gSelEnd = 9;
    m.SetSelectionExternal(1000, 250, 750, 264, false);
    EXPECT_EQ(std::pair(m.gSelStart, m.gSelEnd), std::pair(5, 9));
    m.SetSelectionExternal(0, 250, 750, 264, true);
    EXPECT_EQ(std::pair(m.gSelStart, m.gSelEnd), std::pair(5, 9));
    m.SetSelectionExternal(1000, 250, 750, 264, true);
    EXPECT_EQ(std::pair(m.gSelStart, m.gSelEnd), std::pair(66, 198));
    // rescale() needs the width that the markers were placed for. From 264 to 396 is a factor of
    // 1.5, which turns 66 into 99 and 198 into 297.
    m.setLastWidth(264);
    m.rescale(396);
    EXPECT_EQ(std::pair(m.gSelStart, m.gSelEnd), std::pair(99, 297));
}

namespace {
class RecordingMarkers : public WaveformMarkerModel {
public:
    std::vector<std::string> events;

protected:
    // The text is built from the marker at the moment of the call, so a hook called before the
    // marker was updated would record the old position.
    void onLoopStartChanged() override { events.push_back("start " + std::to_string(gSelStart)); }
    void onLoopEndChanged() override { events.push_back("end " + std::to_string(gSelEnd)); }
};
}

// The rows agree with comparing x to the midpoint of the markers. For 66 and 198 that is 132: x =
// 100 takes the start, x = 132 itself takes the end. With both markers at 50, x = 40 takes the
// start, so a closed loop can be opened to the left.
TEST(WaveformMarkers, PointerChoosesTheNearerMarkerAndDragsKeepTheLoopOrdered)
{
    struct Case {
        int start, end, x;
        bool chooseStart;
        int newStart, newEnd;
        std::string event;
    };
    const Case cases[] = {
        {66, 198, 100, true, 100, 198, "start 100"}, {66, 198, 132, false, 66, 132, "end 132"},
        {66, 198, 250, false, 66, 250, "end 250"},   {0, 198, -20, true, 0, 198, "start 0"},
        {0, 198, 300, false, 0, 264, "end 264"},     {50, 50, 40, true, 40, 50, "start 40"},
    };
    for (const Case& c : cases) {
        RecordingMarkers m;
        m.gSelStart = c.start;
        m.gSelEnd = c.end;
        // chooseMarker() comes first because drag() moves whichever marker was chosen last.
        EXPECT_EQ(m.chooseMarker(c.x), c.chooseStart) << c.x;
        m.drag(c.x, 264);
        EXPECT_EQ(std::pair(m.gSelStart, m.gSelEnd), std::pair(c.newStart, c.newEnd)) << c.x;
        // Exactly one event is expected per drag, even where clamping leaves the marker in place,
        // as with x = -20 and a start already at 0.
        EXPECT_EQ(m.events, std::vector<std::string>{c.event}) << c.x;
    }

    RecordingMarkers m;
    m.gSelStart = 66;
    m.gSelEnd = 198;
    m.chooseMarker(100);
    m.drag(250, 264); // start past the end stops one short of it
    EXPECT_EQ(std::pair(m.gSelStart, m.gSelEnd), std::pair(197, 198));
    // With the markers at 0 and 198 the midpoint is 99, so x = 150 chooses the end.
    m.gSelStart = 0;
    m.chooseMarker(150);
    m.drag(-20, 264); // end dragged left of the start stays one right of it
    EXPECT_EQ(std::pair(m.gSelStart, m.gSelEnd), std::pair(0, 1));

    // Bounds given in reverse order are swapped, and those outside the width are cut to 0 and 264.
    m.SetSelectionRegion(200, 50, 264);
    EXPECT_EQ(std::pair(m.gSelStart, m.gSelEnd), std::pair(50, 200));
    m.SetSelectionRegion(-5, 300, 264);
    EXPECT_EQ(std::pair(m.gSelStart, m.gSelEnd), std::pair(0, 264));
}

// 120 lies left of the midpoint 132, so the start is chosen, and press() alone both moves it and
// reports it.
TEST(WaveformMarkers, AClickWithoutADragReportsTheLoopItShows)
{
    RecordingMarkers m;
    m.gSelStart = 66;
    m.gSelEnd = 198;
    m.chooseMarker(120);
    m.press(120, 264);
    EXPECT_EQ(std::pair(m.gSelStart, m.gSelEnd), std::pair(120, 198));
    EXPECT_EQ(m.events, std::vector<std::string>{"start 120"});
}

TEST(WaveformDisplay, DrawsTheBandOverTheLightenedWaveformAndIgnoresTheMouseUnlessEditing)
{
    waveformDisplayClass display;
    display.resize(264, 77);
    display.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&display));
    auto wave = std::make_shared<QImage>(264, 77, QImage::Format_ARGB32_Premultiplied);
    wave->fill(Qt::black);
    // The picture is set before the selection, because frames are turned into positions only when
    // there is a waveform. The start then becomes 66.
    display.waveformPic = wave;
    display.SetSelectionExternal(1000, 250, 750);
    display.gSelEnd = 500; // beyond the width: brought back to it
    display.DrawMe();
    EXPECT_EQ(display.gSelEnd, 264);
    ASSERT_TRUE(display.loopBand());
    EXPECT_EQ(display.loopBand()->width(), 264 - 66);
    const QImage shown = display.grab().toImage();
    // The band runs from 66 to 264, so x = 30 lies outside it and x = 150 inside. The lightness
    // limits tell veiled black from both plain black and white.
    const QColor outside = shown.pixelColor(30, 40);
    const QColor inside = shown.pixelColor(150, 40);
    EXPECT_GT(outside.lightness(), 60); // veiled black
    EXPECT_LT(outside.lightness(), 140);
    EXPECT_GT(inside.blue(), inside.red()); // tinted by the selection colour

    // A loop with both markers at one position still gets a band one pixel wide, so it stays
    // visible.
    display.gSelStart = display.gSelEnd = 100;
    display.DrawMe();
    EXPECT_EQ(display.loopBand()->width(), 1);

    QSignalSpy start(&display, &waveformDisplayClass::LoopStartChanged);
    QSignalSpy end(&display, &waveformDisplayClass::LoopEndChanged);
    // Editing has not been enabled yet, so this click must emit neither signal. The same click is
    // repeated below with editing on, where x = 20 is left of both markers at 100 and moves the
    // start.
    QTest::mousePress(&display, Qt::LeftButton, {}, QPoint(20, 30));
    QTest::mouseRelease(&display, Qt::LeftButton, {}, QPoint(20, 30));
    EXPECT_EQ(start.count() + end.count(), 0);
    display.editingEnabled = true;
    QTest::mousePress(&display, Qt::LeftButton, {}, QPoint(20, 30));
    QTest::mouseRelease(&display, Qt::LeftButton, {}, QPoint(20, 30));
    EXPECT_EQ(start.count(), 1);
    EXPECT_EQ(display.gSelStart, 20);
}

// DrawLoading() is called directly with a chosen percentage, so no worker or file is needed. At 50
// percent the middle is x = 132: the pixel at 100 must be coloured and the one at 200 still white,
// both on the middle row, 38.
TEST(WaveformDisplay, ProgressScreenShowsTheBarAndPercentage)
{
    waveformDisplayClass display;
    display.resize(264, 77);
    display.initDisplay();
    display.loaded = 50;
    display.DrawLoading();
    EXPECT_EQ(display.caption, "Creating waveform: 50% complete...");
    const QImage& pic = *display.thePic;
    EXPECT_LT(pic.pixelColor(100, 38).lightness(), 250);
    EXPECT_EQ(pic.pixelColor(200, 38), QColor(Qt::white));
}
