/*
 * Keeps the whole keyboard as an image, m_strip, and paints the widget by copying that image. Draw
 * composes it from all keys, while Redraw and DrawVelocityMarkers change parts of it; all three
 * end in showStrip, which marks the image as current and asks for a paint. open has to run before
 * anything else has effect, because painting and mouse handling return early until keysBuilt is
 * set. Mouse events go to the model with widget coordinates, and m_pressActive decides whether a
 * move counts as a drag.
 */
#include "gui/controls/keyboardcanvas.h"

#include "engine/core/vnglobals.h"
#include "gui/controls/bundlepictures.h"
#include "gui/controls/controlspreferences.h"
#include "gui/controls/zlspecificglobals.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {

KeyModifiers modifiersOf(Qt::KeyboardModifiers m)
{
    KeyModifiers mods;
    mods.option = m.testFlag(Qt::AltModifier);
    mods.shift = m.testFlag(Qt::ShiftModifier);
    return mods;
}

}

KeyboardCanvas::KeyboardCanvas(QWidget* parent) : QWidget(parent)
{
    resize(800, 88);
    // Without tracking, Qt sends moves only while a button is held, and the plain mouseMove branch
    // would get no hover moves.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void KeyboardCanvas::open()
{
    if (keysBuilt)
        return;
    // Preferences rebuild the shared pictures even if they exist; the default colours are used
    // only when no selected picture has been made yet. Either way this comes before Draw, which
    // reads those pictures.
    if (auto prefs = controlspreferences::current()) {
        ZLSpecificGlobals::InitKeyPictures(prefs->blackKeySelColor, prefs->whiteKeySelColor, prefs->baseKeyColor);
    } else if (!ZLSpecificGlobals::whiteKeySelectedPicture) {
        ZLSpecificGlobals::InitKeyPictures(ZLSpecificGlobals::defaultBlackKeySelColor(),
                                           ZLSpecificGlobals::defaultWhiteKeySelColor(),
                                           ZLSpecificGlobals::defaultBaseKeyColor());
    }
    buildKeys();
    Draw();
    emit Open();
}

void KeyboardCanvas::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    open();
}

// The plain and pressed pictures come from functions, the other four states from the shared
// globals that InitKeyPictures fills. A null result is allowed: drawKeyPicture then leaves the key
// undrawn.
Picture KeyboardCanvas::pictureFor(const KeyClass& key)
{
    namespace G = ZLSpecificGlobals;
    const bool black = key.keyType == 1;
    switch (key.keyPicture) {
    case KeyPicture::Plain:
        return black ? BlackKey() : WhiteKey();
    case KeyPicture::Pressed:
        return black ? BlackKeyPress() : WhiteKeyPress();
    case KeyPicture::Selected:
        return black ? G::blackKeySelectedPicture : G::whiteKeySelectedPicture;
    case KeyPicture::Base:
        return black ? G::blackKeyBasePicture : G::whiteKeyBasePicture;
    case KeyPicture::BasePressed:
        return black ? G::blackKeyBasePressedPicture : G::whiteKeyBasePressedPicture;
    case KeyPicture::BaseSelected:
        return black ? G::blackKeyBaseSelectedPicture : G::whiteKeyBaseSelectedPicture;
    }
    return nullptr;
}

int KeyboardCanvas::octaveLabelPreference() const
{
    if (auto prefs = controlspreferences::current())
        return prefs->octaveLabel;
    return 2;
}

void KeyboardCanvas::drawKeyPicture(QPainter& p, int key)
{
    const KeyClass& k = theKey[key];
    if (Picture pic = pictureFor(k))
        p.drawImage(k.keyLeft, k.keyTop, *pic);
}

