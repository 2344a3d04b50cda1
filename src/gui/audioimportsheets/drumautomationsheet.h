#pragma once
// The drum assignment sheet of the sample editor ("Assign Drum Key"): one General MIDI
// percussion key, picked by level and name, becomes the low, base and high key of the sample
// being edited. One sheet at a time, window-modal over its document window.
#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <string>

class ImportSheetsHost;
class QComboBox;
class QLabel;
class QPushButton;

class DrumAutomationSheet : public QDialog {
    Q_OBJECT
public:
    // The open sheet, or a new one over the host's window (not shown yet: the opener shows it).
    static DrumAutomationSheet* instance(ImportSheetsHost& host);
    static DrumAutomationSheet* openSheet();

    // The window whose sample editor receives the key; none: the sheet only closes.
    QPointer<QWidget> parent;

    QLabel* StaticText1 = nullptr;
    QLabel* StaticText7 = nullptr;
    QComboBox* DrumPopup = nullptr;
    QLabel* StaticText2 = nullptr;
    QComboBox* NoteNumPopupMenu = nullptr;
    QPushButton* PushButton2 = nullptr;
    QPushButton* PushButton1 = nullptr;

    // The key of the drum list's selected item.
    int32_t selectedKey() const;

    void GMChanged();
    std::string GetNoteLabel(int32_t key) const;
    std::string GetDrumLabel(int32_t key) const;
    void DrumPopup_Open();
    void DrumPopup_Change();
    void PushButton1_Action();
    void PushButton2_Action();
    bool Event_KeyDown(const QString&) { return false; }

    void reject() override;

private:
    explicit DrumAutomationSheet(ImportSheetsHost& host);
    void closeSheet();

    ImportSheetsHost* m_host = nullptr;
};
