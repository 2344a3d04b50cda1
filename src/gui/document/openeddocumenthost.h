#pragma once
// What an opened document's reader asked of the window side, carried out once the document's
// window is up: its alerts over the window, the recent documents, and the two checks that follow
// an open: samples whose library file is missing (find or remove each), then the pictures of the
// samples and instruments in use.
#include "engine/document/documenthost.h"

#include <filesystem>
#include <string>

class DocFilesHost;

class OpenedDocumentHost : public DocumentHost {
public:
    explicit OpenedDocumentHost(DocFilesHost& window) : w(window) {}

    void alert(platform::AlertIcon icon, const std::string& message, bool beep) override;
    void addToRecentItemsMenu(const std::filesystem::path& file) override;
    void handleRecentMenuItems(const std::filesystem::path& file) override;
    void checkForExistingSampleFiles(Document& document) override;
    void checkForUnusedSamples(Document& document) override;

    // Asks about one missing sample until it is found or removed.
    void HandleMissingSample(const std::filesystem::path& file, const std::string& guid);
    // A file from outside the library converted into it; its library name, or empty.
    std::string ManuallyImportFile(const std::filesystem::path& file);
    // True when every sample is used and every instrument holds a sample.
    bool CheckForUnusedSamples();

private:
    DocFilesHost& w;
};
