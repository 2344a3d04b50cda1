#pragma once
// The save dialog as a QFileDialog, window-modal over the request's parent when one is given.
#include "engine/platform/filechooser.h"

namespace platformqt {

class QtFileChooser final : public platform::FileChooser {
public:
    std::optional<std::filesystem::path> chooseSaveFile(const platform::SaveFileRequest& request) override;
};

}
