#pragma once
// What the audio import's controller may reach of its document window: the document, the library
// folder, the window's import progress sheet, the size of its waveform display, the library
// list's selection, the import's batch, and the library and import sheets it hands work to.
// Nothing else of the window is in reach.
#include "gui/docwindow/progresssheethost.h"

#include <QList>
#include <QSize>
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

class Document;
class ImportProgressWindow;
class ImportSheetHandlers;
class LibraryHandlers;
class QWidget;

class ImportHost : public ProgressSheetHost {
public:
    // The size of the window's waveform display now (the size of the overviews drawn into new
    // library files); empty when it has none.
    virtual QSize waveformDisplaySize() const = 0;

    // ---- the lists
    // The library list's selected rows and the file name of a row.
    virtual QList<int> selectedLibraryRows() const = 0;
    virtual QString libraryFileName(int row) const = 0;
    virtual void repaintLibraryList() = 0;
    // The sample list's drop cursor goes back to the arrow.
    virtual void unsetSampleListCursor() = 0;

    // ---- the window's records
    // The document counts as changed: modified mark, and the editor's values to be taken again.
    virtual void markChanged() = 0;
    // The files the automated import sheet takes (the window's droppedSamples and
    // droppedSamplesPaths).
    virtual void setDroppedSamples(std::vector<std::filesystem::path> files, std::vector<std::string> paths) = 0;
    // A new library file to be selected once the import has ended (the window's samplesToSelect).
    virtual void addSampleToSelect(const std::filesystem::path& file) = 0;

    // ---- the subsystems the import hands work to
    virtual LibraryHandlers& library() = 0;
    virtual ImportSheetHandlers& importSheets() = 0;
};
