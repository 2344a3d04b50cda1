/*
 * Answers the library panel by reaching straight into one document window's controls, model, state
 * flags and handler objects. Nothing is cached, so a call sees the window as it is at that moment,
 * and the references handed out lead to objects this host does not own. The focus methods share
 * three flags in the window's state, of which markFocused leaves at most one set.
 */
#include "gui/docwindow/librarywindowhost.h"

#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/sfdocwindow.h"
#include "gui/docwindow/toolbaritems.h"

#include <QStackedWidget>

#include <utility>

QWidget& LibraryWindowHost::window()
{
    return w;
}

Document& LibraryWindowHost::document()
{
    return w.document();
}

std::filesystem::path LibraryWindowHost::libraryFolder() const
{
    return w.libraryFolder();
}

DocListBox& LibraryWindowHost::libraryList()
{
    // The window's pointer is dereferenced unchecked, here and in the getters below, so the window
    // must have created its controls before they are called.
    return *w.LibraryListbox;
}

LibraryListModel& LibraryWindowHost::libraryModel()
{
    return *w.libraryModel;
}

GradientHeader& LibraryWindowHost::libraryHeader()
{
    return *w.Canvas112;
}

DrawerButton& LibraryWindowHost::previewButton()
{
    return *w.PreviewBBtn;
}

DrawerButton& LibraryWindowHost::addFileButton()
{
    return *w.AddButton1;
}

DrawerButton& LibraryWindowHost::removeFileButton()
{
    return *w.RemoveButton1;
}

LibraryPreviewPlayer& LibraryWindowHost::previewPlayer()
{
    return *w.PreviewPlayer;
}

void LibraryWindowHost::setLibraryPreviewing(bool previewing)
{
    w.state.libraryPreviewing = previewing;
}

bool LibraryWindowHost::listsPageShown() const
{
    return w.TabPanel1->currentIndex() == 0;
}

void LibraryWindowHost::setAddSampleEnabled(bool enabled)
{
    w.AddButton->setEnabled(enabled);
    w.AddButton2->setEnabled(enabled);
}

void LibraryWindowHost::setRemoveSampleEnabled(bool enabled)
{
    w.RemoveButton->setEnabled(enabled);
}

void LibraryWindowHost::setEditSampleEnabled(bool enabled)
{
    w.ToolbarEditSample->setEnabled(enabled);
}

bool LibraryWindowHost::samplesSelected() const
{
    return !w.SamplesLBox->selectedRows().isEmpty();
}

void LibraryWindowHost::markFocused(List list)
{
    // All three flags are written on every call, so the former holder loses its mark:
    // List::Library gives false, false, true.
    w.state.instListBoxHasFocus = list == List::Instruments;
    w.state.smplListBoxHasFocus = list == List::Samples;
    w.state.libraryHasFocus = list == List::Library;
}

void LibraryWindowHost::markLibraryUnfocused()
{
    // The other two flags keep their values, so after this call it may be that no list is marked.
    w.state.libraryHasFocus = false;
}

void LibraryWindowHost::focusList(List list)
{
    DocListBox* box = list == List::Instruments ? w.InstrumentsLBox
                      : list == List::Samples   ? w.SamplesLBox
                                                : w.LibraryListbox;
    // Focus first, flags second: focus handlers that run inside setFocus may change the flags, and
    // the marking below then has the last word.
    box->setFocus();
    markFocused(list);
}

void LibraryWindowHost::setDroppedSamples(std::vector<std::filesystem::path> files, std::vector<std::string> paths)
{
    // Both vectors are replaced whole, so entries of an earlier drop do not mix with the new ones.
    w.state.droppedSamples = std::move(files);
    w.state.droppedSamplesPaths = std::move(paths);
}

ImportHandlers& LibraryWindowHost::importer()
{
    return *w.handlers.import;
}

SampleListHandlers& LibraryWindowHost::sampleList()
{
    return *w.handlers.samples;
}
