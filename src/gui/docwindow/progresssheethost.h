#pragma once
// What every import working over a document window reaches of it: the window (for what sits over
// it: the sheets, alerts and dialogs), the document, the library folder, and the window's import
// progress sheet.
#include <filesystem>

class Document;
class ImportProgressWindow;
class QWidget;

class ProgressSheetHost {
public:
    virtual ~ProgressSheetHost() = default;

    virtual QWidget& window() = 0;
    virtual Document& document() = 0;
    // Empty when the window has no library.
    virtual std::filesystem::path libraryFolder() const = 0;

    virtual void showProgressSheet() = 0;
    // Closes the sheet showProgressSheet opened, when it is still open.
    virtual void hideProgressSheet() = 0;
    // The sheet while it is open; null otherwise.
    virtual ImportProgressWindow* progressSheet() = 0;
};
