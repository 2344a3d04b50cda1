/*
 * Gives audition tests a synthesizer that renders into memory, a sample library, and a way to
 * build one-sample banks. A test typically adds a WAV, turns it into a bank with previewBank(),
 * plays it on the synth, and pulls the result with render() into a Sound, whose level and
 * frequency can then be measured. Banks go into a directory of the test's own, emptied before each
 * run, so a leftover file cannot pass for a new one.
 */
#pragma once
// An offline synthesizer, a private home with a sample library holding sine WAV files, and the
// one-sample preview banks the sample editor would have written, under build/test-artifacts.
#include "engine/core/folders.h"
#include "engine/core/samplesettings.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/previewsynth.h"
#include "engine/platform/services.h"
#include "engine/soundfont/sf2creator.h"
#include "engine/soundfont/sf2previewtarget.h"
#include "gui/audition/canoteplayer.h"
#include "support/samplelibrary.h"
#include "support/sinewav.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace auditiontest {

namespace fs = std::filesystem;

// Stereo sound pulled from an engine without an output.
struct Sound {
    std::vector<float> left, right;
    // A `from` above 0 leaves out the start of the sound, such as an attack. At or past the end
    // the result is 0, which also keeps the unsigned subtraction from wrapping and the division
    // from hitting zero.
    double rms(const std::vector<float>& s, size_t from = 0) const
    {
        double sum = 0;
        for (size_t i = from; i < s.size(); ++i)
            sum += double(s[i]) * s[i];
        return s.size() > from ? std::sqrt(sum / double(s.size() - from)) : 0.0;
    }
    // The two sides are added, not averaged: an RMS of 0.2 on each gives 0.4.
    double level() const { return rms(left) + rms(right); }
    // The frequency of a steady tone from its rising zero crossings.
    double frequency(double rate) const
    {
        int crossings = 0;
        size_t first = 0, last = 0;
        for (size_t i = 1; i < left.size(); ++i)
            if (left[i - 1] < 0 && left[i] >= 0) {
                if (crossings == 0)
                    first = i;
                last = i;
                ++crossings;
            }
        // N crossings enclose N - 1 periods. Crossings at frames 100, 200 and 300 at a rate of
        // 44100 give 2 * 44100 / 200 = 441 Hz. Fewer than two give 0, as there is no full period
        // to measure. Only the left side is looked at.
        return crossings > 1 ? (crossings - 1) * rate / double(last - first) : 0.0;
    }
};

inline Sound render(platform::PreviewSynth& synth, double seconds)
{
    Sound s;
    // A part of a frame is dropped, and both buffers must hold this many samples before the synth
    // writes to them.
    const int frames = int(seconds * synth.sampleRate());
    s.left.resize(size_t(frames));
    s.right.resize(size_t(frames));
    synth.render(s.left.data(), s.right.data(), frames);
    return s;
}

// Takes the one-sample bank the writer hands over, as the document window would.
class BankCatcher final : public SF2PreviewTarget {
public:
    void UnloadTheInstPlayer() override {}
    // Both load calls store the path in the same place, so it does not matter which one the writer
    // uses.
    void LoadThePlayer(const std::string&, const std::string&, const fs::path& file) override { bank = file; }
    void LoadTheInstPlayer(const std::string&, const std::string&, const fs::path& file) override { bank = file; }
    fs::path bank;
};

class AuditionTest : public ::testing::Test {
protected:
    AuditionTest() : services(platform::Services{.alertPresenter = alerts})
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name together keep tests from sharing a directory.
        output = testsupport::artifactDir("audition") / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(output);
        fs::create_directories(output);
    }

    fs::path addWav(const std::string& name, size_t frames, double hz = 441.0)
    {
        return samples.addWav(name, frames, hz);
    }

    static SampleSettingsPtr settings(int low = 60, int high = 72, int base = 60)
    {
        auto s = std::make_shared<SampleSettings>();
        s->keyboardLow = low;
        s->keyboardHigh = high;
        s->keyboardBase = base;
        return s;
    }

    // The one-sample preview bank of `wav` with `record`'s articulation.
    fs::path previewBank(const std::string& wav, SampleSettingsPtr record, const std::string& name = "bank.sf2")
    {
        auto creator = std::make_shared<SF2Creator>();
        creator->currentSampleSettings = std::move(record);
        creator->SetSoundFontBankName("MySynth1");
        creator->SetSoundcard("EMU8000");
        creator->SetInstrumentName("MyInst");
        creator->SetBlibFileArray(wav);
        BankCatcher catcher;
        // A plain pointer to a local, so the catcher has to outlive the call that writes the bank.
        // The path is read straight after that call, which means it must be handed over before the
        // call returns.
        creator->caller = &catcher;
        creator->CreateASoundFontPreview(output / name);
        EXPECT_EQ(catcher.bank, output / name);
        return catcher.bank;
    }

    testsupport::SampleLibrary samples;
    // Declared before services, whose initializer in the constructor copies this pointer; members
    // are built in declaration order.
    std::shared_ptr<platform::FakeAlertPresenter> alerts = std::make_shared<platform::FakeAlertPresenter>();
    platform::ScopedServices services;
    platform::PreviewSynth synth{platform::PreviewSynth::Options{.audioOutput = false}};
    // Initialized from samples, so it must stay below it.
    fs::path library = samples.path();
    fs::path output;
};

}
