#pragma once
// The design values a page's form keeps as named values beside Qt's own properties: text sizes
// and weights, the text fields' input masks, and the values of the program's custom controls
// (sliders, keyboards, switches, the waveform display, the loop fields, the segmented control).
// apply() hands them to every control under a page once its form is set up; it raises no event.
#include <QString>

class QWidget;

namespace designvalues {

void apply(QWidget* root);

// A text field mask of digits ("#" or "9") and at most one ".", as a pattern for the text
// being typed: "#9.###" allows up to two digits, a point and up to three decimals; "##9" up to
// three digits, and decimals as far as the program's own three.
QString maskPattern(const QString& mask);

}
