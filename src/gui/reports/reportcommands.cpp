#include "gui/reports/reportcommands.h"

#include "engine/core/exceptions.h"
#include "gui/docwindow/docwindowcollaborators.h"
#include "gui/docwindow/sfdocwindow.h"

#include <QRadioButton>

void ReportCommands::showReportWindow(int format)
{
    ReportWindow& window = ReportWindow::shared();
    if (format < 0 || format >= int(window.FormatRadio.size()))
        throw OutOfBoundsException("FormatRadio");
    window.FormatRadio[size_t(format)]->setChecked(true);
    window.setCaller(&w);
    window.show();
    window.raise();
    window.activateWindow();
}

void ReportCommands::install(ReportWindow::Environment environment)
{
    ReportWindow::environment() = std::move(environment);
    DocWindowCollaborators::makers().reports = [](SFDocWindow& window) {
        return std::make_unique<ReportCommands>(window);
    };
}
