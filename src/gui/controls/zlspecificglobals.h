#pragma once
// The eight key pictures that carry the preference colours, made in advance so that painting a
// key never tints anything.
#include "gui/controls/picture.h"

#include <QColor>

namespace ZLSpecificGlobals {

extern Picture blackKeySelectedPicture;
extern Picture blackKeyBasePicture;
extern Picture blackKeyBasePressedPicture;
extern Picture blackKeyBaseSelectedPicture;
extern Picture whiteKeySelectedPicture;
extern Picture whiteKeyBasePicture;
extern Picture whiteKeyBasePressedPicture;
extern Picture whiteKeyBaseSelectedPicture;

// Replaces all eight pictures: selected black key fill, selected white key fill, base dot.
void InitKeyPictures(QColor blackKeySelColor, QColor whiteKeySelColor, QColor baseKeyColor);

// The preference defaults: 121,121,221; 187,187,255; 255,0,0.
QColor defaultBlackKeySelColor();
QColor defaultWhiteKeySelColor();
QColor defaultBaseKeyColor();

}
