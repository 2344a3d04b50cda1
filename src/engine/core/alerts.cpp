/*
 * Turns alert requests into calls on the installed platform presenter and its answers into the
 * numeric codes callers test. VNAlert adds an optional beep and hands everything else to
 * DisplayAlert, which records the action, fills one request and maps the answer. WarningBox goes
 * straight to the presenter. Nothing is kept between calls, but a presenter must be installed
 * before an alert is shown, because its pointer is used unchecked.
 */
#include "engine/core/alerts.h"

#include <algorithm>
#include <cctype>

#include "engine/core/vnglobals.h"
#include "engine/platform/services.h"

namespace {

// Texts compare without regard to letter case, as everywhere in the application.
bool sameText(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal takes its length from `a` alone and would
    // otherwise read past a shorter `b`. The casts keep bytes above 127 from reaching std::tolower
    // as negative values, which is undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}

std::int32_t VNAlert(std::string_view kind, std::string_view message, std::string_view alternateCaption,
                     std::string_view cancelCaption, std::string_view actionCaption, std::string_view letter, bool beep,
                     bool /*flag*/, platform::WindowHandle parent)
{
    // The beep comes before the alert because DisplayAlert returns only once there is an answer.
    if (beep)
        platform::alertPresenter()->beep();
    return DisplayAlert(kind, message, alternateCaption, cancelCaption, actionCaption, letter, parent);
}

std::int32_t DisplayAlert(std::string_view kind, std::string_view message, std::string_view alternateCaption,
                          std::string_view cancelCaption, std::string_view actionCaption, std::string_view /*letter*/,
                          platform::WindowHandle parent)
{
    VNLogAction("VNGlobals: DisplayAlert");
    platform::AlertRequest request;
    request.icon = sameText(kind, "Stop")   ? platform::AlertIcon::Stop
                   : sameText(kind, "Note") ? platform::AlertIcon::Note
                                            : platform::AlertIcon::Caution;
    request.message = std::string(message);
    request.defaultCaption = std::string(actionCaption);
    request.cancelCaption = std::string(cancelCaption);
    request.alternateCaption = std::string(alternateCaption);
    // The mnemonic is asked for only when there is an alternate button to carry it.
    request.alternateMnemonic = !alternateCaption.empty();
    request.parent = parent;
    switch (platform::alertPresenter()->showAlert(request)) {
    case platform::AlertAnswer::Default:
        return 2;
    case platform::AlertAnswer::Cancel:
        // A cancel answer counts as 1 only when a cancel button was asked for. Without its caption
        // the answer becomes -1, the same as no answer; the alternate button below follows the
        // same rule with 0.
        return request.cancelCaption.empty() ? -1 : 1;
    case platform::AlertAnswer::Alternate:
        return request.alternateCaption.empty() ? -1 : 0;
    case platform::AlertAnswer::None:
        break;
    }
    return -1;
}

void WarningBox(std::string_view text, platform::WindowHandle parent)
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
