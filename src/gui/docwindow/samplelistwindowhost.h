/*
 * Implements the sample list controller's host interface on top of the document window, so that
 * the controller depends on the interface and not on the window class. It holds one reference and
 * no state of its own.
 */
#pragma once
// The document window as its sample list's controller sees it.
#include "gui/docwindow/samplelisthost.h"

class SFDocWindow;

class SampleListWindowHost final : public SampleListHost {
public:
    explicit SampleListWindowHost(SFDocWindow& window) : w(window) {}

    // Ask again instead of keeping the reference: the window can swap its document before it is
    // opened.
    Document& listedDocument() override;
    QWidget* listWindow() override;
    std::filesystem::path libraryFolder() const override;
    DocListBox& sampleList() override;
    DocListBox& instrumentList() override;
    DocListBox& libraryList() override;
    // The window deletes and replaces its models when it adopts another document, so a pointer
    // kept from an earlier call may dangle.
    SampleListModel* sampleModel() override;
    InstrumentListModel* instrumentModel() override;
    ListFocus listFocus() override;
    LastClick lastClick() override;
    void setCurrentSampleName(const std::string& name) override;
    void showUsage(const std::vector<std::string>& unusedGuids, std::unordered_set<std::string> usedGuids,
                   const QIcon& unusedPicture, const QIcon& usedPicture) override;
    void setSampleHeadingFocused(bool focused) override;
    void helpTextOn(bool enabled, const std::string& text) override;
    void helpTextOff() override;
    void enableRemoveSample(bool enabled) override;
    bool hasAddToInstrument() const override;
    void enableAddToInstrument(bool enabled) override;
    void enablePreviewInstrument(bool enabled) override;
    bool editSampleEnabled() const override;
    KeyboardCanvas* instrumentKeyboard() override;
    void libraryListChanged() override;
    void editSample() override;
    void importSample(bool fromSampleMenu, bool automated) override;
    void addToInstrument() override;

private:
    // Not owned. The window must outlive this object, as each call goes through the reference.
    SFDocWindow& w;
};
