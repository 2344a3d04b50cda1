/*
 * Shows a waveform with a selection band whose ends the mouse can move. Three pictures are
 * involved: waveformPic takes the rendering, thePic holds its faded copy or a caption screen, and
 * theSelPic is the band. startDrawing launches the rendering and its Finished handler fills the
 * picture; DrawMe then builds the other two and paintEvent puts them on screen. A changed
 * selection therefore needs DrawMe, not just a repaint.
 */
#include "gui/controls/waveformdisplayclass.h"

#include "engine/core/vnglobals.h"
#include "gui/controls/bundlepictures.h"
#include "gui/controls/controlspreferences.h"
#include "gui/controls/keylabelowner.h"
#include "gui/controls/waveformdrawingclass.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

waveformDisplayClass::waveformDisplayClass(QWidget* parent) : QWidget(parent)
{
    VNLogAction("waveformDisplayClass Method: InitProperties");
    QWidget::resize(264, 77);
    gSelStart = 0;
    gSelEnd = width();
    // Delivers moves with no button held, which the choice of cursor in mouseMoveEvent needs.
    setMouseTracking(true);
}

void waveformDisplayClass::initDisplay()
{
    if (thePic)
        return;
    // A QImage with a side of 0 is null and cannot be painted on, hence at least 1 by 1.
    thePic = std::make_shared<QImage>(std::max(1, width()), std::max(1, height()), QImage::Format_ARGB32_Premultiplied);
    thePic->fill(Qt::white);
    setLastWidth(width());
    caption = "Loading";
}

void waveformDisplayClass::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!thePic) {
        VNLogAction("waveformDisplayClass Event: Open");
        initDisplay();
    }
}

void waveformDisplayClass::SetSelectionExternal(double totalFrames, double loopStart, double loopEnd)
{
    VNLogAction("waveformDisplayClass Method: SetSelectionExternal");
    WaveformMarkerModel::SetSelectionExternal(totalFrames, loopStart, loopEnd, width(), waveformPic != nullptr);
}

void waveformDisplayClass::DrawMe()
{
    VNLogAction("waveformDisplayClass Method: DrawMe");
    if (!thePic)
        initDisplay();
    const int W = width();
    const int H = height();
    if (gSelEnd >= W)
        gSelEnd = W;
    // Without a waveform the pictures stay as they are and only a repaint is asked for.
    if (waveformPic) {
        const ControlsPreferences prefs = controlspreferences::current().value_or(ControlsPreferences{});
        // An empty or reversed selection still gets a band 1 pixel wide: 40 to 40 gives max(0, 1)
        // = 1.
        const int bandWidth = std::max(gSelEnd - gSelStart, 1);
        auto band = std::make_shared<QImage>(bandWidth, std::max(1, H), QImage::Format_ARGB32_Premultiplied);
        band->fill(Qt::transparent);
        {
            QPainter bp(band.get());
            QColor fill = prefs.whiteKeySelColor;
            QColor outline = prefs.blackKeySelColor;
            fill.setAlpha(155);
            outline.setAlpha(155);
            bp.fillRect(band->rect(), fill);
            // Replaces the fill under the outline instead of blending with it; blended, the two
            // alphas of 155 would add up to about 216.
            bp.setCompositionMode(QPainter::CompositionMode_Source);
            bp.setPen(outline);
            bp.drawRect(0, 0, bandWidth - 1, H - 1);
        }
        theSelPic = band;
        QPainter p(thePic.get());
        p.drawImage(QRect(0, 0, thePic->width(), thePic->height()), *waveformPic);
        // The veil goes on thePic, which is redrawn from waveformPic each time; waveformPic itself
        // stays unfaded.
        p.fillRect(thePic->rect(), QColor(255, 255, 255, 105));
    }
    BlitPic();
}

void waveformDisplayClass::BlitPic()
{
    VNLogAction("waveformDisplayClass Method: BlitPic");
    update();
}

