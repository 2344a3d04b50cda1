#include "gui/docwindow/docwindowcollaborators.h"

#include "gui/docwindow/docwindowshell.h"

namespace {

template <class T, class Maker>
std::unique_ptr<T> makeOne(const Maker& maker, SFDocWindow& window)
{
    if (maker)
        if (auto made = maker(window))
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
    c.sampleEditor = makeOne<SampleEditorHandlers>(m.sampleEditor, window);
    c.instruments = makeOne<InstrumentsHandlers>(m.instruments, window);
    c.samples = makeOne<SampleListHandlers>(m.samples, window);
    c.library = makeOne<LibraryHandlers>(m.library, window);
    c.import = makeOne<ImportHandlers>(m.import, window);
    c.importSheets = makeOne<ImportSheetHandlers>(m.importSheets, window);
    c.saving = makeOne<SavingHandlers>(m.saving, window);
    c.reports = makeOne<ReportHandlers>(m.reports, window);
    return c;
}
