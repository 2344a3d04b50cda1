/*
 * Declares the adapter that lets the import sheets work on a document window through a narrow
 * interface, leaving the sheets independent of the window's own class.
 */
#pragma once
// The import sheets' view of a document window (ImportSheetsHost), over the window itself.
#include "gui/docwindow/importsheetshost.h"
#include "gui/docwindow/progresssheetwindowhost.h"

// The base template is given the interface to implement, so this class overrides just what
// ImportSheetsHost adds to ProgressSheetHost. The constructors are inherited as well; the class
// has no state of its own.
class ImportSheetsWindowHost final : public ProgressSheetWindowHost<ImportSheetsHost> {
public:
    using ProgressSheetWindowHost::ProgressSheetWindowHost;

    std::vector<std::filesystem::path> droppedSamples() const override;
    std::vector<std::string> droppedSamplesPaths() const override;
    void clearSamplesToSelect() override;
    void selectSampleRows(const std::vector<int>& rows) override;
    void repaintInstrumentList() override;
    void focusSampleList() override;
    void focusInstrumentList() override;
    SampleEditorPage* sampleEditorPage() override;
    void setSampleEditorGMDrum(int drum) override;
    void somethingChanged() override;
    LibraryHandlers& library() override;
    ImportHandlers& importer() override;
    AuditionHandlers& audition() override;
};
