/*
 * Finds the toolbars among a window's children, reads or sets their visibility, and applies the
 * narrow-screen rules on top of that.
 */
#include "gui/controls/windowmanager.h"

#include "engine/core/exceptions.h"

#include <QToolBar>
#include <QWidget>

namespace WindowManager {

bool ToolbarVisible(const QWidget* window)
{
    if (!window)
        throw NilObjectException("WindowManager.ToolbarVisible");
    const auto bars = window->findChildren<QToolBar*>();
    // isHidden is used because isVisible would also be false for a toolbar whose window is not
    // shown yet.
    for (const QToolBar* bar : bars)
        if (!bar->isHidden())
            return true;
    return false;
}

void setToolbarVisible(QWidget* window, bool visible)
{
    if (!window)
        throw NilObjectException("WindowManager.ToolbarVisible");
    const auto bars = window->findChildren<QToolBar*>();
    for (QToolBar* bar : bars)
        bar->setVisible(visible);
}

}

#include <QGuiApplication>
#include <QScreen>

namespace WindowManager {

bool hideToolbarIfShownOnNarrowScreen(QWidget* window, int screenWidth)
{
    // The width is tested first, so a null window throws only on a narrow screen.
    if (screenWidth >= 801 || !ToolbarVisible(window))
        return false;
    setToolbarVisible(window, false);
    return true;
}

bool hideToolbarForEditorOnNarrowScreen(QWidget* window, int screenWidth)
{
    if (screenWidth > 800)
        return false;
    setToolbarVisible(window, false);
    return true;
}

int mainScreenWidth()
{
    // Without a screen the result is 0, which both rules above treat as narrow.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

}
