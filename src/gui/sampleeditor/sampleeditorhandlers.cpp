// The sample editor's control handlers: keys, velocity range, exclusive class, pan, the
// modulation LFO, the volume envelope and the loop.
#include "gui/sampleeditor/sampleeditorcontroller.h"

#include "engine/core/exceptions.h"
#include "engine/core/handlerguard.h"
#include "engine/core/numbertext.h"
#include "engine/core/samplesettings.h"
#include "engine/core/vnglobals.h"
#include "gui/controls/envelopeview.h"
#include "gui/controls/keyboardcanvas.h"
#include "gui/controls/superslider.h"
#include "gui/controls/triswitch.h"
#include "gui/controls/vnsampleeditfield.h"
#include "gui/controls/waveformdisplayclass.h"
#include "gui/docwindow/docwindowhandlers.h"
#include "gui/docwindow/docwindowstate.h"
#include "gui/docwindow/editorstate.h"
#include "gui/docwindow/sampleeditorhost.h"
#include "gui/docwindow/sampleeditorpage.h"
#include "gui/docwindow/updownarrows.h"
#include "gui/sampleeditor/editorconversions.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

using namespace sampleedit;

namespace {

// Turns the user's moves on the page's controls into changes of the page, the keyboard picture,
// the wave and the shared editor state. A slider is handled in two steps: a value change refreshes
// whatever shows it, after limiting it where it has a partner, and the mouse release passes it to
// reload. The pointer being over a slider marks a move as the user's, while the loop handlers ask
// userEditing instead. Loop edits from the wave, the fields and the arrows all start the
// LoopUpdate timer, which holds back its reload while input is held. The six envelope fields are
// the source for the handles, so typing and span changes both go through placeHandlesFromFields.
const std::string kControl = "SFDocWindow Control: ";

QString number(int32_t v)
{
    return QString::fromStdString(Str(v));
}

}

// ---------------------------------------------------------------------------------------------
// Keys: the sliders follow the key range rule (the low key never above the high key); the
// keyboard follows a slider only while the pointer is over it.

void SampleEditorController::SuperSlider1_ValueChanged()
{
    VNLogAction(kControl + "SuperSlider1: ValueChanged");
    SampleEditorPage& p = page();
    SuperSlider* s = p.SuperSlider1;
    // The low key may meet the high key but not pass it: with the high key at 60, a value of 64
    // becomes 60. This comes first so that the keyboard below takes the limited value.
    if (s->value > p.SuperSlider3->value)
        s->value = p.SuperSlider3->value;
    // The same test guards SomethingChanged, so a value written by code while the pointer is
    // elsewhere does not count as an edit.
    if (s->mouseWithin) {
        p.TheKeyboard->loSelectedKey = s->value;
        p.TheKeyboard->DoSelection();
        SomethingChanged();
    }
    SetGMDrum();
    displayKeyLabels();
}

void SampleEditorController::SuperSlider1_MouseUp()
{
    VNLogAction(kControl + "SuperSlider1: Change");
    SampleEditorPage& p = page();
    SuperSlider* s = p.SuperSlider1;
    // The low key reaches the shared state on release, not during the drag; the high key is stored
    // at both moments.
    w.state().sampleEditorLowKey = s->value;
    if (s->mouseWithin) {
        p.TheKeyboard->loSelectedKey = s->value;
        p.TheKeyboard->DoSelection();
        SomethingChanged();
    }
    reload(s);
    SetGMDrum();
    displayKeyLabels();
}

// The base key is not limited against the low or high key here, so it may lie outside the range
// they span. As with the low key, the shared state gets it only on release.
void SampleEditorController::SuperSlider2_ValueChanged()
{
    VNLogAction(kControl + "SuperSlider2: Change");
    SampleEditorPage& p = page();
    SuperSlider* s = p.SuperSlider2;
    if (s->mouseWithin) {
        p.TheKeyboard->SetBaseKey(s->value);
        p.TheKeyboard->DoSelection();
        SomethingChanged();
    }
    SetGMDrum();
    displayKeyLabels();
}

