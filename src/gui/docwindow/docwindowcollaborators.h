#pragma once
// The collaborators of one document window, one per later subsystem, and how they are made. A
// subsystem that fills in its handlers installs its maker once at start-up; a subsystem without
// one gets its interface's named no-ops.
#include "gui/docwindow/auditionhost.h"
#include "gui/docwindow/buildhost.h"
#include "gui/docwindow/docfileshost.h"
#include "gui/docwindow/docwindowhandlers.h"
#include "gui/docwindow/importhost.h"
#include "gui/docwindow/importsheetshost.h"
#include "gui/docwindow/instrumentshost.h"
#include "gui/docwindow/libraryhost.h"
#include "gui/docwindow/reporthost.h"
#include "gui/docwindow/sampleeditorhost.h"
#include "gui/docwindow/samplelisthost.h"

#include <functional>
#include <memory>

struct DocWindowCollaborators {
    std::unique_ptr<ShellHandlers> shell;
    std::unique_ptr<BuildHandlers> build;
    std::unique_ptr<AuditionHandlers> audition;
    std::unique_ptr<SampleEditorHandlers> sampleEditor;
    std::unique_ptr<InstrumentsHandlers> instruments;
    std::unique_ptr<SampleListHandlers> samples;
    std::unique_ptr<LibraryHandlers> library;
    std::unique_ptr<ImportHandlers> import;
    std::unique_ptr<ImportSheetHandlers> importSheets;
    std::unique_ptr<SavingHandlers> saving;
    std::unique_ptr<ReportHandlers> reports;

    struct Makers {
        std::function<std::unique_ptr<ShellHandlers>(SFDocWindow&)> shell;
        std::function<std::unique_ptr<BuildHandlers>(std::shared_ptr<BuildHost>)> build;
        std::function<std::unique_ptr<AuditionHandlers>(std::unique_ptr<AuditionHost>)> audition;
        std::function<std::unique_ptr<SampleEditorHandlers>(std::unique_ptr<SampleEditorHost>)> sampleEditor;
        std::function<std::unique_ptr<InstrumentsHandlers>(std::unique_ptr<InstrumentsHost>)> instruments;
        std::function<std::unique_ptr<SampleListHandlers>(std::unique_ptr<SampleListHost>)> samples;
        // The library, import and import sheets controllers own the view of the window they are
        // given.
        std::function<std::unique_ptr<LibraryHandlers>(std::unique_ptr<LibraryHost>)> library;
        std::function<std::unique_ptr<ImportHandlers>(std::unique_ptr<ImportHost>)> import;
        std::function<std::unique_ptr<ImportSheetHandlers>(std::unique_ptr<ImportSheetsHost>)> importSheets;
        std::function<std::unique_ptr<SavingHandlers>(std::shared_ptr<DocFilesHost>)> saving;
        std::function<std::unique_ptr<ReportHandlers>(std::shared_ptr<ReportHost>)> reports;
    };
    // The makers every new window uses.
    static Makers& makers();
    // Each collaborator from its maker, or the interface's no-ops.
    static DocWindowCollaborators make(SFDocWindow& window);
};
