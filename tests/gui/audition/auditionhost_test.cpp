// The audition over a stand-in for the document window: its own editor pages and key labels, no
// window and no application object. The sample editor's shared values go through the host; the
// key labels' octave numbering comes from the environment.
#include "engine/document/document.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/services.h"
#include "engine/soundfont/sf2previewtarget.h"
#include "gui/audition/auditioncontroller.h"
#include "gui/controls/keyboardcanvas.h"
#include "gui/docwindow/auditionhost.h"
#include "gui/docwindow/editorstate.h"
#include "gui/docwindow/instrumenteditorpage.h"
#include "gui/docwindow/sampleeditorpage.h"
#include "support/documentbuilder.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>

namespace {

// Every call is a no-op, because the host has to return some SF2PreviewTarget by reference. A test
// that reaches it loads nothing, so no player ever comes out of a preview here.
class NoPreviews final : public SF2PreviewTarget {
public:
    void UnloadTheInstPlayer() override {}
    void LoadThePlayer(const std::string&, const std::string&, const std::filesystem::path&) override {}
    void LoadTheInstPlayer(const std::string&, const std::string&, const std::filesystem::path&) override {}
};

// The values stand outside the host because the host is moved into the controller. The host keeps
// only a reference, so a Shared has to be declared before the controller and outlive it.
struct Shared {
    int32_t low = 60, high = 72, base = 60, gmDrum = 60, loopState = 0;
    double loopStart = 0, loopEnd = 0;
    int32_t triAttack = 1;
    bool notYetSet = false, dontModifyLoop = false, loading = false;
};

class FakeAuditionHost final : public AuditionHost {
public:
    explicit FakeAuditionHost(Shared& shared) : values(shared)
    {
        // The labels are children of the window, which deletes them with itself; the array holds
        // plain pointers and frees nothing.
        for (auto& label : labels)
            label = new QLabel(&window);
    }
    Document& auditionedDocument() override { return *document; }
    QWidget* auditionWindow() override { return &window; }
    SampleEditorPage* sampleEditorPage() override { return samplePage; }
    InstrumentEditorPage* instrumentEditorPage() override { return instrumentPage; }
    EditorValues editorValues() override
    {
        // The fields are filled by position, so their order has to follow EditorValues. The
        // controller gets a temporary object, yet the tests read its writes back from Shared,
        // which works because the members refer to these fields instead of copying them.
        return {values.low,       values.high,           values.base,    values.gmDrum,
                values.loopState, values.loopStart,      values.loopEnd, values.triAttack,
                values.notYetSet, values.dontModifyLoop, values.loading};
    }
    EditorState& editorHolders() override { return holders; }
    SF2PreviewTarget& previewTarget() override { return previews; }
    // Indexes outside 0 to 2 give null instead of reading past the array.
    QLabel* keyLabel(int index) override { return index >= 0 && index < 3 ? labels[size_t(index)] : nullptr; }
    void showPreviewMessage(int, const QString&) override {}
    int selectedSampleRow() const override { return -1; }
    int selectedInstrumentRow() const override { return -1; }
    // Only counts the request. No timer runs, so nothing finishes the preview and the loading flag
    // stays as DoPreview left it.
    void startPreviewTimer() override { ++previewTimerStarts; }
    void startInstrumentPreviewTimer() override {}
    void startADSRFocusTimer() override {}

    std::unique_ptr<Document> document = testsupport::DocumentBuilder("Doc").sample("g", "g.wav").build();
    // Declared before the pages and labels because they take its address as their parent. It also
    // owns them as Qt children, so they need no deletes of their own.
    QWidget window;
    SampleEditorPage* samplePage = new SampleEditorPage(&window);
    InstrumentEditorPage* instrumentPage = new InstrumentEditorPage(&window);
    std::array<QLabel*, 3> labels{};
    EditorState holders;
    NoPreviews previews;
    Shared& values;
    int previewTimerStarts = 0;
};

class AuditionHostTest : public ::testing::Test {
protected:
    // Declared before the services, which are built from this pointer.
    std::shared_ptr<platform::FakeAlertPresenter> alerts = std::make_shared<platform::FakeAlertPresenter>();
    platform::ScopedServices services{platform::Services{.alertPresenter = alerts}};
};

TEST_F(AuditionHostTest, AKeySelectionSetsTheSharedKeysTheDrumKeyAndTheLabelsInTheEnvironmentsNumbering)
{
    Shared shared;
    auto owned = std::make_unique<FakeAuditionHost>(shared);
    // Taken before the move. Moving the unique_ptr hands over ownership but leaves the object
    // where it is, so the reference holds as long as the controller lives.
    FakeAuditionHost& host = *owned;
    AuditionController::Environment env;
    int octave = 1;
    // The lambda reads octave through a reference, so a later change of the variable acts as a
    // changed preference without a new controller.
    env.octaveLabel = [&octave]() -> std::optional<int> { return octave; };
    AuditionController c(std::move(owned), env);

    KeyboardCanvas& k = *host.samplePage->TheKeyboard;
    // The canvas is given the selection first, then the handler is called by hand with the same
    // three keys, so no mouse event is needed.
    k.loSelectedKey = k.hiSelectedKey = 36;
    k.SetBaseKey(36);
    c.TheKeyboard_SelectionChanged(36, 36, 36);
    EXPECT_EQ(shared.low, 36);
    EXPECT_EQ(shared.high, 36);
    EXPECT_EQ(shared.base, 36);
    EXPECT_EQ(shared.gmDrum, 2) << "one key in the drum range names its General MIDI drum";
    // Key 36 lies in octave 36 / 12 = 3. Preference 1 takes one off, giving C2; preference 0, set
    // below, takes two off and gives C1.
    EXPECT_EQ(host.labels[0]->text().toStdString(), "C2 - 36");

    octave = 0;
    c.DisplayKeyLabels();
    EXPECT_EQ(host.labels[1]->text().toStdString(), "C1 - 36");
}

TEST_F(AuditionHostTest, WithoutPreferencesTheLabelsAreBlankAndAPreviewAskedTwiceWhileLoadingStartsOnce)
{
    Shared shared;
    auto owned = std::make_unique<FakeAuditionHost>(shared);
    FakeAuditionHost& host = *owned;
    AuditionController c(std::move(owned), {});
    // Text is put in first, since a new label is empty anyway and would not show that
    // DisplayKeyLabels blanks it.
    host.labels[0]->setText("before");
    c.DisplayKeyLabels();
    EXPECT_EQ(host.labels[0]->text(), "");

    c.DoPreview();
    // The first call has set the loading flag and nothing clears it here, so the second call must
    // return without starting the timer again.
    c.DoPreview();
    EXPECT_TRUE(shared.loading);
    EXPECT_EQ(host.previewTimerStarts, 1);

    // The MIDI state is the controller's own, starting silent in the first mode.
    EXPECT_EQ(c.noteVelocity, (std::array<int32_t, 128>{}));
    EXPECT_EQ(c.lastMode, 1);
    EXPECT_FALSE(c.midiInstActive);
    // The action works as a toggle: this first call turns instrument MIDI on, and closing the
    // window has to turn it off without a second click.
    c.InstMidiButton_Action();
    EXPECT_TRUE(c.midiInstActive);
    c.windowClosing();
    EXPECT_FALSE(c.midiInstActive);
}

}
