#pragma once
// The guard of an event or menu handler: runs the body and, when it fails with one of the three
// checked-access failures, records "<label> <ExceptionName>" and returns normally. Any other
// failure passes on to the caller.
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/exceptions.h"
#include "engine/core/vnglobals.h"

class HandlerGuard {
public:
    // True when the body ran to its end.
    template <class Body>
    static bool run(std::string_view label, Body&& body)
    {
        try {
            std::forward<Body>(body)();
            return true;
        } catch (const NilObjectException& e) {
            record(label, e);
        } catch (const OutOfBoundsException& e) {
            record(label, e);
        } catch (const TypeMismatchException& e) {
            record(label, e);
        }
        return false;
    }

    // Labels as failures record them: "Class MenuHandler: Item", "Class EventHandler: Event",
    // "Window Control: Control:Event" (no blank after the control's colon).
    static std::string menuHandlerLabel(std::string_view cls, std::string_view item)
    {
        return std::string(cls) + " MenuHandler: " + std::string(item);
    }
    static std::string eventHandlerLabel(std::string_view cls, std::string_view event)
    {
        return std::string(cls) + " EventHandler: " + std::string(event);
    }
    static std::string controlEventLabel(std::string_view window, std::string_view control, std::string_view event)
    {
        return std::string(window) + " Control: " + std::string(control) + ":" + std::string(event);
    }

private:
    static void record(std::string_view label, const RuntimeException& e)
    {
        VNLogAction(std::string(label) + " " + e.name());
    }
};
