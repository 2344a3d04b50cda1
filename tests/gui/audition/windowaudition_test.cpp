// The document window's audition end to end: previews built from the editor pages and loaded
// into the window's players, keys played on its keyboards and through MIDI, heard offline.
#include "auditionfixture.h"
#include "support/documentbuilder.h"

#include "engine/platform/midiinput.h"
#include "gui/audition/auditioncontroller.h"
#include "gui/controls/keyboardcanvas.h"
#include "gui/controls/segmentedview.h"
#include "gui/controls/superslider.h"
#include "gui/docwindow/doclistbox.h"
#include "gui/docwindow/instrumenteditorpage.h"
#include "gui/docwindow/sampleeditorpage.h"
#include "gui/docwindow/sfdocwindow.h"

#include <alsa/asoundlib.h>

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <functional>

// Waits for a condition while events run; a test fails when it does not come true in time.
#define WAIT_TRUE(condition) ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, 5000)) << #condition

namespace auditiontest {
namespace {

// Installs the audition with the offline engine, a private mailbox and pretended modifier keys.
// Windows get their audition through the installed maker, so this has to happen before a test
// makes one.
class WindowAudition : public AuditionTest {
protected:
    WindowAudition()
    {
        box.arm();
        AuditionController::Environment env;
        env.synth = [this]() -> platform::PreviewSynth& { return synth; };
        env.mailbox = &box;
        // Read at each call, so a test presses or lets go of a modifier by assigning held.
        env.modifiers = [this] { return held; };
        AuditionController::install(env);
    }
    // The maker is shared by the whole program and its environment points into this fixture.
    // Removing it keeps windows of later tests from reaching a destroyed engine or mailbox.
    ~WindowAudition() override { DocWindowCollaborators::makers().audition = nullptr; }

    // A document of the given library files, each a sample rooted at 60 for keys 48..84 unless
    // given its own low and high key.
    std::unique_ptr<SFDocWindow> makeWindow(const std::vector<std::string>& files,
                                            const std::vector<std::pair<int, int>>& ranges = {})
    {
        testsupport::DocumentBuilder builder;
        std::string guids;
        for (size_t i = 0; i < files.size(); ++i) {
            const std::string guid = "GUID-" + std::to_string(i);
            // Files beyond the end of the ranges get the default keys, so ranges may be shorter
            // than files or empty.
            const auto [low, high] = i < ranges.size() ? ranges[i] : std::pair{48, 84};
            builder.sample(guid, files[i], {low, 60, high}, 44100);
            guids += (i ? ":" : "") + guid;
        }
        // The instrument refers to its samples by their identifiers joined with colons, such as
        // GUID-0:GUID-1. Without files there is nothing to refer to, and no instrument is made.
        if (!files.empty())
            builder.instrument("Strings", 0, 0, guids);
        auto doc = builder.build();
        SFDocWindow::Environment env;
        env.libraryFolder = library;
        env.screenWidth = 1280;
        auto w = std::make_unique<SFDocWindow>(std::move(doc), std::move(env));
        w->open();
        return w;
    }
    static AuditionController& audition(SFDocWindow& w)
    {
        // The window holds its audition by a base type, so the cast is needed to reach the players
        // and relays. The window stays the owner, and the reference is good only while it exists.
        auto* c = dynamic_cast<AuditionController*>(w.handlers.audition.get());
        EXPECT_NE(c, nullptr);
        return *c;
    }
    static void selectRow(DocListBox* list, int row)
    {
        // Goes through the selection model so that the window is told of the change just as for a
        // click; earlier rows are cleared.
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // The sample editor in Preview mode with the first sample selected, its preview loaded.
    void previewFirstSample(SFDocWindow& w)
    {
        // The row is selected first because the preview is built from it, and the scroll bar goes
        // to 0 because keyAt counts from the left end. DoPreview only starts the work; the player
        // appears later, while events run, hence the wait.
        selectRow(w.SamplesLBox, 0);
        SampleEditorPage& p = *w.sampleEditorPage;
        p.KeyboardScroller->setValue(0);
        p.SegmentedView1->setValue(1, true);
        p.TheKeyboard->previewMode = true;
        audition(w).DoPreview();
        WAIT_TRUE(audition(w).thePlayer() && audition(w).thePlayer()->loaded());
    }
    std::vector<platform::PreviewSynth::Voice> voices(const CANotePlayer* player)
    {
        // The 5 ms let pending note events take effect. Without a player the list is empty, so
        // callers need not check for null.
        render(synth, 0.005);
        return player ? synth.voices(player->channel()) : std::vector<platform::PreviewSynth::Voice>{};
    }
    // Key 60's white key lies 560..575 across a keyboard scrolled to its left end.
    static QPoint keyAt(int key, int y) { return {key / 12 * 112 + 8, y}; }

    // Clicks the middle of segment `s` of a mode switch, as the mouse would.
    static void clickSegment(SegmentedView& view, int s)
    {
        int first = -1, last = -1;
        // The width of a segment is not assumed: the view itself is asked which segment lies at
        // each x, and the middle of the first and last match is clicked. The match must be found
        // before the click, or the position would make no sense.
        for (int x = 0; x < view.width(); ++x)
            if (view.segmentAt(x) == s) {
                first = first < 0 ? x : first;
                last = x;
            }
        ASSERT_GE(first, 0) << "no segment " << s;
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint((first + last) / 2, view.height() / 2));
    }
    // A note event as the sequencer hands it to the input thread, posted into the mailbox.
    void sequencerNote(snd_seq_event_type_t type, int channel, int note, int velocity)
    {
        // The event starts zeroed. The channel counts from 0, so 0 is MIDI channel 1; it ends up
        // in the low half of the status byte, as in 0x91 for a note-on with channel 1.
        snd_seq_event_t ev{};
        ev.type = type;
        ev.data.note.channel = static_cast<unsigned char>(channel);
        ev.data.note.note = static_cast<unsigned char>(note);
        ev.data.note.velocity = static_cast<unsigned char>(velocity);
        platform::AlsaMidiInput::deliver(&ev, box);
    }
    // The keys sounding on a player's channel.
    std::vector<int> soundingKeys(const CANotePlayer* player)
    {
        std::vector<int> keys;
        for (const auto& v : voices(player))
            keys.push_back(v.key);
        return keys;
    }

