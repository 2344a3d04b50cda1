#pragma once
// What the application shell needs of a sound-bank document window. A document window is a
// top-level QWidget that also derives from DocumentWindow. When it opens it calls
// App::AddWindow; when it is activated it sets App::FrontmostDocumentWindow; its closeEvent
// asks to save a changed document (the save prompt), stores its place in the preferences,
// calls SavePrefs, clears FrontmostDocumentWindow and calls App::RemoveWindow. It shows the
// application's bar: setMenuBar(App::instance()->menuBar().createBar(this)). Only document
// windows are listed in the Window menu. After a fatal error (shutdownApp) the quit still closes
// each window through its save prompt, so nothing unsaved is dropped silently.
#include "gui/app/menucommandtarget.h"

#include <filesystem>

class QWidget;

class DocumentWindow : public MenuCommandTarget {
public:
    // The window itself.
    virtual QWidget* widget() = 0;
    // The file the document was opened from or last saved to; empty for a new, unsaved one.
    virtual std::filesystem::path alreadySavedFolderItem() const = 0;

    // Set when the window's file is recorded as a recent document.
    bool addedToRecentItemsMenu = false;
};
