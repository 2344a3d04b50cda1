#pragma once
// Binding a control's event to the window's handler of the same name: the handler's name is
// made from the control's name and the event's, so the two can't drift apart.
#include "gui/docwindow/controlregistry.h"
#include "gui/docwindow/eventtap.h"

#include <type_traits>

// An event the control raises itself.
#define ZL_BIND(control, Event, ...)                                                                                   \
    bindEvent(control, #control, ControlRegistry::kNoIndex, #Event, &std::remove_pointer_t<decltype(control)>::Event,  \
              __VA_ARGS__)
// A framework event of a control that has no signal of its own for it.
#define ZL_BIND_TAP(control, Event, ...)                                                                               \
    bindEvent(EventTap::of(control), #control, ControlRegistry::kNoIndex, #Event, &EventTap::Event, __VA_ARGS__)
// The same for member `index` of a control array.
#define ZL_BIND_MEMBER(array, index, sender, Event, ...)                                                               \
    bindEvent(sender, #array, index, #Event, &std::remove_pointer_t<decltype(sender)>::Event, __VA_ARGS__)
#define ZL_BIND_MEMBER_TAP(array, index, control, Event, ...)                                                          \
    bindEvent(EventTap::of(control), #array, index, #Event, &EventTap::Event, __VA_ARGS__)
