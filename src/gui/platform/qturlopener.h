#pragma once
// Opens URLs with the desktop's handler (QDesktopServices); never through a shell.
#include "engine/platform/urlopener.h"

namespace platformqt {

class QtUrlOpener final : public platform::UrlOpener {
public:
    bool openUrl(const std::string& url) override;
};

}
