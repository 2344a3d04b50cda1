/*
 * Adapts one document window to the interface that the library panel works against, which spares
 * the panel from naming the window's type. The host owns nothing and must not outlive the window
 * it was given.
 */
#pragma once
// The library panel's view of a document window (LibraryHost), over the window itself.
#include "gui/docwindow/libraryhost.h"

// A forward declaration is enough for the reference below; only the code that defines the methods
// needs the full class.
class SFDocWindow;

class LibraryWindowHost final : public LibraryHost {
public:
    explicit LibraryWindowHost(SFDocWindow& window) : w(window) {}

    QWidget& window() override;
    Document& document() override;
    std::filesystem::path libraryFolder() const override;
    DocListBox& libraryList() override;
    LibraryListModel& libraryModel() override;
    GradientHeader& libraryHeader() override;
    DrawerButton& previewButton() override;
    DrawerButton& addFileButton() override;
    DrawerButton& removeFileButton() override;
    LibraryPreviewPlayer& previewPlayer() override;
    void setLibraryPreviewing(bool previewing) override;
    bool listsPageShown() const override;
    void setAddSampleEnabled(bool enabled) override;
    void setRemoveSampleEnabled(bool enabled) override;
    void setEditSampleEnabled(bool enabled) override;
    bool samplesSelected() const override;
    void markFocused(List list) override;
    void markLibraryUnfocused() override;
    void focusList(List list) override;
    void setDroppedSamples(std::vector<std::filesystem::path> files, std::vector<std::string> paths) override;
    ImportHandlers& importer() override;
    SampleListHandlers& sampleList() override;

private:
    // A reference cannot be bound anew, so a host serves the same window for its whole life.
    SFDocWindow& w;
};
