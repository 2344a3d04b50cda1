/*
 * Builds the coloured piano key pictures by painting a selection fill, a base dot or both over the
 * plain key images. InitKeyPictures fills the shared globals through tinted, and painting code
 * then just picks one of them.
 */
#include "gui/controls/zlspecificglobals.h"

#include "engine/core/vnglobals.h"
#include "gui/controls/bundlepictures.h"

#include <QPainter>

namespace ZLSpecificGlobals {

// These stay empty until InitKeyPictures has run.
Picture blackKeySelectedPicture;
Picture blackKeyBasePicture;
Picture blackKeyBasePressedPicture;
Picture blackKeyBaseSelectedPicture;
Picture whiteKeySelectedPicture;
Picture whiteKeyBasePicture;
Picture whiteKeyBasePressedPicture;
Picture whiteKeyBaseSelectedPicture;

QColor defaultBlackKeySelColor()
{
    return QColor(121, 121, 221);
}
QColor defaultWhiteKeySelColor()
{
    return QColor(187, 187, 255);
}
QColor defaultBaseKeyColor()
{
    return QColor(255, 0, 0);
}

namespace {

struct Mark {
    bool selection;
    bool dot;
};

// Solid marks without blending: the colours land exactly as given.
Picture tinted(const Picture& source, bool black, Mark mark, QColor sel, QColor dot)
{
    const int w = black ? 8 : 16;
    const int h = black ? 52 : 88;
    auto pic = std::make_shared<QImage>(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared first; without a source picture the
    // marks stand on a transparent ground.
    pic->fill(Qt::transparent);
    QPainter p(pic.get());
    if (source)
        p.drawImage(0, 0, *source);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // The fill leaves the key's rim visible: two pixels at the sides and bottom of a black key,
    // one on a white key.
    if (mark.selection) {
        if (black)
            p.fillRect(2, 0, 4, 50, sel);
        else
            p.fillRect(1, 0, 14, 87, sel);
    }
    // The dot is painted after the fill, which covers the same rows (80 to 84 on a white key) and
    // would hide it.
    if (mark.dot) {
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        if (black)
            p.drawEllipse(QRect(2, 46, 4, 4));
        else
            p.drawEllipse(QRect(5, 80, 5, 5));
    }
    return pic;
}

}

void InitKeyPictures(QColor blackKeySelColor, QColor whiteKeySelColor, QColor baseKeyColor)
{
    VNLogAction("ZLSpecificGlobals Method: InitKeyPictures");
    // Each call makes new images, so a Picture copied earlier keeps the old colours until it is
    // fetched again.
    const QColor b = blackKeySelColor, w = whiteKeySelColor, d = baseKeyColor;
    blackKeySelectedPicture = tinted(BlackKey(), true, {true, false}, b, d);
    blackKeyBasePicture = tinted(BlackKey(), true, {false, true}, b, d);
    blackKeyBasePressedPicture = tinted(BlackKeyPress(), true, {false, true}, b, d);
    blackKeyBaseSelectedPicture = tinted(BlackKey(), true, {true, true}, b, d);
    whiteKeySelectedPicture = tinted(WhiteKey(), false, {true, false}, w, d);
    whiteKeyBasePicture = tinted(WhiteKey(), false, {false, true}, w, d);
    whiteKeyBasePressedPicture = tinted(WhiteKeyPress(), false, {false, true}, w, d);
    whiteKeyBaseSelectedPicture = tinted(WhiteKey(), false, {true, true}, w, d);
}

}
