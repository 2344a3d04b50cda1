#pragma once
// Save and Save As of one document window: the two commands, the commit question for edits the
// page on show still holds, the save dialog, the write (its file work off the GUI thread, with
// the progress window) and the modified mark. A failed write is told to the user with the file
// and the reason; a document whose file has gone is offered Save As.
#include "gui/docwindow/docfileshost.h"
#include "gui/docwindow/docwindowhandlers.h"

#include <filesystem>
#include <memory>
#include <string>

class DocumentSaver : public SavingHandlers {
public:
    explicit DocumentSaver(std::shared_ptr<DocFilesHost> window) : m_host(std::move(window)), w(*m_host) {}

    bool _FileSaveDocument_Action() override;
    bool _FileSaveAs_Action() override;
    bool SaveSoundBankDocument() override { return SaveSoundBankDocument(false); }
    std::optional<bool> ReSaveSoundBankDocument() override { return reSave(); }

    // The save dialog, then (committing first when asked) the write; true when a file was chosen
    // and written. The document takes the chosen file's name.
    bool SaveSoundBankDocument(bool commit);
    // Writes the document to its own file; when that file has gone, offers Save As.
    bool reSave();
    // The write itself; the user is told why when it fails.
    bool WriteSoundBankDocumentToFile(const std::filesystem::path& file);
    bool IsInstrumentIdle() const { return true; }

    // Edits on the page on show that the document does not hold yet.
    bool hasPendingEdits() const;

private:
    enum Answer { DontCommit = 0, Cancel = 1, Commit = 2 };
    int askCommitQuestion();
    void commit();
    void discard();
    void markClean();
    void keepModified();
    std::shared_ptr<DocFilesHost> m_host;
    DocFilesHost& w;
};
