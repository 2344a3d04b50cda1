/*
 * Adapts a document window to the interface its file commands work against, so that they depend on
 * DocFilesHost and not on the window's class. It covers both halves of that interface: the
 * questions about the page and its edits, and the DocumentHost calls made while a file is read or
 * written.
 */
#pragma once
// The document window as its file commands see it.
#include "gui/docwindow/docfileshost.h"

class SFDocWindow;

class DocFilesWindowHost final : public DocFilesHost {
public:
    // Only binds the reference and calls nothing on the window, so a host can be made before the
    // window's controls are ready to answer.
    explicit DocFilesWindowHost(SFDocWindow& window) : w(window) {}

    Document& filedDocument() override;
    QWidget* fileWindow() override;
    std::filesystem::path libraryFolder() const override;
    void refreshLibraryList() override;
    void retitle() override;
    ImportProgressWindow* showImportProgress() override;
    void hideImportProgress() override;
    Page pageShown() const override;
    bool sampleEditsPending() const override;
    void commitSampleEdits() override;
    void revertSampleEdits() override;
    int selectedInstrument() const override;
    std::string typedInstrumentName() const override;
    void setTypedInstrumentName(const std::string& name) override;
    void showUsage(const std::vector<std::string>& unusedGuids, std::unordered_set<std::string> usedGuids,
                   const QIcon& unusedPicture, const QIcon& usedPicture) override;
    void documentOpened() override;

    // ---- DocumentHost
    void progressShow() override;
    void progressSetMaximum(int maximum) override;
    void progressSetValue(int value) override;
    void progressSetText(const std::string& text) override;
    void progressClose() override;
    void alert(platform::AlertIcon icon, const std::string& message, bool beep) override;
    void addToRecentItemsMenu(const std::filesystem::path& file) override;
    void handleRecentMenuItems(const std::filesystem::path& file) override;
    void checkForExistingSampleFiles(Document& document) override;
    void checkForUnusedSamples(Document& document) override;

private:
    // Not owned: the window has to outlive this host and whoever shares it.
    SFDocWindow& w;
};
