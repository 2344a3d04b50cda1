#pragma once
// What the saving and opening of documents takes from its surroundings: the dialogs and the
// commands of other layers it hands work to. Installed once at start-up (tests install fakes);
// an empty member takes the real dialog or does nothing.
#include <QIcon>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace platform {
class FileChooser;
}

struct DocFilesEnvironment {
    // The save dialog of Save and Save As.
    std::shared_ptr<platform::FileChooser> saveChooser;
    // "Find Sample": an open dialog for WAVE files over the window.
    std::function<std::optional<std::filesystem::path>(QWidget* parent)> chooseSampleFile;
    // The conversion of a file from outside the library into it, planned on the GUI thread (a
    // taken name is asked about there) and carried out by `convert` on a worker.
    struct LibraryConversion {
        // The sheet's line while the file is converted.
        std::string statusText;
        // Writes the library file; its name, or "" when nothing was made. `progress` hears the
        // fraction done and may throw to stop the conversion, which then leaves nothing behind.
        // Empty when there is nothing to convert.
        std::function<std::string(const std::function<void(double)>& progress)> convert;
    };
    std::function<LibraryConversion(const std::filesystem::path&)> importIntoLibrary;
    // The bank import command: its open dialog and the two import windows.
    std::function<std::optional<std::filesystem::path>()> chooseBankFile;
    std::function<void(const std::filesystem::path&)> openDLSImport;
    std::function<void(const std::filesystem::path&)> openSF2Import;
    // The pictures of unused and used sample rows; none: no pictures.
    struct UsagePictures {
        QIcon unused, used;
    };
    std::function<UsagePictures()> usagePictures;
    // Told each file a document was saved to, for the recent documents.
    std::function<void(const std::filesystem::path& file, QWidget* window)> savedTo;

    static DocFilesEnvironment& current();
};
