/*
 * Runs the sheet that creates either one instrument or a whole General MIDI set in the window it
 * was opened for. The constructor copies the form's widgets into members, calls some handlers
 * directly to bring the controls to their starting state, and only then connects the signals. The
 * radio buttons switch the page and the enabled controls, and OK reads the same choice to run
 * makeSingle or makeGeneralMidiSet. Both let presetpairs settle banks and presets, then have the
 * host create the instruments. A refused single choice leaves the sheet open with a message;
 * otherwise it closes and is deleted.
 */
#include "gui/instruments/newpresetsheet.h"

#include "engine/core/alerts.h"
#include "engine/core/vnglobals.h"
#include "engine/document/document.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/services.h"
#include "gui/controls/superslider.h"
#include "gui/docwindow/designvalues.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/instrumentshost.h"
#include "gui/instruments/gmprogramnames.h"
#include "gui/instruments/presetpairs.h"
#include "gui/platform/qtwindowhandle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "ui_newpresetsheet.h"

namespace {

// Characters ASCII cannot hold become "?".
std::string asciiText(const QString& text)
{
    std::string out;
    for (const QChar c : text) {
        if (c.isLowSurrogate())
            continue;
        out.push_back(c.unicode() < 0x80 ? char(c.unicode()) : '?');
    }
    return out;
}

}

