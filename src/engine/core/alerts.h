#pragma once
// Modal alerts and warning boxes, shown through the installed platform::AlertPresenter.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/windowhandle.h"

// kind "Stop" or "Note" chooses that icon, anything else the caution icon. Empty alternate or
// cancel captions leave that button out. `letter` and `flag` have no effect. Beeps first when
// asked. Returns 2 for the default button, 1 for cancel, 0 for the alternate, -1 for none.
// `parent` makes the alert window-modal over that window.
std::int32_t VNAlert(std::string_view kind, std::string_view message, std::string_view alternateCaption,
                     std::string_view cancelCaption, std::string_view actionCaption, std::string_view letter, bool beep,
                     bool flag, platform::WindowHandle parent = {});

// Shows the alert (recording "VNGlobals: DisplayAlert") and returns the codes above.
std::int32_t DisplayAlert(std::string_view kind, std::string_view message, std::string_view alternateCaption,
                          std::string_view cancelCaption, std::string_view actionCaption, std::string_view letter,
                          platform::WindowHandle parent = {});

// A plain message box with one acknowledging button; records nothing, no beep of its own.
void WarningBox(std::string_view text, platform::WindowHandle parent = {});

// The marks put around file and document names in messages: both are empty.
std::string Quote();
std::string EndQuote();