void SampleEditorController::SuperSlider2_MouseUp()
{
    VNLogAction(kControl + "SuperSlider2: Change");
    SampleEditorPage& p = page();
    SuperSlider* s = p.SuperSlider2;
    w.state().sampleEditorBaseKey = s->value;
    if (s->mouseWithin) {
        p.TheKeyboard->SetBaseKey(s->value);
        p.TheKeyboard->DoSelection();
        SomethingChanged();
    }
    reload(s);
    SetGMDrum();
    displayKeyLabels();
}

void SampleEditorController::SuperSlider3_ValueChanged()
{
    VNLogAction(kControl + "SuperSlider3: ValueChanged");
    SampleEditorPage& p = page();
    SuperSlider* s = p.SuperSlider3;
    // The mirror of the low key's limit: with the low key at 48, a high value of 40 becomes 48.
    if (s->value < p.SuperSlider1->value)
        s->value = p.SuperSlider1->value;
    // Stored after the limit, so the shared state does not receive a high key below the low slider
    // during a drag.
    w.state().sampleEditorHighKey = s->value;
    if (s->mouseWithin) {
        p.TheKeyboard->hiSelectedKey = s->value;
        p.TheKeyboard->DoSelection();
        SomethingChanged();
    }
    SetGMDrum();
    displayKeyLabels();
}

void SampleEditorController::SuperSlider3_MouseUp()
{
    VNLogAction(kControl + "SuperSlider3: Change");
    SampleEditorPage& p = page();
    SuperSlider* s = p.SuperSlider3;
    w.state().sampleEditorHighKey = s->value;
    if (s->mouseWithin) {
        p.TheKeyboard->hiSelectedKey = s->value;
        p.TheKeyboard->DoSelection();
        SomethingChanged();
    }
    reload(s);
    SetGMDrum();
    displayKeyLabels();
}

// ---------------------------------------------------------------------------------------------
// Velocity range (the bottom strictly below the top) and exclusive class

void SampleEditorController::VelocityBottomSlider_ValueChanged()
{
    SampleEditorPage& p = page();
    SuperSlider* s = p.VelocityBottomSlider;
    // Equal values are not allowed here, unlike the key sliders: with the top at 100, a bottom of
    // 100 or more becomes 99. The limit must precede CheckVelocityRanges, the display and the
    // keyboard, which would otherwise work with the rejected value.
    if (s->value >= p.VelocityTopSlider->value)
        s->value = p.VelocityTopSlider->value - 1;
    CheckVelocityRanges();
    p.VelocityBottomDisplay->setText(number(s->value));
    p.TheKeyboard->velLow = s->value;
    p.TheKeyboard->update();
}

void SampleEditorController::VelocityTopSlider_ValueChanged()
{
    SampleEditorPage& p = page();
    SuperSlider* s = p.VelocityTopSlider;
    // The same rule from the other side: with the bottom at 64, a top dragged to 60 becomes 65.
    if (s->value <= p.VelocityBottomSlider->value)
        s->value = p.VelocityBottomSlider->value + 1;
    CheckVelocityRanges();
    p.VelocityTopDisplay->setText(number(s->value));
    p.TheKeyboard->velHigh = s->value;
    p.TheKeyboard->update();
}

// There is no partner to limit against. As with the velocity sliders, the value change only
// refreshes the display and the keyboard; the edit is reported on release.
void SampleEditorController::ExclusiveSlider_ValueChanged()
{
    SampleEditorPage& p = page();
    p.ExclusiveDisplay->setText(number(p.ExclusiveSlider->value));
    p.TheKeyboard->exclusive = p.ExclusiveSlider->value;
    p.TheKeyboard->update();
}

void SampleEditorController::VelocityBottomSlider_MouseUp()
{
    SampleEditorPage& p = page();
    p.VelocityBottomDisplay->setText(number(p.VelocityBottomSlider->value));
    reload(p.VelocityBottomSlider);
    if (p.VelocityBottomSlider->mouseWithin)
        SomethingChanged();
}

