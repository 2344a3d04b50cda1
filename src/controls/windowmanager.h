#pragma once
// Whether a window's toolbars are shown, and showing or hiding them. A window without toolbars
// answers false and ignores the assignment.
class QWidget;

namespace WindowManager {

// Throws NilObjectException for a missing window.
bool ToolbarVisible(const QWidget* window);
void setToolbarVisible(QWidget* window, bool visible);

}
