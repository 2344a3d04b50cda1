/*
 * Holds the menu bar as plain data and turns its shortcuts into the spelling this platform uses.
 * MenuBarSpec::menus() runs build() on its first call and hands out that one list from then on;
 * build() appends the menus in bar order, writing most entries through the helpers item() and
 * sep(). The list keeps shortcuts in their "Cmd" form, and toPortableShortcut() converts one at a
 * time, independently of the list.
 */
#include "gui/app/menuspec.h"
#include "engine/core/modifierkeys.h"

namespace {

using K = MenuItemSpec::Kind;

MenuItemSpec item(const char* name, const char* caption, const char* shortcut, bool autoEnable, K kind = K::Plain)
{
    // The values follow the member order of MenuItemSpec. The last one, the children, stays empty,
    // so a submenu that has items is written out in braces instead, as FileExport is.
    return {name, caption, shortcut, autoEnable, kind, {}};
}

// A separator carries a name and an automatic flag like other items; the flag is off unless the
// caller passes true.
MenuItemSpec sep(const char* name, bool autoEnable = false)
{
    return {name, "-", "", autoEnable, K::Separator, {}};
}

// Names have to be unique across the whole bar, submenu items and titles included, because Menu
// keeps its items in one hash keyed by name. Captions may repeat: "MIDI" appears as both
// InstrumentMIDI and SampleMIDI.
std::vector<MenuSpec> build()
{
    std::vector<MenuSpec> menus;

    // The File menu takes a copy of this entry, so it has to be complete before that menu is
    // appended.
    MenuItemSpec exportMenu{"FileExport",
                            "Generate Report",
                            "",
                            false,
                            K::Submenu,
                            {item("ExportHTML", "HTML…", "", true),
                             item("ExportTabDelimited", "Tab-Delimited Text…", "", true),
                             item("ExportCommaDelimited", "Comma-Delimited Text…", "", true),
                             item("ExportPlainText", "Plain Text…", "", true)}};
    // Items with the flag off, such as FileOpen, start each enabling pass disabled and need
    // something in that pass to enable them; FileQuit starts enabled. FileOpenRecent is a submenu
    // with no children in this list.
    menus.push_back({"FileMenu",
                     "File",
                     false,
                     {item("FileNewSoundFont", "New", "Cmd+N", false),
                      item("FileOpen", "Open…", "Cmd+O", false),
                      item("FileOpenSoundfont", "Open SoundFont Bank as Document…", "", true),
                      item("FileImportSoundFont", "Import SoundFont Bank into Document…", "", true),
                      {"FileOpenRecent", "Open Recent", "", true, K::Submenu, {}},
                      item("FileClose", "Close", "Cmd+W", false),
                      item("FileSaveDocument", "Save", "Cmd+S", false),
                      item("FileSaveAs", "Save As…", "Cmd+Shift+S", false),
                      exportMenu,
                      sep("UntitledMenu13"),
                      item("FileBuildSoundBank", "Build Sound Bank...", "Cmd+B", false),
                      sep("UntitledMenu12"),
                      item("FileQuit", "Quit", "Cmd+Q", true, K::Quit)}});

    menus.push_back(
        {"EditMenu",
         "Edit",
         false,
         {item("EditUndo", "Undo", "Cmd+Z", false), sep("UntitledMenu10"), item("EditCut", "Cut", "Cmd+X", false),
          item("EditKopy", "Copy", "Cmd+C", false), item("EditPaste", "Paste", "Cmd+V", false),
          item("EditClear", "Clear", "Cmd+Option+C", false), item("EditTrim", "Trim", "Cmd+T", false),
          sep("EditPrefSeperator"), item("EditSelectAll", "Select All", "Cmd+A", false), sep("UntitledMenu9"),
          item("EditPreferences", "Preferences…", "Cmd+;", false, K::Preferences)}});

    menus.push_back({"InstrumentMenu",
                     "Instrument",
                     false,
                     {item("InstrumentNewInstrument", "New Instrument…", "Cmd+Shift+N", false),
                      item("InstrumentEditInst", "Edit Instrument", "", false),
                      item("InstrumentRemoveInst", "Delete Instrument", "", false),
                      item("InstrumentRemoveSample", "Remove Sample From Instrument", "", false),
                      sep("UntitledItem1", true), item("InstrumentMIDI", "MIDI", "Cmd+3", true)}});

    menus.push_back(
        {"SampleMenu",
         "Sample",
         false,
         {item("SampleImportSamples", "Import Samples", "Cmd+I", true),
          item("SampleImportSampleswithAutomation", "Import Samples with Automation", "Cmd+Shift+I", true),
          sep("UntitledSeparator", true), item("SampleEditSample", "Edit Sample", "", false),
          item("SampleRemoveSample", "Remove Sample", "", false),
          item("SampleAddSample", "Add Sample To Instrument", "Cmd+D", false), sep("UntitledItem2", true),
          item("SamplePreviewMode", "Preview Mode", "Cmd+1", true),
          item("SampleSelectionMode", "Selection Mode", "Cmd+2", true), item("SampleMIDI", "MIDI", "Cmd+3", true)}});

    menus.push_back({"Library",
                     "Library",
                     false,
                     {item("LibraryShowHideLibrary", "Refresh", "Cmd+R", false), sep("UntitledMenu5"),
                      item("LibraryImport", "Import Audio File…", "Cmd+Option+I", false),
                      item("LibraryImportfromSoundBank", "Import Samples From Sound Bank", "Cmd+Shift+B", false),
                      item("LibraryRemove", "Remove Audio Files", "", false), sep("UntitledMenu4"),
                      item("LibraryPreview", "Preview Audio File", "", false), sep("UntitledMenu3"),
                      item("LibraryAdd", "Add Audio Files To Samples", "", false), sep("UntitledItem3", true),
                      item("LibraryExportAudio", "Export Audio…", "Cmd+E", true)}});

    // This menu has no items here, so code that walks the menus must accept an empty list.
    menus.push_back({"WindowMenu", "Window", true, {}});

    menus.push_back({"HelpMenu",
                     "Help",
                     false,
                     {item("HelpZelvarachordHelp", "User Guide", "Cmd+?", true),
                      item("HelpVideoTutorials", "Video Tutorials", "", true), sep("UntitledSeparator0", true),
                      item("HelpCheckforUpdates", "Check for Updates", "", true),
                      item("AppleAboutZelvarachord", "About Zelvarachord…", "", false, K::About)}});
    return menus;
}

} // namespace

