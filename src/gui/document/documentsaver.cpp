#include "gui/document/documentsaver.h"

#include "engine/core/alerts.h"
#include "engine/core/vnglobals.h"
#include "engine/document/documenttextpipe.h"
#include "engine/document/documentwriter.h"
#include "engine/platform/filechooser.h"
#include "gui/app/app.h"
#include "gui/app/filetypes.h"
#include "gui/document/deferringhost.h"
#include "gui/document/docfilesenvironment.h"
#include "gui/document/filejob.h"
#include "gui/document/progresshost.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/instrumenteditorpage.h"
#include "gui/docwindow/sfdocwindow.h"
#include "gui/platform/qtfilechooser.h"
#include "gui/platform/qtwindowhandle.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStackedWidget>

#include <system_error>

namespace {

constexpr int kSampleEditorPage = 1;
constexpr int kInstrumentEditorPage = 2;

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

} // namespace

int DocumentSaver::selectedInstrument() const
{
    const QItemSelectionModel* selection = w.InstrumentsLBox->selectionModel();
    if (selection)
        for (const QModelIndex& index : selection->selectedRows())
            if (!index.parent().isValid() && index.row() < w.document().instrumentCount())
                return index.row();
    return -1;
}

bool DocumentSaver::hasPendingEdits() const
{
    switch (w.TabPanel1->currentIndex()) {
    case kSampleEditorPage:
        return w.state.SampleParametersNotYetSet;
    case kInstrumentEditorPage: {
        const int row = selectedInstrument();
        const std::string name = row >= 0 ? w.document().cell(row, 0) : std::string();
        return w.instrumentEditorPage->InstPreviewNameField->text().toStdString() != name;
    }
    default:
        return false;
    }
}

int DocumentSaver::askCommitQuestion()
{
    const std::string message =
        "Commit changes to the document " + Quote() + w.document().title() + EndQuote() + " and save?";
    return VNAlert("Caution", message, "Don't Commit", "Cancel", "Commit", "", false, false,
                   platformqt::windowHandle(&w));
}

void DocumentSaver::commit()
{
    switch (w.TabPanel1->currentIndex()) {
    case kSampleEditorPage:
        w.handlers.sampleEditor->DismissSampleEditor();
        break;
    case kInstrumentEditorPage:
        if (const int row = selectedInstrument(); row >= 0)
            w.document().setInstrumentCell(row, 0, w.instrumentEditorPage->InstPreviewNameField->text().toStdString());
        break;
    default:
        break;
    }
}

void DocumentSaver::discard()
{
    switch (w.TabPanel1->currentIndex()) {
    case kSampleEditorPage:
        w.handlers.sampleEditor->SetTheAudioParameterControls();
        break;
    case kInstrumentEditorPage: {
        const int row = selectedInstrument();
        w.instrumentEditorPage->InstPreviewNameField->setText(
            QString::fromStdString(row >= 0 ? w.document().cell(row, 0) : std::string()));
        break;
    }
    default:
        break;
    }
}

void DocumentSaver::markClean()
{
    w.document().setDirty(false);
    w.document().setDirtyPriorToEdit(false);
    w.setWindowModified(false);
}

void DocumentSaver::keepModified()
{
    w.document().setDirty(true);
    w.setWindowModified(true);
}

bool DocumentSaver::_FileSaveDocument_Action()
{
    Document& doc = w.document();
    if (!doc.dirty())
        return false;
    const bool knownFile = doc.alreadySaved();
    if (!hasPendingEdits()) {
        if (knownFile) {
            if (reSave())
                markClean();
            return false;
        }
        if (!SaveSoundBankDocument(false))
            return false;
        markClean();
        return true;
    }
    const int answer = askCommitQuestion();
    if (knownFile) {
        if (answer == Commit) {
            commit();
            if (reSave())
                markClean();
        } else if (answer == DontCommit) {
            if (reSave()) {
                discard();
                markClean();
            }
        } else if (answer == Cancel) {
            keepModified();
        }
        return false;
    }
    if (answer == Commit) {
        commit();
        if (!SaveSoundBankDocument(true))
            return false;
        markClean();
        return true;
    }
    if (answer == DontCommit) {
        if (!SaveSoundBankDocument(false))
            return false;
        discard();
        markClean();
        return true;
    }
    if (answer == Cancel)
        keepModified();
    return false;
}

