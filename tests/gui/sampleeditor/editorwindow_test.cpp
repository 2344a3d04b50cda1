// The sample editor in its window, offscreen: opening it on one or several samples, OK, Cancel,
// Default Values, the commit by kind of editing, the loop and envelope controls, and the update
// by guid.
#include "editorfixture.h"

#include "gui/controls/envelopeview.h"
#include "gui/controls/keyboardcanvas.h"
#include "gui/controls/segmentedview.h"
#include "gui/controls/superslider.h"
#include "gui/controls/triswitch.h"
#include "gui/controls/vnsampleeditfield.h"
#include "gui/controls/waveformdisplayclass.h"
#include "gui/docwindow/modetimer.h"
#include "gui/docwindow/toolbaritems.h"
#include "support/writablerecord.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace editortest {
namespace {

// A document passed in makes makeWindow ignore its count, so this bank has one sample and no
// instrument. The record is changed after the window exists, and EditSample must pick the changes
// up when it opens.
TEST_F(EditorTest, OneSampleOpensWithItsValuesAndNoSnapshot)
{
    auto doc = std::make_unique<Document>();
    doc->setTitle("Bank");
    addWav("s0.wav", 44100);
    doc->AddSampleToDoc(sample(0));
    auto w = makeWindow(0, std::move(doc));
    // Points into the document's own record. The same pointer is read again after OK, so the
    // commit has to change the record in place.
    auto* r = testsupport::writableRecord(w->document(), "g0");
    // The base key 40 lies above the high key 38. The checks below expect opening to show all
    // three keys as stored, without pulling them into order.
    r->keyboardLow = 36;
    r->keyboardBase = 40;
    r->keyboardHigh = 38;
    r->outputPan = -250;
    r->loopEnabled = 3;
    r->envVolumeResolution = 5000;
    r->envVolumeAttackLast = 1.25;
    // A marker value: a snapshot taken on opening would overwrite it, so finding it unchanged
    // shows that none was taken.
    editor(*w).snapShotField[6] = "kept";
    // makeWindow hands the window over clean, so the mark is set here, before opening, for the
    // editor to remember as the state prior to the edit.
    w->document().setDirty(true);
    select(*w, {0});
    editor(*w).EditSample();
    settle(*w);

    SampleEditorPage& p = *w->sampleEditorPage;
    EXPECT_EQ(w->TabPanel1->currentIndex(), 1);
    EXPECT_EQ(w->windowTitle(), "Bank : Sample Editor : s0.wav[*]");
    EXPECT_FALSE(p.MultiSampleEditRadio[0]->isVisibleTo(&p));
    EXPECT_FALSE(w->state.editingMultipleSamples);
    EXPECT_EQ(editor(*w).snapShotField[6], "kept") << "one sample takes no snapshot";
    EXPECT_TRUE(w->document().dirtyPriorToEdit());
    // The slider runs in steps of ten pan units around a centre of 50: (25 - 50) * 10 = -250. The
    // same rule gives 100 for 60 and -500 for 0.
    EXPECT_EQ(p.PanSlider->value, 25);
    EXPECT_EQ(p.PanDisplay->text(), "L 250");
    EXPECT_TRUE(p.CheckBox1->isChecked());
    EXPECT_TRUE(p.loopStartField->isEnabled());
    EXPECT_EQ(p.loopStartField->text(), "000001000");
    // 44100 frames at 44100 Hz last 1.00 second.
    EXPECT_EQ(p.TotalSamplesSText->text(), "Sample Frames: 44100 (1.00 sec.)");
    EXPECT_EQ(w->state.sampleEditorLowKey, 36);
    EXPECT_EQ(p.SuperSlider2->value, 40);
    EXPECT_EQ(p.TheKeyboard->hiSelectedKey, 38);
    EXPECT_TRUE(p.TheKeyboard->previewMode);
    EXPECT_TRUE(p.SegmentedView1->isVisibleTo(&p));
    EXPECT_FALSE(w->AddButton->isEnabled());
    EXPECT_FALSE(w->state.SampleParametersNotYetSet);

    // The span label and the handles read one span: 1.25 s is a quarter of the view's width.
    EXPECT_EQ(p.ResolutionLabel->text(), "5.00 sec.");
    // The stored 5000 is milliseconds, so the view spans 5 seconds and the attack handle may use a
    // quarter of it: 5 / 4 = 1.25. The stored attack therefore sits exactly at the end of its
    // range.
    EXPECT_DOUBLE_EQ(p.EnvelopeView1->handleAttack.rangeMax, 1.25);
    const int quarter = int(std::lround(p.EnvelopeView1->width() / 4.0));
    EXPECT_EQ(p.EnvelopeView1->handleAttack.x - p.EnvelopeView1->handleDelay.x, quarter);

    // OK with nothing edited on a document modified before: committed, and mode 3 stays.
    p.SampleDonePBtn1->click();
    EXPECT_EQ(w->TabPanel1->currentIndex(), 0);
    EXPECT_FALSE(p.SegmentedView1->isVisibleTo(&p));
    // The checkbox can only show on or off, and 3 is shown as on. A commit that wrote the checkbox
    // back without regard to the old value would lose the 3.
    EXPECT_EQ(r->loopEnabled, 3);
    EXPECT_EQ(r->keyboardLow, 36);
    // A commit arms the sort timer. The next test but one checks that it stays at 0 when OK
    // commits nothing.
    EXPECT_EQ(w->SortTimer->Mode(), 1);
}

// Covers the second reading of the stored resolution, where numbers above 40000 are no longer
// milliseconds. Label, handles and the measuring back must all use the same reading.
TEST_F(EditorTest, DraggedHandlesAndTheLabelReadTheSpanOfAStoredLongResolution)
{
    auto w = makeWindow(1);
    SampleEditorPage& p = *w->sampleEditorPage;
    auto* r = testsupport::writableRecord(w->document(), "g0");
    r->envVolumeResolution = 80000; // tenths of a second above 40000: 8000 seconds
    // A quarter of 8000 seconds, the longest attack the handle can show at this span.
    r->envVolumeAttackLast = 2000;
    select(*w, {0});
    editor(*w).EditSample();
    settle(*w);
    // settle() watches only the preview, so the envelope view's own set-up needs a separate wait
    // before its handles are measured.
    QTest::qWait(1100); // the view's start-up set-up
    EXPECT_EQ(p.ResolutionLabel->text(), "8000.00 sec.");
    // What the handles show, measured back as a drag measures them, is what was loaded.
    p.EnvelopeView1->SetValues();
    // Taken as milliseconds, 80000 would mean 80 seconds and leave the attack at most 20. Getting
    // 2000 back shows that drawing and measuring agree on 8000 seconds.
    EXPECT_EQ(p.ADSRField[1]->text(), "2000.000");
}

// Three openings of the same window in a row. Each relies on the modified state the one before
// left behind, so the order of the blocks matters.
TEST_F(EditorTest, OkAfterAnEditCommitsAndCancelPutsTheModifiedStateBack)
{
    auto w = makeWindow(2);
    SampleEditorPage& p = *w->sampleEditorPage;
    auto* r = testsupport::writableRecord(w->document(), "g1");

    // Cancel: the document is clean again and the sample keeps its pan.
    select(*w, {1});
    editor(*w).EditSample();
    settle(*w);
    // drag() also emits MouseUp and sets mouseWithin, as a user's drag would. The edit marks the
    // document at once, though the record is not written until OK.
    drag(p.PanSlider, 60);
    EXPECT_TRUE(w->document().dirty());
    EXPECT_TRUE(w->state.SampleParametersNotYetSet);
    p.SampleCancelPBtn1->click();
    // The document was clean when the editor opened, and Cancel restores that state rather than
    // clearing the mark in every case.
    EXPECT_FALSE(w->document().dirty());
    EXPECT_EQ(r->outputPan, 0);
    EXPECT_EQ(w->TabPanel1->currentIndex(), 0);

    // OK with nothing edited on a clean document commits nothing and sorts nothing.
    select(*w, {1});
    editor(*w).EditSample();
    settle(*w);
    // Changes the record behind the open editor, whose controls still hold the old velocity. If OK
    // committed here, it would write the old value over the 11.
    r->keyboardVelocity = 11;
    p.SampleDonePBtn1->click();
    EXPECT_EQ(r->keyboardVelocity, 11);
    EXPECT_EQ(w->SortTimer->Mode(), 0);
    EXPECT_FALSE(w->document().dirty());

    // OK after an edit.
    select(*w, {1});
    editor(*w).EditSample();
    settle(*w);
    drag(p.PanSlider, 60);
    drag(p.ExclusiveSlider, 4);
    p.SampleDonePBtn1->click();
    EXPECT_TRUE(w->document().dirty());
    EXPECT_FALSE(w->state.SampleParametersNotYetSet);
    EXPECT_EQ(r->outputPan, 100);
    EXPECT_EQ(r->exclusive, 4);
    // The list row keeps its own text of the pan, so the commit has to update the record and the
    // cell together.
    EXPECT_EQ(w->document().sampleRow(1).cell(SampleRow::Pan), "R 100");
    EXPECT_EQ(w->document().recordForGuid("g0")->outputPan, 0) << "an unselected row is untouched";
    EXPECT_EQ(w->SortTimer->Mode(), 1);
    EXPECT_TRUE(w->SamplesLBox->isEnabled());
}

// Runs both ways of committing several samples: first only the controls that were changed, then,
// with the first radio button set, all parameters.
TEST_F(EditorTest, SeveralSamplesShowTheFirstAndCommitOnlyWhatChanged)
{
    auto w = makeWindow(3);
    SampleEditorPage& p = *w->sampleEditorPage;
    auto* first = testsupport::writableRecord(w->document(), "g0");
    auto* third = testsupport::writableRecord(w->document(), "g2");
    first->keyboardPitchBend = 9;
    first->loopEnabled = 1;
    third->keyboardLow = 20;
    third->keyboardPitchBend = 0;
    third->loopEnabled = 0;
    // The rows are selected in reverse order, yet row 0 is the one shown: the first sample is the
    // topmost selected row, not the one picked first.
    select(*w, {2, 0});
    editor(*w).EditSample();
    settle(*w);

    EXPECT_TRUE(w->state.editingMultipleSamples);
    EXPECT_TRUE(p.MultiSampleEditRadio[0]->isVisibleTo(&p));
    EXPECT_EQ(p.MultiSampleEditRadio[1]->text(), "add");
    EXPECT_TRUE(w->windowTitle().startsWith("Bank : Sample Editor : Multiple Samples"));
    EXPECT_TRUE(p.CheckBox1->isChecked()) << "the first selected sample is shown";
    // The snapshot keeps the control values as they were on opening, here those of the first
    // sample, such as its low key 48. Comparing with it is what lets OK leave unchanged parameters
    // alone.
    EXPECT_EQ(editor(*w).snapshotSlider[3], 50);
    EXPECT_EQ(editor(*w).snapshotSlider[0], 48);
    EXPECT_EQ(editor(*w).snapShotField[8], "1");

    drag(p.PanSlider, 70);
    p.SampleDonePBtn1->click();
    EXPECT_EQ(first->outputPan, 200);
    EXPECT_EQ(third->outputPan, 200);
    EXPECT_EQ(w->document().sampleRow(2).cell(SampleRow::Pan), "R 200");
    // The low key slider showed 48 from the first sample but was not moved, so the third sample
    // keeps its own 20.
    EXPECT_EQ(third->keyboardLow, 20);
    EXPECT_EQ(third->keyboardPitchBend, 0) << "the first sample's pitch bend is not copied";
    EXPECT_EQ(third->loopEnabled, 0) << "nor its loop switch";
    EXPECT_EQ(w->document().sampleRow(2).cell(SampleRow::Loop), "Disabled");
    EXPECT_EQ(w->document().recordForGuid("g1")->outputPan, 0);

    // All parameters: the keys go to every selected sample, the loop points to none.
    select(*w, {0, 2});
    editor(*w).EditSample();
    settle(*w);
    // Without this the commit would again carry only changed controls. With it the third sample
    // gets low key 48 and pitch bend 9, though neither control was touched.
    p.MultiSampleEditRadio[0]->setChecked(true);
    // A loop start edited on purpose: it must reach no record, not even that of the sample being
    // shown, so both stay at 1000.
    p.loopStartField->SetValue(3000);
    p.SampleDonePBtn1->click();
    EXPECT_EQ(third->keyboardLow, 48);
    EXPECT_EQ(third->keyboardPitchBend, 9);
    EXPECT_EQ(third->loopStart, 1000);
    EXPECT_EQ(first->loopStart, 1000);
}

// The lost row is the middle one, so the test tells skipping a row apart from stopping at it: row
// 2 comes after it and must still be committed.
TEST_F(EditorTest, ARowWithoutItsRecordIsLeftWholeAndTheOthersCommitted)
{
    auto w = makeWindow(3);
    SampleEditorPage& p = *w->sampleEditorPage;
    select(*w, {0, 1, 2});
    editor(*w).EditSample();
    settle(*w);
    p.MultiSampleEditRadio[0]->setChecked(true);
    drag(p.SuperSlider1, 50);
    // The middle row's record goes while the editor is open.
    w->document().setSampleCell(1, SampleRow::Guid, "lost");
    p.SampleDonePBtn1->click();
    // Comparing the whole list also proves that one lost row raises exactly one warning.
    EXPECT_EQ(warnings(), std::vector<std::string>{
                              "Error locating sample. Please delete this sample and add it to the document again."});
    EXPECT_EQ(w->document().sampleRow(1).cell(SampleRow::Low), "48") << "no cell of the row is written";
    EXPECT_EQ(w->document().sampleRow(0).cell(SampleRow::Low), "50");
    EXPECT_EQ(w->document().sampleRow(2).cell(SampleRow::Low), "50");
    EXPECT_EQ(w->document().recordForGuid("g2")->keyboardLow, 50);
}

// The stored range 36 to 48 lies wholly below the default 60 to 72. Moving the sliders one at a
// time against the old limits could stop a key short, for example the low key at the old high key
// 48.
TEST_F(EditorTest, DefaultValuesEndWithTheDefaultRangeWhateverTheSlidersHeld)
{
    auto w = makeWindow(1);
    SampleEditorPage& p = *w->sampleEditorPage;
    auto* r = testsupport::writableRecord(w->document(), "g0");
    r->keyboardLow = 36;
    r->keyboardHigh = 48;
    r->keyboardBase = 40;
    r->loopEnabled = 1;
    // Differs from the 1000 and 5000 the row was added with, so the checks can tell which pair the
    // defaults bring back.
    r->loopStart = 2000;
    r->loopEnd = 3000;
    r->outputPan = 300;
    select(*w, {0});
    editor(*w).EditSample();
    settle(*w);
    p.SampleDefValPBtn1->click();
    settle(*w);

    EXPECT_EQ(w->state.sampleEditorLowKey, 60);
    EXPECT_EQ(w->state.sampleEditorBaseKey, 60);
    EXPECT_EQ(w->state.sampleEditorHighKey, 72);
    EXPECT_EQ(p.SuperSlider1->value, 60);
    EXPECT_EQ(p.SuperSlider3->value, 72);
    EXPECT_EQ(p.TheKeyboard->loSelectedKey, 60);
    EXPECT_EQ(p.TheKeyboard->hiSelectedKey, 72);
    EXPECT_EQ(w->state.sampleEditorGMDrum, 0);
    EXPECT_EQ(p.PanDisplay->text(), "Center");
    EXPECT_EQ(p.loopStartField->text(), "000001000") << "the loop points the row was added with";
    EXPECT_EQ(p.loopEndField->text(), "000005000");
    EXPECT_FALSE(p.CheckBox1->isChecked());
    EXPECT_EQ(p.ResolutionLabel->text(), ".02 sec.");
    // The default span is .02 second, and a quarter of it is 0.005.
    EXPECT_DOUBLE_EQ(p.EnvelopeView1->handleAttack.rangeMax, 0.005);
    EXPECT_TRUE(w->document().dirty());

    // The defaults have so far changed only the controls and the modified mark. OK is what carries
    // them into the record.
    p.SampleDonePBtn1->click();
    EXPECT_EQ(r->keyboardLow, 60);
    EXPECT_EQ(r->keyboardHigh, 72);
    EXPECT_EQ(r->loopEnabled, 0);
    EXPECT_EQ(r->loopStart, 1000);
    EXPECT_EQ(r->outputPan, 0);
}

TEST_F(EditorTest, LoopMarkersFieldsAndTheDeferredRebuild)
{
    auto doc = std::make_unique<Document>();
    addWav("long.wav", 100000);
    Document::NewSample s = sample(0);
    s.sampleName = "long.wav";
    // sample() sets 44100 frames, so the count is replaced to match the longer file. Marker
    // positions are converted to frames with it.
    s.numSampleFrames = 100000;
    doc->AddSampleToDoc(s);
    auto w = makeWindow(0, std::move(doc));
    SampleEditorPage& p = *w->sampleEditorPage;
    select(*w, {0});
    editor(*w).EditSample();
    settle(*w);
    p.CheckBox1->click();
    settle(*w);
    EXPECT_TRUE(w->document().dirty()) << "switching the loop on is an edit";
    waveformDisplayClass* wave = p.waveDisplay;
    // The frame numbers below hold only at this width, so the test stops here if it differs. Pixel
    // 132 of 264 is half of 100000 frames, which is 50000.
    ASSERT_EQ(wave->width(), 264);

    wave->gSelEnd = 132;
    emit wave->LoopEndChanged();
    EXPECT_EQ(p.loopEndField->Value, 50000);
    // The loop must be at least 8 frames long, so moving the end also moves the limit of the
    // start, here to 49992.
    EXPECT_EQ(p.loopStartField->MaxValue, 50000 - 8);
    EXPECT_EQ(w->LoopUpdateTimer->Mode(), 1);

    // Onto the start: the end stays 8 frames behind it.
    wave->gSelEnd = 0;
    emit wave->LoopEndChanged();
    // The start is at 1000, so the nearest allowed end is 1000 + 8 = 1008. The marker being
    // dragged gives way, not the other one.
    EXPECT_EQ(p.loopEndField->Value, 1008);
    EXPECT_EQ(p.loopStartField->Value, 1000);
    // The start dragged past the sample's start stays at 0.
    p.loopEndField->SetValue(4);
    // With the end at frame 4, keeping 8 frames between them would put the start at -4, so it is
    // held at 0.
    wave->gSelStart = 0;
    emit wave->LoopStartChanged();
    EXPECT_EQ(p.loopStartField->Value, 0);

    // The rebuild waits while the mouse or an arrow key is held.
    inputHeld = true;
    // The marker moves above have already armed the timer. Resetting it makes the mode 1 below
    // proof that the action armed it again.
    w->LoopUpdateTimer->setMode(0);
    editor(*w).LoopUpdateTimer_Action();
    EXPECT_EQ(w->LoopUpdateTimer->Mode(), 1);
    EXPECT_FALSE(w->state.isPlayerLoading);
    inputHeld = false;
    // The action is called directly rather than through the timer, so the result does not depend
    // on timing. With nothing held it starts building the preview.
    editor(*w).LoopUpdateTimer_Action();
    EXPECT_TRUE(w->state.isPlayerLoading);
    settle(*w);

    p.loopStartField->SetValue(200);
    p.loopEndField->SetValue(90000);
    p.SampleDonePBtn1->click();
    auto* r = testsupport::writableRecord(w->document(), "g0");
    EXPECT_EQ(r->loopEnabled, 1);
    EXPECT_EQ(r->loopStart, 200);
    EXPECT_EQ(r->loopEnd, 90000);
    EXPECT_EQ(w->document().sampleRow(0).cell(SampleRow::Loop), "Enabled");
}

TEST_F(EditorTest, EnvelopeFieldsMoveTheHandlesAndALeftFieldIsAnEdit)
{
    auto w = makeWindow(1);
    SampleEditorPage& p = *w->sampleEditorPage;
    select(*w, {0});
    editor(*w).EditSample();
    settle(*w);
    p.ResolutionSlider->mouseWithin = true;
    p.ResolutionSlider->SetValue(20000);
    p.ResolutionSlider->mouseWithin = false;
    EXPECT_EQ(p.ResolutionLabel->text(), "20.00 sec.");
    // Clears whatever mark the slider left, so that the checks below concern the envelope field
    // alone.
    w->document().setDirty(false);

    QLineEdit* attack = p.ADSRField[1];
    // Focus, key press and text change follow the order in which a typing user causes them. The
    // handle moves as soon as the text changes, while the edit counts only once the field is left.
    editor(*w).ADSRField_GotFocus(1);
    editor(*w).ADSRField_KeyDown(1, "5");
    attack->setText("5");
    const int quarter = int(std::lround(p.EnvelopeView1->width() / 4.0));
    EXPECT_EQ(p.EnvelopeView1->handleAttack.x - p.EnvelopeView1->handleDelay.x, quarter)
        << "5 seconds of a 20-second view";
    EXPECT_FALSE(w->document().dirty()) << "typing alone is no edit yet";
    // Leaving the field does four things: it tidies the text, remembers the field, arms the
    // rebuild and marks the document.
    editor(*w).ADSRField_LostFocus(1);
    EXPECT_EQ(attack->text(), "5.00");
    EXPECT_EQ(w->state.lastField, 1);
    EXPECT_EQ(w->LoopUpdateTimer->Mode(), 1);
    EXPECT_TRUE(w->document().dirty());

    // Leaving a field whose text only changes its form is no edit.
    w->document().setDirty(false);
    editor(*w).ADSRField_GotFocus(2);
    editor(*w).ADSRField_LostFocus(2);
    EXPECT_EQ(p.ADSRField[2]->text(), ".001");
    EXPECT_FALSE(w->document().dirty());

    p.SampleDonePBtn1->click();
    auto* r = testsupport::writableRecord(w->document(), "g0");
    // The attack is stored twice: in timecents, 1200 * log2(5), about 2786.3, and as the plain 5
    // seconds in the field checked next.
    EXPECT_NEAR(r->envVolumeAttack, 1200 * std::log2(5.0), 1e-9);
    EXPECT_EQ(r->envVolumeAttackLast, 5);
    EXPECT_EQ(r->envVolumeResolution, 20000);
}

TEST_F(EditorTest, KeyAndVelocitySlidersKeepTheirRangesAndTheDrumKey)
{
    auto w = makeWindow(1);
    SampleEditorPage& p = *w->sampleEditorPage;
    select(*w, {0});
    editor(*w).EditSample();
    settle(*w);
    // The high key dragged below the low key stops at it, and the label follows the corrected key.
    p.SuperSlider3->mouseWithin = true;
    // mouseWithin stays set on this slider, so its later move to 40 counts as a user's drag as
    // well.
    p.SuperSlider3->SetValue(30);
    EXPECT_EQ(p.SuperSlider3->value, 48);
    EXPECT_EQ(w->state.sampleEditorHighKey, 48);
    EXPECT_EQ(p.TheKeyboard->hiSelectedKey, 48);
    // The top velocity dragged onto the bottom stays one above it.
    p.VelocityBottomSlider->SetValue(100);
    // The bottom is at 100, so the lowest top allowed is 101, and the slider, its label and the
    // keyboard must all show the corrected value.
    p.VelocityTopSlider->SetValue(100);
    EXPECT_EQ(p.VelocityTopSlider->value, 101);
    EXPECT_EQ(p.VelocityTopDisplay->text(), "101");
    EXPECT_EQ(p.TheKeyboard->velHigh, 101);
    // A single key on its base key in the General MIDI percussion range is a drum key.
    p.SuperSlider1->mouseWithin = true;
    // The low key has to go down first. The high key cannot pass below it, so with the low key
    // still at 48 the move to 40 would stop there.
    p.SuperSlider1->SetValue(40);
    p.SuperSlider3->SetValue(40);
    p.SuperSlider2->mouseWithin = true;
    p.SuperSlider2->SetValue(40);
    // General MIDI percussion starts at key 35, which makes key 40 the sixth.
    EXPECT_EQ(w->state.sampleEditorGMDrum, 6);
    emit p.SuperSlider1->MouseUp();
    p.SampleDonePBtn1->click();
    auto* r = testsupport::writableRecord(w->document(), "g0");
    EXPECT_EQ(r->keyboardGMDrum, 6);
    EXPECT_EQ(r->keyboardLow, 40);
    EXPECT_EQ(r->velocityRangeBottom, 100);
    EXPECT_EQ(r->velocityRangeTop, 101);
}

TEST_F(EditorTest, TheInstrumentEditorsUpdateByGuidMarksTheDocument)
{
    auto w = makeWindow(2);
    // After the guid come low, base and high key, then bottom and top velocity. The base key
    // stands between the other two, unlike the order in which sample() sets them. The editor need
    // not be open for this call.
    w->handlers.sampleEditor->UpdateSampleSettings("g1", 30, 40, 50, 5, 6);
    EXPECT_TRUE(w->document().dirty());
    EXPECT_EQ(w->document().sampleRow(1).cell(SampleRow::Base), "40");
    EXPECT_EQ(w->document().recordForGuid("g1")->velocityRangeTop, 6);
    w->document().setDirty(false);
    w->handlers.sampleEditor->UpdateSampleSettings("nobody", 30, 40, 50, 5, 6);
    EXPECT_FALSE(w->document().dirty());
}

TEST_F(EditorTest, TheSaveQuestionCanCommitOrPutTheStoredValuesBack)
{
    auto w = makeWindow(1);
    SampleEditorPage& p = *w->sampleEditorPage;
    select(*w, {0});
    editor(*w).EditSample();
    settle(*w);
    drag(p.PanSlider, 0);
    // Reloads the controls from the record, which still holds pan 0, so the slider returns to 50
    // and the edit is no longer pending.
    w->handlers.sampleEditor->SetTheAudioParameterControls();
    EXPECT_EQ(p.PanSlider->value, 50);
    EXPECT_FALSE(w->state.SampleParametersNotYetSet);
    drag(p.PanSlider, 0);
    // Closes the editor with a commit: slider 0 becomes (0 - 50) * 10 = -500.
    w->handlers.sampleEditor->DismissSampleEditor();
    EXPECT_EQ(w->document().recordForGuid("g0")->outputPan, -500);
    EXPECT_EQ(w->document().sampleRow(0).cell(SampleRow::Pan), "L 500");
}

}
}

