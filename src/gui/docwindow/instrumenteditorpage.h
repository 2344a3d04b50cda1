#pragma once
// The instrument editor page: the keyboard with its scroll bar, the "Keyboard" group (audition
// velocity and MIDI), the "Instrument Settings" group (name, bank, preset), the "Info" group
// (sample size, lowest and highest key), the "Samples" group with the instrument's sample list,
// and the Apply, Cancel and OK buttons. Every control is reachable by its name; places and
// design values come from the page's form.
//
// The sample list shows a working copy of the instrument's samples (samplesModel()): edits of
// its cells stay in the copy until the window applies it to the document, on Apply or OK.
#include <QWidget>
#include <memory>

class EdgeLocks;
class InstrumentSamplesModel;
class KeyboardCanvas;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTableView;
class SuperSlider;

namespace Ui {
class InstrumentEditorPage;
}

class InstrumentEditorPage : public QWidget {
    Q_OBJECT
public:
    explicit InstrumentEditorPage(QWidget* parent = nullptr);
    ~InstrumentEditorPage() override;

    // The page's controls open, in the order they were made: each raises its Open and then
    // holds the values its opening gives it (the velocity readout and its enabled state, the
    // list's row height and centred columns, the read-only keyboard and its label font).
    // Later calls do nothing.
    void open();
    bool isOpen() const { return m_open; }

    InstrumentSamplesModel* samplesModel() const { return m_samples; }

    // ---- keyboard
    KeyboardCanvas* TheInstKeyboard = nullptr;
    QScrollBar* InstKeyboardScroller = nullptr;
    QGroupBox* InstKeyboardGBox = nullptr;
    SuperSlider* InstVolSlider = nullptr;
    QCheckBox* InstPreviewCheckBox = nullptr;
    QLabel* InstVelDisplay = nullptr;
    QPushButton* InstMidiButton = nullptr;

    // ---- samples
    QGroupBox* InstSettingsGBox = nullptr;
    QTableView* PreviewSampleListbox = nullptr;

    // ---- instrument settings
    QGroupBox* GroupBox1 = nullptr;
    QLabel* InstNameLabel = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QLineEdit* InstPreviewNameField = nullptr;
    QLineEdit* InstPreviewBankField = nullptr;
    QLineEdit* InstPreviewPresetField = nullptr;

    // ---- info
    QGroupBox* GroupBox3 = nullptr;
    QLabel* StaticText71 = nullptr;
    QLabel* InstSmplSizeLabel = nullptr;
    QLabel* InstLowestKeyLabel = nullptr;
    QLabel* InstHighestKeyLabel = nullptr;
    QLabel* StaticText61 = nullptr;
    QLabel* StaticText72 = nullptr;

    // ---- buttons
    QPushButton* InstCancelPBtn = nullptr;
    QPushButton* InstDonePBtn = nullptr;
    QPushButton* InstCancelPBtn1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The list's column widths: its form's percentages of the list's width; columns without
    // one get none.
    void applyColumnWidths();

    std::unique_ptr<Ui::InstrumentEditorPage> m_ui;
    std::unique_ptr<EdgeLocks> m_locks;
    InstrumentSamplesModel* m_samples = nullptr;
    bool m_open = false;
};
