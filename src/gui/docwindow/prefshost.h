#pragma once
// What the preferences window sees of the program: the preferences record, the folder its theme
// list is read from, the open flag the menus read, the document window in front, the redraw of
// that window's key pictures, and the menus' refresh.
#include <filesystem>

class DocumentWindow;
class VNPrefsClass;

class PrefsHost {
public:
    virtual ~PrefsHost() = default;
    // Null until the preferences file has been read.
    virtual VNPrefsClass* preferences() = 0;
    virtual std::filesystem::path resourcesFolder() const = 0;
    virtual void setPreferencesWindowOpen(bool open) = 0;
    virtual DocumentWindow* frontDocumentWindow() = 0;
    // The key pictures were rebuilt: what the front document window's page shows of them is
    // drawn again.
    virtual void keyPicturesChanged() = 0;
    virtual void updateMenus() = 0;
};
