#pragma once
// Alerts as QMessageBox: window-modal over the request's parent when one is given, otherwise
// application-modal. Callable from any thread (the box is shown on the GUI thread).
#include "engine/platform/alertpresenter.h"

namespace platformqt {

class QtAlertPresenter final : public platform::AlertPresenter {
public:
    platform::AlertAnswer showAlert(const platform::AlertRequest& request) override;
    void showWarning(const std::string& text, platform::WindowHandle parent) override;
    void beep() override;
};

}
