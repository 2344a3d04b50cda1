/*
 * Gives the bank imports their narrow view of a document window by forwarding each call to it.
 * forWindow() decides whether a widget qualifies; the view it returns is owned by the caller but
 * only refers to the window.
 */
#include "gui/docwindow/bankimportwindowhost.h"

#include "gui/controls/waveformdisplayclass.h"
#include "gui/docwindow/sampleeditorpage.h"
#include "gui/docwindow/sfdocwindow.h"

std::unique_ptr<BankImportHost> BankImportWindowHost::forWindow(QWidget* window)
{
    // The cast also gives null for a null pointer, so both cases end in a null view.
    auto* docWindow = dynamic_cast<SFDocWindow*>(window);
    if (!docWindow)
        return nullptr;
    return std::make_unique<BankImportWindowHost>(*docWindow);
}

QWidget& BankImportWindowHost::window()
{
    return w;
}

Document& BankImportWindowHost::document()
{
    return w.document();
}

void BankImportWindowHost::nameAfterBank(const std::string& name)
{
    w.document().setTitle(name);
    w.setWindowTitle(SFDocWindow::titleWithModifiedMark("Document Editor : " + name));
}

void BankImportWindowHost::refreshLibraryList()
{
    w.refreshLibraryList();
}

QSize BankImportWindowHost::waveformDisplaySize() const
{
    // Either the page or its display may be absent; the default QSize then counts as empty.
    const waveformDisplayClass* display = w.sampleEditorPage ? w.sampleEditorPage->waveDisplay : nullptr;
    return display ? display->size() : QSize();
}