NewPresetSheet::NewPresetSheet(InstrumentsHost& window, QWidget* parent) : QDialog(parent), caller(window)
{
    setWindowFlags(Qt::Sheet | Qt::FramelessWindowHint);
    // accept() and reject() both lead to deletion, so a pointer kept elsewhere must be a guarded
    // one, as m_sheet in InstrumentsController is.
    setAttribute(Qt::WA_DeleteOnClose);
    // The form is only a local holder of pointers. The widgets belong to the sheet, so the copies
    // below stay valid after the form is gone.
    Ui::NewPresetSheet form;
    form.setupUi(this);
    designvalues::apply(this);
    SingleRadio = form.SingleRadio;
    GMRadio = form.GMRadio;
    PagePanel1 = form.PagePanel1;
    StaticText1 = form.StaticText1;
    ComboBox1 = form.ComboBox1;
    CheckBox2 = form.CheckBox2;
    CheckBox1 = form.CheckBox1;
    StaticText3 = form.StaticText3;
    BankSlider = form.BankSlider;
    bankDisplay = form.bankDisplay;
    StaticText4 = form.StaticText4;
    PresetSlider = form.PresetSlider;
    PresetDisplay = form.PresetDisplay;
    DrumsetCheckbox = form.DrumsetCheckbox;
    AppendInstNumCheckbox = form.AppendInstNumCheckbox;
    PrependInstNumCheckbox = form.PrependInstNumCheckbox;
    StaticText2 = form.StaticText2;
    ProgressBar1 = form.ProgressBar1;
    CancelPBtn = form.CancelPBtn;
    OKPBtn = form.OKPBtn;
    // The default completer of an editable combo box would complete a typed title to a listed
    // name.
    ComboBox1->setCompleter(nullptr);

    // The controls' Open events.
    VNLogAction("NewPresetWindow Control: SingleRadio: Open");
    SingleRadio->setChecked(true);
    BankSlider->open();
    PresetSlider->open();
    // The sliders' signals are not connected yet, so the number labels have to be filled by hand.
    BankSlider_ValueChanged();
    PresetSlider_ValueChanged();
    CheckBox1_Action();
    CheckBox2_Action();
    for (int n = 1; n <= gmprogramnames::kDrumKit; ++n)
        ComboBox1->addItem(QString::fromStdString(GetGMName(n)));
    // Adding the first item to an empty combo box makes it current. Clearing both index and text
    // lets the sheet start without a title.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());

    // clicked fires for the user's clicks but not for setChecked, so a handler can uncheck another
    // box without running that box's handler.
    connect(SingleRadio, &QRadioButton::clicked, this, [this] { SingleRadio_Action(); });
    connect(GMRadio, &QRadioButton::clicked, this, [this] { GMRadio_Action(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1_Action(); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2_Action(); });
    connect(BankSlider, &SuperSlider::ValueChanged, this, [this] { BankSlider_ValueChanged(); });
    connect(PresetSlider, &SuperSlider::ValueChanged, this, [this] { PresetSlider_ValueChanged(); });
    connect(AppendInstNumCheckbox, &QCheckBox::clicked, this, [this] { AppendInstNumCheckbox_Action(); });
    connect(PrependInstNumCheckbox, &QCheckBox::clicked, this, [this] { PrependInstNumCheckbox_Action(); });
    connect(OKPBtn, &QPushButton::clicked, this, [this] { OKPBtn_Action(); });
    connect(CancelPBtn, &QPushButton::clicked, this, [this] { CancelPBtn_Action(); });
    // Typing a title and Return at once makes the instrument.
    ComboBox1->setFocus();
}

std::string NewPresetSheet::GetGMName(int n)
{
    VNLogAction("NewPresetWindow Method: GetGMName");
    return gmprogramnames::name(n);
}

int NewPresetSheet::instrumentCount() const
{
    return caller.document().countInstruments();
}

// The bank slider needs both boxes off, while the preset slider depends on CheckBox1 alone. With
// only CheckBox2 on, the preset can still be chosen but the bank cannot.
void NewPresetSheet::CheckBox1_Action()
{
    const bool automatic = CheckBox1->isChecked();
    BankSlider->setEnabled(!automatic && !CheckBox2->isChecked());
    PresetSlider->setEnabled(!automatic);
    bankDisplay->setVisible(!automatic);
    PresetDisplay->setVisible(!automatic);
}

void NewPresetSheet::CheckBox2_Action()
{
    // Has to stay the same condition as in CheckBox1_Action, so that the result does not depend on
    // which box was clicked last.
    BankSlider->setEnabled(!CheckBox1->isChecked() && !CheckBox2->isChecked());
}

void NewPresetSheet::BankSlider_ValueChanged()
{
    bankDisplay->setText(QString::number(BankSlider->value));
}

void NewPresetSheet::PresetSlider_ValueChanged()
{
    PresetDisplay->setText(QString::number(PresetSlider->value));
}

void NewPresetSheet::AppendInstNumCheckbox_Action()
{
    VNLogAction("NewPresetWindow Control: AppendInstNumCheckbox: Action");
    // The two numbering boxes exclude each other, yet both may be off, which makeGeneralMidiSet
    // reads as no numbering.
    if (AppendInstNumCheckbox->isChecked())
        PrependInstNumCheckbox->setChecked(false);
}

void NewPresetSheet::PrependInstNumCheckbox_Action()
{
    VNLogAction("NewPresetWindow Control: PrependInstNumCheckbox: Action");
    if (PrependInstNumCheckbox->isChecked())
        AppendInstNumCheckbox->setChecked(false);
}

void NewPresetSheet::SingleRadio_Action()
{
    VNLogAction("NewPresetWindow Control: SingleRadio: Action");
    PagePanel1->setCurrentIndex(0);
    const bool single = SingleRadio->isChecked();
    if (single) {
        DrumsetCheckbox->setEnabled(false);
        PrependInstNumCheckbox->setEnabled(false);
        AppendInstNumCheckbox->setEnabled(false);
        ComboBox1->setEnabled(true);
        // GMRadio_Action disabled both sliders, so coming back to the single page must restore
        // them from the two check boxes.
        if (CheckBox1->isChecked()) {
            BankSlider->setEnabled(false);
            PresetSlider->setEnabled(false);
        } else {
            BankSlider->setEnabled(!CheckBox2->isChecked());
            PresetSlider->setEnabled(true);
        }
    } else {
        DrumsetCheckbox->setEnabled(instrumentCount() == 0);
        PrependInstNumCheckbox->setEnabled(true);
        AppendInstNumCheckbox->setEnabled(true);
        ComboBox1->setEnabled(false);
    }
}

void NewPresetSheet::GMRadio_Action()
{
    VNLogAction("NewPresetWindow Control: GMRadio: Action");
    PagePanel1->setCurrentIndex(1);
    if (GMRadio->isChecked()) {
        // The drum set is offered only while the document has no instruments; the count is read
        // afresh at each switch.
        DrumsetCheckbox->setEnabled(instrumentCount() == 0);
        PrependInstNumCheckbox->setEnabled(true);
        AppendInstNumCheckbox->setEnabled(true);
        ComboBox1->setEnabled(false);
        BankSlider->setEnabled(false);
        PresetSlider->setEnabled(false);
    } else {
        DrumsetCheckbox->setEnabled(false);
        PrependInstNumCheckbox->setEnabled(false);
        AppendInstNumCheckbox->setEnabled(false);
        ComboBox1->setEnabled(true);
        BankSlider->setEnabled(true);
        PresetSlider->setEnabled(true);
    }
}

void NewPresetSheet::showMessage(const std::string& text)
{
    StaticText2->setText(QString::fromStdString(text));
    StaticText2->show();
}

void NewPresetSheet::OKPBtn_Action()
{
    VNLogAction("NewPresetWindow Control: OKPBtn: Action");
    // The sheet's own document, whichever window was activated last.
    caller.document().setDirty(true);
    if (SingleRadio->isChecked())
        makeSingle();
    else
        makeGeneralMidiSet();
}

void NewPresetSheet::makeSingle()
{
    presetpairs::SingleChoice choice;
    choice.automatic = CheckBox1->isChecked();
    choice.drumSet = CheckBox2->isChecked();
    choice.bankSlider = BankSlider->value;
    choice.presetSlider = PresetSlider->value;
    choice.title = ComboBox1->currentText().toStdString();
    const presetpairs::SingleResult r = presetpairs::chooseSingle(caller.document(), choice);
    // A refusal returns before anything is created and keeps the sheet open with its entries, so
    // the user can correct them and press OK again.
    if (!r.ok) {
        showMessage(r.message);
        if (r.beep)
            platform::alertPresenter()->beep();
        if (r.focusTitle)
            ComboBox1->setFocus();
        return;
    }
    // Bank and preset come from the result and not from the sliders, because chooseSingle settles
    // the pair, also in the automatic case.
    caller.CreateNewPresetFull(asciiText(ComboBox1->currentText()), r.bank, r.preset, "", "");
    caller.instrumentList().setFocus();
    accept();
}

void NewPresetSheet::makeGeneralMidiSet()
{
    const auto numbering = AppendInstNumCheckbox->isChecked()    ? presetpairs::Numbering::Append
                           : PrependInstNumCheckbox->isChecked() ? presetpairs::Numbering::Prepend
                                                                 : presetpairs::Numbering::None;
    const bool drums = DrumsetCheckbox->isChecked();
    // The whole set is worked out before the first instrument is created, so its pairs are chosen
    // against the document as it stood beforehand.
    const std::vector<presetpairs::Member> set = presetpairs::gmSet(caller.document(), numbering, drums);
    caller.instrumentList().hide();
    ProgressBar1->show();
    showMessage("Building General MIDI Instrument Set");
    int i = 0;
    for (const presetpairs::Member& m : set) {
        // Tests the wanted bank because the member is created on m.bank, a separate value that
        // need not match.
        const bool drumKit = m.wantedBank == presetpairs::kDrumBank;
        if (drumKit)
            caller.instrumentList().show();
        // One action line per name looked up, as the sheet names each member.
        GetGMName(drumKit ? gmprogramnames::kDrumKit : ++i);
        ProgressBar1->setValue(std::min(i, 128));
        // The loop does not return to the event loop, so the bar is painted at once instead of
        // waiting for a later update.
        ProgressBar1->repaint();
        caller.CreateNewPresetFull(m.name, m.bank, m.preset, "", "");
    }
    // Needed for a set without a drum kit, where the loop never shows the list again.
    caller.instrumentList().show();
    const std::string moved = presetpairs::movedMembersMessage(set);
    if (!moved.empty())
        VNAlert("Note", moved, "", "", "OK", "", false, false, platformqt::windowHandle(&caller.window()));
    // Unlike makeSingle, this path does not set the focus itself but starts the host's Focus
    // timer.
    caller.startTimer(InstrumentsHost::Timer::Focus);
    accept();
}

void NewPresetSheet::CancelPBtn_Action()
{
    VNLogAction("NewPresetWindow Control: CancelPBtn: Action");
    reject();
}
