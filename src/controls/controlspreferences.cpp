#include "controls/controlspreferences.h"

#include "app/app.h"
#include "app/vnprefsclass.h"

namespace controlspreferences {

namespace {
std::function<std::optional<ControlsPreferences>()>& source()
{
    static std::function<std::optional<ControlsPreferences>()> s;
    return s;
}

std::optional<ControlsPreferences> fromApplication()
{
    App* app = App::instance();
    if (!app || !app->thePrefs)
        return std::nullopt;
    const VNPrefsClass& prefs = *app->thePrefs;
    ControlsPreferences out;
    out.blackKeySelColor = QColor(prefs.blackKeySelColor.r, prefs.blackKeySelColor.g, prefs.blackKeySelColor.b);
    out.whiteKeySelColor = QColor(prefs.whiteKeySelColor.r, prefs.whiteKeySelColor.g, prefs.whiteKeySelColor.b);
    out.baseKeyColor = QColor(prefs.baseKeyColor.r, prefs.baseKeyColor.g, prefs.baseKeyColor.b);
    out.octaveLabel = prefs.octaveLabel;
    return out;
}
}

std::optional<ControlsPreferences> current()
{
    if (source())
        return source()();
    return fromApplication();
}

void setSource(std::function<std::optional<ControlsPreferences>()> s)
{
    source() = std::move(s);
}

}
