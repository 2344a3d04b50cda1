/*
 * Gives report commands the window's document, read-only, and the window itself.
 */
#include "gui/docwindow/reportwindowhost.h"

#include "gui/docwindow/sfdocwindow.h"

const Document& ReportWindowHost::reportedDocument() const
{
    return w.document();
}

QWidget* ReportWindowHost::reportingWindow()
{
    return &w;
}
