// What the editor commits reaches a bank: a sample edited and committed in the window, then the
// document built through the instrument preview writer, read back from FluidSynth's voices.
#include "editorfixture.h"

#include "engine/soundfont/sf2creator.h"
#include "engine/soundfont/sf2previewtarget.h"
#include "gui/audition/instrumentpreviewrequest.h"
#include "gui/controls/superslider.h"
#include "support/fluidoracle.h"
#include "support/instpatchoracle.h"
#include "support/sf2readback.h"

#include <QLineEdit>
#include <QPushButton>

#include <fluidsynth.h>

namespace editortest {
namespace {

// Stands in as the preview target so that the test learns which bank file was handed over. It
// keeps the path given with the instrument preview load and ignores the other two calls, so
// nothing is played.
class BankCatcher final : public SF2PreviewTarget {
public:
    void UnloadTheInstPlayer() override {}
    void LoadThePlayer(const std::string&, const std::string&, const fs::path&) override {}
    void LoadTheInstPlayer(const std::string&, const std::string&, const fs::path& file) override { bank = file; }
    fs::path bank;
};

TEST_F(EditorTest, CommittedValuesReachFluidSynthsVoices)
{
    auto w = makeWindow(1);
    SampleEditorPage& p = *w->sampleEditorPage;
    select(*w, {0});
    editor(*w).EditSample();
    settle(*w);
    // Keys 55 to 65 and velocities 20 to 90 are the limits that the note checks at the end probe
    // from both sides.
    drag(p.SuperSlider1, 55);
    drag(p.SuperSlider3, 65);
    // The pan slider has its centre at 50 and counts 10 units a step, so 60 becomes (60 - 50) * 10
    // = 100 in the voice.
    drag(p.PanSlider, 60);
    drag(p.ExclusiveSlider, 3);
    drag(p.VelocityBottomSlider, 20);
    drag(p.VelocityTopSlider, 90);
    // A pitch depth of 2 semitones is read back as 200 cents, and a delay of 500 ms as 1200 *
    // log2(0.5) = -1200 timecents.
    drag(p.VibLFOSlider[0], 2);
    drag(p.VibLFOSlider[2], 500);
    // Fields 1, 3, 4 and 5 are attack, decay, sustain and release: times in seconds, sustain in
    // percent.
    for (const auto& [i, text] : {std::pair{1, "0.5"}, {3, "2"}, {4, "50"}, {5, "1"}})
        p.ADSRField[size_t(i)]->setText(text);
    p.SampleDonePBtn1->click();

    const fs::path out = testsupport::artifactDir("sampleeditor") / "Committed.sf2";
    // A bank left by an earlier run could satisfy the checks below even if nothing were written
    // now. A missing file is no error here.
    fs::remove(out);
    auto creator = std::make_shared<SF2Creator>();
    const auto filled = instrumentpreview::fill(*creator, w->document(), 0, "Committed");
    ASSERT_TRUE(filled.preset);
    BankCatcher catcher;
    // The target must be set before the preview is created, since the path arrives through it.
    creator->caller = &catcher;
    creator->CreateASoundFontInstPreview(out);
    ASSERT_EQ(catcher.bank, out);
    // Loaded with no warning but the one of a bank without drum presets, and parsed strictly.
    const auto load = testsupport::loadWithFluid(out);
    EXPECT_TRUE(load.loaded);
    for (const std::string& m : load.messages)
        EXPECT_NE(m.find("No preset found on channel 9"), std::string::npos) << m;
    const auto parsed = testsupport::parseWithInstpatch(out);
    EXPECT_TRUE(parsed.parsed);
    for (const std::string& m : parsed.messages)
        ADD_FAILURE() << "libinstpatch: " << m;

    const auto voices = testsupport::fluidVoiceGenerators(out, 0, 0, 60, 50);
    ASSERT_TRUE(voices.loaded);
    ASSERT_EQ(voices.generators.size(), 1u);
    const auto& g = voices.generators[0];
    EXPECT_EQ(g[GEN_PAN], 100);
    EXPECT_EQ(g[GEN_EXCLUSIVECLASS], 3);
    // The bank stores generator amounts as whole numbers, hence the tolerance of 1. Sustain 50%
    // gives (100 - 50) * 10 = 500 centibels, and a release of 1 second gives 0 timecents.
    EXPECT_NEAR(g[GEN_VOLENVATTACK], -1200, 1);
    EXPECT_NEAR(g[GEN_VOLENVDECAY], 1200, 1);
    EXPECT_NEAR(g[GEN_VOLENVSUSTAIN], 500, 1);
    EXPECT_NEAR(g[GEN_VOLENVRELEASE], 0, 1);
    EXPECT_NEAR(g[GEN_MODLFODELAY], -1200, 1);
    EXPECT_EQ(g[GEN_MODLFOTOPITCH], 200);

    EXPECT_TRUE(testsupport::fluidVoiceGenerators(out, 0, 0, 54, 50).generators.empty()) << "below the low key";
    EXPECT_TRUE(testsupport::fluidVoiceGenerators(out, 0, 0, 66, 50).generators.empty()) << "above the high key";
    EXPECT_TRUE(testsupport::fluidVoiceGenerators(out, 0, 0, 60, 19).generators.empty()) << "below the velocity range";
    EXPECT_TRUE(testsupport::fluidVoiceGenerators(out, 0, 0, 60, 91).generators.empty()) << "above it";
    // Key 65 and velocity 90 are both the upper limits themselves, so this shows that the ranges
    // include their ends.
    EXPECT_EQ(testsupport::fluidVoiceGenerators(out, 0, 0, 65, 90).generators.size(), 1u);
}

}
}
