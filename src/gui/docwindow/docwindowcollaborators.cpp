/*
 * Builds the set of handlers for one document window. For each subsystem make() wraps the window
 * in that subsystem's host and passes it to the installed maker, and makeOne() falls back to the
 * plain interface object, so the pointers in the result are never null.
 */
#include "gui/docwindow/docwindowcollaborators.h"

#include "gui/docwindow/auditionwindowhost.h"
#include "gui/docwindow/buildwindowhost.h"
#include "gui/docwindow/docfileswindowhost.h"
#include "gui/docwindow/docwindowshell.h"
#include "gui/docwindow/importsheetswindowhost.h"
#include "gui/docwindow/importwindowhost.h"
#include "gui/docwindow/instrumentswindowhost.h"
#include "gui/docwindow/librarywindowhost.h"
#include "gui/docwindow/reportwindowhost.h"
#include "gui/docwindow/sampleeditorwindowhost.h"
#include "gui/docwindow/samplelistwindowhost.h"

#include <utility>

namespace {

// A collaborator made by its maker over its view of the window, or the interface's no-ops.
template <class T, class Maker, class Host>
std::unique_ptr<T> makeOne(const Maker& maker, Host&& host)
{
    // A maker that returns null is treated like a missing one.
    if (maker)
        if (auto made = maker(std::forward<Host>(host)))
            return made;
    return std::make_unique<T>();
}

} // namespace

DocWindowCollaborators::Makers& DocWindowCollaborators::makers()
{
    // One set for the whole program, created on first use. It is read when a window is made, so a
    // maker installed later affects only later windows.
    static Makers installed;
    return installed;
}

DocWindowCollaborators DocWindowCollaborators::make(SFDocWindow& window)
{
    const Makers& m = makers();
    // The shell's maker takes the window itself instead of a host. An installed one that returns
    // null yields the no-ops, not DocWindowShell.
    DocWindowCollaborators c;
    // The window's own shell unless a test installs another.
    c.shell = m.shell ? makeOne<ShellHandlers>(m.shell, window) : std::make_unique<DocWindowShell>(window);
    // The host is made even when no maker is installed; it is then destroyed at the end of the
    // statement.
    c.build = makeOne<BuildHandlers>(m.build, std::make_shared<BuildWindowHost>(window));
    c.audition = makeOne<AuditionHandlers>(m.audition, std::make_unique<AuditionWindowHost>(window));
    c.sampleEditor = makeOne<SampleEditorHandlers>(m.sampleEditor, std::make_unique<SampleEditorWindowHost>(window));
    c.instruments = makeOne<InstrumentsHandlers>(m.instruments, std::make_unique<InstrumentsWindowHost>(window));
    c.samples = makeOne<SampleListHandlers>(m.samples, std::make_unique<SampleListWindowHost>(window));
    c.library = makeOne<LibraryHandlers>(m.library, std::make_unique<LibraryWindowHost>(window));
    c.import = makeOne<ImportHandlers>(m.import, std::make_unique<ImportWindowHost>(window));
    c.importSheets = makeOne<ImportSheetHandlers>(m.importSheets, std::make_unique<ImportSheetsWindowHost>(window));
    c.saving = makeOne<SavingHandlers>(m.saving, std::make_shared<DocFilesWindowHost>(window));
    c.reports = makeOne<ReportHandlers>(m.reports, std::make_shared<ReportWindowHost>(window));
    return c;
}
