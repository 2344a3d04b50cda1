/*
 * Brings up the shared report window with a given format ticked and aimed at one document, and
 * registers the maker of these commands for document windows.
 */
#include "gui/reports/reportcommands.h"

#include "engine/core/exceptions.h"
#include "gui/docwindow/docwindowcollaborators.h"

#include <QRadioButton>

void ReportCommands::showReportWindow(int format)
{
    ReportWindow& window = ReportWindow::shared();
    if (format < 0 || format >= int(window.FormatRadio.size()))
        throw OutOfBoundsException("FormatRadio");
    // A changed tick also runs FormatRadio_Action(), which sets the two menu buttons.
    window.FormatRadio[size_t(format)]->setChecked(true);
    window.setCaller(m_host);
    window.show();
    window.raise();
    window.activateWindow();
}

void ReportCommands::install(ReportWindow::Environment environment)
{
    ReportWindow::environment() = std::move(environment);
    DocWindowCollaborators::makers().reports = [](std::shared_ptr<ReportHost> host) {
        return std::make_unique<ReportCommands>(std::move(host));
    };
}
