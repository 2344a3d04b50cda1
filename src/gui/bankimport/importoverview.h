#pragma once
// The waveform overview a bank import keeps in each new library file's sidecar, drawn on the
// import's worker at the size the document window's waveform display has now (a window without
// a display: the display's designed size). No window: no overview.
#include "gui/bankimport/libraryimportwrites.h"

class SFDocWindow;

namespace importoverview {

LibraryImportWrites::Overview forWindow(const SFDocWindow* window);

}
