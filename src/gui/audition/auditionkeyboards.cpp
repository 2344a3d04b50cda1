// The two keyboards and the controls around them: notes, velocity, the sample keyboard's key
// range and temporary selection, scrolling, help texts, the mode selector and the velocity boxes.
#include "gui/audition/auditioncontroller.h"

#include "engine/core/numbertext.h"
#include "engine/core/vnglobals.h"
#include "gui/audition/previewunits.h"
#include "gui/controls/keyboardcanvas.h"
#include "gui/controls/segmentedview.h"
#include "gui/controls/superslider.h"
#include "gui/docwindow/auditionhost.h"
#include "gui/docwindow/instrumenteditorpage.h"
#include "gui/docwindow/sampleeditorpage.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

namespace {
// Each handler appends its event name to this prefix, so a release on the sample keyboard logs
// "SFDocWindow Control: TheKeyboard: NoteUp".
const std::string kSampleKeyboard = "SFDocWindow Control: TheKeyboard: ";
const std::string kInstKeyboard = "SFDocWindow Control: TheInstKeyboard: ";
}

bool AuditionController::eventFilter(QObject* watched, QEvent* event)
{
    // The height at which a key is struck gives its velocity: the keyboard's last pointer
    // position, taken before the keyboard acts on the event.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // The cast is valid because these three event types are delivered as QMouseEvent. The
        // height is relative to the watched keyboard, and both keyboards write the same field, so
        // it holds the latest position over either one.
        m_lastPointerY = static_cast<QMouseEvent*>(event)->position().toPoint().y();
        break;
    default:
        break;
    }
    // The base implementation returns false, so the event still goes on to the keyboard after its
    // height is noted.
    return QObject::eventFilter(watched, event);
}

bool AuditionController::IsBlackKey(int key)
{
    return previewunits::isBlackKey(key);
}

double AuditionController::VolumeFromPosition(int key, int y)
{
    return previewunits::volumeFromPosition(key, y);
}

// Plays a pressed key on the player that belongs to the keyboard, on channel 1. With the preview
// box checked the slider sets the velocity, so a slider at 90 gives 90 wherever the key is hit;
// otherwise the height recorded by eventFilter decides it.
void AuditionController::keyNoteDown(bool sample, int key)
{
    VNLogAction((sample ? kSampleKeyboard : kInstKeyboard) + "NoteDown");
    CANotePlayer* player = sample ? m_player.get() : m_instPlayer.get();
    // Without a player the press is still logged, but nothing sounds.
    if (!player)
        return;
    const QCheckBox* fixed = sample ? samplePage().SamplePreviewCheckBox : instrumentPage().InstPreviewCheckBox;
    const SuperSlider* slider = sample ? samplePage().VolumeSlider : instrumentPage().InstVolSlider;
    // The conversion to int32_t drops the fraction, so a computed 99.7 plays at 99.
    const int32_t velocity = fixed->isChecked() ? slider->value : int32_t(VolumeFromPosition(key, m_lastPointerY));
    player->PlayNote(1, key, velocity);
}

void AuditionController::TheKeyboard_NoteDown(int key)
{
    keyNoteDown(true, key);
}
void AuditionController::TheInstKeyboard_NoteDown(int key)
{
    keyNoteDown(false, key);
}

void AuditionController::TheKeyboard_NoteUp(int key)
{
    VNLogAction(kSampleKeyboard + "NoteUp");
    // A velocity of 0 ends the note, as in MIDI. The channel must match the 1 used in keyNoteDown.
    if (m_player)
        m_player->PlayNote(1, key, 0);
}

void AuditionController::TheInstKeyboard_NoteUp(int key)
{
    VNLogAction(kInstKeyboard + "NoteUp");
    if (m_instPlayer)
        m_instPlayer->PlayNote(1, key, 0);
}