void SampleEditorController::VelocityTopSlider_MouseUp()
{
    SampleEditorPage& p = page();
    p.VelocityTopDisplay->setText(number(p.VelocityTopSlider->value));
    reload(p.VelocityTopSlider);
    if (p.VelocityTopSlider->mouseWithin)
        SomethingChanged();
}

void SampleEditorController::ExclusiveSlider_MouseUp()
{
    SampleEditorPage& p = page();
    p.ExclusiveDisplay->setText(number(p.ExclusiveSlider->value));
    reload(p.ExclusiveSlider);
    if (p.ExclusiveSlider->mouseWithin)
        SomethingChanged();
}

void SampleEditorController::BevelButton3_Action()
{
    HandlerGuard::run(HandlerGuard::controlEventLabel("SFDocWindow", "BevelButton3", "Action"),
                      [&] { w.showDrumKeyWindow(); });
}

// ---------------------------------------------------------------------------------------------
// Pan

void SampleEditorController::PanSlider_ValueChanged()
{
    VNLogAction(kControl + "PanSlider: ValueChanged");
    SampleEditorPage& p = page();
    p.PanDisplay->setText(QString::fromStdString(panText(p.PanSlider->value)));
    // Pan reports the edit during the drag as well as on release, where the velocity and exclusive
    // sliders wait for the release.
    if (p.PanSlider->mouseWithin)
        SomethingChanged();
}

void SampleEditorController::PanSlider_MouseUp()
{
    VNLogAction(kControl + "PanSlider: MouseUp");
    SampleEditorPage& p = page();
    p.PanDisplay->setText(QString::fromStdString(panText(p.PanSlider->value)));
    reload(p.PanSlider);
    if (p.PanSlider->mouseWithin)
        SomethingChanged();
}

// ---------------------------------------------------------------------------------------------
// Modulation LFO

void SampleEditorController::VibLFOSlider_ValueChanged(int index)
{
    VNLogAction(kControl + "VibLFOSlider: ValueChanged");
    SampleEditorPage& p = page();
    // The page has three of these sliders, 0 to 2. Any other index is ignored without an
    // exception, and the test must come before the array is indexed.
    if (index < 0 || index > 2)
        return;
    p.showVibLFOReadout(index);
    if (p.VibLFOSlider[size_t(index)]->mouseWithin)
        SomethingChanged();
}

void SampleEditorController::VibLFOSlider_MouseUp(int index)
{
    SampleEditorPage& p = page();
    if (index < 0 || index > 2)
        return;
    reload(p.VibLFOSlider[size_t(index)]);
    if (p.VibLFOSlider[size_t(index)]->mouseWithin)
        SomethingChanged();
}

// A range switch click: the slider's maximum follows the new state and a value above it comes
// down; the readout follows at once.
void SampleEditorController::VibLFOTriSwitch_MouseDown(int, int)
{
    VNLogAction(kControl + "VibLFOTriSwitch: MouseDown");
    // The range goes first because it can lower the slider's value; a readout made before it would
    // show the value from the old range.
    page().applyVibLFORange(1);
    page().showVibLFOReadout(1);
}

void SampleEditorController::VibLFOTriSwitch2_MouseDown(int, int)
{
    page().applyVibLFORange(2);
    page().showVibLFOReadout(2);
}

void SampleEditorController::VibLFOTriSwitch2_Open()
{
    // Only the range is set on opening; the readout is left alone, unlike on a click.
    page().applyVibLFORange(2);
}

// ---------------------------------------------------------------------------------------------
// Volume envelope

void SampleEditorController::ResolutionSlider_Open()
{
    // The view is not set up here but in EnvelopeViewTimer_Action, once the timer fires. That
    // handler also gives the view its pointer to this slider.
    w.startTimer(SampleEditorHost::Timer::EnvelopeView);
}

