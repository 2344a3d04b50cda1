#include "librarywindows/librarywindowservices.h"

#include "librarywindows/newlibrarywindow.h"
#include "librarywindows/qtnameconflictprompt.h"

namespace librarywindows {

void addLibraryWindows(platform::Services& services)
{
    services.nameConflictPrompt = std::make_shared<QtNameConflictPrompt>();
    services.makeLibraryCopyProgress = [] { return std::make_unique<NewLibraryWindowProgress>(); };
}

}
