// The preview synthesizer's sound slots, rendered offline: a sound plays from its start at the
// engine's rate, a new one replaces it, slots run out, and what can't be played is refused.
#include "engine/platform/previewsynth.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using platform::PreviewSynth;

std::shared_ptr<const std::vector<float>> constant(size_t frames, float left, float right)
{
    auto s = std::make_shared<std::vector<float>>();
    for (size_t i = 0; i < frames; ++i) {
        s->push_back(left);
        s->push_back(right);
    }
    return s;
}

class SoundSlots : public ::testing::Test {
protected:
    std::vector<float> render(int frames)
    {
        left.assign(size_t(frames), 0.0f);
        right.assign(size_t(frames), 0.0f);
        synth.render(left.data(), right.data(), frames);
        return left;
    }
    PreviewSynth synth{PreviewSynth::Options{.audioOutput = false, .sampleRate = 44100.0}};
    std::vector<float> left, right;
};

TEST_F(SoundSlots, PlaysEachChannelResampledToTheEnginesRateThenEnds)
{
    const int slot = synth.openSound();
    ASSERT_GE(slot, 0);
    // 100 frames at half the engine's rate last 200 engine frames.
    ASSERT_TRUE(synth.playSound(slot, constant(100, 0.5f, -0.25f), 22050.0));
    render(150);
    EXPECT_FLOAT_EQ(left[0], 0.5f);
    EXPECT_FLOAT_EQ(right[149], -0.25f);
    EXPECT_TRUE(synth.soundPlaying(slot));
    render(100);
    EXPECT_FLOAT_EQ(left[49], 0.5f);
    EXPECT_FLOAT_EQ(left[50], 0.0f);
    EXPECT_FALSE(synth.soundPlaying(slot));

    // A new sound starts from its own beginning in place of the last.
    ASSERT_TRUE(synth.playSound(slot, constant(1000, 0.1f, 0.1f), 44100.0));
    ASSERT_TRUE(synth.playSound(slot, constant(1000, 0.3f, 0.3f), 44100.0));
    render(10);
    EXPECT_FLOAT_EQ(left[0], 0.3f);
    synth.stopSound(slot);
    EXPECT_FALSE(synth.soundPlaying(slot));
    render(10);
    EXPECT_FLOAT_EQ(left[0], 0.0f);
}

TEST_F(SoundSlots, RefusesWhatItCannotPlayAndRunsOutOfSlots)
{
    const int slot = synth.openSound();
    ASSERT_GE(slot, 0);
    EXPECT_FALSE(synth.playSound(slot, nullptr, 44100.0));
    EXPECT_FALSE(synth.playSound(slot, std::make_shared<const std::vector<float>>(), 44100.0));
    EXPECT_FALSE(synth.playSound(slot, constant(10, 1, 1), 0.0));
    EXPECT_FALSE(synth.playSound(slot, constant(10, 1, 1), -44100.0));
    EXPECT_FALSE(synth.playSound(-1, constant(10, 1, 1), 44100.0));
    EXPECT_FALSE(synth.playSound(1000, constant(10, 1, 1), 44100.0));

    std::vector<int> taken{slot};
    for (int s = synth.openSound(); s >= 0; s = synth.openSound())
        taken.push_back(s);
    EXPECT_GE(taken.size(), 4u);
    // A slot given back is not played into, and is handed out again.
    synth.closeSound(taken.back());
    EXPECT_FALSE(synth.playSound(taken.back(), constant(10, 1, 1), 44100.0));
    EXPECT_EQ(synth.openSound(), taken.back());
}

}