void SampleEditorController::ResolutionSlider_ValueChanged()
{
    SampleEditorPage& p = page();
    // The span must be set before the handles are placed, since their positions depend on it. The
    // fields keep their times; only where those times fall in the view changes.
    applyVolumeSpan(p.ResolutionSlider->value);
    placeHandlesFromFields();
    p.EnvelopeView1->update();
    // The span is stored with the sample: the user's move is an edit.
    if (p.ResolutionSlider->mouseWithin)
        SomethingChanged();
}

void SampleEditorController::EnvelopeViewTimer_Action()
{
    SampleEditorPage& p = page();
    applyVolumeSpan(p.ResolutionSlider->value);
    p.EnvelopeView1->myResolutionSlider = p.ResolutionSlider;
    p.EnvelopeView1->update();

    EditorState& e = w.editor();
    // The pitch envelope has no view on the page, so its span goes straight into the editor state.
    // With a span of 12 the label reads "12 sec." and the five handles below get 12 as their
    // maximum.
    const int32_t n = sampleEditorEnvPitchResolution;
    e.ResolutionLabelPitch = Str(n) + " sec.";
    for (EnvelopeHandle* h : {&e.EnvelopeView2.handleDelay, &e.EnvelopeView2.handleAttack, &e.EnvelopeView2.handleHold,
                              &e.EnvelopeView2.handleDecay, &e.EnvelopeView2.handleRelease})
        h->rangeMax = n;
}

void SampleEditorController::EnvelopeView1_MouseUp(int, int)
{
    // No pointer test is made here: a mouse release on the view counts as an edit in itself.
    SomethingChanged();
    reload(page().EnvelopeView1);
}

// One flag serves all six envelope fields, which is why the index is ignored. It is set by a key,
// cleared by a click or an opening field, and used up by the next text change.
void SampleEditorController::ADSRField_Open(int)
{
    ADSRFieldKeypress = false;
}

bool SampleEditorController::ADSRField_KeyDown(int, const QString&)
{
    ADSRFieldKeypress = true;
    return false;
}

bool SampleEditorController::ADSRField_MouseDown(int, int, int)
{
    ADSRFieldKeypress = false;
    return false;
}

void SampleEditorController::ADSRField_TextChange(int)
{
    HandlerGuard::run(HandlerGuard::controlEventLabel("SFDocWindow", "ADSRField", "TextChange"), [&] {
        // Text that arrives without a key before it, such as the tidied form set when a field
        // loses focus, leaves the handles where they are. Clearing the flag makes each key good
        // for one text change; a key that changes no text leaves it set.
        if (!ADSRFieldKeypress)
            return;
        ADSRFieldKeypress = false;
        placeHandlesFromFields();
    });
}

void SampleEditorController::ADSRField_GotFocus(int index)
{
    HandlerGuard::run(HandlerGuard::controlEventLabel("SFDocWindow", "ADSRField", "GotFocus"), [&] {
        // Thrown inside the guarded call, so that HandlerGuard is what meets it under this event's
        // label.
        if (index < 0 || index > 5)
            throw OutOfBoundsException("ADSRField");
        // The text as it stood on entry, which ADSRField_LostFocus compares with to decide whether
        // anything changed.
        currentADSRValue = page().ADSRField[size_t(index)]->text().toStdString();
        currentADSRField = index;
    });
}

void SampleEditorController::ADSRField_LostFocus(int index)
{
    HandlerGuard::run(HandlerGuard::controlEventLabel("SFDocWindow", "ADSRField", "LostFocus"), [&] {
        if (index < 0 || index > 5)
            throw OutOfBoundsException("ADSRField");
        QLineEdit* field = page().ADSRField[size_t(index)];
        // The field is brought to a number with two fixed decimals and an optional third, so "1.5"
        // becomes "1.50". The tests below use this form, not the typed one.
        const std::string text = Format(Val(field->text().toStdString()), "#.00#");
        if (field->text().toStdString() != text)
            field->setText(QString::fromStdString(text));
        DocWindowState& s = w.state();
        // Three outcomes are possible. Entered as "1.50" and left as "1.5", the field is tidied
        // back and nothing more happens. Entered as "1.5" and left untouched, the text now
        // differs, so the field is remembered and the timer started, but the equal numbers report
        // no edit. Entered as "1.50" and left as "2", it does both.
        if (text == currentADSRValue)
            return;
        s.lastField = index;
        w.startTimer(SampleEditorHost::Timer::LoopUpdate);
        // A new value is an edit of the sample; only the text's form changing is not.
        if (Val(text) != Val(currentADSRValue))
            SomethingChanged();
    });
}

