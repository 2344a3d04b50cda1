#pragma once
// What the sample list's controller sees of a document window: the document, the three lists
// and their models, the flags of which list has the focus and of the last click (shared with
// the other lists), the sample list's heading, the help line, the toolbar items it enables, the
// instrument editor's keyboard, and the few commands of other subsystems it starts.
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

class DocListBox;
class Document;
class InstrumentListModel;
class KeyboardCanvas;
class QIcon;
class QWidget;
class SampleListModel;

class SampleListHost {
public:
    // Which list the window's commands act on.
    struct ListFocus {
        bool& smplListBoxHasFocus;
        bool& instListBoxHasFocus;
        bool& libraryHasFocus;
    };
    // The time, column and row of the last click in a list's cells.
    struct LastClick {
        int32_t& LastClick;
        int32_t& LastClickCell;
        int32_t& LastClickRow;
    };

    virtual ~SampleListHost() = default;
    virtual Document& listedDocument() = 0;
    // The window: the parent of the questions, the owner of the modified mark.
    virtual QWidget* listWindow() = 0;
    virtual std::filesystem::path libraryFolder() const = 0;

    // ---- the lists
    virtual DocListBox& sampleList() = 0;
    virtual DocListBox& instrumentList() = 0;
    virtual DocListBox& libraryList() = 0;
    virtual SampleListModel* sampleModel() = 0;
    virtual InstrumentListModel* instrumentModel() = 0;
    virtual ListFocus listFocus() = 0;
    virtual LastClick lastClick() = 0;
    // The name of the sample the sample editor opens next.
    virtual void setCurrentSampleName(const std::string& name) = 0;
    // The unused samples, kept for the window, and the pictures of the sample rows.
    virtual void showUsage(const std::vector<std::string>& unusedGuids, std::unordered_set<std::string> usedGuids,
                           const QIcon& unusedPicture, const QIcon& usedPicture) = 0;

    // ---- the rest of the window
    virtual void setSampleHeadingFocused(bool focused) = 0;
    // The help line's text for the sample list, and the help line cleared.
    virtual void helpTextOn(bool enabled, const std::string& text) = 0;
    virtual void helpTextOff() = 0;
    virtual void enableRemoveSample(bool enabled) = 0;
    // False when the window has no "Add To Instrument" item.
    virtual bool hasAddToInstrument() const = 0;
    virtual void enableAddToInstrument(bool enabled) = 0;
    virtual void enablePreviewInstrument(bool enabled) = 0;
    virtual bool editSampleEnabled() const = 0;
    // The instrument editor's keyboard; null when the window has none.
    virtual KeyboardCanvas* instrumentKeyboard() = 0;

    // ---- other subsystems' commands
    virtual void libraryListChanged() = 0;
    virtual void editSample() = 0;
    virtual void importSample(bool fromSampleMenu, bool automated) = 0;
    virtual void addToInstrument() = 0;
};
