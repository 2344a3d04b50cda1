/*
 * Compares names exactly, letter case included, so "command" comes back as it is.
 */
#include "engine/core/modifierkeys.h"

namespace modifierkeys {

std::string platformName(std::string_view designName)
{
    if (designName == "Command" || designName == "Cmd")
        return "Ctrl";
    if (designName == "Option")
        return "Alt";
    if (designName == "Control")
        return "Meta";
    return std::string(designName);
}

}