void waveformDisplayClass::drawScreen(bool withBar)
{
    if (!thePic)
        initDisplay();
    const int W = thePic->width();
    const int H = thePic->height();
    QPainter p(thePic.get());
    p.fillRect(0, 0, W, H, Qt::white);
    if (withBar) {
        // The bar grows in proportion to the progress: W = 264 and loaded = 25 give 264 / 4 = 66.
        // A loaded of 0 is kept apart because it would divide by zero.
        const int end = loaded > 0 ? static_cast<int>(W / (100.0 / loaded)) : 1;
        p.setPen(QPen(QColor(180, 180, 180), 4));
        p.drawLine(1, H / 2, end, H / 2);
        caption = "Creating waveform: " + std::to_string(loaded) + "% complete...";
    }
    p.setPen(QColor(120, 120, 120));
    p.drawText(15, static_cast<int>(H / 2.25), QString::fromStdString(caption));
    p.end();
    BlitPic();
}

void waveformDisplayClass::DrawCaption()
{
    VNLogAction("waveformDisplayClass Method: DrawCaption");
    drawScreen(false);
}

void waveformDisplayClass::DrawLoading()
{
    VNLogAction("waveformDisplayClass Method: DrawLoading");
    drawScreen(true);
}

void waveformDisplayClass::ResizePic()
{
    VNLogAction("waveformDisplayClass Method: ResizePic");
    rescale(width());
    // The display picture follows the control's size.
    if (thePic && thePic->size() != size()) {
        // A QImage cannot change size in place, so a new one is made. waveformPic keeps the size
        // it was rendered at, and DrawMe stretches it to fit.
        thePic =
            std::make_shared<QImage>(std::max(1, width()), std::max(1, height()), QImage::Format_ARGB32_Premultiplied);
        thePic->fill(Qt::white);
    }
    DrawMe();
}

void waveformDisplayClass::CreateTheWaveform(const std::filesystem::path& file)
{
    VNLogAction("waveformDisplayClass Method: CreateTheWaveform");
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec))
        return;
    caption = "Creating waveform...";
    DrawCaption();
    // A null thisWidow, or one that is no KeyLabelOwner, gives a null owner, and the label steps
    // are skipped.
    auto* owner = dynamic_cast<KeyLabelOwner*>(thisWidow.data());
    if (QLabel* label = owner ? owner->KeyLabel(0) : nullptr) {
        label->move(1600, label->y());
        label->clear();
    }
    startDrawing(file);
    if (QLabel* label = owner ? owner->KeyLabel(0) : nullptr) {
        if (QLabel* next = owner->KeyLabel(1))
            label->move(next->x(), label->y());
        label->setVisible(true);
    }
}

void waveformDisplayClass::startDrawing(const std::filesystem::path& file)
{
    // A child of the display: closing the display stops the rendering and waits for it.
    auto* drawing = new waveFormDrawingClass(this);
    drawing->drawWaveOnFinish = drawWaveOnFinish;
    drawing->savePicture = savePicture;
    drawing->DrawLoadingprogess = drawLoadingProgress;
    drawing->theFile = file;
    drawing->waveDisplay = this;
    drawing->thisWidow = thisWidow;
    auto pic =
        std::make_shared<QImage>(std::max(1, width()), std::max(1, height()), QImage::Format_ARGB32_Premultiplied);
    // A failed allocation gives a null image. Leaving here, before waveformPic is replaced, keeps
    // the earlier waveform.
    if (pic->isNull()) {
        delete drawing;
        return;
    }
    pic->fill(Qt::white);
    waveformPic = pic;
    drawing->thePic = pic;
    loaded = 0;
    // Copied now, so a change to the flags during the rendering does not affect how this drawing
    // finishes.
    const bool redraw = drawWaveOnFinish;
    const bool saved = savePicture;
    const QPointer<QWidget> window = drawing->thisWidow;
    connect(drawing, &waveFormDrawingClass::Progress, this, [this](int percent) {
        // loaded only rises while a drawing runs, so a repeated percentage redraws nothing.
        if (loaded < percent) {
            loaded = percent;
            DrawLoading();
        }
    });
    // pic is captured, so this handler writes to the picture made for its own drawing even if a
    // later call has replaced waveformPic. On failure no picture, factor or amplitudes are taken
    // over, yet the repaints asked for still run. window turns null if that widget is destroyed
    // meanwhile.
    connect(drawing, &waveFormDrawingClass::Finished, this,
            [this, pic, redraw, saved, window](bool ok, const QImage& picture, const std::vector<int32_t>& amplitudes,
                                               double factor) {
                if (ok) {
                    *pic = picture;
                    myFactor = factor;
                    sampleAmplitudes.insert(sampleAmplitudes.end(), amplitudes.begin(), amplitudes.end());
                    loaded = 100;
                    caption.clear();
                }
                if (saved && window)
                    window->repaint();
                if (redraw) {
                    DrawMe();
                    if (window)
                        window->repaint();
                }
            });
    m_drawing = drawing;
    // Started last, once the handlers are connected, so that no signal is missed.
    drawing->start();
}

