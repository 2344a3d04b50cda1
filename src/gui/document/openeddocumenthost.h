#pragma once
// What an opened document's reader asked of the window side, carried out once the document's
// window is up: its alerts over the window, the recent documents, and the two checks that follow
// an open: samples whose library file is missing (find or remove each), then the pictures of the
// samples and instruments in use.
#include "engine/document/documenthost.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class DocFilesHost;

class OpenedDocumentHost : public DocumentHost {
public:
    explicit OpenedDocumentHost(std::shared_ptr<DocFilesHost> window) : m_window(std::move(window)), w(*m_window) {}

    void alert(platform::AlertIcon icon, const std::string& message, bool beep) override;
    void addToRecentItemsMenu(const std::filesystem::path& file) override;
    void handleRecentMenuItems(const std::filesystem::path& file) override;
    // Asks about each missing sample in turn (MissingSampleSearch); a file found outside the
    // library is converted on a worker, so the questions may go on after these return.
    void checkForExistingSampleFiles(Document& document) override;
    void checkForExistingSampleFilesThen(Document& document, const std::function<void()>& then) override;
    void checkForUnusedSamples(Document& document) override;

    // True when every sample is used and every instrument holds a sample.
    bool CheckForUnusedSamples();

private:
    std::shared_ptr<DocFilesHost> m_window;
    DocFilesHost& w;
};
