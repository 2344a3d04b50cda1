/*
 * Carries Save and Save As from the command to the written file. Both commands check whether the
 * page on show holds edits the document lacks and ask about them if so. They then go through
 * reSave() or the save dialog, which meet in WriteSoundBankDocumentToFile(). There the GUI thread
 * turns the document into text while a worker writes it from a pipe. The modified mark is cleared
 * only after a write has succeeded.
 */
#include "gui/document/documentsaver.h"

#include "engine/core/alerts.h"
#include "engine/core/vnglobals.h"
#include "engine/document/document.h"
#include "engine/document/documenttextpipe.h"
#include "engine/document/documentwriter.h"
#include "engine/platform/filechooser.h"
#include "gui/app/filetypes.h"
#include "gui/document/deferringhost.h"
#include "gui/document/docfilesenvironment.h"
#include "gui/document/filejob.h"
#include "gui/document/progresshost.h"
#include "gui/platform/qtfilechooser.h"
#include "gui/platform/qtwindowhandle.h"

#include <QWidget>

#include <system_error>

namespace {

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

} // namespace

// An instrument name is pending when the typed text differs from column 0 of the selected row.
// With no row selected it is compared with an empty name, so a typed "Pad" then counts as pending.
// Pages other than the two editors never have pending edits.
bool DocumentSaver::hasPendingEdits() const
{
    switch (w.pageShown()) {
    case DocFilesHost::Page::SampleEditor:
        return w.sampleEditsPending();
    case DocFilesHost::Page::InstrumentEditor: {
        const int row = w.selectedInstrument();
        const std::string name = row >= 0 ? w.filedDocument().cell(row, 0) : std::string();
        return w.typedInstrumentName() != name;
    }
    default:
        return false;
    }
}

int DocumentSaver::askCommitQuestion()
{
    const std::string message =
        "Commit changes to the document " + Quote() + w.filedDocument().title() + EndQuote() + " and save?";
    // The answer is the caption's position, matching the Answer enum: "Don't Commit" is 0,
    // "Cancel" 1, "Commit" 2. Moving a caption means changing the enum too.
    return VNAlert("Caution", message, "Don't Commit", "Cancel", "Commit", "", false, false,
                   platformqt::windowHandle(w.fileWindow()));
}

void DocumentSaver::commit()
{
    switch (w.pageShown()) {
    case DocFilesHost::Page::SampleEditor:
        w.commitSampleEdits();
        break;
    case DocFilesHost::Page::InstrumentEditor:
        if (const int row = w.selectedInstrument(); row >= 0)
            w.filedDocument().setInstrumentCell(row, 0, w.typedInstrumentName());
        break;
    default:
        break;
    }
}

void DocumentSaver::discard()
{
    switch (w.pageShown()) {
    case DocFilesHost::Page::SampleEditor:
        w.revertSampleEdits();
        break;
    case DocFilesHost::Page::InstrumentEditor: {
        const int row = w.selectedInstrument();
        w.setTypedInstrumentName(row >= 0 ? w.filedDocument().cell(row, 0) : std::string());
        break;
    }
    default:
        break;
    }
}

void DocumentSaver::markClean()
{
    w.filedDocument().setDirty(false);
    w.filedDocument().setDirtyPriorToEdit(false);
    w.fileWindow()->setWindowModified(false);
}

void DocumentSaver::keepModified()
{
    w.filedDocument().setDirty(true);
    w.fileWindow()->setWindowModified(true);
}