    // One mailbox serves every window and both relays of a test.
    platform::MidiMailbox box;
    Qt::KeyboardModifiers held = Qt::NoModifier;
};

TEST_F(WindowAudition, ASamplePreviewIsBuiltLoadedAndPlayedFromTheKeyboard)
{
    addWav("sine.wav", 44100);
    auto w = makeWindow({"sine.wav"});
    previewFirstSample(*w);
    AuditionController& a = audition(*w);
    // Once loading has ended, the flag is down and the dimmed controls are back; both have to
    // happen together, or the page would stay locked.
    EXPECT_FALSE(w->state.isPlayerLoading);
    EXPECT_TRUE(w->sampleEditorPage->SuperSlider1->isEnabled());
    ASSERT_TRUE(audition(*w).preview.currentSampleSettings);
    EXPECT_EQ(audition(*w).preview.sampleEditorPreviewFilename, "sine.wav");

    KeyboardCanvas* k = w->sampleEditorPage->TheKeyboard;
    EXPECT_LT(render(synth, 0.05).level(), 1e-6);
    // A press at y 80 would give less than 127 by height, so the velocity checked below shows that
    // the slider decides.
    QTest::mousePress(k, Qt::LeftButton, {}, keyAt(60, 80));
    // This local list hides the fixture's held, which stands for the modifier keys; they stay
    // unpressed here.
    const auto held = voices(a.thePlayer());
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].key, 60);
    EXPECT_EQ(held[0].velocity, 127); // the fixed velocity of the slider
    EXPECT_GT(render(synth, 0.1).level(), 0.01);
    QTest::mouseRelease(k, Qt::LeftButton, {}, keyAt(60, 80));
    EXPECT_TRUE(voices(a.thePlayer()).empty());
    render(synth, 0.5);
    EXPECT_LT(render(synth, 0.05).level(), 1e-4);
}

