#pragma once
// The document window's menu-enabling pass as one function of the window's state: which items of
// the menu bar it enables or disables, what several of them read, how the toolbar items and the
// library's remove button end, and whether the modified mark goes on. The steps run in a fixed
// order and a later step may overrule an earlier one, so the order is part of the rule. Items the
// pass does not set keep the state the bar's reset gave them (their automatic flag); texts it does
// not set keep their last text. GUI-free.
#include <map>
#include <optional>
#include <string>
#include <vector>

struct MenuPassInput {
    // 0 the lists page, 1 the sample editor, 2 the instrument editor.
    int page = 0;
    bool dirty = false;
    bool timetobuild = false;
    bool instListBoxHasFocus = false;
    bool smplListBoxHasFocus = false;
    bool libraryHasFocus = false;
    bool removalWarning = false;

    // The instrument list as shown: one entry per displayed row.
    struct InstrumentRow {
        bool isInstrument = true; // column 1 holds "i"
        bool selected = false;
    };
    std::vector<InstrumentRow> instrumentRows;
    int sampleRows = 0;
    int samplesSelected = 0;
    int libraryRows = 0;
    int librarySelected = 0;

    // Toolbar states as the pass finds them (the lists' own handlers set them too).
    struct Toolbar {
        bool AddInstPBtnBevel = true;
        bool PreviewInstButton = false;
        bool RemoveInstPBtnBevel = false;
        bool RemoveSmplPBtnBevel = false;
        bool AddButton = true;
        bool AddButton2 = true;
        bool ToolbarEditSample = true;
        bool RemoveButton = true;
        bool RemoveButton1 = true;
    } toolbar;
};

struct MenuPassResult {
    // Items by name; an item missing here is left at its starting state or text.
    std::map<std::string, bool> enabled;
    std::map<std::string, std::string> texts;
    // The modified mark goes on (it is never taken off here).
    bool setModifiedMark = false;
    MenuPassInput::Toolbar toolbar;

    std::optional<bool> isEnabled(const std::string& item) const;
    std::optional<std::string> text(const std::string& item) const;
};

MenuPassResult runMenuPass(const MenuPassInput& input);
