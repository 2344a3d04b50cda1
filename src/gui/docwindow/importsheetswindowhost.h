#pragma once
// The import sheets' view of a document window (ImportSheetsHost), over the window itself.
#include "gui/docwindow/importsheetshost.h"

class SFDocWindow;

class ImportSheetsWindowHost final : public ImportSheetsHost {
public:
    explicit ImportSheetsWindowHost(SFDocWindow& window) : w(window) {}

    QWidget& window() override;
    Document& document() override;
    std::filesystem::path libraryFolder() const override;
    void showProgressSheet() override;
    void hideProgressSheet() override;
    ImportProgressWindow* progressSheet() override;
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

private:
    SFDocWindow& w;
};