TEST_F(WindowAudition, WithoutTheFixedVelocityTheStruckHeightGivesIt)
{
    addWav("sine.wav", 44100);
    auto w = makeWindow({"sine.wav"});
    previewFirstSample(*w);
    // A real click, so that the handler runs and switches both the slider and the velocity display
    // of the keyboard.
    w->sampleEditorPage->SamplePreviewCheckBox->click();
    EXPECT_FALSE(w->sampleEditorPage->VolumeSlider->isEnabled());
    EXPECT_TRUE(w->sampleEditorPage->TheKeyboard->displayVelocity);

    // The white key is struck at 44, halfway down, which gives 128 * 44 / 88 = 64.
    QTest::mousePress(w->sampleEditorPage->TheKeyboard, Qt::LeftButton, {}, keyAt(60, 44));
    const auto v = voices(audition(*w).thePlayer());
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].velocity, 64);
    QTest::mouseRelease(w->sampleEditorPage->TheKeyboard, Qt::LeftButton, {}, keyAt(60, 44));
}

TEST_F(WindowAudition, ACommandPressSelectsTheKeyAndThePreviewFollowsTheNewRange)
{
    addWav("sine.wav", 44100);
    auto w = makeWindow({"sine.wav"});
    previewFirstSample(*w);
    SampleEditorPage& p = *w->sampleEditorPage;
    // The modifier is given twice: held is what the audition asks for, and the argument of
    // mousePress goes with the Qt event.
    held = Qt::ControlModifier;
    // keyAt finds the C of an octave, here 72 / 12 * 112 + 8 = 680. The press drops the player and
    // moves the switch to Selection, segment 2, because the loaded preview no longer fits the
    // range about to be chosen.
    QTest::mousePress(p.TheKeyboard, Qt::LeftButton, Qt::ControlModifier, keyAt(72, 80));
    EXPECT_EQ(audition(*w).thePlayer(), nullptr);
    EXPECT_TRUE(p.SegmentedView1->Value(2));
    held = Qt::NoModifier;
    QTest::mouseRelease(p.TheKeyboard, Qt::LeftButton, {}, keyAt(72, 80));

    // Both ends of the range are 72 because a single key was pressed without dragging.
    EXPECT_EQ(w->state.sampleEditorLowKey, 72);
    EXPECT_EQ(w->state.sampleEditorHighKey, 72);
    EXPECT_EQ(p.SuperSlider3->value, 72);
    // The release takes the keyboard back to Preview by itself and starts a rebuild, which the
    // wait below follows.
    EXPECT_TRUE(p.SegmentedView1->Value(1));
    EXPECT_TRUE(p.TheKeyboard->previewMode);
    // Selecting keys changes the values of the editor only; the document is not marked as changed.
    EXPECT_FALSE(w->document().dirty());
    WAIT_TRUE(audition(*w).thePlayer() && audition(*w).thePlayer()->loaded());
    EXPECT_EQ(audition(*w).preview.currentSampleSettings->keyboardLow, 72);
}

TEST_F(WindowAudition, AFailedLoadAlertsAndLeavesPreviewBehaviour)
{
    addWav("sine.wav", 44100);
    auto w = makeWindow({"sine.wav"});
    previewFirstSample(*w);
    // A working preview is loaded beforehand, so the test also shows that a failed load does not
    // leave the old player in place.
    audition(*w).LoadThePlayer("MySynth1", "MyInst", output / "gone.sf2");

    EXPECT_EQ(audition(*w).thePlayer(), nullptr);
    EXPECT_FALSE(w->sampleEditorPage->TheKeyboard->previewMode);
    // Segment 2 is Selection: with nothing to play, the keyboard goes back to selecting keys.
    EXPECT_TRUE(w->sampleEditorPage->SegmentedView1->Value(2));
    EXPECT_FALSE(w->sampleEditorPage->SegmentedView1->Value(1));
    EXPECT_FALSE(w->state.DontModifyLoopValues);
    ASSERT_EQ(alerts->alerts().size(), 1u);
    // -43 is the classic Mac OS status for a file that was not found.
    EXPECT_EQ(alerts->alerts()[0].message, "LoadInstrument err: -43");
    EXPECT_EQ(alerts->alerts()[0].icon, platform::AlertIcon::Stop);
}

