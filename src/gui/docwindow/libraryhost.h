#pragma once
// What the library panel's controller may reach of its document window: the panel's own
// controls (the list with its model, its header, its buttons, the preview player), the document
// and the library folder, and a few named operations on the rest of the window (the toolbar
// items the library enables, the focus of the lists, the page shown, the import's batch, the
// other subsystems it hands work to). Nothing else of the window is in reach.
#include <filesystem>
#include <string>
#include <vector>

class Document;
class DocListBox;
class DrawerButton;
class GradientHeader;
class ImportHandlers;
class LibraryListModel;
class LibraryPreviewPlayer;
class QWidget;
class SampleListHandlers;

class LibraryHost {
public:
    virtual ~LibraryHost() = default;

    // The window itself, for what sits over it (alerts, dialogs) and what lives as long as it.
    virtual QWidget& window() = 0;
    virtual Document& document() = 0;
    // Empty when the window has no library.
    virtual std::filesystem::path libraryFolder() const = 0;

    // ---- the library panel
    virtual DocListBox& libraryList() = 0;
    virtual LibraryListModel& libraryModel() = 0;
    virtual GradientHeader& libraryHeader() = 0;
    virtual DrawerButton& previewButton() = 0;
    virtual DrawerButton& addFileButton() = 0;
    virtual DrawerButton& removeFileButton() = 0;
    virtual LibraryPreviewPlayer& previewPlayer() = 0;
    // Whether the window's record says a library file is being previewed.
    virtual void setLibraryPreviewing(bool previewing) = 0;

    // ---- the rest of the window
    // Whether the lists page is the page shown (not an editor).
    virtual bool listsPageShown() const = 0;
    // The toolbar's two Add Sample items.
    virtual void setAddSampleEnabled(bool enabled) = 0;
    // The toolbar's Remove Sample item.
    virtual void setRemoveSampleEnabled(bool enabled) = 0;
    // The toolbar's Edit Sample item.
    virtual void setEditSampleEnabled(bool enabled) = 0;
    virtual bool samplesSelected() const = 0;

    // Which of the three lists the window counts as focused.
    enum class List { Instruments, Samples, Library };
    // `list` counts as focused, the other two not.
    virtual void markFocused(List list) = 0;
    // The library list no longer counts as focused; the others stay as they are.
    virtual void markLibraryUnfocused() = 0;
    // Gives the keyboard focus to the samples or the instruments list, and marks it focused.
    virtual void focusList(List list) = 0;

    // The files the next automated import takes (the window's droppedSamples and
    // droppedSamplesPaths, kept in the same order).
    virtual void setDroppedSamples(std::vector<std::filesystem::path> files, std::vector<std::string> paths) = 0;

    // ---- the subsystems the library hands work to
    virtual ImportHandlers& importer() = 0;
    virtual SampleListHandlers& sampleList() = 0;
};