bool DocumentSaver::_FileSaveAs_Action()
{
    if (!hasPendingEdits()) {
        if (!SaveSoundBankDocument(false))
            return false;
        markClean();
        return true;
    }
    const int answer = askCommitQuestion();
    if (answer == Commit || answer == DontCommit) {
        if (SaveSoundBankDocument(answer == Commit)) {
            if (answer == DontCommit)
                discard();
            markClean();
            return true;
        }
        keepModified();
        return false;
    }
    if (answer == Cancel)
        keepModified();
    return false;
}

bool DocumentSaver::SaveSoundBankDocument(bool commitEdits)
{
    VNLogAction("SFDocWindow Method: SaveSoundBankDocument");
    if (!IsInstrumentIdle())
        return false;
    platform::SaveFileRequest request;
    request.title = "Save";
    request.suggestedName = w.document().title();
    if (const std::filesystem::path& file = w.document().file(); !file.empty())
        request.initialFolder = file.parent_path();
    request.parent = platformqt::windowHandle(&w);
    // Documents are written in the XML kind only; the suffix is the one that kind claims.
    request.nameFilters = {FileTypes::dialogFilter("Zelvarachord Documents", "Zelvarachord XML Document")};
    request.defaultSuffix = FileTypes::defaultSuffix("Zelvarachord XML Document");
    std::shared_ptr<platform::FileChooser> chooser = DocFilesEnvironment::current().saveChooser;
    if (!chooser)
        chooser = std::make_shared<platformqt::QtFileChooser>();
    const std::optional<std::filesystem::path> chosen = chooser->chooseSaveFile(request);
    if (!chosen || chosen->empty())
        return false;
    if (commitEdits)
        commit();
    if (!WriteSoundBankDocumentToFile(*chosen))
        return false;
    w.document().setTitle(chosen->filename().string());
    w.SetupTitleBar();
    if (App* app = App::instance())
        app->HandleRecentMenuItems(*chosen, &w);
    return true;
}

bool DocumentSaver::reSave()
{
    const std::filesystem::path file = w.document().file();
    std::error_code ec;
    if (!file.empty() && std::filesystem::exists(file, ec))
        return WriteSoundBankDocumentToFile(file);
    // The document's file was moved, renamed or deleted: saving it anew needs a place.
    const std::string message = "The file of the document " + quoted(w.document().title()) + " can no longer be found" +
                                (file.empty() ? std::string(".") : " at " + quoted(file.string()) + ".") +
                                " Save the document under a new name?";
    if (VNAlert("Caution", message, "", "Cancel", "Save As…", "", true, false, platformqt::windowHandle(&w)) != 2)
        return false;
    return SaveSoundBankDocument(false);
}

bool DocumentSaver::WriteSoundBankDocumentToFile(const std::filesystem::path& file)
{
    Document& doc = w.document();
    ProgressHost shown(&w);
    DocumentSaveResult saved;
    try {
        // The text is made here, on the GUI thread, from the document as it is now, and handed a
        // piece at a time to the worker, which writes it while the text is still being made; the
        // worker never reads the document, and the whole text is never held.
        DocumentTextPipe pipe;
        const std::filesystem::path chunkedOriginal = doc.chunkedOriginal();
        DeferringHost deferred;
        const WorkerRunner::Outcome outcome = filejob::run(
            [&](DocumentHost& host) { saved = DocumentWriter::writePiped(pipe, file, chunkedOriginal, host); },
            deferred, shown,
            [&] {
                try {
                    DocumentWriter::writeText(doc, shown, [&pipe](std::string_view piece) {
                        pipe.put(piece);
                        return true;
                    });
                } catch (...) {
                    pipe.abandon();
                    throw;
                }
                pipe.finish();
            });
        if (outcome.kind != WorkerRunner::Outcome::Kind::Completed) {
            saved.status = DocumentSaveResult::Status::WriteFailed;
            saved.message = outcome.message.empty() ? "The write stopped unexpectedly." : outcome.message;
        }
    } catch (const std::exception& e) {
        saved.status = DocumentSaveResult::Status::WriteFailed;
        saved.message = e.what();
    }
    shown.progressClose();
    if (!saved) {
        VNLogError("SFDocWindow.WriteSoundBankDocumentToFile", saved.message, false);
        VNAlert("Stop",
                "The document " + quoted(doc.title()) + " could not be saved to " + quoted(file.string()) + ". " +
                    saved.message,
                "", "", "OK", "", true, false, platformqt::windowHandle(&w));
        return false;
    }
    DocumentWriter::markWritten(doc, file, w);
    w.show();
    w.update();
    return true;
}
