#pragma once
// Whether a window's toolbars are shown, and showing or hiding them. A window without toolbars
// answers false and ignores the assignment.
class QWidget;

namespace WindowManager {

// Both throw NilObjectException for a missing window.
bool ToolbarVisible(const QWidget* window);
void setToolbarVisible(QWidget* window, bool visible);

// The document window's rules for small screens, with the screen width passed in:
// when the window opens or leaves the sample editor, a screen narrower than 801 pixels hides a
// shown toolbar (read first); opening the sample editor on a screen of 800 pixels or less hides
// it without reading. True when the toolbar was told to hide.
bool hideToolbarIfShownOnNarrowScreen(QWidget* window, int screenWidth);
bool hideToolbarForEditorOnNarrowScreen(QWidget* window, int screenWidth);

// The width of the main screen (0 when there is none).
int mainScreenWidth();

}
