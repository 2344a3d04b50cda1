#pragma once
// The bank imports' view of a document window (BankImportHost), over the window itself.
#include "gui/docwindow/bankimporthost.h"

#include <memory>

class SFDocWindow;

class BankImportWindowHost final : public BankImportHost {
public:
    explicit BankImportWindowHost(SFDocWindow& window) : w(window) {}

    // The view of `window` when it is a document window; null otherwise.
    static std::unique_ptr<BankImportHost> forWindow(QWidget* window);

    QWidget& window() override;
    Document& document() override;
    void nameAfterBank(const std::string& name) override;
    void refreshLibraryList() override;
    QSize waveformDisplaySize() const override;

private:
    SFDocWindow& w;
};
