#pragma once
// The waveform overview a bank import keeps in each new library file's sidecar, drawn on the
// import's worker at the size the document window's waveform display has now (a window without
// a display: the display's designed size). No window: no overview.
#include "gui/bankimport/libraryimportwrites.h"

#include <functional>

class BankImportHost;
class QWidget;

namespace importoverview {

LibraryImportWrites::Overview forWindow(const BankImportHost* window);

// The front document window, for the sample import windows' overviews; the program installs
// the application's. None: no window.
std::function<QWidget*()>& frontWindow();

}