// With Control held, a click switches the sample keyboard to selection for the length of that
// press; TheKeyboard_MouseUp restores the earlier mode.
void AuditionController::TheKeyboard_UserClicked(int)
{
    VNLogAction(kSampleKeyboard + "UserClicked");
    SampleEditorPage& p = samplePage();
    // Tested before the Control branch selects segment 2, so it reflects the mode in which the
    // click arrived.
    if (p.SegmentedView1->Value(2))
        SomethingChanged();
    if (modifiers() & Qt::ControlModifier) {
        // If segment 2 is already on, neither this test nor the next is expected to match, and
        // lastMode keeps its former value, which starts as 1.
        if (p.SegmentedView1->Value(1))
            lastMode = 1;
        if (p.SegmentedView1->Value(3))
            lastMode = 3;
        p.SegmentedView1->setValue(2, true);
        p.TheKeyboard->previewMode = false;
        p.SegmentedView1->setEnabled(true);
        UnloadThePlayer();
        // This flag is what makes the next TheKeyboard_MouseUp return to lastMode and load the
        // player again.
        tempSelectionMode = true;
    }
}

void AuditionController::TheKeyboard_SelectionChanged(int low, int high, int base)
{
    VNLogAction(kSampleKeyboard + "SelectionChanged");
    w.editorValues().sampleEditorLowKey = low;
    w.editorValues().sampleEditorHighKey = high;
    w.editorValues().sampleEditorBaseKey = base;
    SetGMDrum();
    DisplayKeyLabels();
    SampleEditorPage& p = samplePage();
    // Written directly, so the sliders raise nothing; repainted at their new values.
    p.SuperSlider1->value = low;
    // The arguments arrive as low, high, base but the sliders run low, base, high: a call with 36,
    // 60, 48 sets them to 36, 48, 60.
    p.SuperSlider2->value = base;
    p.SuperSlider3->value = high;
    for (SuperSlider* s : {p.SuperSlider1, p.SuperSlider2, p.SuperSlider3})
        s->update();
}

void AuditionController::TheKeyboard_MouseUp(int, int)
{
    // Releases that end an ordinary click or drag stop here; the rest only undoes a Control-click.
    if (!tempSelectionMode)
        return;
    SampleEditorPage& p = samplePage();
    tempSelectionMode = false;
    p.SegmentedView1->setValue(lastMode, true);
    // Correct for either remembered mode, since SegmentedView1_Action turns previewMode on for
    // both 1 and 3.
    p.TheKeyboard->previewMode = true;
    p.SegmentedView1->setEnabled(true);
    // Needed because TheKeyboard_UserClicked unloaded the player when the temporary selection
    // began.
    ReloadThePlayer(p.TheKeyboard);
}

void AuditionController::keyMouseMove(bool sample)
{
    const KeyboardCanvas& k = sample ? *samplePage().TheKeyboard : *instrumentPage().TheInstKeyboard;
    // Kept in a member so that the MouseEnter handlers can show it again. A canvas reporting "C4"
    // and 60 gives "C4, Midi Note Number: 60".
    mousedOverMidiNoteMessage =
        k.mousedOverMusicalNote + ", Midi Note Number: " + std::to_string(k.mousedOverMidiNoteNumber);
    HelpTextOn(sample ? 2 : 3, mousedOverMidiNoteMessage);
}

void AuditionController::TheKeyboard_MouseMove(int, int)
{
    VNLogAction(kSampleKeyboard + "MouseMove");
    keyMouseMove(true);
}

void AuditionController::TheInstKeyboard_MouseMove(int, int)
{
    VNLogAction(kInstKeyboard + "MouseMove");
    keyMouseMove(false);
}

void AuditionController::TheKeyboard_MouseDrag(int x, int)
{
    VNLogAction(kSampleKeyboard + "MouseDrag");
    const KeyboardCanvas& k = *samplePage().TheKeyboard;
    // Outside preview mode a drag refreshes the key labels; in preview mode it updates the help
    // text instead, and only while the pointer is inside the width, because Qt keeps sending moves
    // to the pressed widget after the pointer leaves it.
    if (!k.previewMode)
        DisplayKeyLabels();
    else if (x > 0 && x < k.width())
        keyMouseMove(true);
}

