#include "controls/controlspreferences.h"

#if __has_include("app/app.h") && __has_include("app/vnprefsclass.h")
#include "app/app.h"
#include "app/vnprefsclass.h"
#define ZL_CONTROLS_HAVE_APP 1
#endif

namespace controlspreferences {

namespace {
std::function<std::optional<ControlsPreferences>()>& source()
{
    static std::function<std::optional<ControlsPreferences>()> s;
    return s;
}

std::optional<ControlsPreferences> fromApplication()
{
#ifdef ZL_CONTROLS_HAVE_APP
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
#else
    return std::nullopt;
#endif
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
