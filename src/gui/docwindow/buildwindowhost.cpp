/*
 * Forwards the Build command's requests to the document window, always passing the window's own
 * document to the two checks.
 */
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

void BuildWindowHost::findMissingSampleFiles(std::function<void()> then)
{
    w.checkForExistingSampleFilesThen(w.document(), then);
}

void BuildWindowHost::markUnusedSamples()
{
    w.checkForUnusedSamples(w.document());
}