TEST_F(WindowAudition, ThePreviewFlagAndDimmedControlsComeBackWhenTheRebuildFails)
{
    // No sample selected: the rebuild ends at once; a missing library file: the writer says so.
    for (bool select : {false, true}) {
        // Loading the document does not need the library file; its absence is first met when the
        // preview is written.
        auto w = makeWindow({"missing.wav"});
        if (select)
            selectRow(w->SamplesLBox, 0);
        w->sampleEditorPage->TheKeyboard->previewMode = true;
        audition(*w).DoPreview();
        // The flag and the dimming are set inside DoPreview while the rebuild follows from the
        // event loop. Checking before any event runs therefore catches the state in between.
        EXPECT_TRUE(w->state.isPlayerLoading);
        EXPECT_FALSE(w->sampleEditorPage->CheckBox1->isEnabled());
        // Each way of failing must clear the flag, since while it is set a further DoPreview is
        // ignored.
        WAIT_TRUE(!w->state.isPlayerLoading);
        EXPECT_TRUE(w->sampleEditorPage->CheckBox1->isEnabled());
        EXPECT_TRUE(w->sampleEditorPage->ADSRField[4]->isEnabled());
    }
}

TEST_F(WindowAudition, TheSamplePreviewLoadsIntoTheWindowThatAskedForIt)
{
    addWav("sine.wav", 44100);
    auto asking = makeWindow({"sine.wav"});
    // Both windows share the engine and the installed environment, so only the controllers keep
    // their previews apart.
    auto other = makeWindow({"sine.wav"});
    previewFirstSample(*asking);
    EXPECT_EQ(audition(*other).thePlayer(), nullptr);
}

TEST_F(WindowAudition, TheInstrumentPreviewPlaysTheInstrumentsSamplesThatResolve)
{
    addWav("low.wav", 44100, 441.0);
    addWav("high.wav", 44100, 882.0);
    // The middle sample's library file is gone: its row is left out, not shifted onto another.
    auto w = makeWindow({"low.wav", "gone.wav", "high.wav"}, {{48, 60}, {48, 84}, {61, 84}});
    selectRow(w->InstrumentsLBox, 0);
    // Set by hand, since the test starts the preview directly and does not go through the controls
    // of the page.
    w->instrumentEditorPage->TheInstKeyboard->previewMode = true;
    audition(*w).DoInstPreview();
    WAIT_TRUE(audition(*w).theInstPlayer() && audition(*w).theInstPlayer()->loaded());
    EXPECT_TRUE(alerts->alerts().empty());
    // The name comes back padded with trailing blanks.
    EXPECT_EQ(audition(*w).theInstPlayer()->InstrumentName(0), "Strings            ");

    // Each zone plays its own sample over its own keys, rooted at 60.
    CANotePlayer* player = audition(*w).theInstPlayer();
    // Key 60 plays the low sample at its root. Key 72 falls to the high sample, rooted at 60 too,
    // so an octave up: 882 * 2 = 1764. Key 55 is five semitones below the root: 441 / 2^(5/12) =
    // 330.4.
    for (const auto& [key, hz] : {std::pair{60, 441.0}, {72, 1764.0}, {55, 330.4}}) {
        player->PlayNote(1, key, 127);
        render(synth, 0.05);
        // The lost sample was meant for 48 to 84 and would overlap both others. A second voice
        // would mean that its row had been given another sample.
        EXPECT_EQ(voices(player).size(), 1u) << key;
        EXPECT_NEAR(render(synth, 0.3).frequency(synth.sampleRate()), hz, hz * 0.01) << key;
        player->PlayNote(1, key, 0);
        player->Dispose();
        render(synth, 0.05);
    }
}