// ---------------------------------------------------------------------------------------------
// Loop

void SampleEditorController::loopMarkerMoved(bool start)
{
    VNLogAction(kControl + (start ? "WaveDisplay: LoopStartChanged" : "WaveDisplay: LoopEndChanged"));
    SampleEditorPage& p = page();
    // Without a current record there is no frame count to convert with, so the fields stay as they
    // are and only the timer is started.
    const SampleSettingsConstPtr record = currentRecord();
    if (record) {
        waveformDisplayClass* wave = p.waveDisplay;
        const int32_t frames = toInt32(clampToSample(record->numSampleFrames, record->numSampleFrames));
        const int width = wave->width();
        // The wave gives its selection in pixels. With 100000 frames over 500 pixels, one pixel is
        // 200 frames, so a marker at pixel 30 means frame 6000. A width of zero gives 0 instead of
        // a division by zero.
        const double perPixel = width > 0 ? double(frames) / width : 0.0;
        VNSampleEditField* field = start ? p.loopStartField : p.loopEndField;
        // Both points start from their fields, and only the one being dragged is then replaced
        // from the wave. Because moved refers to s or e, a correction written to it below also
        // reaches the pair sent back to the wave.
        int32_t s = p.loopStartField->Value, e = p.loopEndField->Value;
        int32_t& moved = start ? s : e;
        moved = toInt32((start ? wave->gSelStart : wave->gSelEnd) * perPixel);
        // At least the shortest loop from the other point, and never outside the sample.
        const int32_t kept = start ? std::clamp(std::min(s, e - kMinimumLoop), 0, frames)
                                   : std::clamp(std::max(e, s + kMinimumLoop), 0, frames);
        // The marker was dragged too close to, or past, the other point, or outside the sample.
        // The wave is given the corrected pair so that its marker agrees with the field. The
        // limits of the sample are applied last and win over the shortest loop when both cannot be
        // met.
        if (kept != moved) {
            moved = kept;
            wave->SetSelectionExternal(frames, s, e);
        }
        field->SetValue(moved);
        field->setFocus();
    }
    w.startTimer(SampleEditorHost::Timer::LoopUpdate);
}

void SampleEditorController::waveDisplay_LoopStartChanged()
{
    loopMarkerMoved(true);
}

void SampleEditorController::waveDisplay_LoopEndChanged()
{
    loopMarkerMoved(false);
}

// Takes 1 for the start field and 2 for the end field. It brings the wave into line with the
// fields, then moves the other field's limit so that the two points stay at least kMinimumLoop
// apart.
void SampleEditorController::loopFieldChanged(int field)
{
    SampleEditorPage& p = page();
    lastLoopFieldThatHadFocus = field;
    // While the pointer is over the wave, the wave is where the change comes from. Sending the
    // fields' values back then would work against the marker being dragged.
    if (!p.waveDisplay->mouseWithin)
        if (const SampleSettingsConstPtr record = currentRecord()) {
            p.waveDisplay->SetSelectionExternal(record->numSampleFrames, p.loopStartField->Value,
                                                p.loopEndField->Value);
            p.waveDisplay->DrawMe();
        }
    // A start of 1000 makes 1000 + kMinimumLoop the lowest end the other field accepts; a new end
    // lowers or raises the highest start in the same way.
    if (field == 1)
        p.loopEndField->SetMinValue(p.loopStartField->Value + kMinimumLoop);
    else
        p.loopStartField->SetMaxValue(p.loopEndField->Value - kMinimumLoop);
    // The user's change of a loop point is an edit of the sample.
    if (userEditing())
        SomethingChanged();
}

