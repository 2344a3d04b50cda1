#pragma once
// The Build window's side of a bank build start: the save dialog over the window, a stop alert
// when the bank can't be built and a warning when the chosen file is in use.
#include "engine/core/bankbuildstart.h"
#include "engine/platform/windowhandle.h"

namespace platform {
class FileChooser;
}

class DialogBuildFrontEnd final : public BankBuildFrontEnd {
public:
    // Without a chooser no file can be chosen: the start ends as if the dialog was cancelled.
    DialogBuildFrontEnd(platform::FileChooser* chooser, platform::WindowHandle parent);

    void refuse(const std::string& message) override;
    std::optional<std::filesystem::path> chooseDestination(const BankDestinationQuestion& question) override;
    void fileInUse(const std::string& message) override;

private:
    platform::FileChooser* m_chooser;
    platform::WindowHandle m_parent;
};
