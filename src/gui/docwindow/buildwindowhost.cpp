#include "gui/docwindow/buildwindowhost.h"

#include "gui/docwindow/sfdocwindow.h"

Document& BuildWindowHost::buildDocument()
{
    return w.document();
}

QWidget* BuildWindowHost::buildParent()
{
    return &w;
}

void BuildWindowHost::findMissingSampleFiles()
{
    w.checkForExistingSampleFiles(w.document());
}

void BuildWindowHost::markUnusedSamples()
{
    w.checkForUnusedSamples(w.document());
}
