#pragma once
// The library's windows as platform services: the name-conflict prompt and the progress window
// of the older library's copy.
#include "engine/platform/services.h"

namespace librarywindows {

// Sets the two services in `services`; the caller installs the set.
void addLibraryWindows(platform::Services& services);

}
