#include "gui/instruments/newpresetsheet.h"

#include "engine/core/alerts.h"
#include "engine/core/vnglobals.h"
#include "engine/document/document.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/services.h"
#include "gui/controls/superslider.h"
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

template <class T>
T* place(QWidget* /*parent*/, T* control, const char* name, QRect rect, int pointSize = 11)
{
    control->setObjectName(name);
    control->setGeometry(rect);
    QFont f = control->font();
    f.setPointSize(pointSize);
    control->setFont(f);
    return control;
}

QLabel* label(QWidget* parent, const char* name, const char* text, QRect rect)
{
    auto* l = place(parent, new QLabel(QString::fromUtf8(text), parent), name, rect);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

}

NewPresetSheet::NewPresetSheet(InstrumentsHost& window, QWidget* parent) : QDialog(parent), caller(window)
{
    setWindowFlags(Qt::Sheet | Qt::FramelessWindowHint);
    setWindowModality(Qt::WindowModal);
    setFixedSize(377, 300);
    setAttribute(Qt::WA_DeleteOnClose);

    SingleRadio = place(this, new QRadioButton("Create New Instrument", this), "SingleRadio", {21, 14, 197, 20}, 12);
    GMRadio =
        place(this, new QRadioButton("Create General MIDI Instrument Set", this), "GMRadio", {21, 40, 271, 20}, 12);
    PagePanel1 = place(this, new QStackedWidget(this), "PagePanel1", {37, 67, 326, 155});
    auto* page0 = new QWidget;
    auto* page1 = new QWidget;
    PagePanel1->addWidget(page0);
    PagePanel1->addWidget(page1);
    // Controls of the pages are placed in the sheet's coordinates, as designed.
    const QPoint origin(37, 67);
    const auto at = [&](int l, int t, int w, int h) { return QRect(QPoint(l, t) - origin, QSize(w, h)); };
    StaticText1 = label(page0, "StaticText1", "Title:", at(49, 79, 45, 22));
    ComboBox1 = place(page0, new QComboBox(page0), "ComboBox1", at(106, 79, 200, 22));
    ComboBox1->setEditable(true);
    ComboBox1->setCompleter(nullptr);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    CheckBox2 = place(page0, new QCheckBox("GM Drum Set", page0), "CheckBox2", at(105, 112, 112, 20));
    CheckBox1 =
        place(page0, new QCheckBox("Set Bank and Preset Automatically", page0), "CheckBox1", at(105, 141, 220, 20));
    CheckBox1->setChecked(true);
    StaticText3 = label(page0, "StaticText3", "Bank:", at(49, 167, 45, 16));
    BankSlider = place(page0, new SuperSlider(page0), "BankSlider", at(106, 168, 200, 20));
    bankDisplay = place(page0, new QLabel(page0), "bankDisplay", at(312, 165, 40, 16));
    StaticText4 = label(page0, "StaticText4", "Preset:", at(49, 190, 45, 16));
    PresetSlider = place(page0, new SuperSlider(page0), "PresetSlider", at(106, 191, 200, 20));
    PresetDisplay = place(page0, new QLabel(page0), "PresetDisplay", at(312, 188, 40, 16));
    for (SuperSlider* s : {BankSlider, PresetSlider}) {
        s->Minimum = 0;
        s->Maximum = 127;
        s->value = 0;
        s->LiveScroll = true;
    }
    DrumsetCheckbox = place(page1, new QCheckBox("Include Drum Set", page1), "DrumsetCheckbox", at(105, 86, 150, 20));
    DrumsetCheckbox->setChecked(true);
    AppendInstNumCheckbox =
        place(page1, new QCheckBox("Append Instrument Number", page1), "AppendInstNumCheckbox", at(105, 112, 200, 20));
    PrependInstNumCheckbox = place(page1, new QCheckBox("Prepend Instrument Number", page1), "PrependInstNumCheckbox",
                                   at(105, 141, 200, 20));
    StaticText2 = place(this, new QLabel(this), "StaticText2", {21, 229, 343, 25}, 10);
    StaticText2->setAlignment(Qt::AlignCenter);
    StaticText2->setWordWrap(true);
    StaticText2->setTextFormat(Qt::PlainText);
    QPalette red = StaticText2->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    StaticText2->setPalette(red);
    StaticText2->hide();
    ProgressBar1 = place(this, new QProgressBar(this), "ProgressBar1", {20, 266, 175, 12});
    ProgressBar1->setRange(0, 128);
    ProgressBar1->setValue(1);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    CancelPBtn = place(this, new QPushButton("Cancel", this), "CancelPBtn", {207, 264, 69, 20});
    OKPBtn = place(this, new QPushButton("OK", this), "OKPBtn", {294, 264, 69, 20});
    OKPBtn->setDefault(true);

    // The controls' Open events.
    VNLogAction("NewPresetWindow Control: SingleRadio: Open");
    SingleRadio->setChecked(true);
    BankSlider->open();
    PresetSlider->open();
    BankSlider_ValueChanged();
    PresetSlider_ValueChanged();
    CheckBox1_Action();
    CheckBox2_Action();
    for (int n = 1; n <= gmprogramnames::kDrumKit; ++n)
        ComboBox1->addItem(QString::fromStdString(GetGMName(n)));
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());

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
    if (!r.ok) {
        showMessage(r.message);
        if (r.beep)
            platform::alertPresenter()->beep();
        if (r.focusTitle)
            ComboBox1->setFocus();
        return;
    }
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
    const std::vector<presetpairs::Member> set = presetpairs::gmSet(caller.document(), numbering, drums);
    caller.instrumentList().hide();
    ProgressBar1->show();
    showMessage("Building General MIDI Instrument Set");
    int i = 0;
    for (const presetpairs::Member& m : set) {
        const bool drumKit = m.wantedBank == presetpairs::kDrumBank;
        if (drumKit)
            caller.instrumentList().show();
        // One action line per name looked up, as the sheet names each member.
        GetGMName(drumKit ? gmprogramnames::kDrumKit : ++i);
        ProgressBar1->setValue(std::min(i, 128));
        ProgressBar1->repaint();
        caller.CreateNewPresetFull(m.name, m.bank, m.preset, "", "");
    }
    caller.instrumentList().show();
    const std::string moved = presetpairs::movedMembersMessage(set);
    if (!moved.empty())
        VNAlert("Note", moved, "", "", "OK", "", false, false, platformqt::windowHandle(&caller.window()));
    caller.startTimer(InstrumentsHost::Timer::Focus);
    accept();
}

void NewPresetSheet::CancelPBtn_Action()
{
    VNLogAction("NewPresetWindow Control: CancelPBtn: Action");
    reject();
}
