/*
 * Forwards an import's requests to the document window w, in one shared implementation for the
 * different import views.
 */
#include "gui/docwindow/progresssheetwindowhost.h"

#include "gui/controls/importprogresswindow.h"
#include "gui/docwindow/importhost.h"
#include "gui/docwindow/importsheetshost.h"
#include "gui/docwindow/sfdocwindow.h"

template <class Host>
QWidget& ProgressSheetWindowHost<Host>::window()
{
    return w;
}

template <class Host>
Document& ProgressSheetWindowHost<Host>::document()
{
    return w.document();
}

template <class Host>
std::filesystem::path ProgressSheetWindowHost<Host>::libraryFolder() const
{
    return w.libraryFolder();
}

template <class Host>
void ProgressSheetWindowHost<Host>::showProgressSheet()
{
    w.ProgressWindowDisplay();
}

template <class Host>
void ProgressSheetWindowHost<Host>::hideProgressSheet()
{
    w.ProgressWindowHide();
}

template <class Host>
ImportProgressWindow* ProgressSheetWindowHost<Host>::progressSheet()
{
    return w.myImportProgressWindow.data();
}

// The member bodies are visible only in this source file, so each Host in use must be instantiated
// here; a new one fails to link until it has its own line.
template class ProgressSheetWindowHost<ImportHost>;
template class ProgressSheetWindowHost<ImportSheetsHost>;