const std::vector<MenuSpec>& MenuBarSpec::menus()
{
    // Built once, on the first call, and kept until the program ends, so references to the list
    // stay valid.
    static const std::vector<MenuSpec> menus = build();
    return menus;
}

std::string MenuBarSpec::toPortableShortcut(const std::string& shortcut)
{
    // Without this return the loop would still run once, on an empty part.
    if (shortcut.empty())
        return {};
    std::string out;
    size_t pos = 0;
    // Each round takes the text up to the next "+". For "Cmd+Shift+S" (11 characters) pos goes 0,
    // 4, 10, then 12, which ends the loop. For "Cmd++" the second round starts at 4 and takes "+"
    // itself as the key, giving "Ctrl++".
    while (pos <= shortcut.size()) {
        size_t end = shortcut.find('+', pos);
        // A "+" that is itself the key ("Cmd++") ends the text.
        if (end == pos && pos + 1 == shortcut.size())
            end = shortcut.size();
        // The last part has no "+" after it. Leaving end at npos would make pos wrap round to 0
        // below, and the loop would never finish.
        if (end == std::string::npos)
            end = shortcut.size();
        std::string part = shortcut.substr(pos, end - pos);
        // Every part passes through here, the final key as well as the modifiers.
        part = modifierkeys::platformName(part);
        if (!out.empty())
            out += '+';
        out += part;
        pos = end + 1;
    }
    return out;
}
