#pragma once
// The New Instrument sheet: one instrument with a title and a chosen or automatically found bank
// and preset, or a whole General MIDI set with an optional drum kit. Window-modal over the
// document window it belongs to (`caller`); every instrument it makes goes into that window's
// document, and OK marks that document modified.
#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class InstrumentsHost;
class SuperSlider;

class NewPresetSheet : public QDialog {
    Q_OBJECT
public:
    NewPresetSheet(InstrumentsHost& caller, QWidget* parent);

    InstrumentsHost& caller;

    // The General MIDI program names, with the sheet's action line.
    static std::string GetGMName(int n);

    QRadioButton* SingleRadio = nullptr;
    QRadioButton* GMRadio = nullptr;
    QStackedWidget* PagePanel1 = nullptr;
    QLabel* StaticText1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLabel* StaticText3 = nullptr;
    SuperSlider* BankSlider = nullptr;
    QLabel* bankDisplay = nullptr;
    QLabel* StaticText4 = nullptr;
    SuperSlider* PresetSlider = nullptr;
    QLabel* PresetDisplay = nullptr;
    QCheckBox* DrumsetCheckbox = nullptr;
    QCheckBox* AppendInstNumCheckbox = nullptr;
    QCheckBox* PrependInstNumCheckbox = nullptr;
    QLabel* StaticText2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* CancelPBtn = nullptr;
    QPushButton* OKPBtn = nullptr;

    void SingleRadio_Action();
    void GMRadio_Action();
    void CheckBox1_Action();
    void CheckBox2_Action();
    void BankSlider_ValueChanged();
    void PresetSlider_ValueChanged();
    void AppendInstNumCheckbox_Action();
    void PrependInstNumCheckbox_Action();
    void OKPBtn_Action();
    void CancelPBtn_Action();

private:
    int instrumentCount() const;
    void showMessage(const std::string& text);
    void makeSingle();
    void makeGeneralMidiSet();
};
