/*
 * Each call is passed on to the document window held in w: getters hand out its document, lists,
 * models and state, and setters change its toolbar items, heading and help text. Nothing is cached
 * here, so an answer reflects the window at the moment of the call. Work that belongs to another
 * part of the window goes through w.handlers to the library, sample editor, import or instruments
 * collaborator. Optional controls are tested for null, while the three lists are dereferenced
 * directly.
 */
#include "gui/docwindow/samplelistwindowhost.h"

#include "engine/core/vnglobals.h"
#include "gui/controls/gradientheader.h"
#include "gui/docwindow/docwindowshell.h"
#include "gui/docwindow/instrumenteditorpage.h"
#include "gui/docwindow/samplelistmodel.h"
#include "gui/docwindow/sfdocwindow.h"
#include "gui/docwindow/toolbaritems.h"

#include <QIcon>

Document& SampleListWindowHost::listedDocument()
{
    return w.document();
}

QWidget* SampleListWindowHost::listWindow()
{
    return &w;
}

std::filesystem::path SampleListWindowHost::libraryFolder() const
{
    return w.libraryFolder();
}

DocListBox& SampleListWindowHost::sampleList()
{
    // The window sets this pointer in createPages, after its collaborators are made, so a
    // collaborator's constructor must not ask for the list.
    return *w.SamplesLBox;
}

DocListBox& SampleListWindowHost::instrumentList()
{
    return *w.InstrumentsLBox;
}

DocListBox& SampleListWindowHost::libraryList()
{
    return *w.LibraryListbox;
}

SampleListModel* SampleListWindowHost::sampleModel()
{
    return w.sampleModel;
}

InstrumentListModel* SampleListWindowHost::instrumentModel()
{
    return w.instrumentModel;
}

SampleListHost::ListFocus SampleListWindowHost::listFocus()
{
    // The values go in by position, so a change in the field order of ListFocus must be matched
    // here.
    return {w.state.smplListBoxHasFocus, w.state.instListBoxHasFocus, w.state.libraryHasFocus};
}

SampleListHost::LastClick SampleListWindowHost::lastClick()
{
    return {w.state.LastClick, w.state.LastClickCell, w.state.LastClickRow};
}

void SampleListWindowHost::setCurrentSampleName(const std::string& name)
{
    w.state.currentSampleName = name;
}

void SampleListWindowHost::showUsage(const std::vector<std::string>& unusedGuids,
                                     std::unordered_set<std::string> usedGuids, const QIcon& unusedPicture,
                                     const QIcon& usedPicture)
{
    // Cleared first, because the insert below appends: a second usage check would otherwise add
    // its guids to those of the first.
    w.state.ResetUnusedArray();
    w.state.unusedarray.insert(w.state.unusedarray.end(), unusedGuids.begin(), unusedGuids.end());
    // The unused guids are recorded even without a model. The used set is handed over by move, so
    // it must not be read after this call.
    if (w.sampleModel)
        w.sampleModel->setUsagePictures(unusedPicture, usedPicture, std::move(usedGuids));
}

void SampleListWindowHost::setSampleHeadingFocused(bool focused)
{
    if (focused)
        w.Canvas111->SetFocused();
    else
        w.Canvas111->SetUnfocused();
}

void SampleListWindowHost::helpTextOn(bool enabled, const std::string& text)
{
    // Help text needs the concrete shell class. With another shell behind the pointer, or none,
    // the call is only logged.
    if (auto* shell = dynamic_cast<DocWindowShell*>(w.handlers.shell.get()))
        shell->HelpTextOn(1, enabled, text);
    else
        VNLogAction("SFDocWindow Method: HelpTextOn");
}

void SampleListWindowHost::helpTextOff()
{
    if (auto* shell = dynamic_cast<DocWindowShell*>(w.handlers.shell.get()))
        shell->HelpTextOff();
    else
        VNLogAction("SFDocWindow Method: HelpTextOff");
}

void SampleListWindowHost::enableRemoveSample(bool enabled)
{
    if (w.RemoveButton)
        w.RemoveButton->setEnabled(enabled);
}

bool SampleListWindowHost::hasAddToInstrument() const
{
    return w.AddToInstButtonBevel != nullptr;
}

void SampleListWindowHost::enableAddToInstrument(bool enabled)
{
    if (w.AddToInstButtonBevel)
        w.AddToInstButtonBevel->setEnabled(enabled);
}

void SampleListWindowHost::enablePreviewInstrument(bool enabled)
{
    if (w.PreviewInstButton)
        w.PreviewInstButton->setEnabled(enabled);
}

bool SampleListWindowHost::editSampleEnabled() const
{
    return w.ToolbarEditSample && w.ToolbarEditSample->isEnabled();
}

KeyboardCanvas* SampleListWindowHost::instrumentKeyboard()
{
    // Null until the instrument editor page exists, so the caller has to test the result.
    return w.instrumentEditorPage ? w.instrumentEditorPage->TheInstKeyboard : nullptr;
}

void SampleListWindowHost::libraryListChanged()
{
    w.handlers.library->LibraryListboxChange();
}

void SampleListWindowHost::editSample()
{
    w.handlers.sampleEditor->EditSample();
}

void SampleListWindowHost::importSample(bool fromSampleMenu, bool automated)
{
    w.handlers.import->ImportSample(fromSampleMenu, automated);
}

void SampleListWindowHost::addToInstrument()
{
    w.handlers.instruments->AddToInst();
}
