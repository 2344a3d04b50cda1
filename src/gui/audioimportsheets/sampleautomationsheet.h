#pragma once
// The automated sample import sheet: imports the batch a document window collected (files from
// disk through the window's single-file import, or library files added directly) and spreads the
// new samples over the keyboard in consecutive ranges from a chosen first key, with a base key
// rule, an optional loop, and an optional instrument that receives exactly the samples this run
// added. One sheet at a time, window-modal over its document window.
#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class ImportSheetsHost;
class QTimer;

class SampleAutomationSheet : public QDialog {
    Q_OBJECT
public:
    // The open sheet, or a new one over the host's window (not shown yet: the opener shows it).
    static SampleAutomationSheet* instance(ImportSheetsHost& host);
    // The open sheet, if any.
    static SampleAutomationSheet* openSheet();

    // Where the octave numbering comes from (the program installs the preferences'); none: 0.
    static std::function<int32_t()>& octaveLabelSource();

    // The window whose batch is imported (none: the sheet only closes), and whether the batch
    // holds library files.
    QPointer<QWidget> parent;
    bool dragDropFromLibrary = false;

    QLabel* StaticText1 = nullptr;
    QLabel* StaticText8 = nullptr;
    QComboBox* OctavePopupMenu = nullptr;
    QLabel* StaticText7 = nullptr;
    QComboBox* DrumPopup = nullptr;
    QLabel* StaticText2 = nullptr;
    QComboBox* NoteNumPopupMenu = nullptr;
    QLabel* StaticText4 = nullptr;
    QComboBox* PopupMenu2 = nullptr;
    QLabel* StaticText3 = nullptr;
    QComboBox* PopupMenu1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QFrame* Separator1 = nullptr;
    QLabel* StaticText6 = nullptr;
    QComboBox* PopupMenu4 = nullptr;
    QLabel* ImportProgressStaticText = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* PushButton2 = nullptr;
    QPushButton* PushButton1 = nullptr;
    QTimer* Timer1 = nullptr;

    std::string GetNoteLabel(int32_t position) const;
    std::string GetDrumLabel(int32_t key) const;
    void OctaveOrDrumChanged();

    void OctavePopupMenu_Open();
    void OctavePopupMenu_Change();
    void DrumPopup_Change();
    void PushButton1_Action();
    void PushButton2_Action();
    void Timer1_Action();
    void Event_Open();
    // Up and Down (ten rows with Shift) move the instrument popup; true when handled.
    bool Event_KeyDown(int key, bool shift);

    // Cancel is also the Escape key, while the buttons are enabled.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit SampleAutomationSheet(ImportSheetsHost& host);
    // The host of the window the sheet works for, while that window is there.
    ImportSheetsHost* host() const;
    // The file of batch entry i by the route, or empty when it is gone.
    std::string batchFile(size_t i, std::string& path) const;
    void closeSheet();
    // After the run: the samples not in `before` become the selection and go into the instrument.
    void assignImported(const std::unordered_set<std::string>& before, const std::string& instrument);

    ImportSheetsHost* m_host = nullptr;
};
