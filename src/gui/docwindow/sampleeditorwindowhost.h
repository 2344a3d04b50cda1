/*
 * Declares the adapter through which the sample editor works on a real document window. It adds no
 * state of its own to the interface, only the reference its methods act on.
 */
#pragma once
// The document window as its sample editor sees it.
#include "gui/docwindow/sampleeditorhost.h"

// A forward declaration is enough for a reference, and keeps the window's large header out of the
// files that include this one.
class SFDocWindow;

class SampleEditorWindowHost final : public SampleEditorHost {
public:
    explicit SampleEditorWindowHost(SFDocWindow& window) : w(window) {}

    QWidget& window() override;
    Document& document() override;
    SampleEditorPage* page() override;
    DocWindowState& state() override;
    EditorState& editor() override;
    AuditionHandlers& audition() override;
    std::vector<int> selectedSampleRows() override;
    void focusSampleList() override;
    int currentPage() override;
    void showPage(int page) override;
    int pageWidth() override;
    void disableAddAndRemoveItems() override;
    void disableCommandItems() override;
    bool toolbarVisible() override;
    void hideToolbar() override;
    void showMaximized() override;
    void startTimer(Timer timer) override;
    QObject* loopUpdateTimer() override;
    void setModifiedMark(bool modified) override;
    platform::WindowHandle alertParent() override;
    void clearHelpLine() override;
    std::filesystem::path libraryFolder() override;
    void showDrumKeyWindow() override;

private:
    // Not owned: the window must outlive this host.
    SFDocWindow& w;
};
