#pragma once
// The document window's four report commands (HTML, tab-delimited, comma-delimited, plain
// text): each brings up the one report options window with its format selected and aims it at
// this window's document. Nothing is written until the user presses Export.
#include "gui/docwindow/docwindowhandlers.h"
#include "gui/docwindow/reporthost.h"
#include "gui/reports/reportwindow.h"

#include <memory>

class ReportCommands final : public ReportHandlers {
public:
    explicit ReportCommands(std::shared_ptr<ReportHost> host) : m_host(std::move(host)) {}

    // format: 0 HTML, 1 tab-delimited, 2 comma-delimited, 3 plain text.
    void showReportWindow(int format) override;

    // Every new document window gets these commands; every report window this environment.
    static void install(ReportWindow::Environment environment);

private:
    std::shared_ptr<ReportHost> m_host;
};