namespace editortest {
namespace {

TEST_F(EditorTest, TheWaveformIsDrawnOnceAndThenTakenFromTheLibraryFile)
{
    auto doc = std::make_unique<Document>();
    addWav("s0.wav", 44100);
    addWav("big.wav", 300000);
    doc->AddSampleToDoc(sample(0));
    Document::NewSample big = sample(1);
    big.sampleName = "big.wav";
    big.numSampleFrames = 300000;
    doc->AddSampleToDoc(big);
    auto w = makeWindow(0, std::move(doc));
    waveformDisplayClass* wave = w->sampleEditorPage->waveDisplay;

    select(*w, {0});
    editor(*w).EditSample();
    // Checked before any waiting, while the drawing started by the opening is still under way.
    EXPECT_EQ(wave->caption, "Creating waveform...");
    EXPECT_FALSE(wave->drawLoadingProgress) << "88200 bytes";
    EXPECT_TRUE(wave->savePicture);
    wave->waitForDrawing();
    settle(*w);
    // The overview is written some time after the drawing, to a hidden file beside the WAV. The
    // second opening depends on it, so the test stops if it never appears.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(library / ".s0.wav.rsrc"); }, 5000));
    w->sampleEditorPage->SampleCancelPBtn1->click();

    // The second opening takes the stored overview and places the loop markers on it.
    editor(*w).EditSample();
    settle(*w);
    EXPECT_TRUE(wave->waveformPic);
    EXPECT_EQ(wave->loaded, 100);
    EXPECT_EQ(wave->caption, "");
    // 1000 / 44100 * 264 is about 6 pixels, and the end comes to about 30. One pixel of tolerance
    // allows for rounding.
    EXPECT_NEAR(wave->gSelStart, 1000.0 / 44100 * 264, 1);
    EXPECT_NEAR(wave->gSelEnd, 5000.0 / 44100 * 264, 1);
    w->sampleEditorPage->SampleCancelPBtn1->click();

    select(*w, {1});
    editor(*w).EditSample();
    EXPECT_TRUE(wave->drawLoadingProgress) << "600000 bytes are drawn with their progress";
    wave->waitForDrawing();
    settle(*w);
}

TEST_F(EditorTest, VibratoSwitchesAndTheHiddenHoldersFollowTheLoadedSample)
{
    auto w = makeWindow(1);
    SampleEditorPage& p = *w->sampleEditorPage;
    auto* r = testsupport::writableRecord(w->document(), "g0");
    r->envVibLFODelayLastValue = 8000;
    r->keyboardPitchBend = 7;
    r->outputReverb = 300;
    r->envPitchResolution = 20;
    r->envPitchAttackLast = 0.5;
    select(*w, {0});
    editor(*w).EditSample();
    settle(*w);
    EXPECT_EQ(p.VibLFOTriSwitch2->selected, 3);
    EXPECT_EQ(p.VibLFOLabel[2]->text(), "8.0 sec");
    EXPECT_EQ(w->editor.PitchBendSlider.value, 7);
    // The record holds tenths of a percent, so 300 is shown as 30%.
    EXPECT_EQ(w->editor.ReverbDisplay, "30%");
    EXPECT_EQ(editor(*w).sampleEditorEnvPitchResolution, 20);
    EXPECT_EQ(w->editor.ADSRPitchField[1], "0.5");

    // A click brings the delay switch round to state 1: range 2500, the value lowered to it.
    QTest::mouseClick(p.VibLFOTriSwitch2, Qt::LeftButton);
    EXPECT_EQ(p.VibLFOTriSwitch2->selected, 1);
    EXPECT_EQ(p.VibLFOSlider[2]->Maximum, 2500);
    // The loaded 8000 no longer fits the new range and is cut to its maximum. Neither the switch
    // nor this cut counts as an edit.
    EXPECT_EQ(p.VibLFOSlider[2]->value, 2500);
    EXPECT_FALSE(w->document().dirty());

    p.SampleDonePBtn1->click();
    EXPECT_EQ(r->keyboardPitchBend, 7) << "the hidden holders carry the loaded values through";
    EXPECT_EQ(r->outputReverb, 300);
    EXPECT_EQ(w->document().sampleRow(0).cell(SampleRow::Reverb), "300%");
}

}
}

