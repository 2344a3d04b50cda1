#pragma once
// A bank build front end for tests below the Build window: it answers the save dialog through a
// (fake) file chooser and shows refusals and warnings through the installed alert presenter, so a
// test sees what the user would.
#include "engine/core/alerts.h"
#include "engine/core/bankbuildstart.h"
#include "engine/platform/filechooser.h"

namespace testsupport {

class ChooserFrontEnd final : public BankBuildFrontEnd {
public:
    explicit ChooserFrontEnd(platform::FileChooser& chooser) : m_chooser(chooser) {}

    void refuse(const std::string& message) override { VNAlert("Stop", message, "", "", "OK", "", true, true); }
    std::optional<std::filesystem::path> chooseDestination(const BankDestinationQuestion& question) override
    {
        return m_chooser.chooseSaveFile({question.title, question.suggestedName, question.initialFolder, {}, {}, {}});
    }
    void fileInUse(const std::string& message) override { WarningBox(message); }

private:
    platform::FileChooser& m_chooser;
};

}
