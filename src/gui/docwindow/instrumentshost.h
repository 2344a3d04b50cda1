#pragma once
// What the instruments subsystem needs of its document window: the document, the state it
// shares with the window's other lists, the instrument and sample lists themselves (selection,
// focus, geometry for the drags), the instrument editor page, the drag picture, its toolbar
// items, its timers, page switching, the modified mark and the window's New instrument rule.
// The window implements it (InstrumentsWindowHost); tests give a fake.
#include <cstdint>
#include <filesystem>
#include <string>

class AuditionHandlers;
class DocListBox;
class Document;
class InstrumentEditorPage;
class PaintCanvas;
class QWidget;
class SampleListHandlers;
class ToolbarItem;
struct DocWindowState;

class InstrumentsHost {
public:
    // The window's pages as the page panel numbers them.
    static constexpr int kListsPage = 0;
    static constexpr int kInstrumentEditorPage = 2;
    enum class Timer { PreviewDismissal, DragSend, DragReceive, Focus };
    enum class Item { PreviewInstrument, AddToInstrument, RemoveSample, RemoveInstrument };

    virtual ~InstrumentsHost() = default;

    // The window itself: the parent of alerts and of the New Instrument sheet.
    virtual QWidget& window() = 0;
    virtual Document& document() = 0;
    // The state the instruments share with the window's other subsystems (which list has the
    // focus, the last click, the names shown in the title).
    virtual DocWindowState& state() = 0;
    virtual AuditionHandlers& audition() = 0;
    virtual SampleListHandlers& samples() = 0;

    virtual DocListBox& instrumentList() = 0;
    virtual DocListBox& sampleList() = 0;
    virtual void focusLibraryList() = 0;
    // The header over the instrument list shows whether the list has the focus.
    virtual void showInstrumentListFocused(bool focused) = 0;
    // The instrument editor page; null until the window has made it.
    virtual InstrumentEditorPage* editorPage() = 0;
    // The picture that follows the pointer while sample rows are dragged.
    virtual PaintCanvas& dragPicture() = 0;

    virtual ToolbarItem& toolbarItem(Item item) = 0;
    virtual void disableCommandItems() = 0;
    virtual void startTimer(Timer timer) = 0;

    virtual int currentPage() = 0;
    virtual void showPage(int page) = 0;
    virtual int pageWidth() = 0;
    // Paints the whole window again.
    virtual void repaint() = 0;
    virtual void setModifiedMark(bool modified) = 0;
    // The window's "New" item follows the number of instrument rows.
    virtual void updateNewInstrumentItem() = 0;
    // Appends an instrument row and selects it in the instrument list.
    virtual void CreateNewPresetFull(const std::string& name, int32_t bank, int32_t preset, const std::string& guids,
                                     const std::string& names) = 0;
    // The window's library folder.
    virtual std::filesystem::path libraryFolder() = 0;
};