// True means that a document without a file of its own was saved through the dialog; saving to a
// known file returns false even when the write succeeded.
bool DocumentSaver::_FileSaveDocument_Action()
{
    Document& doc = w.filedDocument();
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
            // Must come before the write: the text is made from the document, so edits still on
            // the page would be left out.
            commit();
            if (reSave())
                markClean();
        } else if (answer == DontCommit) {
            // The declined edits leave the page only after the write, so a failed or cancelled
            // save keeps them there.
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
        // The commit is left to SaveSoundBankDocument(), which does it once a file is chosen;
        // cancelling the dialog therefore leaves the edits on the page.
        if (SaveSoundBankDocument(answer == Commit)) {
            if (answer == DontCommit)
                discard();
            markClean();
            return true;
        }
        // Reached after a cancelled dialog as well as a failed write. In the second case the
        // document may already have taken the edits, so it has to stay modified.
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
    request.suggestedName = w.filedDocument().title();
    if (const std::filesystem::path& file = w.filedDocument().file(); !file.empty())
        request.initialFolder = file.parent_path();
    request.parent = platformqt::windowHandle(w.fileWindow());
    // Documents are written in the XML kind only; the suffix is the one that kind claims.
    request.nameFilters = {FileTypes::dialogFilter("Zelvarachord Documents", "Zelvarachord XML Document")};
    request.defaultSuffix = FileTypes::defaultSuffix("Zelvarachord XML Document");
    std::shared_ptr<platform::FileChooser> chooser = DocFilesEnvironment::current().saveChooser;
    if (!chooser)
        chooser = std::make_shared<platformqt::QtFileChooser>();
    const std::optional<std::filesystem::path> chosen = chooser->chooseSaveFile(request);
    if (!chosen || chosen->empty())
        return false;
    // After the dialog, so that cancelling it commits nothing here, and before the write, which
    // reads the document.
    if (commitEdits)
        commit();
    if (!WriteSoundBankDocumentToFile(*chosen))
        return false;
    w.filedDocument().setTitle(chosen->filename().string());
    w.retitle();
    if (const auto& savedTo = DocFilesEnvironment::current().savedTo)
        savedTo(*chosen, w.fileWindow());
    return true;
}

bool DocumentSaver::reSave()
{
    // With an error code exists() does not throw; a path that can't be examined counts as gone and
    // leads to the question below.
    const std::filesystem::path file = w.filedDocument().file();
    std::error_code ec;
    if (!file.empty() && std::filesystem::exists(file, ec))
        return WriteSoundBankDocumentToFile(file);
    // The document's file was moved, renamed or deleted: saving it anew needs a place.
    const std::string message = "The file of the document " + quoted(w.filedDocument().title()) +
                                " can no longer be found" +
                                (file.empty() ? std::string(".") : " at " + quoted(file.string()) + ".") +
                                " Save the document under a new name?";
    if (VNAlert("Caution", message, "", "Cancel", "Save As…", "", true, false,
                platformqt::windowHandle(w.fileWindow())) != 2)
        return false;
    // No commit is requested: the commands that want the edits saved have committed before calling
    // reSave().
    return SaveSoundBankDocument(false);
}

bool DocumentSaver::WriteSoundBankDocumentToFile(const std::filesystem::path& file)
{
    Document& doc = w.filedDocument();
    ProgressHost shown(w.fileWindow());
    DocumentSaveResult saved;
    try {
        // The text is made here, on the GUI thread, from the document as it is now, and handed a
        // piece at a time to the worker, which writes it while the text is still being made; the
        // worker never reads the document, and the whole text is never held.
        DocumentTextPipe pipe;
        // Copied before the worker starts, so that the work needs nothing from the document
        // itself.
        const std::filesystem::path chunkedOriginal = doc.chunkedOriginal();
        DeferringHost deferred;
        const WorkerRunner::Outcome outcome = filejob::run(
            [&](DocumentHost& host) { saved = DocumentWriter::writePiped(pipe, file, chunkedOriginal, host); },
            deferred, shown,
            [&] {
                // run() waits for the worker before passing an exception on, so the pipe has to be
                // abandoned first; otherwise the writer could wait for text that never comes.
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
        // Work that stopped early may never have assigned `saved`, so the failure is entered here,
        // with a general reason when the outcome has none.
        if (outcome.kind != WorkerRunner::Outcome::Kind::Completed) {
            saved.status = DocumentSaveResult::Status::WriteFailed;
            saved.message = outcome.message.empty() ? "The write stopped unexpectedly." : outcome.message;
        }
    } catch (const std::exception& e) {
        saved.status = DocumentSaveResult::Status::WriteFailed;
        saved.message = e.what();
    }
    // writeText() reports to `shown` directly, while run() closes only a progress window that it
    // opened itself; this covers the rest, also after an exception.
    shown.progressClose();
    // Failures of the text making, the worker and the writer all arrive here in `saved` and share
    // one alert.
    if (!saved) {
        VNLogError("SFDocWindow.WriteSoundBankDocumentToFile", saved.message, false);
        VNAlert("Stop",
                "The document " + quoted(doc.title()) + " could not be saved to " + quoted(file.string()) + ". " +
                    saved.message,
                "", "", "OK", "", true, false, platformqt::windowHandle(w.fileWindow()));
        return false;
    }
    DocumentWriter::markWritten(doc, file, w);
    w.fileWindow()->show();
    w.fileWindow()->update();
    return true;
}
