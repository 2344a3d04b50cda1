// The document window's audition end to end: previews built from the editor pages and loaded
// into the window's players, keys played on its keyboards and through MIDI, heard offline.
#include "auditionfixture.h"
#include "support/documentbuilder.h"

#include "audition/auditioncontroller.h"
#include "controls/keyboardcanvas.h"
#include "controls/segmentedview.h"
#include "controls/superslider.h"
#include "docwindow/doclistbox.h"
#include "docwindow/instrumenteditorpage.h"
#include "docwindow/sampleeditorpage.h"
#include "docwindow/sfdocwindow.h"
#include "platform/midiinput.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

// Waits for a condition while events run; a test fails when it does not come true in time.
#define WAIT_TRUE(condition) ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, 5000)) << #condition

namespace auditiontest {
namespace {

class SilentOutput final : public LibraryPreviewPlayer::Output {
public:
    bool start(std::function<bool(float*, int)>, int) override { return false; }
    void stop() override {}
};

class WindowAudition : public AuditionTest {
protected:
    WindowAudition()
    {
        box.arm();
        AuditionController::Environment env;
        env.synth = [this]() -> platform::PreviewSynth& { return synth; };
        env.mailbox = &box;
        env.modifiers = [this] { return held; };
        AuditionController::install(env);
    }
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
            const auto [low, high] = i < ranges.size() ? ranges[i] : std::pair{48, 84};
            builder.sample(guid, files[i], {low, 60, high}, 44100);
            guids += (i ? ":" : "") + guid;
        }
        if (!files.empty())
            builder.instrument("Strings", 0, 0, guids);
        auto doc = builder.build();
        SFDocWindow::Environment env;
        env.libraryFolder = library;
        env.audio = std::make_unique<SilentOutput>();
        env.screenWidth = 1280;
        auto w = std::make_unique<SFDocWindow>(std::move(doc), std::move(env));
        w->open();
        return w;
    }
    static AuditionController& audition(SFDocWindow& w)
    {
        auto* c = dynamic_cast<AuditionController*>(w.handlers.audition.get());
        EXPECT_NE(c, nullptr);
        return *c;
    }
    static void selectRow(DocListBox* list, int row)
    {
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // The sample editor in Preview mode with the first sample selected, its preview loaded.
    void previewFirstSample(SFDocWindow& w)
    {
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
        render(synth, 0.005);
        return player ? synth.voices(player->channel()) : std::vector<platform::PreviewSynth::Voice>{};
    }
    // Key 60's white key lies 560..575 across a keyboard scrolled to its left end.
    static QPoint keyAt(int key, int y) { return {key / 12 * 112 + 8, y}; }

    platform::MidiMailbox box;
    Qt::KeyboardModifiers held = Qt::NoModifier;
};

TEST_F(WindowAudition, ASamplePreviewIsBuiltLoadedAndPlayedFromTheKeyboard)
{
    addWav("sine.wav", 44100);
    auto w = makeWindow({"sine.wav"});
    previewFirstSample(*w);
    AuditionController& a = audition(*w);
    EXPECT_FALSE(w->state.isPlayerLoading);
    EXPECT_TRUE(w->sampleEditorPage->SuperSlider1->isEnabled());
    ASSERT_TRUE(w->state.currentSampleSettings);
    EXPECT_EQ(w->state.sampleEditorPreviewFilename, "sine.wav");

    KeyboardCanvas* k = w->sampleEditorPage->TheKeyboard;
    EXPECT_LT(render(synth, 0.05).level(), 1e-6);
    QTest::mousePress(k, Qt::LeftButton, {}, keyAt(60, 80));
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
    w->sampleEditorPage->SamplePreviewCheckBox->click();
    EXPECT_FALSE(w->sampleEditorPage->VolumeSlider->isEnabled());
    EXPECT_TRUE(w->sampleEditorPage->TheKeyboard->displayVelocity);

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
    held = Qt::ControlModifier;
    QTest::mousePress(p.TheKeyboard, Qt::LeftButton, Qt::ControlModifier, keyAt(72, 80));
    EXPECT_EQ(audition(*w).thePlayer(), nullptr);
    EXPECT_TRUE(p.SegmentedView1->Value(2));
    held = Qt::NoModifier;
    QTest::mouseRelease(p.TheKeyboard, Qt::LeftButton, {}, keyAt(72, 80));

    EXPECT_EQ(w->state.sampleEditorLowKey, 72);
    EXPECT_EQ(w->state.sampleEditorHighKey, 72);
    EXPECT_EQ(p.SuperSlider3->value, 72);
    EXPECT_TRUE(p.SegmentedView1->Value(1));
    EXPECT_TRUE(p.TheKeyboard->previewMode);
    EXPECT_FALSE(w->document().dirty());
    WAIT_TRUE(audition(*w).thePlayer() && audition(*w).thePlayer()->loaded());
    EXPECT_EQ(w->state.currentSampleSettings->keyboardLow, 72);
}

TEST_F(WindowAudition, AFailedLoadAlertsAndLeavesPreviewBehaviour)
{
    addWav("sine.wav", 44100);
    auto w = makeWindow({"sine.wav"});
    previewFirstSample(*w);
    audition(*w).LoadThePlayer("MySynth1", "MyInst", output / "gone.sf2");

    EXPECT_EQ(audition(*w).thePlayer(), nullptr);
    EXPECT_FALSE(w->sampleEditorPage->TheKeyboard->previewMode);
    EXPECT_TRUE(w->sampleEditorPage->SegmentedView1->Value(2));
    EXPECT_FALSE(w->sampleEditorPage->SegmentedView1->Value(1));
    EXPECT_FALSE(w->state.DontModifyLoopValues);
    ASSERT_EQ(alerts->alerts().size(), 1u);
    EXPECT_EQ(alerts->alerts()[0].message, "LoadInstrument err: -43");
    EXPECT_EQ(alerts->alerts()[0].icon, platform::AlertIcon::Stop);
}

TEST_F(WindowAudition, ThePreviewFlagAndDimmedControlsComeBackWhenTheRebuildFails)
{
    // No sample selected: the rebuild ends at once; a missing library file: the writer says so.
    for (bool select : {false, true}) {
        auto w = makeWindow({"missing.wav"});
        if (select)
            selectRow(w->SamplesLBox, 0);
        w->sampleEditorPage->TheKeyboard->previewMode = true;
        audition(*w).DoPreview();
        EXPECT_TRUE(w->state.isPlayerLoading);
        EXPECT_FALSE(w->sampleEditorPage->CheckBox1->isEnabled());
        WAIT_TRUE(!w->state.isPlayerLoading);
        EXPECT_TRUE(w->sampleEditorPage->CheckBox1->isEnabled());
        EXPECT_TRUE(w->sampleEditorPage->ADSRField[4]->isEnabled());
    }
}

TEST_F(WindowAudition, TheSamplePreviewLoadsIntoTheWindowThatAskedForIt)
{
    addWav("sine.wav", 44100);
    auto asking = makeWindow({"sine.wav"});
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
    w->instrumentEditorPage->TheInstKeyboard->previewMode = true;
    audition(*w).DoInstPreview();
    WAIT_TRUE(audition(*w).theInstPlayer() && audition(*w).theInstPlayer()->loaded());
    EXPECT_TRUE(alerts->alerts().empty());
    EXPECT_EQ(audition(*w).theInstPlayer()->InstrumentName(0), "Strings            ");

    // Each zone plays its own sample over its own keys, rooted at 60.
    CANotePlayer* player = audition(*w).theInstPlayer();
    for (const auto& [key, hz] : {std::pair{60, 441.0}, {72, 1764.0}, {55, 330.4}}) {
        player->PlayNote(1, key, 127);
        render(synth, 0.05);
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
    WAIT_TRUE((alerts->alerts().size()) == (size_t(1)));
    EXPECT_EQ(alerts->alerts()[0].message, "Register Synth err: -43");
    EXPECT_EQ(audition(*w).theInstPlayer(), nullptr);
    EXPECT_FALSE(w->instrumentEditorPage->TheInstKeyboard->previewMode);
}

TEST_F(WindowAudition, MidiNotesPlayOnTheSamplePlayerAndModifierKeysSetKeys)
{
    addWav("sine.wav", 44100);
    auto w = makeWindow({"sine.wav"});
    previewFirstSample(*w);
    AuditionController& a = audition(*w);
    w->sampleEditorPage->SegmentedView1->setValue(3, true);
    a.SegmentedView1_Action(3);
    EXPECT_TRUE(a.sampleRelayRunning());
    WAIT_TRUE(a.thePlayer() && a.thePlayer()->loaded());

    box.post(0x90, 60, 100);
    WAIT_TRUE((box.peek().status) == (-1));
    ASSERT_EQ(voices(a.thePlayer()).size(), 1u);
    EXPECT_EQ(w->state.noteVelocity[60], 100);
    box.post(0x80, 60, 0);
    WAIT_TRUE((w->state.noteVelocity[60]) == (0));

    held = Qt::MetaModifier; // Control on the keyboard sets the low key
    box.post(0x90, 50, 90);
    WAIT_TRUE((w->state.sampleEditorLowKey) == (50));
    EXPECT_EQ(w->sampleEditorPage->SuperSlider1->value, 50);
    EXPECT_EQ(w->sampleEditorPage->TheKeyboard->loSelectedKey, 50);
    EXPECT_TRUE(w->document().dirty());
    EXPECT_EQ(box.peek().status, 0x90); // the note waits for the new preview
    held = Qt::NoModifier;
    WAIT_TRUE((box.peek().status) == (-1));
    EXPECT_EQ(w->state.noteVelocity[50], 90);

    a.ToggleMIDI();
    EXPECT_FALSE(a.sampleRelayRunning());
    box.post(0x90, 64, 100);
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
    a.thePlayer()->PlayNote(1, 60, 127);
    EXPECT_GT(render(synth, 0.05).level(), 0.01);
    const int channel = a.thePlayer()->channel();

    w->close();
    render(synth, 0.005);
    EXPECT_FALSE(a.sampleRelayRunning());
    EXPECT_FALSE(a.instrumentRelayRunning());
    EXPECT_EQ(a.thePlayer(), nullptr);
    EXPECT_TRUE(synth.voices(channel).empty());
    EXPECT_EQ(synth.channelsInUse(), 0);
    // A closed window deletes itself.
    static_cast<void>(w.release());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(WindowAudition, LabelsToggleTheFixedVelocityAndTheSliderShowsItsValue)
{
    auto w = makeWindow({});
    SampleEditorPage& p = *w->sampleEditorPage;
    ASSERT_TRUE(p.SamplePreviewCheckBox->isChecked());
    QTest::mousePress(p.Label[4], Qt::LeftButton);
    QTest::mouseRelease(p.Label[4], Qt::LeftButton, {}, QPoint(-50, -50));
    EXPECT_FALSE(p.SamplePreviewCheckBox->isChecked());
    EXPECT_FALSE(p.VelDisplay->isEnabled());
    p.VolumeSlider->SetValue(0);
    EXPECT_EQ(p.VelDisplay->text(), "0");
}

TEST_F(WindowAudition, TheWheelScrollsTheKeyboardWithinTheScrollBar)
{
    auto w = makeWindow({});
    SampleEditorPage& p = *w->sampleEditorPage;
    AuditionController& a = audition(*w);
    p.KeyboardScroller->setValue(0);
    EXPECT_FALSE(a.TheKeyboard_MouseWheel(0, 0, -30, 0));
    EXPECT_EQ(p.TheKeyboard->scrollPosition, 0);
    a.TheKeyboard_MouseWheel(0, 0, 0, 50);
    EXPECT_EQ(p.TheKeyboard->scrollPosition, 0);
    a.TheKeyboard_MouseWheel(0, 0, 100000, 0);
    EXPECT_EQ(p.TheKeyboard->scrollPosition, -p.KeyboardScroller->maximum());
}

}
}
