#include "core/alerts.h"

#include "core/vnglobals.h"
#include "platform/services.h"

std::int32_t VNAlert(std::string_view kind, std::string_view message, std::string_view alternateCaption,
                     std::string_view cancelCaption, std::string_view actionCaption, std::string_view letter,
                     bool beep, bool /*flag*/, void* parent)
{
    if (beep)
        platform::alertPresenter()->beep();
    return DisplayAlert(kind, message, alternateCaption, cancelCaption, actionCaption, letter, parent);
}

std::int32_t DisplayAlert(std::string_view kind, std::string_view message, std::string_view alternateCaption,
                          std::string_view cancelCaption, std::string_view actionCaption,
                          std::string_view /*letter*/, void* parent)
{
    VNLogAction("VNGlobals: DisplayAlert");
    platform::AlertRequest request;
    request.icon = kind == "Stop"   ? platform::AlertIcon::Stop
                   : kind == "Note" ? platform::AlertIcon::Note
                                    : platform::AlertIcon::Caution;
    request.message = std::string(message);
    request.defaultCaption = std::string(actionCaption);
    request.cancelCaption = std::string(cancelCaption);
    request.alternateCaption = std::string(alternateCaption);
    request.alternateMnemonic = !alternateCaption.empty();
    request.parent = parent;
    switch (platform::alertPresenter()->showAlert(request)) {
    case platform::AlertAnswer::Default:
        return 2;
    case platform::AlertAnswer::Cancel:
        return request.cancelCaption.empty() ? -1 : 1;
    case platform::AlertAnswer::Alternate:
        return request.alternateCaption.empty() ? -1 : 0;
    case platform::AlertAnswer::None:
        break;
    }
    return -1;
}

void WarningBox(std::string_view text, void* parent)
{
    platform::alertPresenter()->showWarning(std::string(text), parent);
}

std::string Quote()
{
    return {};
}

std::string EndQuote()
{
    return {};
}
