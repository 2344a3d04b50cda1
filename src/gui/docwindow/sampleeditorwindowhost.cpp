/*
 * Carries out the sample editor's requests on the document window w, handing out references to its
 * state and forwarding commands to its lists, page panel, toolbar and timers. It caches nothing,
 * so an answer reflects the window at the moment of the call. Some methods allow for a control
 * that has not been made; others, such as showPage and focusSampleList, require it to exist.
 */
#include "gui/docwindow/sampleeditorwindowhost.h"

#include "engine/core/exceptions.h"
#include "gui/controls/windowmanager.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/modetimer.h"
#include "gui/docwindow/sfdocwindow.h"
#include "gui/docwindow/toolbaritems.h"
#include "gui/platform/qtwindowhandle.h"

#include <QLabel>
#include <QStackedWidget>

QWidget& SampleEditorWindowHost::window()
{
    return w;
}

Document& SampleEditorWindowHost::document()
{
    return w.document();
}

SampleEditorPage* SampleEditorWindowHost::page()
{
    return w.sampleEditorPage;
}

DocWindowState& SampleEditorWindowHost::state()
{
    return w.state;
}

EditorState& SampleEditorWindowHost::editor()
{
    return w.editor;
}

AuditionHandlers& SampleEditorWindowHost::audition()
{
    // Hands out a reference, so the audition handlers must exist before the editor asks for them.
    return *w.handlers.audition;
}

std::vector<int> SampleEditorWindowHost::selectedSampleRows()
{
    if (!w.SamplesLBox)
        throw NilObjectException("SamplesLBox");
    const QList<int> rows = w.SamplesLBox->selectedRows();
    return {rows.begin(), rows.end()};
}

void SampleEditorWindowHost::focusSampleList()
{
    w.SamplesLBox->setFocus();
}

int SampleEditorWindowHost::currentPage()
{
    // Without a panel the answer is -1, which equals neither kListsPage nor kSampleEditorPage.
    return w.TabPanel1 ? w.TabPanel1->currentIndex() : -1;
}

void SampleEditorWindowHost::showPage(int page)
{
    w.TabPanel1->setCurrentIndex(page);
}

int SampleEditorWindowHost::pageWidth()
{
    return w.TabPanel1->width();
}

void SampleEditorWindowHost::disableAddAndRemoveItems()
{
    for (ToolbarItem* item : {w.AddButton, w.AddButton2, w.RemoveButton})
        if (item)
            item->setEnabled(false);
}

void SampleEditorWindowHost::disableCommandItems()
{
    // An entry may be null when the window lacks that item.
    for (ToolbarItem* item : w.commandItems())
        if (item)
            item->setEnabled(false);
}

bool SampleEditorWindowHost::toolbarVisible()
{
    return WindowManager::ToolbarVisible(&w);
}

void SampleEditorWindowHost::hideToolbar()
{
    WindowManager::setToolbarVisible(&w, false);
}

void SampleEditorWindowHost::showMaximized()
{
    w.showMaximized();
}

void SampleEditorWindowHost::startTimer(Timer timer)
{
    // The last branch takes every value not tested before it, so a new Timer value needs its own
    // test here or it would start the envelope view's timer.
    ModeTimer* t = timer == Timer::Sort         ? w.SortTimer
                   : timer == Timer::Maximize   ? w.MaximizeTimer
                   : timer == Timer::LoopUpdate ? w.LoopUpdateTimer
                                                : w.EnvelopeViewTimer;
    if (t)
        t->setMode(1);
}

QObject* SampleEditorWindowHost::loopUpdateTimer()
{
    return w.LoopUpdateTimer;
}

void SampleEditorWindowHost::setModifiedMark(bool modified)
{
    w.setWindowModified(modified);
}

platform::WindowHandle SampleEditorWindowHost::alertParent()
{
    return w.isVisible() ? platformqt::windowHandle(&w) : platform::WindowHandle();
}

void SampleEditorWindowHost::clearHelpLine()
{
    for (QLabel* help : {w.HelpInfo1, w.HelpInfo2, w.HelpInfo3})
        if (help)
            help->clear();
}

std::filesystem::path SampleEditorWindowHost::libraryFolder()
{
    return w.libraryFolder();
}

void SampleEditorWindowHost::showDrumKeyWindow()
{
    // The drum key sheet belongs to the import sheets' handlers, so the request goes on to them.
    w.handlers.importSheets->ShowDrumAutomationSheet();
}