TEST_F(WindowAudition, AnInstrumentWhoseSamplesAllLackTheirFilesIsAFailedLoad)
{
    auto w = makeWindow({"gone.wav"});
    selectRow(w->InstrumentsLBox, 0);
    w->instrumentEditorPage->TheInstKeyboard->previewMode = true;
    audition(*w).DoInstPreview();
    // The alert is the last visible sign of the failure, so the test waits for it and not for a
    // player that will not come.
    WAIT_TRUE((alerts->alerts().size()) == (size_t(1)));
    EXPECT_EQ(alerts->alerts()[0].message, "Register Synth err: -43");
    EXPECT_EQ(audition(*w).theInstPlayer(), nullptr);
    // The keyboard leaves preview mode, as in the sample editor after a failed load.
    EXPECT_FALSE(w->instrumentEditorPage->TheInstKeyboard->previewMode);
}

TEST_F(WindowAudition, MidiNotesPlayOnTheSamplePlayerAndModifierKeysSetKeys)
{
    addWav("sine.wav", 44100);
    auto w = makeWindow({"sine.wav"});
    previewFirstSample(*w);
    AuditionController& a = audition(*w);
    w->sampleEditorPage->SegmentedView1->setValue(3, true);
    // The handler is called by hand with the segment just set; switching to segment 3 starts the
    // relay.
    a.SegmentedView1_Action(3);
    EXPECT_TRUE(a.sampleRelayRunning());
    WAIT_TRUE(a.thePlayer() && a.thePlayer()->loaded());

    box.post(0x90, 60, 100);
    // The relay works while events run, so an empty mailbox is the sign that the note has been
    // taken.
    WAIT_TRUE((box.peek().status) == (-1));
    ASSERT_EQ(voices(a.thePlayer()).size(), 1u);
    EXPECT_EQ(audition(*w).noteVelocity[60], 100);
    box.post(0x80, 60, 0);
    WAIT_TRUE((audition(*w).noteVelocity[60]) == (0));

    held = Qt::MetaModifier; // Control on the keyboard sets the low key
    // With the modifier down, the note first sets the low key to 50. That drops the player, so the
    // relay finds none after announcing the note and leaves it waiting.
    box.post(0x90, 50, 90);
    WAIT_TRUE((w->state.sampleEditorLowKey) == (50));
    EXPECT_EQ(w->sampleEditorPage->SuperSlider1->value, 50);
    EXPECT_EQ(w->sampleEditorPage->TheKeyboard->loSelectedKey, 50);
    // A key set through MIDI is written to the document, unlike a selection made on the keyboard.
    EXPECT_TRUE(w->document().dirty());
    EXPECT_EQ(box.peek().status, 0x90); // the note waits for the new preview
    // Let go before the waiting note is announced again; otherwise it would count as another key
    // setting. The note then plays on the rebuilt preview with its own velocity of 90.
    held = Qt::NoModifier;
    WAIT_TRUE((box.peek().status) == (-1));
    EXPECT_EQ(audition(*w).noteVelocity[50], 90);

    a.ToggleMIDI();
    EXPECT_FALSE(a.sampleRelayRunning());
    box.post(0x90, 64, 100);
    // Nothing is expected to happen, so there is no condition to wait for; 20 ms give a relay that
    // still ran time to take the note.
    QTest::qWait(20);
    EXPECT_EQ(box.peek().status, 0x90);
}

