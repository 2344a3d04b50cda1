#include "gui/docwindow/docwindowcollaborators.h"

#include "gui/docwindow/auditionwindowhost.h"
#include "gui/docwindow/buildwindowhost.h"
#include "gui/docwindow/docfileswindowhost.h"
#include "gui/docwindow/docwindowshell.h"
#include "gui/docwindow/reportwindowhost.h"
#include "gui/docwindow/samplelistwindowhost.h"

namespace {

template <class T, class Maker>
std::unique_ptr<T> makeOne(const Maker& maker, SFDocWindow& window)
{
    if (maker)
        if (auto made = maker(window))
            return made;
    return std::make_unique<T>();
}

// A collaborator made over its narrow view of the window.
template <class T, class Maker, class Host>
std::unique_ptr<T> makeNarrow(const Maker& maker, Host&& host)
{
    if (maker)
        if (auto made = maker(std::forward<Host>(host)))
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
    c.build = makeNarrow<BuildHandlers>(m.build, std::make_shared<BuildWindowHost>(window));
    c.audition = makeNarrow<AuditionHandlers>(m.audition, std::make_unique<AuditionWindowHost>(window));
    c.sampleEditor = makeOne<SampleEditorHandlers>(m.sampleEditor, window);
    c.instruments = makeOne<InstrumentsHandlers>(m.instruments, window);
    c.samples = makeNarrow<SampleListHandlers>(m.samples, std::make_unique<SampleListWindowHost>(window));
    c.library = makeOne<LibraryHandlers>(m.library, window);
    c.import = makeOne<ImportHandlers>(m.import, window);
    c.importSheets = makeOne<ImportSheetHandlers>(m.importSheets, window);
    c.saving = makeNarrow<SavingHandlers>(m.saving, std::make_shared<DocFilesWindowHost>(window));
    c.reports = makeNarrow<ReportHandlers>(m.reports, std::make_shared<ReportWindowHost>(window));
    return c;
}
