#pragma once
// The application and its front document window as the preferences window sees them.
#include "gui/docwindow/prefshost.h"

class App;

class PrefsWindowHost final : public PrefsHost {
public:
    explicit PrefsWindowHost(App& app) : m_app(app) {}
    VNPrefsClass* preferences() override;
    std::filesystem::path resourcesFolder() const override;
    void setPreferencesWindowOpen(bool open) override;
    DocumentWindow* frontDocumentWindow() override;
    void keyPicturesChanged() override;
    void updateMenus() override;

private:
    App& m_app;
};
