#pragma once
// The part of an import's view of a document window that every import shares
// (ProgressSheetHost), over the window itself; `Host` is the import's own view.
#include "gui/docwindow/progresssheethost.h"

class SFDocWindow;

template <class Host>
class ProgressSheetWindowHost : public Host {
public:
    explicit ProgressSheetWindowHost(SFDocWindow& window) : w(window) {}

    QWidget& window() override;
    Document& document() override;
    std::filesystem::path libraryFolder() const override;
    void showProgressSheet() override;
    void hideProgressSheet() override;
    ImportProgressWindow* progressSheet() override;

protected:
    SFDocWindow& w;
};
