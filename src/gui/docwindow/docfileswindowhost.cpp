/*
 * Answers the file commands by forwarding each call to the document window, its controls, its
 * sample model or its sample editor handlers. No answer is cached here, so each one reflects the
 * window at the moment of the call. Progress, alerts and recent items from reading and writing
 * pass through the same way. The little logic of its own maps the tab index to a page, picks an
 * instrument out of the tree's selection and replaces the usage marks.
 */
#include "gui/docwindow/docfileswindowhost.h"

#include "gui/controls/importprogresswindow.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/instrumenteditorpage.h"
#include "gui/docwindow/modetimer.h"
#include "gui/docwindow/samplelistmodel.h"
#include "gui/docwindow/sfdocwindow.h"

#include <QIcon>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStackedWidget>

Document& DocFilesWindowHost::filedDocument()
{
    return w.document();
}

QWidget* DocFilesWindowHost::fileWindow()
{
    return &w;
}

std::filesystem::path DocFilesWindowHost::libraryFolder() const
{
    return w.libraryFolder();
}

void DocFilesWindowHost::refreshLibraryList()
{
    w.refreshLibraryList();
}

void DocFilesWindowHost::retitle()
{
    w.SetupTitleBar();
}

DocFilesHost::Page DocFilesWindowHost::pageShown() const
{
    // Index 0 falls to the default, and so does -1, which a stacked widget gives when it has no
    // page.
    switch (w.TabPanel1->currentIndex()) {
    case 1:
        return Page::SampleEditor;
    case 2:
        return Page::InstrumentEditor;
    default:
        return Page::Lists;
    }
}

bool DocFilesWindowHost::sampleEditsPending() const
{
    return w.state.SampleParametersNotYetSet;
}

void DocFilesWindowHost::commitSampleEdits()
{
    // Goes through the window's sample editor handlers; the pending flag read by
    // sampleEditsPending() is not touched here.
    w.handlers.sampleEditor->DismissSampleEditor();
}

void DocFilesWindowHost::revertSampleEdits()
{
    w.handlers.sampleEditor->SetTheAudioParameterControls();
}

int DocFilesWindowHost::selectedInstrument() const
{
    // Child rows are skipped because their row number counts within their parent and would name
    // the wrong instrument. With child 2 of instrument 0 and top-level row 3 selected among four
    // instruments, the answer is 3. The first match in the selection model's order wins, which
    // need not be the topmost row.
    if (const QItemSelectionModel* selection = w.InstrumentsLBox->selectionModel())
        for (const QModelIndex& index : selection->selectedRows())
            if (!index.parent().isValid() && index.row() < w.document().instrumentCount())
                return index.row();
    return -1;
}

std::string DocFilesWindowHost::typedInstrumentName() const
{
    return w.instrumentEditorPage->InstPreviewNameField->text().toStdString();
}

void DocFilesWindowHost::setTypedInstrumentName(const std::string& name)
{
    w.instrumentEditorPage->InstPreviewNameField->setText(QString::fromStdString(name));
}

void DocFilesWindowHost::showUsage(const std::vector<std::string>& unusedGuids,
                                   std::unordered_set<std::string> usedGuids, const QIcon& unusedPicture,
                                   const QIcon& usedPicture)
{
    // Reset comes before the insert, which appends, so marks from an earlier check don't pile up.
    w.state.ResetUnusedArray();
    w.state.unusedarray.insert(w.state.unusedarray.end(), unusedGuids.begin(), unusedGuids.end());
    w.sampleModel->setUsagePictures(unusedPicture, usedPicture, std::move(usedGuids));
}

void DocFilesWindowHost::documentOpened()
{
    // Column 0 is a valid sort column; a negative one means the document isn't sorted and the
    // timer is left alone.
    if (w.document().sortColumn() >= 0)
        w.SortTimer->setMode(1);
    w.InstrumentsLBox->setFocus();
}

void DocFilesWindowHost::progressShow()
{
    w.progressShow();
}

void DocFilesWindowHost::progressSetMaximum(int maximum)
{
    w.progressSetMaximum(maximum);
}

void DocFilesWindowHost::progressSetValue(int value)
{
    w.progressSetValue(value);
}

void DocFilesWindowHost::progressSetText(const std::string& text)
{
    w.progressSetText(text);
}

void DocFilesWindowHost::progressClose()
{
    w.progressClose();
}

void DocFilesWindowHost::alert(platform::AlertIcon icon, const std::string& message, bool beep)
{
    w.alert(icon, message, beep);
}

void DocFilesWindowHost::addToRecentItemsMenu(const std::filesystem::path& file)
{
    w.addToRecentItemsMenu(file);
}

void DocFilesWindowHost::handleRecentMenuItems(const std::filesystem::path& file)
{
    w.handleRecentMenuItems(file);
}

void DocFilesWindowHost::checkForExistingSampleFiles(Document& document)
{
    w.checkForExistingSampleFiles(document);
}

void DocFilesWindowHost::checkForUnusedSamples(Document& document)
{
    w.checkForUnusedSamples(document);
}

ImportProgressWindow* DocFilesWindowHost::showImportProgress()
{
    // The pointer is read after the display call, so the caller gets the sheet as that call left
    // it.
    w.ProgressWindowDisplay();
    return w.myImportProgressWindow.data();
}

void DocFilesWindowHost::hideImportProgress()
{
    w.ProgressWindowHide();
}
