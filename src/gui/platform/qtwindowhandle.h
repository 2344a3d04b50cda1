#pragma once
// Turns a widget into the platform's window handle and back. Only this layer looks inside one.
#include <QWidget>

#include "engine/platform/windowhandle.h"

namespace platformqt {

class WindowHandleAccess {
public:
    static platform::WindowHandle make(QWidget* widget) { return platform::WindowHandle(widget); }
    static QWidget* widget(platform::WindowHandle handle) { return static_cast<QWidget*>(handle.m_window); }
};

inline platform::WindowHandle windowHandle(QWidget* widget)
{
    return WindowHandleAccess::make(widget ? widget->window() : nullptr);
}

inline QWidget* widgetOf(platform::WindowHandle handle)
{
    return WindowHandleAccess::widget(handle);
}

}
