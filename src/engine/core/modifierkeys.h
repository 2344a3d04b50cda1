#pragma once
// Modifier keys are named in the program's texts as its designs name them ("Command-click",
// "Cmd+Shift+S"); the user reads the names this platform's keyboards and menus use.
#include <string>
#include <string_view>

namespace modifierkeys {

// "Command" or "Cmd" -> "Ctrl", "Option" -> "Alt", "Control" -> "Meta"; "Shift" and any other
// name unchanged.
std::string platformName(std::string_view designName);

}
