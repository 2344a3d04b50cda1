#pragma once
// The menu bar as designed: every menu and item with its name, caption, shortcut (written
// "Cmd+Shift+S") and automatic enabling flag, in the order they are appended. GUI-free; the Qt
// bar (Menu) is built from it.
#include <string>
#include <vector>

struct MenuItemSpec {
    enum class Kind { Plain, Separator, Submenu, About, Preferences, Quit };
    std::string name;
    std::string caption;
    std::string shortcut; // empty: none
    bool autoEnable = false;
    Kind kind = Kind::Plain;
    std::vector<MenuItemSpec> children; // the items of a submenu
};

struct MenuSpec {
    std::string name;  // the title item's name ("FileMenu", ..., "WindowMenu")
    std::string title; // caption
    bool autoEnable = false;
    std::vector<MenuItemSpec> items;
};

class MenuBarSpec {
public:
    // The seven menus, File to Help.
    static const std::vector<MenuSpec>& menus();
    // "Cmd" becomes Ctrl and "Option" becomes Alt: "Cmd+Option+C" -> "Ctrl+Alt+C".
    static std::string toPortableShortcut(const std::string& shortcut);
};
