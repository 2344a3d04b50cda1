/*
 * Declares the adapter through which the audio import reaches a document window, so that the
 * import depends on ImportHost and not on the window.
 */
#pragma once
// The audio import's view of a document window (ImportHost), over the window itself.
#include "gui/docwindow/importhost.h"
#include "gui/docwindow/progresssheetwindowhost.h"

// Built like ImportSheetsWindowHost on the shared base template, here with ImportHost as the
// interface; it adds no state and inherits the constructors.
class ImportWindowHost final : public ProgressSheetWindowHost<ImportHost> {
public:
    using ProgressSheetWindowHost::ProgressSheetWindowHost;

    QSize waveformDisplaySize() const override;
    QList<int> selectedLibraryRows() const override;
    QString libraryFileName(int row) const override;
    void repaintLibraryList() override;
    void unsetSampleListCursor() override;
    void markChanged() override;
    void setDroppedSamples(std::vector<std::filesystem::path> files, std::vector<std::string> paths) override;
    void addSampleToSelect(const std::filesystem::path& file) override;
    LibraryHandlers& library() override;
    ImportSheetHandlers& importSheets() override;
};
