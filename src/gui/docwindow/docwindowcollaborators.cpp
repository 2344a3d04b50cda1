#include "gui/docwindow/docwindowcollaborators.h"

#include "gui/docwindow/docwindowshell.h"
#include "gui/docwindow/instrumentswindowhost.h"
#include "gui/docwindow/sampleeditorwindowhost.h"

#include <utility>

namespace {

// What a maker takes: the window, or the narrow view of it that its collaborator gets.
template <class T, class Maker, class Over>
std::unique_ptr<T> makeOne(const Maker& maker, Over&& over)
{
    if (maker)
        if (auto made = maker(std::forward<Over>(over)))
            return made;
    return std::make_unique<T>();
}

} // namespace

DocWindowCollaborators::Makers& DocWindowCollaborators::makers()
{
    static Makers installed;
    return installed;
}

DocWindowCollaborators DocWindowCollaborators::make(SFDocWindow& window)
{
    const Makers& m = makers();
    DocWindowCollaborators c;
    // The window's own shell unless a test installs another.
    c.shell = m.shell ? makeOne<ShellHandlers>(m.shell, window) : std::make_unique<DocWindowShell>(window);
    c.build = makeOne<BuildHandlers>(m.build, window);
    c.audition = makeOne<AuditionHandlers>(m.audition, window);
    c.sampleEditor = makeOne<SampleEditorHandlers>(m.sampleEditor, std::make_unique<SampleEditorWindowHost>(window));
    c.instruments = makeOne<InstrumentsHandlers>(m.instruments, std::make_unique<InstrumentsWindowHost>(window));
    c.samples = makeOne<SampleListHandlers>(m.samples, window);
    c.library = makeOne<LibraryHandlers>(m.library, window);
    c.import = makeOne<ImportHandlers>(m.import, window);
    c.importSheets = makeOne<ImportSheetHandlers>(m.importSheets, window);
    c.saving = makeOne<SavingHandlers>(m.saving, window);
    c.reports = makeOne<ReportHandlers>(m.reports, window);
    return c;
}