namespace editortest {
namespace {

// Without a test's stand-in, the rebuild waits for the held arrow key itself.
TEST_F(EditorTest, AHeldArrowKeyInALoopFieldDefersTheRebuildUntilItsRelease)
{
    // Replaces the environment the fixture installed, leaving inputHeld unset. This has to come
    // before makeWindow, because the window gets its editor while it is being made.
    SampleEditorController::Environment env;
    env.screenWidth = [] { return 1280; };
    SampleEditorController::install(env);
    auto w = makeWindow(1);
    SampleEditorPage& p = *w->sampleEditorPage;
    select(*w, {0});
    editor(*w).EditSample();
    settle(*w);
    p.CheckBox1->click();
    settle(*w);

    // A press without a release keeps the key down across the direct call of the timer action
    // below.
    QTest::keyPress(p.loopEndField, Qt::Key_Up);
    editor(*w).LoopUpdateTimer_Action();
    EXPECT_EQ(w->LoopUpdateTimer->Mode(), 1) << "armed again while the key is down";
    EXPECT_FALSE(w->state.isPlayerLoading);
    QTest::keyRelease(p.loopEndField, Qt::Key_Up);
    editor(*w).LoopUpdateTimer_Action();
    EXPECT_TRUE(w->state.isPlayerLoading);
    settle(*w);
}

}
}
