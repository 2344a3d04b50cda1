#include "controls/windowmanager.h"

#include "core/exceptions.h"

#include <QToolBar>
#include <QWidget>

namespace WindowManager {

bool ToolbarVisible(const QWidget* window)
{
    if (!window)
        throw NilObjectException("WindowManager.ToolbarVisible");
    const auto bars = window->findChildren<QToolBar*>();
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
