#pragma once
// What the import sheets' controller and its sheets may reach of their document window: the
// document, the library folder, the import progress sheet, the automated import's batch, the
// selection and focus of the two document lists, the sample editor's key controls, and the
// subsystems the sheets hand work to. Nothing else of the window is in reach.
#include "gui/docwindow/progresssheethost.h"

#include <filesystem>
#include <string>
#include <vector>

class AuditionHandlers;
class Document;
class ImportHandlers;
class ImportProgressWindow;
class LibraryHandlers;
class QWidget;
class SampleEditorPage;

class ImportSheetsHost : public ProgressSheetHost {
public:
    // ---- the automated import's batch (the window's droppedSamples and droppedSamplesPaths)
    virtual std::vector<std::filesystem::path> droppedSamples() const = 0;
    virtual std::vector<std::string> droppedSamplesPaths() const = 0;
    // The window's samplesToSelect start empty.
    virtual void clearSamplesToSelect() = 0;

    // ---- the document lists
    // The sample rows become the sample list's selection, in place of what was selected.
    virtual void selectSampleRows(const std::vector<int>& rows) = 0;
    virtual void repaintInstrumentList() = 0;
    virtual void focusSampleList() = 0;
    virtual void focusInstrumentList() = 0;

    // ---- the sample editor
    // The editor page; null in a window without one.
    virtual SampleEditorPage* sampleEditorPage() = 0;
    // The window's record of the General MIDI drum the edited keys make.
    virtual void setSampleEditorGMDrum(int drum) = 0;
    // The document counts as changed, with the window's modified mark and menus.
    virtual void somethingChanged() = 0;

    // ---- the subsystems the sheets hand work to
    virtual LibraryHandlers& library() = 0;
    virtual ImportHandlers& importer() = 0;
    virtual AuditionHandlers& audition() = 0;
};