void waveformDisplayClass::waitForDrawing()
{
    // m_drawing holds the drawing started last; an earlier one is not waited for.
    if (m_drawing)
        m_drawing->wait();
}

void waveformDisplayClass::LoadWaveformData(const std::filesystem::path& file)
{
    VNLogAction("waveformDisplayClass Method: CreateTheWaveform");
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec))
        return;
    waveFormDrawingClass drawing;
    drawing.DrawLoadingprogess = drawLoadingProgress;
    drawing.theFile = file;
    drawing.waveDisplay = this;
    // Needs the picture of an earlier rendering; without one no data is generated.
    if (waveformPic) {
        drawing.thisWidow = thisWidow;
        drawing.thePic = waveformPic;
        drawing.GenerateWaveformData();
    }
}

void waveformDisplayClass::paintEvent(QPaintEvent*)
{
    VNLogAction("waveformDisplayClass Event: Paint");
    VNLogAction("waveformDisplayClass Method: BlitPic");
    // theSelPic exists only after DrawMe has run with a waveform, so until then nothing is painted
    // here.
    if (!thePic || !theSelPic)
        return;
    QPainter p(this);
    p.drawImage(rect(), *thePic);
    p.setPen(QColor(200, 200, 200));
    p.drawRect(0, 0, width() - 1, height() - 1);
    // Drawn last, over both waveform and frame. Its width dates from the last DrawMe.
    p.drawImage(gSelStart, 0, *theSelPic);
}

void waveformDisplayClass::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    VNLogAction("waveformDisplayClass Event: MouseEnter");
    mouseWithin = true;
}

void waveformDisplayClass::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    VNLogAction("waveformDisplayClass Event: MouseExit");
    if (editingEnabled)
        unsetCursor();
    mouseWithin = false;
}

void waveformDisplayClass::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    if (m_pressed) {
        VNLogAction("waveformDisplayClass Event: MouseDrag");
        WaveformMarkerModel::drag(x, width());
        DrawMe();
        return;
    }
    VNLogAction("waveformDisplayClass Event: MouseMove");
    if (!editingEnabled)
        return;
    const bool start = chooseMarker(x);
    // When no cursor is available for the marker, the present one stays.
    if (auto cursor = start ? SelStartMCursor() : SelEndMCursor())
        setCursor(*cursor);
}

void waveformDisplayClass::mousePressEvent(QMouseEvent* event)
{
    VNLogAction("waveformDisplayClass Event: MouseDown");
    if (!editingEnabled || event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    const int x = event->position().toPoint().x();
    // The marker the pointer is nearer to, as the last move over the control chose it.
    chooseMarker(x);
    WaveformMarkerModel::press(x, width());
    DrawMe();
}

void waveformDisplayClass::mouseReleaseEvent(QMouseEvent* event)
{
    // editingEnabled is not checked, so a drag still ends if editing was switched off during it.
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
}
