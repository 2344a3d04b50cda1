/*
 * Carries out each InstrumentsHost request on the document window's own members, looking them up
 * at every call and keeping no copies. Where a widget, toolbar item or timer pointer goes through
 * present(), a null one ends in a NilObjectException instead of a null reference. editorPage()
 * hands its pointer on unchecked, because callers are told it may be null.
 */
#include "gui/docwindow/instrumentswindowhost.h"

#include "engine/core/exceptions.h"
#include "gui/controls/gradientheader.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/modetimer.h"
#include "gui/docwindow/paintcanvas.h"
#include "gui/docwindow/sfdocwindow.h"
#include "gui/docwindow/toolbaritems.h"

#include <QStackedWidget>

namespace {

// The name goes into the exception, so a failure tells which control was absent.
template <class T>
T& present(T* widget, const char* name)
{
    if (!widget)
        throw NilObjectException(name);
    return *widget;
}

}

QWidget& InstrumentsWindowHost::window()
{
    return w;
}

Document& InstrumentsWindowHost::document()
{
    return w.document();
}

DocWindowState& InstrumentsWindowHost::state()
{
    return w.state;
}

AuditionHandlers& InstrumentsWindowHost::audition()
{
    return *w.handlers.audition;
}

SampleListHandlers& InstrumentsWindowHost::samples()
{
    return *w.handlers.samples;
}

DocListBox& InstrumentsWindowHost::instrumentList()
{
    return present(w.InstrumentsLBox, "InstrumentsLBox");
}

DocListBox& InstrumentsWindowHost::sampleList()
{
    return present(w.SamplesLBox, "SamplesLBox");
}

void InstrumentsWindowHost::focusLibraryList()
{
    present(w.LibraryListbox, "LibraryListbox").setFocus(Qt::BacktabFocusReason);
}

// Only the header's look changes; the keyboard focus and the shared state stay as they are.
void InstrumentsWindowHost::showInstrumentListFocused(bool focused)
{
    GradientHeader& header = present(w.Canvas11, "Canvas11");
    if (focused)
        header.SetFocused();
    else
        header.SetUnfocused();
}

InstrumentEditorPage* InstrumentsWindowHost::editorPage()
{
    return w.instrumentEditorPage;
}

PaintCanvas& InstrumentsWindowHost::dragPicture()
{
    return present(w.DragRectCanvas, "DragRectCanvas");
}

ToolbarItem& InstrumentsWindowHost::toolbarItem(Item item)
{
    switch (item) {
    case Item::PreviewInstrument:
        return present(w.PreviewInstButton, "PreviewInstButton");
    case Item::AddToInstrument:
        return present(w.AddToInstButtonBevel, "AddToInstButtonBevel");
    case Item::RemoveSample:
        return present(w.RemoveSmplPBtnBevel, "RemoveSmplPBtnBevel");
    // Leaves the switch for the return below it, which gives the function a result on every path.
    case Item::RemoveInstrument:
        break;
    }
    return present(w.RemoveInstPBtnBevel, "RemoveInstPBtnBevel");
}

void InstrumentsWindowHost::disableCommandItems()
{
    // Null entries are passed over here rather than reported, so one absent item does not keep the
    // others enabled.
    for (ToolbarItem* item : w.commandItems())
        if (item)
            item->setEnabled(false);
}

void InstrumentsWindowHost::startTimer(Timer timer)
{
    // Focus is the fallback of this chain, so a new Timer value would start the focus timer until
    // it gets its own branch.
    ModeTimer* t = timer == Timer::PreviewDismissal ? w.PreviewDismissalTimer
                   : timer == Timer::DragSend       ? w.DragSendTimer
                   : timer == Timer::DragReceive    ? w.DragReceiveTimer
                                                    : w.focusTimer;
    // All four timers share the name "Timer" in the exception, which therefore does not tell which
    // one was null.
    present(t, "Timer").setMode(1);
}

int InstrumentsWindowHost::currentPage()
{
    return present(w.TabPanel1, "TabPanel1").currentIndex();
}

void InstrumentsWindowHost::showPage(int page)
{
    // The page number is used directly as the panel's index, so the page constants in
    // InstrumentsHost must match the order of the panel's pages.
    present(w.TabPanel1, "TabPanel1").setCurrentIndex(page);
}

int InstrumentsWindowHost::pageWidth()
{
    return present(w.TabPanel1, "TabPanel1").width();
}

void InstrumentsWindowHost::repaint()
{
    // update() only schedules the painting, so the window is not yet redrawn when this returns.
    w.update();
}

void InstrumentsWindowHost::setModifiedMark(bool modified)
{
    w.setWindowModified(modified);
}

void InstrumentsWindowHost::updateNewInstrumentItem()
{
    w.updateNewInstrumentItem();
}

void InstrumentsWindowHost::CreateNewPresetFull(const std::string& name, int32_t bank, int32_t preset,
                                                const std::string& guids, const std::string& names)
{
    w.CreateNewPresetFull(name, bank, preset, guids, names);
}

std::filesystem::path InstrumentsWindowHost::libraryFolder()
{
    return w.libraryFolder();
}
