// The library preview player: what it sends to the sound output is the file's sound, it says
// when the sound is over, and without a sound output it stays silent.
#include "docwindowfixture.h"

#include "support/sinewav.h"

#include <QSignalSpy>

#include <cmath>
#include <fstream>

namespace docwindowtest {
namespace {

using PreviewPlayer = DocWindowFixture;

double rms(const std::vector<float>& stereo)
{
    double sum = 0;
    for (float v : stereo)
        sum += double(v) * v;
    return stereo.empty() ? 0 : std::sqrt(sum / double(stereo.size()));
}

TEST_F(PreviewPlayer, PlaysTheFilesSoundAndSaysWhenItIsOver)
{
    const auto file = library / "sine.wav";
    testsupport::writeSineWav(file, {.rate = 22050, .dataBytes = 4410}); // 2205 frames
    auto w = makeWindow();
    w->open();
    QSignalSpy stopped(w->PreviewPlayer, &LibraryPreviewPlayer::Stop);
    w->state.libraryPreviewing = true;
    ASSERT_TRUE(w->PreviewPlayer->play(file));
    ASSERT_TRUE(sound->pull);
    EXPECT_EQ(sound->rate, 22050);

    // A sine of amplitude 12000/32768 has an RMS of that over the square root of 2.
    std::vector<float> first(2 * 1000);
    EXPECT_TRUE(sound->pull(first.data(), 1000));
    EXPECT_NEAR(rms(first), 12000.0 / 32768.0 / std::sqrt(2.0), 0.01);
    EXPECT_FLOAT_EQ(first[200], first[201]); // mono goes to both channels

    std::vector<float> rest(2 * 2000);
    EXPECT_FALSE(sound->pull(rest.data(), 2000));
    EXPECT_FLOAT_EQ(rest.back(), 0.0f);
    ASSERT_TRUE(stopped.wait(1000));
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_FALSE(w->PreviewPlayer->isPlaying());
    EXPECT_FALSE(w->state.libraryPreviewing);
}

TEST_F(PreviewPlayer, StaysSilentWithoutSoundOutputOrSound)
{
    const auto file = library / "sine.wav";
    testsupport::writeSineWav(file);
    sound->available = false;
    auto w = makeWindow();
    EXPECT_FALSE(w->PreviewPlayer->play(file));
    EXPECT_FALSE(w->PreviewPlayer->isPlaying());

    sound->available = true;
    std::ofstream(library / "text.wav") << "not a wave file";
    EXPECT_FALSE(w->PreviewPlayer->play(library / "text.wav"));
    EXPECT_FALSE(w->PreviewPlayer->play(library / "missing.wav"));
    EXPECT_TRUE(LibraryPreviewPlayer::decode(library / "missing.wav", nullptr).empty());
}

TEST_F(PreviewPlayer, StoppingRaisesStopOnce)
{
    const auto file = library / "sine.wav";
    testsupport::writeSineWav(file);
    auto w = makeWindow();
    QSignalSpy stopped(w->PreviewPlayer, &LibraryPreviewPlayer::Stop);
    ASSERT_TRUE(w->PreviewPlayer->play(file));
    w->PreviewPlayer->stop();
    w->PreviewPlayer->stop();
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_FALSE(sound->pull);
}

}
}
