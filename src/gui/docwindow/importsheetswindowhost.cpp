/*
 * Carries out the import sheets' requests on the document window w: batch and selection records
 * live in w.state, list requests go to the window's list boxes, and subsystems come from
 * w.handlers. Nothing is cached here, so each call sees the window as it is at that moment.
 */
#include "gui/docwindow/importsheetswindowhost.h"

#include "gui/controls/importprogresswindow.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/docwindowshell.h"
#include "gui/docwindow/sfdocwindow.h"

#include <QItemSelectionModel>

std::vector<std::filesystem::path> ImportSheetsWindowHost::droppedSamples() const
{
    // The caller gets a copy, so a batch stored later does not change the one it is working
    // through.
    return w.state.droppedSamples;
}

std::vector<std::string> ImportSheetsWindowHost::droppedSamplesPaths() const
{
    return w.state.droppedSamplesPaths;
}

void ImportSheetsWindowHost::clearSamplesToSelect()
{
    w.state.samplesToSelect.clear();
}

void ImportSheetsWindowHost::selectSampleRows(const std::vector<int>& rows)
{
    QItemSelectionModel* selection = w.SamplesLBox->selectionModel();
    // Qt gives a view no selection model until it has a model.
    if (!selection)
        return;
    selection->clearSelection();
    // Each row is added to the selection, which is why it is cleared once beforehand. The Rows
    // flag widens the index in column 0 to the whole row. An empty list leaves nothing selected.
    for (int r : rows)
        selection->select(w.SamplesLBox->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void ImportSheetsWindowHost::repaintInstrumentList()
{
    w.InstrumentsLBox->repaint();
}

void ImportSheetsWindowHost::focusSampleList()
{
    w.SamplesLBox->setFocus();
}

void ImportSheetsWindowHost::focusInstrumentList()
{
    w.InstrumentsLBox->setFocus();
}

SampleEditorPage* ImportSheetsWindowHost::sampleEditorPage()
{
    return w.sampleEditorPage;
}

void ImportSheetsWindowHost::setSampleEditorGMDrum(int drum)
{
    w.state.sampleEditorGMDrum = drum;
}

void ImportSheetsWindowHost::somethingChanged()
{
    // A null shell also fails the cast, so the document is still marked as changed without one.
    if (auto* shell = dynamic_cast<DocWindowShell*>(w.handlers.shell.get()))
        shell->SomethingChanged();
    else
        w.document().setDirty(true);
}

LibraryHandlers& ImportSheetsWindowHost::library()
{
    // The handlers are dereferenced unchecked here and below, so the window must have made them
    // before a sheet asks.
    return *w.handlers.library;
}

ImportHandlers& ImportSheetsWindowHost::importer()
{
    return *w.handlers.import;
}

AuditionHandlers& ImportSheetsWindowHost::audition()
{
    return *w.handlers.audition;
}
