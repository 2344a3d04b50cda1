/*
 * Fills two service slots: one shared name-clash prompt, and a maker that builds a new progress
 * window on each call.
 */
#include "gui/librarywindows/librarywindowservices.h"

#include "gui/librarywindows/newlibrarywindow.h"
#include "gui/librarywindows/qtnameconflictprompt.h"

namespace librarywindows {

void addLibraryWindows(platform::Services& services)
{
    services.nameConflictPrompt = std::make_shared<QtNameConflictPrompt>();
    services.makeLibraryCopyProgress = [] { return std::make_unique<NewLibraryWindowProgress>(); };
}

}
