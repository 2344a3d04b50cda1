/*
 * Lets the instruments subsystem work on an SFDocWindow through the InstrumentsHost interface
 * alone, forwarding each call to the window.
 */
#pragma once
// The document window as its instruments subsystem sees it.
#include "gui/docwindow/instrumentshost.h"

// A forward declaration is enough, as only a reference is held; the source file includes the full
// type.
class SFDocWindow;

class InstrumentsWindowHost final : public InstrumentsHost {
public:
    explicit InstrumentsWindowHost(SFDocWindow& window) : w(window) {}

    QWidget& window() override;
    Document& document() override;
    DocWindowState& state() override;
    AuditionHandlers& audition() override;
    SampleListHandlers& samples() override;
    DocListBox& instrumentList() override;
    DocListBox& sampleList() override;
    void focusLibraryList() override;
    void showInstrumentListFocused(bool focused) override;
    InstrumentEditorPage* editorPage() override;
    PaintCanvas& dragPicture() override;
    ToolbarItem& toolbarItem(Item item) override;
    void disableCommandItems() override;
    void startTimer(Timer timer) override;
    int currentPage() override;
    void showPage(int page) override;
    int pageWidth() override;
    void repaint() override;
    void setModifiedMark(bool modified) override;
    void updateNewInstrumentItem() override;
    void CreateNewPresetFull(const std::string& name, int32_t bank, int32_t preset, const std::string& guids,
                             const std::string& names) override;
    std::filesystem::path libraryFolder() override;

private:
    // Not owned: the window must outlive this object. Being a reference, it cannot be pointed at
    // another window later.
    SFDocWindow& w;
};