TEST_F(WindowAudition, ClosingTheWindowStopsItsRelaysAndSilencesItsPlayers)
{
    addWav("sine.wav", 44100);
    auto w = makeWindow({"sine.wav"});
    previewFirstSample(*w);
    AuditionController& a = audition(*w);
    a.ToggleMIDI();
    a.InstMidiButton_Action();
    // The note is left sounding on purpose, so that closing has something to silence.
    a.thePlayer()->PlayNote(1, 60, 127);
    EXPECT_GT(render(synth, 0.05).level(), 0.01);
    // Noted now because the player is gone after the close, and the engine is asked about its
    // channel then.
    const int channel = a.thePlayer()->channel();

    w->close();
    render(synth, 0.005);
    // The controller may still be used here: the window deletes itself only when the deferred
    // delete is delivered below. The reference must not be touched after that.
    EXPECT_FALSE(a.sampleRelayRunning());
    EXPECT_FALSE(a.instrumentRelayRunning());
    EXPECT_EQ(a.thePlayer(), nullptr);
    EXPECT_TRUE(synth.voices(channel).empty());
    EXPECT_EQ(synth.channelsInUse(), 0);
    // A closed window deletes itself.
    static_cast<void>(w.release());
    // Deferred deletes are not delivered by an ordinary call to send posted events, so their type
    // is named. The unique_ptr has let go before, or the window would be deleted twice.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(WindowAudition, LabelsToggleTheFixedVelocityAndTheSliderShowsItsValue)
{
    auto w = makeWindow({});
    SampleEditorPage& p = *w->sampleEditorPage;
    ASSERT_TRUE(p.SamplePreviewCheckBox->isChecked());
    QTest::mousePress(p.Label[4], Qt::LeftButton);
    // The button is released well outside the label, and the check box must have changed all the
    // same.
    QTest::mouseRelease(p.Label[4], Qt::LeftButton, {}, QPoint(-50, -50));
    EXPECT_FALSE(p.SamplePreviewCheckBox->isChecked());
    EXPECT_FALSE(p.VelDisplay->isEnabled());
    // The number follows the slider even while its display is disabled, down to the lowest value.
    p.VolumeSlider->SetValue(0);
    EXPECT_EQ(p.VelDisplay->text(), "0");
}

TEST_F(WindowAudition, TheWheelScrollsTheKeyboardWithinTheScrollBar)
{
    auto w = makeWindow({});
    SampleEditorPage& p = *w->sampleEditorPage;
    AuditionController& a = audition(*w);
    p.KeyboardScroller->setValue(0);
    // Already at the left end, a further step left has to stay at 0 and not turn the position
    // positive.
    EXPECT_FALSE(a.TheKeyboard_MouseWheel(0, 0, -30, 0));
    EXPECT_EQ(p.TheKeyboard->scrollPosition, 0);
    // A change in the last argument alone does not move the keyboard.
    a.TheKeyboard_MouseWheel(0, 0, 0, 50);
    EXPECT_EQ(p.TheKeyboard->scrollPosition, 0);
    a.TheKeyboard_MouseWheel(0, 0, 100000, 0);
    // The scroll position is the negative of the scroll bar's value, so the far right is minus its
    // maximum however large the step was.
    EXPECT_EQ(p.TheKeyboard->scrollPosition, -p.KeyboardScroller->maximum());
}

// The sample editor's three keyboard modes, from the Sample menu and from the page's mode
// switch, each way: the keyboard plays in Preview and MIDI and selects in Selection, and MIDI
// input follows every switch.
TEST_F(WindowAudition, SampleKeyboardModesFromTheMenuAndTheSwitch)
{
    addWav("sine.wav", 44100);
    auto w = makeWindow({"sine.wav"});
    previewFirstSample(*w);
    w->TabPanel1->setCurrentIndex(1);
    SampleEditorPage& p = *w->sampleEditorPage;
    p.SegmentedView1->setVisible(true); // as opening the sample editor does
    AuditionController& a = audition(*w);
    // Wraps a menu command so that it can stand in the table next to the clicks. The window is
    // captured by reference and has to outlive the steps.
    const auto menu = [&w](const char* item) -> std::function<void()> {
        return [&w, item] { EXPECT_TRUE(w->runMenuHandler(item)); };
    };
    const auto click = [&p](int s) -> std::function<void()> { return [&p, s] { clickSegment(*p.SegmentedView1, s); }; };
    // Each step starts from the state the one before left, so rows cannot be reordered or removed
    // alone. Choosing Selection with MIDI on, for example, leaves the relay running, and the next
    // MIDI command therefore stops it.
    const struct {
        const char* step;
        std::function<void()> act;
        // The segment shown on; 0 where the menu's flip of "MIDI" and the relay part ways (the
        // switch shows the last choice, the relay toggles on every MIDI command).
        int segment;
        bool previewMode, midi;
    } steps[] = {
        {"menu Selection", menu("SampleSelectionMode"), 2, false, false},
        {"menu Preview", menu("SamplePreviewMode"), 1, true, false},
        {"switch Select", click(2), 2, false, false},
        {"switch Preview", click(1), 1, true, false},
        {"switch Select again", click(2), 2, false, false},
        {"menu MIDI from Selection", menu("SampleMIDI"), 3, true, true},
        {"menu Selection with MIDI on", menu("SampleSelectionMode"), 2, false, true},
        {"menu MIDI off", menu("SampleMIDI"), 0, true, false},
        {"switch MIDI on", click(3), 3, true, true},
        {"switch MIDI off", click(3), 0, true, false},
        {"menu MIDI on", menu("SampleMIDI"), 0, true, true},
        {"switch MIDI off after the menu", click(3), 0, true, false},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(p.TheKeyboard->previewMode, s.previewMode) << s.step;
        EXPECT_EQ(a.sampleRelayRunning(), s.midi) << s.step;
        // The flag and the running relay are compared with the same value, since the two must not
        // drift apart.
        EXPECT_EQ(audition(*w).midiActive, s.midi) << s.step;
        if (s.segment > 0)
            for (int segment = 1; segment <= 3; ++segment)
                EXPECT_EQ(p.SegmentedView1->Value(segment), segment == s.segment) << s.step << ", segment " << segment;
    }
    // What the modes mean at the keyboard: Preview plays a pressed key, Selection only selects.
    menu("SamplePreviewMode")();
    // Choosing Preview builds a new preview. Waiting here means that the silence checked next
    // comes from the mode and not from a missing player.
    WAIT_TRUE(a.thePlayer() && a.thePlayer()->loaded());
    menu("SampleSelectionMode")();
    QTest::mousePress(p.TheKeyboard, Qt::LeftButton, {}, keyAt(60, 44));
    EXPECT_TRUE(soundingKeys(a.thePlayer()).empty());
    QTest::mouseRelease(p.TheKeyboard, Qt::LeftButton, {}, keyAt(60, 44));
    // The player is looked up again after this switch and never kept from before, because a
    // rebuild may replace it.
    menu("SamplePreviewMode")();
    WAIT_TRUE(a.thePlayer() && a.thePlayer()->loaded());
    QTest::mousePress(p.TheKeyboard, Qt::LeftButton, {}, keyAt(60, 44));
    EXPECT_EQ(soundingKeys(a.thePlayer()), std::vector<int>{60});
    QTest::mouseRelease(p.TheKeyboard, Qt::LeftButton, {}, keyAt(60, 44));
}

// Instrument > MIDI does what a click on the page's MIDI button does, and the button shows
// pressed exactly while MIDI input plays the instrument.
TEST_F(WindowAudition, InstrumentMidiFromTheMenuAndTheButton)
{
    // An empty document is enough: the relay runs whether or not there is a player for it to feed.
    auto w = makeWindow({});
    QPushButton* button = w->instrumentEditorPage->InstMidiButton;
    AuditionController& a = audition(*w);
    // Menu and button are mixed, so that each has to switch off what the other switched on.
    const struct {
        const char* step;
        bool viaMenu, on;
    } steps[] = {
        {"menu on", true, true},       {"menu off", true, false},        {"button on", false, true},
        {"button off", false, false},  {"button on, then", false, true}, {"menu off", true, false},
        {"menu on, then", true, true}, {"button off", false, false},
    };
    for (const auto& s : steps) {
        if (s.viaMenu)
            EXPECT_TRUE(w->runMenuHandler("InstrumentMIDI")) << s.step;
        else
            button->click();
        EXPECT_EQ(a.instrumentRelayRunning(), s.on) << s.step;
        EXPECT_EQ(audition(*w).midiInstActive, s.on) << s.step;
        // The button must follow the menu too, although nobody clicked it.
        EXPECT_EQ(button->isChecked(), s.on) << s.step;
    }
}

// Sequencer events from the input thread's own entry to the sample player: channel 1 notes
// play and stop (a note-on of velocity 0 stops too), notes of other channels wait unplayed.
TEST_F(WindowAudition, SequencerNotesReachTheSamplePlayerThroughTheMailbox)
{
    addWav("sine.wav", 44100);
    auto w = makeWindow({"sine.wav"});
    previewFirstSample(*w);
    AuditionController& a = audition(*w);
    ASSERT_TRUE(w->runMenuHandler("SampleMIDI"));
    WAIT_TRUE(a.thePlayer() && a.thePlayer()->loaded());
    ASSERT_TRUE(a.sampleRelayRunning());
    // Kept for the rest of the test, which changes neither mode nor keys and so starts no rebuild.
    const CANotePlayer* player = a.thePlayer();

    sequencerNote(SND_SEQ_EVENT_NOTEON, 0, 60, 100);
    WAIT_TRUE(box.peek().status == -1);
    EXPECT_EQ(audition(*w).noteVelocity[60], 100);
    EXPECT_EQ(soundingKeys(player), std::vector<int>{60});
    EXPECT_GT(render(synth, 0.1).level(), 0.01) << "the note is heard";

    // Channel 2: left in the mailbox, nothing more sounds.
    sequencerNote(SND_SEQ_EVENT_NOTEON, 1, 64, 100);
    // Gives the relay time to take the note by mistake before the mailbox is checked.
    QTest::qWait(20);
    EXPECT_EQ(box.peek().status, 0x91);
    EXPECT_EQ(audition(*w).noteVelocity[64], 0);
    EXPECT_EQ(soundingKeys(player), std::vector<int>{60});

    // Velocity 0 ends the note, as a note-off does.
    sequencerNote(SND_SEQ_EVENT_NOTEON, 0, 60, 0);
    WAIT_TRUE(audition(*w).noteVelocity[60] == 0);
    EXPECT_EQ(box.peek().status, -1);

    sequencerNote(SND_SEQ_EVENT_NOTEON, 0, 67, 80);
    WAIT_TRUE(audition(*w).noteVelocity[67] == 80);
    sequencerNote(SND_SEQ_EVENT_NOTEOFF, 15, 67, 64);
    QTest::qWait(20);
    // 0x80 for a note-off plus 15, the channel counted from 0.
    EXPECT_EQ(box.peek().status, 0x8F) << "a note-off of channel 16 stops nothing";
    EXPECT_EQ(audition(*w).noteVelocity[67], 80);
    sequencerNote(SND_SEQ_EVENT_NOTEOFF, 0, 67, 64);
    WAIT_TRUE(audition(*w).noteVelocity[67] == 0);
    // A full second lets the releases die away before the level is measured.
    render(synth, 1.0);
    EXPECT_LT(render(synth, 0.1).level(), 0.001) << "every note has ended";
}

// The same road to the instrument player once Instrument > MIDI is on.
TEST_F(WindowAudition, SequencerNotesReachTheInstrumentPlayerOnceItsMidiIsOn)
{
    addWav("sine.wav", 44100);
    auto w = makeWindow({"sine.wav"});
    selectRow(w->InstrumentsLBox, 0);
    w->instrumentEditorPage->TheInstKeyboard->previewMode = true;
    AuditionController& a = audition(*w);
    a.DoInstPreview();
    WAIT_TRUE(a.theInstPlayer() && a.theInstPlayer()->loaded());

    // Posted while the player is loaded but instrument MIDI is off, so only the missing relay can
    // hold it back.
    sequencerNote(SND_SEQ_EVENT_NOTEON, 0, 62, 90);
    QTest::qWait(20);
    EXPECT_EQ(box.peek().status, 0x90) << "no relay runs yet";
    ASSERT_TRUE(w->runMenuHandler("InstrumentMIDI"));
    // The note was not lost: the new relay finds it in the mailbox and plays it without a second
    // post.
    WAIT_TRUE(box.peek().status == -1);
    EXPECT_EQ(soundingKeys(a.theInstPlayer()), std::vector<int>{62});
    sequencerNote(SND_SEQ_EVENT_NOTEOFF, 0, 62, 0);
    WAIT_TRUE(audition(*w).noteVelocity[62] == 0);
}

}
}
