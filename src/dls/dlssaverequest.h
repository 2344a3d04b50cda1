#pragma once
// What the Build window gives a DLS build start: where the save dialog opens and how it
// suggests the name, and the dialog itself.
#include <cstdint>

#include "platform/windowhandle.h"

namespace platform {
class FileChooser;
}

class DLSSaveRequest {
public:
    platform::FileChooser* chooser = nullptr;
    // The selected index of the Build window's destination popup.
    int32_t destinationIndex = 0;
    // The Build window's "Append File Extension" choice.
    bool appendFileExtension = true;
    platform::WindowHandle parentWindow;
};