void KeyboardCanvas::drawOctaveLabel(QPainter& p, int key)
{
    const std::string text = octaveLabel(key, octaveLabelPreference());
    if (text.empty())
        return;
    QFont f = font();
    // A point size must be above zero, so an unset or negative displaySize falls back to 9.
    f.setPointSize(displaySize > 0 ? displaySize : 9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    const QFontMetrics fm(f);
    const int ascent = fm.ascent();
    // With an ascent of 8 the baseline lies 13 rows above the strip's bottom; the label "10" is
    // raised to 18 + 5 = 23 rows above it.
    int baseline = kStripHeight - ascent - 5;
    if (text == "10")
        baseline = static_cast<int>(kStripHeight - 2.25 * ascent) - 5;
    const KeyClass& k = theKey[key];
    // Centres on the width of a "C" whatever the text is, so every label starts at the same offset
    // within its key and longer ones run further right.
    const int x = static_cast<int>(k.keyLeft + k.keyWidth / 2.0 - fm.horizontalAdvance(QStringLiteral("C")) / 2.0);
    p.drawText(x, baseline, QString::fromStdString(text));
}

void KeyboardCanvas::composeStrip()
{
    VNLogAction("KeyboardCanvas Method: Draw");
    m_strip = QImage(kStripWidth, kStripHeight, QImage::Format_ARGB32_Premultiplied);
    m_strip.fill(Qt::white);
    if (!keysBuilt)
        return;
    QPainter p(&m_strip);
    // White keys go first because the black keys overlap them; in the other order the white
    // pictures would cover the black ones.
    for (int k = 0; k < kKeyCount; ++k)
        if (!KeyClass::isBlack(k))
            drawKeyPicture(p, k);
    for (int k = 0; k < kKeyCount; ++k) {
        if (KeyClass::isBlack(k))
            drawKeyPicture(p, k);
        if (displayCKeys && k % 12 == 0)
            drawOctaveLabel(p, k);
    }
    // The top line comes last, since the key pictures start at row 0 and would hide it.
    p.setPen(Qt::black);
    p.drawLine(0, 0, kStripWidth, 0);
}

void KeyboardCanvas::Draw()
{
    composeStrip();
    showStrip();
}

// update() only schedules the paint, so the flag is what tells paintEvent that the strip is
// already up to date.
void KeyboardCanvas::showStrip()
{
    m_stripShown = true;
    update();
}

// Changes the existing strip instead of composing it. Key pictures are repainted only in preview
// mode; otherwise just the top line is drawn again.
void KeyboardCanvas::Redraw(int key)
{
    VNLogAction("KeyboardCanvas Method: Redraw");
    if (m_strip.isNull())
        composeStrip();
    QPainter p(&m_strip);
    if (previewMode && keysBuilt) {
        for (int k : redrawOrder(key))
            drawKeyPicture(p, k);
        // The test for key >= 0 matters because a negative multiple of 12 also leaves remainder 0.
        if (displayCKeys && key >= 0 && key % 12 == 0)
            drawOctaveLabel(p, key);
    }
    p.setPen(Qt::black);
    p.drawLine(0, 0, kStripWidth, 0);
    p.end();
    showStrip();
}

// The marks exist only in the strip's pixels, so the next composeStrip removes them.
void KeyboardCanvas::DrawVelocityMarkers(bool blackKey, int pitchClass, const KeyClass& key)
{
    if (blackKey || !displayVelocity || !key.selected || m_strip.isNull())
        return;
    QPainter p(&m_strip);
    // Scales a velocity to a row: 64 in a strip of 88 rows gives row 44, and higher velocities lie
    // further down.
    const int lowRow = static_cast<int>(m_strip.height() * velLow / 128.0);
    const int highRow = static_cast<int>(height() * velHigh / 128.0);
    int from = 0, to = 0;
    bool wide = false;
    // Below row 50 the mark spans the key. Higher up it is shortened beside the black keys: C and
    // F, with one only on their right, end at offset 11, and the other white keys, with one on
    // their left, start at offset 4.
    if (lowRow > 50) {
        wide = true;
        from = key.keyLeft + 1;
        to = key.keyLeft + 14;
    } else if (pitchClass == 0 || pitchClass == 5) {
        from = key.keyLeft + 1;
        to = key.keyLeft + 11;
    } else if (pitchClass == 2 || pitchClass == 4 || pitchClass == 7 || pitchClass == 9 || pitchClass == 11) {
        from = key.keyLeft + 4;
        to = key.keyLeft + 14;
    }
    // A mark: a grey line with a white line under it.
    auto mark = [&](int row) {
        p.setPen(QColor(96, 96, 96));
        p.drawLine(from, row, to, row);
        p.setPen(Qt::white);
        p.drawLine(from, row + 1, to, row + 1);
    };
    mark(lowRow);
    if (highRow > 50 || wide) {
        from = key.keyLeft + 1;
        to = key.keyLeft + 14;
    }
    mark(highRow);
    p.end();
    showStrip();
}

void KeyboardCanvas::paintEvent(QPaintEvent*)
{
    VNLogAction("KeyboardCanvas Event: Paint");
    if (!keysBuilt)
        return;
    // A repaint the keyboard asked for shows the strip as its own drawing left it; any other
    // repaint composes the strip anew.
    if (!m_stripShown || m_strip.isNull())
        composeStrip();
    // The flag is good for one paint, so a later repaint from outside composes the strip from the
    // current key states.
    m_stripShown = false;
    QPainter p(this);
    p.drawImage(scrollPosition, 0, m_strip);
}

void KeyboardCanvas::mousePressEvent(QMouseEvent* event)
{
    if (!keysBuilt || event->button() != Qt::LeftButton)
        return;
    m_pressActive = true;
    const QPoint pt = event->position().toPoint();
    mouseDown(pt.x(), pt.y(), modifiersOf(event->modifiers()));
}

void KeyboardCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!keysBuilt)
        return;
    const QPoint pt = event->position().toPoint();
    // Only a press accepted by mousePressEvent makes moves into drags; the drag also receives the
    // widget's size.
    if (m_pressActive)
        mouseDrag(pt.x(), pt.y(), modifiersOf(event->modifiers()), width(), height());
    else
        mouseMove(pt.x(), pt.y());
}

void KeyboardCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // Requires an accepted left press, so each mouseUp follows a mouseDown.
    if (!keysBuilt || !m_pressActive || event->button() != Qt::LeftButton)
        return;
    m_pressActive = false;
    const QPoint pt = event->position().toPoint();
    mouseUp(pt.x(), pt.y());
}
