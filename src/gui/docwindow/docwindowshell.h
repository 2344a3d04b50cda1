#pragma once
// The document window's shell: its life events (opening set-up, activation, the close request
// and the close), page changes and titles, the menu-enabling pass and the menu commands, the
// space bar and the focus timers, the splitter set-up on resizing, zooming and the update check.
// The decisions live in GUI-free pieces (menuenabling, splittercore, updatecheck, windowplace);
// this class reads the window's widgets for them and applies their answers.
#include "gui/docwindow/docwindowhandlers.h"
#include "gui/docwindow/menuenabling.h"

#include <functional>
#include <string>

class SFDocWindow;

class DocWindowShell : public ShellHandlers {
public:
    explicit DocWindowShell(SFDocWindow& window);

    // Test seams: the live Shift state and the update server's address.
    std::function<bool()> shiftDown;
    std::string updateServer;

    void Event_Open() override;
    void Event_Activate() override;
    bool Event_CancelClose() override;
    void Event_Close() override;
    void Event_Resized() override;
    bool Event_KeyDown(const QString& key) override;
    void Event_EnableMenuItems(Menu& bar) override;
    bool runMenuHandler(const QString& item) override;

    void TabPanel1_Change() override;
    void TCPSocket1_Error(int code) override;
    void TCPSocket1_PageReceived(const QString& url, int status, const QString& headers,
                                 const QByteArray& content) override;
    void MaximizeTimer_Action() override;
    void focusTimer_Action() override;
    void ADSRFocusTimer_Action() override;

    // Methods of the window named as designed.
    void SetSmartSplitters();
    void Event_Maximize();
    void HelpTextOn(int which, bool flag, const std::string& text);
    void HelpTextOff();
    void DimControls(bool enabled);
    void Display(const std::string&) {}
    void VNSetWindowModified(bool modified);
    bool CheckForSaveDialog();
    void SomethingChanged();
    // The window's state as the menu pass reads it.
    MenuPassInput menuPassInput() const;
    // Starts the update check.
    void checkForUpdates();

private:
    bool runCommand(const std::string& item);
    bool shift() const;
    // Whether `body` changed the document's rows (their cells, their number or their order).
    template <class Body>
    bool changesDocument(Body&& body);
    // The editor's Cancel restores the modified state from before the editor opened; a change
    // made meanwhile by another road (paste, import) must survive it.
    template <class Body>
    void keepChangeThroughEditor(Body&& body);

    SFDocWindow& w;
};
