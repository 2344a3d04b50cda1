/*
 * Connects the envelope model to a Qt widget. The first show opens the view, which sets up the
 * handles at the present size and loads their pictures; until then mouse presses and painting are
 * ignored. Mouse events go to the model, which reaches back through the hooks to read the time
 * span, write the owner's fields and ask for a repaint. Painting draws the waveform, the quarter
 * marks, the envelope lines, the handles and the time labels, and may also move handles that sit
 * too close together.
 */
#include "gui/controls/envelopeview.h"

#include "engine/core/numbertext.h"
#include "gui/controls/bundlepictures.h"
#include "gui/controls/superslider.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

EnvelopeView::EnvelopeView(QWidget* parent) : QWidget(parent)
{
    resize(264, 77);
}

void EnvelopeView::open()
{
    // Later shows must not run Init again, as that would put the handles back at their starting
    // places.
    if (m_open)
        return;
    m_open = true;
    Init();
    static const char* const names[5] = {"hdl_orange_dn.png", "hdl_blue_dn.png", "hdl_pink_dn.png", "hdl_green_dn.png",
                                         "hdl_purple_dn.png"};
    for (int i = 0; i < 5; ++i)
        handlePic[i] = bundlePicture(names[i]);
    emit Open();
}

void EnvelopeView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    open();
}

double EnvelopeView::timeSpan() const
{
    // The slider, when set, takes precedence over resolution, which serves only as the fallback.
    if (myResolutionSlider)
        return spanSeconds(myResolutionSlider->value);
    return resolution;
}

std::string EnvelopeView::fieldText(int i) const
{
    if (QLineEdit* field = ADSRField[i])
        return field->text().toStdString();
    return {};
}

void EnvelopeView::writeField(int i, const std::string& text)
{
    if (QLineEdit* field = ADSRField[i])
        field->setText(QString::fromStdString(text));
}

void EnvelopeView::mousePressEvent(QMouseEvent* event)
{
    if (!m_open || event->button() != Qt::LeftButton)
        return;
    const QPoint pt = event->position().toPoint();
    // The model raises MouseDown only for a press that misses the handles. Such a press starts no
    // drag, so its release raises no MouseUp.
    m_dragging = mouseDown(pt.x(), pt.y());
}

void EnvelopeView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const QPoint pt = event->position().toPoint();
    mouseDrag(pt.x(), pt.y(), width(), height());
}

void EnvelopeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    const QPoint pt = event->position().toPoint();
    mouseUp(pt.x(), pt.y());
}

