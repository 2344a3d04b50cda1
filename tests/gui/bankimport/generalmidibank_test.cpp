// The import of a real bank, the General MIDI bank Debian ships, checked against independent
// readers: what libinstpatch reads from the same bank, and how FluidSynth plays the original
// beside the bank built back from the imported document.
#include "engine/bankimport/sf2massimportclass.h"
#include "engine/build/soundfonttransfer.h"
#include "engine/core/folders.h"
#include "engine/document/document.h"
#include "engine/document/guidlist.h"
#include "engine/platform/filechooser.h"
#include "engine/soundfont/sf2creator.h"
#include "engine/soundfont/soundfontthreadmulti.h"
#include "gui/bankimport/sf2documentimport.h"
#include "support/chooserfrontend.h"
#include "support/fluidoracle.h"
#include "support/instpatchoracle.h"
#include "support/instpatchsf2contents.h"
#include "support/recordingbuildobserver.h"
#include "support/riffbytes.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Takes a real SoundFont through the import and compares it at two points. importInto reads the
// file and turns it into a document; compareWithLibinstpatch then sets its presets and zones
// beside libinstpatch's by position, so order matters as much as content. The last test goes on
// from the document to a rebuilt bank, renders the same notes from both banks and compares their
// level and their pitch, which pitchOf finds. Without a bank at this path the tests are skipped,
// not failed.
const fs::path kGeneralMidiBank = "/usr/share/sounds/sf2/TimGM6mb.sf2";

std::vector<std::string> splitGuids(const std::string& text)
{
    std::vector<std::string> out;
    size_t from = 0;
    // The loop ends at the break; the condition only makes an empty cell give no entries instead
    // of one empty one. For "a:b", from becomes 2 after "a", and the last substr takes the rest.
    while (!text.empty()) {
        const size_t at = text.find(':', from);
        out.push_back(text.substr(from, at - from));
        if (at == std::string::npos)
            break;
        from = at + 1;
    }
    return out;
}

// The fundamental of a rendered note, 40 Hz to 2 kHz: the first clear dip of the cumulative
// mean normalised difference function.
double pitchOf(const std::vector<float>& s, size_t from, size_t length)
{
    // 2 kHz is a period of 44100 / 2000 = 22 samples and 40 Hz one of 1102, so these lags bound
    // the search.
    const int rate = 44100, minLag = rate / 2000, maxLag = rate / 40;
    // The longest lag reads maxLag samples past the window. The 0 returned for a short render
    // makes the caller's logarithm infinite or undefined, which fails its comparison.
    if (s.size() < from + length + maxLag)
        return 0;
    std::vector<double> d(maxLag + 1, 0.0);
    // Starts at 1, not at minLag, because the running mean below needs the differences of the
    // shorter lags too.
    for (int lag = 1; lag <= maxLag; ++lag)
        for (size_t i = from; i < from + length; ++i) {
            const double diff = double(s[i]) - s[i + lag];
            d[lag] += diff * diff;
        }
    double running = 0;
    std::vector<double> norm(maxLag + 1, 1.0);
    for (int lag = 1; lag <= maxLag; ++lag) {
        running += d[lag];
        // d[lag] divided by the mean of d[1] to d[lag]: 1 at the first lag, near 0 where the wave
        // repeats. Silence has a mean of 0 and is given 1, so it shows no dip.
        norm[lag] = running > 0 ? d[lag] * lag / running : 1.0;
    }
    int best = minLag;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        // The first dip under 0.15 wins and is followed down to its lowest point. A deeper one may
        // lie at two periods and would give a pitch an octave too low. If no lag gets under 0.15,
        // the smallest value in the range is used.
        if (norm[lag] < 0.15) {
            while (lag + 1 <= maxLag && norm[lag + 1] < norm[lag])
                ++lag;
            best = lag;
            break;
        }
        if (norm[lag] < norm[best])
            best = lag;
    }
    // Parabolic interpolation around the dip.
    double shift = 0;
    // At 784 Hz the period is about 56.25 samples and whole lags lie some 30 cents apart, much of
    // the 50 allowed. With a = 0.3, b = 0.1 and c = 0.2 the shift is 0.05 / 0.3, a sixth of a
    // sample towards c.
    if (best > 1 && best < maxLag) {
        const double a = norm[best - 1], b = norm[best], c = norm[best + 1];
        if (a + c - 2 * b != 0)
            shift = 0.5 * (a - c) / (a + c - 2 * b);
    }
    return double(rate) / (best + shift);
}

class GeneralMidiBankTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(kGeneralMidiBank))
            GTEST_SKIP() << kGeneralMidiBank << " is not installed";
    }

    // Imports the bank into `document` with the real conversion into the library.
    SF2DocumentImport::Outcome importInto(SF2MassImportClass& bank, Document& document,
                                          const fs::path& file = kGeneralMidiBank)
    {
        EXPECT_EQ(bank.ImportFile(file), SF2MassImportClass::Outcome::Read);
        SF2DocumentImport::Environment env;
        env.libraryFolder = *fiLibraryFolder();
        // Samples of one name (up to the first ".") each get a library file of their own.
        env.chooseOtherName = [this](const std::string& taken) {
            // Cuts off ".wav" and adds a number that is not reused within a test: a first clash on
            // "Piano.wav" gives "Piano 1.wav".
            return taken.substr(0, taken.size() - 4) + " " + std::to_string(++renamed) + ".wav";
        };
        return SF2DocumentImport::run(bank, document, env);
    }

    void compareWithLibinstpatch(const fs::path& file);

    ScopedXdgHome home;
    int renamed = 0;
};

} // namespace

// Imports `file` and compares the document with what libinstpatch reads from the same bank.
void GeneralMidiBankTest::compareWithLibinstpatch(const fs::path& file)
{
    SF2MassImportClass bank;
    Document doc;
    const SF2DocumentImport::Outcome outcome = importInto(bank, doc, file);
    EXPECT_TRUE(outcome.skipped.empty()) << outcome.skipped.front();
    EXPECT_TRUE(bank.problems.empty());

    const InstpatchSf2Contents oracle = readSf2WithInstpatch(file);
    ASSERT_TRUE(oracle.loaded);
    ASSERT_EQ(doc.instrumentCount(), int(oracle.presets.size()));
    // Every bank sample, and one more document sample for each further way a zone plays it.
    ASSERT_GE(doc.sampleRowCount(), int(oracle.samples.size()));

    int zones = 0;
    for (size_t i = 0; i < oracle.presets.size(); ++i) {
        const InstpatchSf2Preset& p = oracle.presets[i];
        SCOPED_TRACE(p.name);
        EXPECT_EQ(doc.cell(int(i), InstrumentRow::Name), p.name);
        EXPECT_EQ(doc.cell(int(i), InstrumentRow::Bank), std::to_string(p.bank));
        EXPECT_EQ(doc.cell(int(i), InstrumentRow::Preset), std::to_string(p.program));
        const std::vector<std::string> guids = splitGuids(doc.cell(int(i), InstrumentRow::Guids));
        ASSERT_EQ(guids.size(), p.zones.size());
        for (size_t k = 0; k < guids.size(); ++k) {
            const InstpatchSf2Zone& z = p.zones[k];
            const InstpatchSf2Sample& s = oracle.samples[size_t(z.sample)];
            const SampleSettingsConstPtr r = doc.recordForGuid(guids[k]);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->sampleRate, s.rate);
            EXPECT_EQ(r->numSampleFrames, double(s.frames));
            EXPECT_EQ(r->loopStart, double(s.loopStart));
            EXPECT_EQ(r->loopEnd, double(s.loopEnd));
            EXPECT_EQ(r->keyboardLow, z.low);
            EXPECT_EQ(r->keyboardHigh, z.high);
            // Tuning up by a semitone equals a base key one lower. A coarse tune of 1 with 30 and
            // 25 cents gives 1 + round(0.55) = 2, so root 60 is expected as base 58. The cents are
            // added before rounding; rounded one by one they would both vanish.
            const int tune = z.coarseTune + int(std::lround((z.fineTune + s.fineTune) / 100.0));
            EXPECT_EQ(r->keyboardBase, (z.rootOverride >= 0 ? z.rootOverride : s.rootNote) - tune);
            // Only the two low bits select the loop mode, and 2 counts as no loop, like 0.
            EXPECT_EQ(r->loopEnabled, (z.sampleModes & 3) == 2 ? 0 : z.sampleModes & 3);
            ++zones;
        }
    }
    // Keeps the test from passing when hardly any zones were compared.
    EXPECT_GT(zones, 500);
}