void AuditionController::TheInstKeyboard_MouseDrag(int x, int)
{
    VNLogAction(kInstKeyboard + "MouseDrag");
    const KeyboardCanvas& k = *instrumentPage().TheInstKeyboard;
    // For a width of 600, x from 1 to 599 passes. Unlike the sample keyboard, nothing happens here
    // outside preview mode.
    if (k.previewMode && x > 0 && x < k.width())
        keyMouseMove(false);
}

void AuditionController::TheKeyboard_MouseEnter()
{
    // Both keyboards share this message, so until the next move it names the key last hovered on
    // either.
    HelpTextOn(2, mousedOverMidiNoteMessage);
}
void AuditionController::TheInstKeyboard_MouseEnter()
{
    HelpTextOn(3, mousedOverMidiNoteMessage);
}
void AuditionController::TheKeyboard_MouseExit()
{
    HelpTextOff();
}
void AuditionController::TheInstKeyboard_MouseExit()
{
    HelpTextOff();
}

// Scrolls a keyboard by the horizontal wheel delta; the callers drop the vertical one.
bool AuditionController::keyboardWheel(bool sample, int dx)
{
    QScrollBar* scroller = sample ? samplePage().KeyboardScroller : instrumentPage().InstKeyboardScroller;
    KeyboardCanvas* k = sample ? samplePage().TheKeyboard : instrumentPage().TheInstKeyboard;
    scroller->setValue(scroller->value() + dx);
    // Read back from the bar because setValue clamps to its range: at 95 with a maximum of 100, a
    // delta of 10 gives 100 and a scrollPosition of -100.
    k->scrollPosition = -scroller->value();
    k->Draw();
    if (!sample)
        k->update();
    return false;
}

bool AuditionController::TheKeyboard_MouseWheel(int, int, int dx, int)
{
    return keyboardWheel(true, dx);
}
bool AuditionController::TheInstKeyboard_MouseWheel(int, int, int dx, int)
{
    return keyboardWheel(false, dx);
}
bool AuditionController::KeyboardScroller_MouseWheel(int, int, int dx, int)
{
    return keyboardWheel(true, dx);
}
bool AuditionController::InstKeyboardScroller_MouseWheel(int, int, int dx, int)
{
    return keyboardWheel(false, dx);
}

void AuditionController::TheKeyboard_ScrollChanged(int position)
{
    // The keyboard's position is the negated bar value, so -40 moves the bar to 40. A bar already
    // at that value emits no valueChanged.
    samplePage().KeyboardScroller->setValue(-position);
}

void AuditionController::TheInstKeyboard_ScrollChanged(int position)
{
    instrumentPage().InstKeyboardScroller->setValue(-position);
}

// Applies the bar's value to the keyboard with the sign reversed, so a bar at 120 gives a
// scrollPosition of -120.
void AuditionController::scrollerChanged(bool sample)
{
    QScrollBar* scroller = sample ? samplePage().KeyboardScroller : instrumentPage().InstKeyboardScroller;
    KeyboardCanvas* k = sample ? samplePage().TheKeyboard : instrumentPage().TheInstKeyboard;
    k->scrollPosition = -scroller->value();
    k->Draw();
    if (!sample)
        k->update();
}

void AuditionController::KeyboardScroller_ValueChanged()
{
    scrollerChanged(true);
}
void AuditionController::InstKeyboardScroller_ValueChanged()
{
    scrollerChanged(false);
}

void AuditionController::TheKeyboard_Open()
{
    VNLogAction(kSampleKeyboard + "Open");
    KeyboardCanvas& k = *samplePage().TheKeyboard;
    // Routes the keyboard's mouse events through eventFilter; without it, keyNoteDown would work
    // from a height that never follows the pointer here.
    k.installEventFilter(this);
    k.readonly = false;
    k.displayCKeys = false;
    k.displayFont = "System";
    k.displaySize = 9;
    tempSelectionMode = false;
}

