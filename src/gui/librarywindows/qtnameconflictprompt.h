#pragma once
// platform::NameConflictPrompt shown as a LibNameConflictDialog (window-modal over the active
// window when there is one). Callable from any thread.
#include "engine/platform/nameconflictprompt.h"

namespace librarywindows {

class QtNameConflictPrompt final : public platform::NameConflictPrompt {
public:
    std::optional<std::string> ask(const std::string& proposed,
                                   const std::function<bool(const std::string&)>& isTaken) override;
};

}
