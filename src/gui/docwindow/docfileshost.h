#pragma once
// What a document window's file commands (Save, Save As, and what follows an open) see of it:
// the document and the window itself, the library folder, the edits the page on show still
// holds, the title, and the used-sample marks. As a DocumentHost it carries the writer's and
// reader's alerts, progress and recent documents.
#include "engine/document/documenthost.h"

#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

class Document;
class ImportProgressWindow;
class QIcon;
class QWidget;

class DocFilesHost : public DocumentHost {
public:
    enum class Page { Lists, SampleEditor, InstrumentEditor };

    virtual Document& filedDocument() = 0;
    // The window: the parent of the dialogs, the owner of the modified mark.
    virtual QWidget* fileWindow() = 0;
    virtual std::filesystem::path libraryFolder() const = 0;
    // The library list read again after a file came into the library.
    virtual void refreshLibraryList() = 0;
    // The window titled again after the document took a new name.
    virtual void retitle() = 0;
    // The import sheet over the window while a found sample is converted into the library, and
    // its end.
    virtual ImportProgressWindow* showImportProgress() = 0;
    virtual void hideImportProgress() = 0;

    // ---- the page on show and the edits it holds
    virtual Page pageShown() const = 0;
    // The sample editor holds values the sample's record does not have yet.
    virtual bool sampleEditsPending() const = 0;
    // The sample editor's values stored into the record, or the record's values back in it.
    virtual void commitSampleEdits() = 0;
    virtual void revertSampleEdits() = 0;
    // The first selected instrument row; -1 when none.
    virtual int selectedInstrument() const = 0;
    // The instrument editor's name field.
    virtual std::string typedInstrumentName() const = 0;
    virtual void setTypedInstrumentName(const std::string& name) = 0;

    // The unused samples and the pictures of the sample rows, used or not.
    virtual void showUsage(const std::vector<std::string>& unusedGuids, std::unordered_set<std::string> usedGuids,
                           const QIcon& unusedPicture, const QIcon& usedPicture) = 0;
    // A document saved sorted is sorted again, and the instrument list takes the focus, once the
    // window of an opened file is up.
    virtual void documentOpened() = 0;
};
