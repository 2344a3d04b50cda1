/*
 * Lists the percussion keys of the chosen level and gives the picked one to the sample editor as
 * its low, high and base key. instance() hands out the single sheet, moved to the asking window
 * when needed; the opener then shows it and sets parent, without which PushButton1 just closes it.
 * A change of level refills the key list, and selectedKey() turns the list position back into a
 * key. Both buttons and reject() end in closeSheet().
 */
#include "gui/audioimportsheets/drumautomationsheet.h"

#include "gui/audioimportsheets/gmdrumkeys.h"
#include "gui/audioimportsheets/sheetlayout.h"
#include "gui/controls/keyboardcanvas.h"
#include "gui/controls/superslider.h"
#include "gui/docwindow/docwindowhandlers.h"
#include "gui/docwindow/importsheetshost.h"
#include "gui/docwindow/sampleeditorpage.h"
#include "gui/sampleeditor/editorconversions.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "ui_drumautomationsheet.h"

namespace {

QPointer<DrumAutomationSheet>& theSheet()
{
    // The QPointer empties itself if the sheet is destroyed with its parent window, so instance()
    // then makes a new one.
    static QPointer<DrumAutomationSheet> sheet;
    return sheet;
}

gmdrumkeys::Level levelOf(int item)
{
    // Any index but 1 gives GM1, including the -1 of a box with no selection.
    return item == 1 ? gmdrumkeys::Level::GM2 : gmdrumkeys::Level::GM1;
}

}

DrumAutomationSheet* DrumAutomationSheet::openSheet()
{
    return theSheet().data();
}

DrumAutomationSheet* DrumAutomationSheet::instance(ImportSheetsHost& host)
{
    DrumAutomationSheet* sheet = theSheet().data();
    if (!sheet) {
        sheet = new DrumAutomationSheet(host);
        theSheet() = sheet;
    } else if (sheet->parentWidget() != &host.window()) {
        // Passing the flags keeps the sheet's window type, which the one-argument setParent()
        // would reset. The call also hides the sheet, so the opener has to show it again.
        sheet->setParent(&host.window(), sheet->windowFlags());
    }
    sheet->m_host = &host;
    return sheet;
}

DrumAutomationSheet::DrumAutomationSheet(ImportSheetsHost& host) : QDialog(&host.window()), m_host(&host)
{
    setWindowFlags(Qt::Sheet | Qt::FramelessWindowHint);
    Ui::DrumAutomationSheet form;
    form.setupUi(this);
    StaticText1 = form.StaticText1;
    StaticText7 = form.StaticText7;
    DrumPopup = form.DrumPopup;
    StaticText2 = form.StaticText2;
    NoteNumPopupMenu = form.NoteNumPopupMenu;
    PushButton2 = form.PushButton2;
    PushButton1 = form.PushButton1;

    connect(DrumPopup, &QComboBox::activated, this, [this] { DrumPopup_Change(); });
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });

    // activated is raised by the user's choice and not by setCurrentIndex(), so the first fill
    // needs the explicit DrumPopup_Open().
    DrumPopup->setCurrentIndex(0);
    DrumPopup_Open();
    sheetlayout::smallerToFit(std::initializer_list<QWidget*>{StaticText7, DrumPopup, StaticText2, NoteNumPopupMenu});
}

std::string DrumAutomationSheet::GetNoteLabel(int32_t key) const
{
    if (key < gmdrumkeys::kFirstLevel2 || key > gmdrumkeys::kLastLevel2)
        return {};
    // Key 35 leaves 11 when divided by 12, which is "B".
    return gmdrumkeys::noteName(key % 12);
}

std::string DrumAutomationSheet::GetDrumLabel(int32_t key) const
{
    return gmdrumkeys::drumName(key, levelOf(DrumPopup->currentIndex()));
}

int32_t DrumAutomationSheet::selectedKey() const
{
    // Relies on GMChanged() adding the keys in rising order without gaps: under GM1, position 3 is
    // 35 + 3 = 38, the Acoustic Snare.
    return NoteNumPopupMenu->currentIndex() + gmdrumkeys::firstKey(levelOf(DrumPopup->currentIndex()));
}

void DrumAutomationSheet::GMChanged()
{
    const gmdrumkeys::Level level = levelOf(DrumPopup->currentIndex());
    NoteNumPopupMenu->clear();
    for (int32_t key = gmdrumkeys::firstKey(level); key <= gmdrumkeys::lastKey(level); ++key)
        NoteNumPopupMenu->addItem(
            QString::fromStdString(GetNoteLabel(key) + " - " + std::to_string(key) + "   " + GetDrumLabel(key)));
    NoteNumPopupMenu->setCurrentIndex(0);
}

void DrumAutomationSheet::DrumPopup_Open()
{
    GMChanged();
}

void DrumAutomationSheet::DrumPopup_Change()
{
    GMChanged();
}

void DrumAutomationSheet::reject()
{
    // Escape reaches a dialog as reject(), so it takes the same way out as PushButton2.
    PushButton2_Action();
}

void DrumAutomationSheet::PushButton2_Action()
{
    closeSheet();
}

void DrumAutomationSheet::closeSheet()
{
    // Cleared at once because deleteLater() acts only later; until then instance() could hand out
    // the closing sheet.
    if (theSheet() == this)
        theSheet() = nullptr;
    parent = nullptr;
    // Hidden and released here: closing would come back through reject().
    hide();
    // The deletion is deferred because this runs inside the click signal of one of the sheet's own
    // buttons.
    deleteLater();
}

void DrumAutomationSheet::PushButton1_Action()
{
    // parent empties itself when its window is destroyed, and m_host is then left untouched.
    ImportSheetsHost* w = parent ? m_host : nullptr;
    if (!w || !w->sampleEditorPage()) {
        closeSheet();
        return;
    }
    const int32_t key = selectedKey();
    SampleEditorPage& page = *w->sampleEditorPage();
    page.SuperSlider1->value = key;
    page.SuperSlider3->value = key;
    KeyboardCanvas& keyboard = *page.TheKeyboard;
    keyboard.loSelectedKey = key;
    keyboard.hiSelectedKey = key;
    // Raises the keyboard's SelectionChanged: the window takes the three keys into the editor,
    // its sliders and its key labels.
    keyboard.SetBaseKey(key);
    keyboard.DoSelection();
    w->somethingChanged();
    // The keys are read back from the keyboard after DoSelection(), so the drum value follows what
    // the keyboard holds by then.
    w->setSampleEditorGMDrum(sampleedit::gmDrum(keyboard.loSelectedKey, keyboard.hiSelectedKey, keyboard.theBaseKey));
    w->audition().DisplayKeyLabels();
    w->audition().ReloadThePlayer(page.SuperSlider1);
    closeSheet();
}
