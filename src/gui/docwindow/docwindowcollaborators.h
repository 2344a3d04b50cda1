#pragma once
// The collaborators of one document window, one per later subsystem, and how they are made. A
// subsystem that fills in its handlers installs its maker once at start-up; a subsystem without
// one gets its interface's named no-ops.
#include "gui/docwindow/docwindowhandlers.h"
#include "gui/docwindow/instrumentshost.h"
#include "gui/docwindow/sampleeditorhost.h"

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
        std::function<std::unique_ptr<BuildHandlers>(SFDocWindow&)> build;
        std::function<std::unique_ptr<AuditionHandlers>(SFDocWindow&)> audition;
        std::function<std::unique_ptr<SampleEditorHandlers>(std::unique_ptr<SampleEditorHost>)> sampleEditor;
        std::function<std::unique_ptr<InstrumentsHandlers>(std::unique_ptr<InstrumentsHost>)> instruments;
        std::function<std::unique_ptr<SampleListHandlers>(SFDocWindow&)> samples;
        std::function<std::unique_ptr<LibraryHandlers>(SFDocWindow&)> library;
        std::function<std::unique_ptr<ImportHandlers>(SFDocWindow&)> import;
        std::function<std::unique_ptr<ImportSheetHandlers>(SFDocWindow&)> importSheets;
        std::function<std::unique_ptr<SavingHandlers>(SFDocWindow&)> saving;
        std::function<std::unique_ptr<ReportHandlers>(SFDocWindow&)> reports;
    };
    // The makers every new window uses.
    static Makers& makers();
    // Each collaborator from its maker, or the interface's no-ops.
    static DocWindowCollaborators make(SFDocWindow& window);
};
