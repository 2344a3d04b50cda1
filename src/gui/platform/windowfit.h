#pragma once
// Windows are laid out at fixed design positions and sizes. The platform's fonts are wider than
// the ones those sizes were drawn for, and its screens may be smaller, so every window passes
// through here once as it opens: each caption that would be cut widens its control (what follows
// on the same row moves along, frames and the window grow with it), and the window is brought
// inside the screen's available area.
#include <QRect>

class QHeaderView;
class QObject;
class QWidget;

namespace windowfit {

// Pixels by which the caption of a label, check box, radio button, push button or group box is
// wider than the control (for a word-wrapped label: taller); 0 when it fits or has no caption.
int overflow(const QWidget* control);

// Widens the controls of `window` whose captions do not fit, keeping the designed geometry as the
// minimum, and grows the window (its fixed size too) by what its content grew; then lengthens
// word-wrapped labels whose text needs more lines the same way, and widens cut list headings.
void fitToText(QWidget* window);

// The width a list heading needs to show its whole text.
int headingWidth(const QHeaderView* header, int section);

// Widens every shown column narrower than its heading, taking the room from the widest column.
void fitHeadings(QHeaderView* header);

// `frame` moved and, when larger, shrunk so it lies inside `available`.
QRect insideArea(QRect frame, QRect available);

// Brings the window, with an allowance for its title bar while the window manager has not yet
// framed it, inside the available geometry of its screen.
void keepOnScreen(QWidget* window);

// From now on every window is fitted to its text and kept on the screen each time it is shown,
// for as long as `owner` lives.
void installForEveryWindow(QObject* owner);

}
