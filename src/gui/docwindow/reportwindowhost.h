#pragma once
// The document window as its report commands see it.
#include "gui/docwindow/reporthost.h"

class SFDocWindow;

class ReportWindowHost final : public ReportHost {
public:
    explicit ReportWindowHost(SFDocWindow& window) : w(window) {}
    const Document& reportedDocument() const override;
    QWidget* reportingWindow() override;

private:
    SFDocWindow& w;
};
