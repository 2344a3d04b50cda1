// The library preview player plays through the program's preview synthesizer: what the engine
// renders is the file's sound at the engine's rate, the player says when the sound is over, and
// without a synthesizer it stays silent.
#include "docwindowfixture.h"

#include "support/sinewav.h"

#include <QSignalSpy>

#include <cmath>
#include <fstream>

namespace docwindowtest {
namespace {

using PreviewPlayer = DocWindowFixture;

struct Rendered {
    std::vector<float> left, right;
};

Rendered render(platform::PreviewSynth& synth, int frames)
{
    Rendered r{std::vector<float>(size_t(frames)), std::vector<float>(size_t(frames))};
    synth.render(r.left.data(), r.right.data(), frames);
    return r;
}

double rms(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX)
{
    to = std::min(to, s.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

// The frequency of a steady tone from its rising zero crossings.
double frequency(const std::vector<float>& s, double rate)
{
    int crossings = 0;
    size_t first = 0, last = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) {
            first = crossings == 0 ? i : first;
            last = i;
            ++crossings;
        }
    return crossings > 1 ? (crossings - 1) * rate / double(last - first) : 0.0;
}

TEST_F(PreviewPlayer, PlaysTheFilesSoundAtTheEnginesRateAndSaysWhenItIsOver)
{
    // 0.1 s of a 441 Hz sine recorded at 22050 Hz; the engine runs at 44100 Hz.
    const auto file = library / "sine.wav";
    testsupport::writeSineWav(file, {.rate = 22050, .dataBytes = 4410, .hz = 441.0});
    auto w = makeWindow();
    w->open();
    QSignalSpy stopped(w->PreviewPlayer, &LibraryPreviewPlayer::Stop);
    w->state.libraryPreviewing = true;
    ASSERT_TRUE(w->PreviewPlayer->play(file));

    // A sine of amplitude 12000/32768 has an RMS of that over the square root of 2.
    const Rendered first = render(synth, 4000);
    EXPECT_NEAR(rms(first.left), 12000.0 / 32768.0 / std::sqrt(2.0), 0.01);
    EXPECT_FLOAT_EQ(first.left[1234], first.right[1234]); // mono goes to both channels
    EXPECT_NEAR(frequency(first.left, synth.sampleRate()), 441.0, 3.0);
    EXPECT_TRUE(stopped.isEmpty());

    // The sound lasts 4410 frames at the engine's rate; after them the engine is silent.
    const Rendered rest = render(synth, 2000);
    EXPECT_GT(rms(rest.left, 0, 300), 0.1);
    EXPECT_EQ(rms(rest.left, 500), 0.0);
    ASSERT_TRUE(stopped.wait(1000));
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_FALSE(w->PreviewPlayer->isPlaying());
    EXPECT_FALSE(w->state.libraryPreviewing);
}

TEST_F(PreviewPlayer, StaysSilentWithoutSynthesizerOrSound)
{
    const auto file = library / "sine.wav";
    testsupport::writeSineWav(file);
    LibraryPreviewPlayer none([] { return nullptr; });
    EXPECT_FALSE(none.play(file));
    EXPECT_FALSE(none.isPlaying());

    auto w = makeWindow();
    std::ofstream(library / "text.wav") << "not a wave file";
    EXPECT_FALSE(w->PreviewPlayer->play(library / "text.wav"));
    EXPECT_FALSE(w->PreviewPlayer->play(library / "missing.wav"));
    EXPECT_TRUE(LibraryPreviewPlayer::decode(library / "missing.wav", nullptr).empty());
    EXPECT_EQ(rms(render(synth, 2000).left), 0.0);
}

TEST_F(PreviewPlayer, StoppingSilencesAndRaisesStopOnceWhileAnotherWindowPlaysOn)
{
    const auto file = library / "sine.wav";
    testsupport::writeSineWav(file);
    auto w = makeWindow();
    auto other = makeWindow();
    QSignalSpy stopped(w->PreviewPlayer, &LibraryPreviewPlayer::Stop);
    ASSERT_TRUE(w->PreviewPlayer->play(file));
    ASSERT_TRUE(other->PreviewPlayer->play(file));
    // Both windows sound at once, through the one engine.
    const double both = rms(render(synth, 1000).left);
    EXPECT_NEAR(both, 2 * 12000.0 / 32768.0 / std::sqrt(2.0), 0.02);

    w->PreviewPlayer->stop();
    w->PreviewPlayer->stop();
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_NEAR(rms(render(synth, 1000).left), both / 2, 0.02);
    EXPECT_TRUE(other->PreviewPlayer->isPlaying());

    // A window that goes gives its slot back, silent.
    other.reset();
    EXPECT_EQ(rms(render(synth, 1000).left), 0.0);
}

}
}