TEST_F(GeneralMidiBankTest, ImportAgreesWithWhatLibinstpatchReads)
{
    compareWithLibinstpatch(kGeneralMidiBank);
}

TEST_F(GeneralMidiBankTest, ABankWrittenByLibinstpatchImportsAlike)
{
    const fs::path rewritten = artifactDir("bankimport") / "TimGM6mb by libinstpatch.sf2";
    std::string message;
    ASSERT_TRUE(rewriteSf2WithInstpatch(kGeneralMidiBank, rewritten, message)) << message;
    // Were the bytes the same, this would only repeat the test before it.
    ASSERT_NE(readFile(rewritten), readFile(kGeneralMidiBank));
    compareWithLibinstpatch(rewritten);
}
TEST_F(GeneralMidiBankTest, TheBankBuiltBackPlaysAtThePitchAndLevelOfTheOriginal)
{
    SF2MassImportClass bank;
    Document doc;
    importInto(bank, doc);
    doc.setBuildSettings([&] {
        DocBuildSettings s = doc.buildSettings();
        s.docBuildFontBankName = "TimGM6mb again";
        return s;
    }());

    auto creator = std::make_shared<SF2Creator>();
    transferSoundFont(doc, *creator);
    const fs::path rebuilt = artifactDir("bankimport") / "TimGM6mb rebuilt.sf2";
    // A file left by an earlier run could otherwise be taken for this build's result.
    fs::remove(rebuilt);
    platform::FakeFileChooser chooser;
    chooser.answers.push_back(rebuilt);
    RecordingBuildObserver observer;
    SF2Creator::BuildRequest request;
    testsupport::ChooserFrontEnd frontEnd(chooser);
    request.frontEnd = &frontEnd;
    request.observer = std::shared_ptr<BankBuildObserver>(&observer, [](BankBuildObserver*) {});
    auto start = creator->CreateASoundFont2FileWithThread(request);
    ASSERT_TRUE(start.thread);
    ASSERT_TRUE(observer.waitFinished());
    // waitFinished returns on the observer's report; the thread itself is waited for as well
    // before the file is read.
    start.thread->wait();
    ASSERT_EQ(observer.outcome, BankBuildObserver::Outcome::Completed) << observer.message;

    const FluidLoad load = loadWithFluid(rebuilt);
    EXPECT_TRUE(load.loaded);
    EXPECT_TRUE(load.messages.empty()) << load.messages.front();
    const InstpatchParse parse = parseWithInstpatch(rebuilt);
    EXPECT_TRUE(parse.parsed);
    EXPECT_TRUE(parse.messages.empty()) << parse.messages.front();

    struct Note {
        int preset, key;
    };
    // Piano, strings, flute, trumpet, a low bass: sustained pitched notes.
    for (const Note n : {Note{0, 60}, Note{48, 67}, Note{73, 79}, Note{56, 65}, Note{32, 40}}) {
        SCOPED_TRACE("preset " + std::to_string(n.preset) + " key " + std::to_string(n.key));
        FluidNote note;
        note.preset = n.preset;
        note.key = n.key;
        note.seconds = 0.6;
        const FluidRender original = renderWithFluid(kGeneralMidiBank, note);
        const FluidRender ours = renderWithFluid(rebuilt, note);
        ASSERT_TRUE(original.loaded && ours.loaded);
        // A quarter second in: past the attack of a plucked note.
        const size_t from = 11025, length = 8820;
        // Key 69 is 440 Hz and twelve keys make an octave, so key 60 is about 261.6 Hz.
        const double expected = 440.0 * std::pow(2.0, (n.key - 69) / 12.0);
        const double a = pitchOf(original.left, from, length), b = pitchOf(ours.left, from, length);
        // Within half a semitone: a sample's tuning finer than that has no place in a document.
        EXPECT_NEAR(1200 * std::log2(a / expected), 0, 50) << a;
        EXPECT_NEAR(1200 * std::log2(b / a), 0, 50) << a << " Hz against " << b << " Hz";
        const double la = rms(original.left, from, from + length), lb = rms(ours.left, from, from + length);
        // A silent original would make the ratios below meaningless. Their limit, a factor of 6
        // either way, is about 15.6 dB.
        ASSERT_GT(la, 1e-4);
        EXPECT_GT(lb / la, 1.0 / 6) << la << " against " << lb;
        EXPECT_LT(lb / la, 6.0) << la << " against " << lb;
    }
}