void SampleEditorController::loopStartField_ValueChanged()
{
    loopFieldChanged(1);
}

void SampleEditorController::loopEndField_ValueChanged()
{
    loopFieldChanged(2);
}

void SampleEditorController::stepLoopField(int field, bool up)
{
    SampleEditorPage& p = page();
    lastLoopFieldThatHadFocus = field;
    VNSampleEditField* f = field == 1 ? p.loopStartField : p.loopEndField;
    if (up)
        f->IncrementSelectedValue();
    else
        f->DecrementSelectedValue();
    // The reload is left to the timer, so an arrow held down for many steps does not cause one for
    // each step.
    w.startTimer(SampleEditorHost::Timer::LoopUpdate);
}

void SampleEditorController::LoopStartArrows_Up()
{
    stepLoopField(1, true);
}
void SampleEditorController::LoopStartArrows_Down()
{
    stepLoopField(1, false);
}
void SampleEditorController::LoopEndArrows_Up()
{
    stepLoopField(2, true);
}
void SampleEditorController::LoopEndArrows_Down()
{
    stepLoopField(2, false);
}

void SampleEditorController::keyUp(int field, const QString& key)
{
    // Recorded before the caret keys are sorted out, so Left and Right also mark this field as the
    // last one used, though they start no timer.
    lastLoopFieldThatHadFocus = field;
    // Left and Right only move the caret.
    if (key.size() == 1 && (key.at(0).unicode() == 28 || key.at(0).unicode() == 29))
        return;
    w.startTimer(SampleEditorHost::Timer::LoopUpdate);
}

void SampleEditorController::loopStartField_KeyUp(const QString& key)
{
    keyUp(1, key);
}
void SampleEditorController::loopEndField_KeyUp(const QString& key)
{
    keyUp(2, key);
}
// Each pair of arrows follows the focus of its own field, on when the field gains it and off when
// it loses it. CheckBox1_Action sets both pairs regardless of focus.
void SampleEditorController::loopStartField_GotFocus()
{
    page().LoopStartArrows->setEnabled(true);
}
void SampleEditorController::loopStartField_LostFocus()
{
    page().LoopStartArrows->setEnabled(false);
}
void SampleEditorController::loopEndField_GotFocus()
{
    page().LoopEndArrows->setEnabled(true);
}
void SampleEditorController::loopEndField_LostFocus()
{
    page().LoopEndArrows->setEnabled(false);
}

void SampleEditorController::CheckBox1_Action()
{
    HandlerGuard::run(HandlerGuard::controlEventLabel("SFDocWindow", "Checkbox1", "Action"), [&] {
        SampleEditorPage& p = page();
        const bool on = p.CheckBox1->isChecked();
        p.LoopStartArrows->setEnabled(on);
        p.LoopEndArrows->setEnabled(on);
        p.loopStartField->setEnabled(on);
        p.loopEndField->setEnabled(on);
        // The state and the wave are set before the player is unloaded and the preview started, so
        // whatever reads them from there on finds the new loop setting.
        w.state().sampleEditorLoopState = on ? 1 : 0;
        p.waveDisplay->editingEnabled = on;
        w.audition().UnloadThePlayer();
        w.audition().DoPreview();
        // The handler can also run while code is writing the loop controls; such a run updates the
        // page but is not an edit.
        if (userEditing())
            SomethingChanged();
    });
}

void SampleEditorController::LoopUpdateTimer_Action()
{
    // While the mouse or an arrow key is held, or DontModifyLoopValues is set, the timer is
    // started again instead, so the check repeats until both conditions clear and the reload then
    // happens once. Dropping the restart would lose the pending update.
    if (!inputHeld() && !w.state().DontModifyLoopValues)
        reload(w.loopUpdateTimer());
    else
        w.startTimer(SampleEditorHost::Timer::LoopUpdate);
}
