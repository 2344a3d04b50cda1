#pragma once
// The program's artwork. Every picture is drawn by our own code the first time it is asked
// for and then shared for the whole run; the names are the file names the rest of the program
// knows them by ("White Key.pct", "hdl_blue_dn.png", ...).
#include "gui/controls/picture.h"

#include <QCursor>
#include <memory>
#include <string>

Picture WhiteKey();
Picture WhiteKeyPress();
Picture BlackKey();
Picture BlackKeyPress();
Picture tri1();
Picture tri2();
Picture tri4();
Picture sampleDragPic();
Picture instPic();
Picture unusedInstPic();
Picture InstDropHiLite();
Picture ZelvarachordSplash();

// Loop marker cursors of the waveform display (start marker, end marker).
std::shared_ptr<QCursor> SelStartMCursor();
std::shared_ptr<QCursor> SelEndMCursor();

// The artwork known by a resource file name, or nothing for an unknown name. The same name
// always gives the same picture object. Any thread may ask; a picture being drawn for one thread
// is waited for by the others.
Picture bundlePicture(const std::string& fileName);

// Draws every picture a window may show at once (all but the splash picture), so that a window
// opened later finds them drawn. Meant for a helper thread at start-up; needs the GUI application
// object, for the fonts of the pictures' marks.
void drawWindowArtwork();

namespace PNGu {
// Opens a PNG file with its transparency; nothing when the file can't be read.
Picture OpenAsPictureWithMask(const std::string& path, float gamma = 0.0f);
}