void AuditionController::TheInstKeyboard_Open()
{
    VNLogAction(kInstKeyboard + "Open");
    KeyboardCanvas& k = *instrumentPage().TheInstKeyboard;
    k.installEventFilter(this);
    // The instrument keyboard is read-only, whereas the sample keyboard is opened as editable.
    k.readonly = true;
    k.displayCKeys = false;
    k.displayFont = "System";
    k.displaySize = 9;
}

// ---------------------------------------------------------------------------------------------
// Audition controls

void AuditionController::VolumeSlider_Open()
{
    SampleEditorPage& p = samplePage();
    p.VelDisplay->setText(QString::fromStdString(Str(p.VolumeSlider->value)));
}

void AuditionController::VolumeSlider_ValueChanged()
{
    SampleEditorPage& p = samplePage();
    // Runs before the text is written, so if the check adjusts the slider, the label shows the
    // adjusted value.
    p.checkVelocityRanges();
    p.VelDisplay->setText(QString::fromStdString(Str(p.VolumeSlider->value)));
}

void AuditionController::InstVolSlider_Open()
{
    InstVolSlider_ValueChanged();
}

void AuditionController::InstVolSlider_ValueChanged()
{
    InstrumentEditorPage& p = instrumentPage();
    p.InstVelDisplay->setText(QString::fromStdString(Str(p.InstVolSlider->value)));
}

void AuditionController::SamplePreviewCheckBox_Open()
{
    SampleEditorPage& p = samplePage();
    // The same box is read by keyNoteDown: checked, the slider and its label are enabled and the
    // keyboard's velocity display is off; unchecked, the reverse.
    const bool fixed = p.SamplePreviewCheckBox->isChecked();
    p.VolumeSlider->setEnabled(fixed);
    p.VelDisplay->setEnabled(fixed);
    p.TheKeyboard->displayVelocity = !fixed;
}

void AuditionController::SamplePreviewCheckBox_Action()
{
    // Reuses the opening logic to set the states, then redraws so the keyboard reflects the new
    // displayVelocity.
    SamplePreviewCheckBox_Open();
    samplePage().TheKeyboard->Draw();
}

void AuditionController::InstPreviewCheckBox_Open()
{
    InstrumentEditorPage& p = instrumentPage();
    const bool fixed = p.InstPreviewCheckBox->isChecked();
    p.InstVolSlider->setEnabled(fixed);
    p.InstVelDisplay->setEnabled(fixed);
}

void AuditionController::InstPreviewCheckBox_Action()
{
    InstPreviewCheckBox_Open();
}

// Segments 1 and 3 both preview and reload the player, and 3 also toggles MIDI; segment 2 is for
// selecting keys.
void AuditionController::SegmentedView1_Action(int segment)
{
    SampleEditorPage& p = samplePage();
    switch (segment) {
    case 1:
        VNLogAction("SFDocWindow Control: SegmentedView1.PressBBtn: Action");
        p.TheKeyboard->previewMode = true;
        p.SegmentedView1->setEnabled(true);
        ReloadThePlayer(p.SegmentedView1);
        break;
    case 2:
        VNLogAction("SFDocWindow Control: SegmentedView1.SelBBtn: Action");
        // The player is not unloaded here, unlike the Control-click path in
        // TheKeyboard_UserClicked.
        p.TheKeyboard->previewMode = false;
        p.SegmentedView1->setEnabled(true);
        break;
    case 3:
        p.TheKeyboard->previewMode = true;
        ReloadThePlayer(p.SegmentedView1);
        ToggleMIDI();
        break;
    default:
        break;
    }
}

bool AuditionController::Label_MouseDown(int, int, int)
{
    // The press only returns true; the toggle happens on release, in Label_MouseUp.
    return true;
}

void AuditionController::Label_MouseUp(int, int, int)
{
    // Any caption toggles the fixed-velocity box, as a click on the box would.
    samplePage().SamplePreviewCheckBox->click();
}
