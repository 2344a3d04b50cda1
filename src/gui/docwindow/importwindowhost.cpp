/*
 * Carries out the audio import's requests on the document window w. Results the import leaves for
 * later, such as the dropped files and the samples to select, are stored in w.state, where the
 * import sheets' host reads or clears them.
 */
#include "gui/docwindow/importwindowhost.h"

#include "gui/controls/importprogresswindow.h"
#include "gui/controls/waveformdisplayclass.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/librarylistmodel.h"
#include "gui/docwindow/sampleeditorpage.h"
#include "gui/docwindow/sfdocwindow.h"

#include <utility>

QSize ImportWindowHost::waveformDisplaySize() const
{
    // Either the page or its display may be missing; the default QSize then counts as empty.
    const waveformDisplayClass* display = w.sampleEditorPage ? w.sampleEditorPage->waveDisplay : nullptr;
    return display ? display->size() : QSize();
}

QList<int> ImportWindowHost::selectedLibraryRows() const
{
    return w.LibraryListbox->selectedRows();
}

QString ImportWindowHost::libraryFileName(int row) const
{
    return w.libraryModel->fileName(row);
}

void ImportWindowHost::repaintLibraryList()
{
    // The list paints on its viewport. update() only schedules the painting, so several requests
    // in a row can end in one repaint.
    w.LibraryListbox->viewport()->update();
}

void ImportWindowHost::unsetSampleListCursor()
{
    w.SamplesLBox->unsetCursor();
}

void ImportWindowHost::markChanged()
{
    // The document, the window's title mark and the editor each keep their own record of a change,
    // so all three are set.
    w.document().setDirty(true);
    w.setWindowModified(true);
    w.state.SampleParametersNotYetSet = true;
}

void ImportWindowHost::setDroppedSamples(std::vector<std::filesystem::path> files, std::vector<std::string> paths)
{
    // Both lists are replaced together, so that files and paths come from the same batch.
    w.state.droppedSamples = std::move(files);
    w.state.droppedSamplesPaths = std::move(paths);
}

void ImportWindowHost::addSampleToSelect(const std::filesystem::path& file)
{
    // Files are appended without a check for duplicates;
    // ImportSheetsWindowHost::clearSamplesToSelect empties the list.
    w.state.samplesToSelect.push_back(file);
}

LibraryHandlers& ImportWindowHost::library()
{
    return *w.handlers.library;
}

ImportSheetHandlers& ImportWindowHost::importSheets()
{
    return *w.handlers.importSheets;
}
