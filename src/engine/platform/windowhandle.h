#pragma once
// Names a top-level window for code below the GUI layers, so that a dialog or alert made on its
// behalf is modal over it. Only the Qt layer makes a handle from a widget and reads the widget
// back (platformqt::windowHandle, platformqt::widgetOf); every other layer only passes it on.
namespace platformqt {
class WindowHandleAccess;
}

namespace platform {

class WindowHandle {
public:
    constexpr WindowHandle() = default;

    explicit operator bool() const { return m_window != nullptr; }
    friend bool operator==(const WindowHandle&, const WindowHandle&) = default;

private:
    friend class platformqt::WindowHandleAccess;
    explicit constexpr WindowHandle(void* window) : m_window(window) {}

    void* m_window = nullptr;
};

}
