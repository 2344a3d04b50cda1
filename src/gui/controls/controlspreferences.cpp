/*
 * Keeps the installed source in one static function object and asks it anew on each call of
 * current; no answer is stored.
 */
#include "gui/controls/controlspreferences.h"

namespace controlspreferences {

namespace {
std::function<std::optional<ControlsPreferences>()>& source()
{
    static std::function<std::optional<ControlsPreferences>()> s;
    return s;
}
}

std::optional<ControlsPreferences> current()
{
    if (source())
        return source()();
    return std::nullopt;
}

void setSource(std::function<std::optional<ControlsPreferences>()> s)
{
    source() = std::move(s);
}

}