void EnvelopeView::paintEvent(QPaintEvent*)
{
    if (!m_open)
        return;
    const int w = width();
    const int h = height();
    QPainter p(this);

    p.fillRect(0, 0, w - 1, h - 1, type == 0 ? QColor(255, 255, 255) : QColor(251, 255, 236));
    p.setPen(QColor(200, 200, 200));
    p.drawRect(0, 0, w - 2, h - 2);

    const bool haveWave = wavePicture && !wavePicture->isNull() && sampleRate > 0;
    if (haveWave) {
        seconds = double(numSampleFrames) / sampleRate;
        const int pw = wavePicture->width();
        const int ph = wavePicture->height();
        const double share = resolution > 0 ? seconds / resolution : 0.0;
        // The part of the picture that fills the time span: 1 second of sound in a span of 4 takes
        // a quarter, so 200 columns of an 800-pixel picture. The cap keeps the rounded number
        // within int.
        const int sw = static_cast<int>(std::lround(std::min(pw * share, 1.0e6)));
        if (sw > 0 && w - handleAttack.x > 0)
            p.drawImage(QRect(handleAttack.x, 0, w - handleAttack.x, h), *wavePicture, QRect(0, 0, sw, ph));
    }
    // The two translucent white layers fade what lies beneath. The copy of the wave at the attack
    // lies under both and keeps about 12 percent of its strength; the one at the delay lies under
    // the second only and keeps about 20.
    p.fillRect(0, 0, w, h, QColor(255, 255, 255, 105));
    if (haveWave && w - handleDelay.x > 0)
        p.drawImage(QRect(handleDelay.x, 0, w - handleDelay.x, h), *wavePicture);
    p.fillRect(0, 0, w, h, QColor(255, 255, 255, 205));

    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.setBrush(Qt::NoBrush);
    for (int k = 1; k <= 4; ++k) {
        const int qk = static_cast<int>(std::lround(k * (w - 1) / 4.0));
        // The rectangles all start at the left edge, so only their right sides differ and act as
        // quarter marks: at w = 264 they fall at x = 65, 131, 196 and 262.
        p.drawRect(0, 0, qk - 1, h - 2);
    }

    p.setRenderHint(QPainter::Antialiasing);
    // Offset 4 is the middle pixel of a 9-pixel handle.
    auto centre = [](const EnvelopeHandle& hd) { return QPointF(hd.x + 4, hd.y + 4); };
    auto segment = [&](QPointF a, QPointF b, QColor c) {
        p.setPen(QPen(c, 4, Qt::SolidLine, Qt::SquareCap));
        p.drawLine(a, b);
    };
    const bool adsr = adsronly();
    if (!adsr) {
        segment(QPointF(0, handleDelay.y + 4), QPointF(handleDelay.x, handleDelay.y + 4), QColor(255, 204, 51));
    } else {
        segment(QPointF(handleAttack.x + 4, h - 4), QPointF(0, h - 4), QColor(255, 204, 51));
        segment(QPointF(handleAttack.x + 4, h - 4), centre(handleAttack), QColor(255, 204, 51));
    }
    if (!adsr) {
        segment(centre(handleDelay), centre(handleAttack), QColor(0, 0, 255));
        segment(centre(handleAttack), centre(handleHold), QColor(247, 108, 255));
    }
    segment(centre(handleHold), centre(handleDecay), QColor(0, 170, 0));
    segment(centre(handleDecay), centre(handleRelease), adsr ? QColor(0, 0, 255) : QColor(255, 128, 0));
    segment(centre(handleRelease), QPointF(w - 5, h - 1), QColor(133, 42, 198));
    p.setRenderHint(QPainter::Antialiasing, false);

    auto drawHandle = [&](int i, const EnvelopeHandle& hd) {
        if (handlePic[i])
            p.drawImage(hd.x, hd.y, *handlePic[i]);
    };
    if (!adsr)
        drawHandle(0, handleDelay);
    drawHandle(1, handleAttack);
    // Keeps the handles at least 6 pixels apart, working from left to right because each push can
    // cause the next: attack 100, hold 102, decay 103 and release 104 become 100, 106, 112 and
    // 118. The model's own handles are changed, so later hit tests and drags start from these
    // places.
    if (handleHold.x < handleAttack.x + 6)
        handleHold.x = handleAttack.x + 6;
    drawHandle(2, handleHold);
    if (handleDecay.x < handleHold.x + 6)
        handleDecay.x = handleHold.x + 6;
    drawHandle(3, handleDecay);
    if (handleRelease.x < handleDecay.x + 6)
        handleRelease.x = handleDecay.x + 6;
    drawHandle(4, handleRelease);

    const double S = myResolutionSlider ? spanSeconds(myResolutionSlider->value) : resolution;
    QFont f = font();
    f.setPointSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    const QFontMetrics fm(f);
    for (int k = 1; k <= 3; ++k) {
        const QString label = QString::fromStdString(Format(S / 4.0 * k, "#.00"));
        // Right-aligns each label to end 2 pixels before its quarter mark.
        const int x = static_cast<int>(std::lround(k * (w - 1) / 4.0 - fm.horizontalAdvance(label) - 2));
        p.drawText(x, h - 3, label);
    }
}
