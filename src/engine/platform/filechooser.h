#pragma once
// The save dialog through which the user names a file the program is about to write. The Qt
// implementation shows a window-modal QFileDialog; the fake answers from a script and records
// what was asked. Called on the GUI thread only.
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/windowhandle.h"

namespace platform {

struct SaveFileRequest {
    std::string title;
    std::string suggestedName;
    // Where the dialog opens; empty leaves the choice to the platform.
    std::filesystem::path initialFolder;
    WindowHandle parent;
    // The kinds offered, each "Label (*.ext …)", the first one chosen; none offers every file.
    std::vector<std::string> nameFilters;
    // Without its dot; added to a chosen name that has no extension. Empty adds nothing.
    std::string defaultSuffix;
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The file the user chose, or nothing when the dialog was cancelled.
    virtual std::optional<std::filesystem::path> chooseSaveFile(const SaveFileRequest& request) = 0;
};

class FakeFileChooser final : public FileChooser {
public:
    std::optional<std::filesystem::path> chooseSaveFile(const SaveFileRequest& request) override
    {
        requests.push_back(request);
        if (answers.empty())
            return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }

    // Answers for the next dialogs, first one first; nothing (cancel) once they are used up.
    std::deque<std::optional<std::filesystem::path>> answers;
    std::vector<SaveFileRequest> requests;
};

}
