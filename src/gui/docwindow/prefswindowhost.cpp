/*
 * Answers the preferences window from members of the application, passing reads and settings
 * straight through. Only keyPicturesChanged reaches further, into the front document window, to
 * redraw the keys on the page it shows.
 */
#include "gui/docwindow/prefswindowhost.h"

#include "gui/app/app.h"
#include "gui/controls/keyboardcanvas.h"
#include "gui/controls/waveformdisplayclass.h"
#include "gui/docwindow/instrumenteditorpage.h"
#include "gui/docwindow/sampleeditorpage.h"
#include "gui/docwindow/sfdocwindow.h"

#include <QStackedWidget>

VNPrefsClass* PrefsWindowHost::preferences()
{
    return m_app.thePrefs.get();
}

std::filesystem::path PrefsWindowHost::resourcesFolder() const
{
    return m_app.resourcesFolder();
}

void PrefsWindowHost::setPreferencesWindowOpen(bool open)
{
    m_app.isPrefsWindowOpen = open;
}

DocumentWindow* PrefsWindowHost::frontDocumentWindow()
{
    return m_app.FrontmostDocumentWindow;
}

void PrefsWindowHost::keyPicturesChanged()
{
    // The cast gives null both when no document window is in front and when the front one is of
    // another kind, so one test covers both.
    auto* front = dynamic_cast<SFDocWindow*>(m_app.FrontmostDocumentWindow);
    if (!front)
        return;
    switch (front->TabPanel1->currentIndex()) {
    case 1:
        front->sampleEditorPage->waveDisplay->DrawMe();
        front->handlers.audition->DisplayKeyLabels();
        break;
    case 2:
        front->instrumentEditorPage->TheInstKeyboard->repaint();
        break;
    default:
        break;
    }
}

void PrefsWindowHost::updateMenus()
{
    m_app.updateMenus();
}
