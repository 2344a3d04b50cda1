#pragma once
// Builds small DLS banks from sine-wave library files in a private home folder, filling the
// creator the way the document window's DLS transfer does, and runs the writer on the test's
// thread (or on its own thread through the build start).
#include "engine/core/buildfailure.h"
#include "engine/core/folders.h"
#include "engine/core/samplesettings.h"
#include "engine/dls/dlscreator.h"
#include "engine/dls/dlsthreadmulti.h"
#include "support/fluidoracle.h"
#include "support/instpatchoracle.h"
#include "support/recordingbuildobserver.h"
#include "support/samplelibrary.h"
#include "support/sinewav.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace dlstest {

using testsupport::le32;
using testsupport::readFile;

inline uint32_t u32(const std::string& b, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uint8_t(b.at(at + size_t(i)));
    return v;
}
inline int32_t s32(const std::string& b, size_t at)
{
    return int32_t(u32(b, at));
}
inline uint16_t u16(const std::string& b, size_t at)
{
    return uint16_t(uint8_t(b.at(at)) | (uint8_t(b.at(at + 1)) << 8));
}

// Offset of the n-th (0-based) occurrence of a four-character id.
inline size_t find(const std::string& bytes, const std::string& id, int nth = 0)
{
    size_t at = 0;
    for (int i = 0;; ++i) {
        at = bytes.find(id, i == 0 ? 0 : at + 1);
        if (at == std::string::npos || i == nth)
            return at;
    }
}

// Library files: a sine in a canonical WAV file, or one bent as a test needs.
using WavSpec = testsupport::SineWav;

struct Sample {
    std::string file;
    int low = 0, high = 127, base = 60;
    int loop = 0;
    double loopStart = 0, loopEnd = 0;
    std::function<void(SampleSettings&)> edit = nullptr; // further articulation values
};

struct Instrument {
    std::string name;
    int bank = 0, preset = 0;
    std::vector<int> samples; // 0-based sample numbers of its regions
};

// The instrument name as the document window hands it over: padded with blanks, cut to 19
// characters, plus a NUL.
inline std::string presetName(const std::string& name)
{
    std::string padded = (name + std::string(19, ' ')).substr(0, 19);
    return padded + '\0';
}

inline std::shared_ptr<DLSCreator> makeCreator(int level, const std::string& bankName,
                                               const std::vector<Instrument>& instruments,
                                               const std::vector<Sample>& samples)
{
    auto c = std::make_shared<DLSCreator>();
    c->SetSoundFontBankName(bankName);
    c->SetSoundcard("EMU8000");
    for (const auto& inst : instruments) {
        c->SetBankAndPreset(inst.bank, inst.preset);
        c->SetPresetArray(presetName(inst.name));
        c->SetPresetSampleCountArray(int32_t(inst.samples.size()));
        for (int s : inst.samples)
            c->SetPresetIndexArray(s);
    }
    for (const auto& s : samples) {
        auto r = std::make_shared<SampleSettings>();
        r->sampleName = s.file;
        r->keyboardLow = s.low;
        r->keyboardHigh = s.high;
        r->keyboardBase = s.base;
        r->loopEnabled = s.loop;
        r->loopStart = s.loopStart;
        r->loopEnd = s.loopEnd;
        if (s.edit)
            s.edit(*r);
        c->SetBlibFileArray(s.file);
        c->SetSampleKeyboardRange(r->keyboardLow, r->keyboardHigh, r->keyboardBase);
        c->SetSampleLoop(r->loopEnabled);
        c->SetSampleReverb(r->outputReverb);
        c->SetSampleChorus(r->outputChorus);
        c->SetSamplePan(r->outputPan);
        c->SetSampleDelay(int32_t(r->envVolumeDelay));
        c->SetSampleAttackVolume(int32_t(r->envVolumeAttack));
        c->SetSampleHold(int32_t(r->envVolumeHold));
        c->SetSampleDecayVolEnv(int32_t(r->envVolumeDecay));
        c->SetSampleSustainVolEnv(int32_t(r->envVolumeSustain));
        c->SetSampleReleaseVolEnv(int32_t(r->envVolumeRelease));
        c->SetSampleDelayVibLFO(int32_t(r->envVibLFODelay));
        c->SetSampleFreqVibLFO(int32_t(r->envVibLFOFrequencyDLS));
        c->SetSampleVibLFOPitch(int32_t(r->envVibLFOPitchRangeDLS));
        c->SetSampleLoopStart(r->loopStart);
        c->SetSampleLoopEnd(r->loopEnd);
        c->SetSampleExclusiveClass(r->exclusive);
        c->SetSampleVelocityRange(r->velocityRangeBottom, r->velocityRangeTop);
        c->SetLevel(level);
        c->currentSamplesSettings.push_back(r);
    }
    return c;
}

using RecordingObserver = testsupport::RecordingBuildObserver;

enum class Fluid { Load, Skip };

// The bank parses in libinstpatch with no error or warning and loads into FluidSynth (which reads
// DLS through libinstpatch) with none either. FluidSynth first offers every file to its own
// SoundFont loader, which logs "Not a SoundFont file" for any DLS bank, and it warns for every
// channel whose default program (bank 0 or the drum bank, program 0) the bank lacks; neither
// says anything about the bank itself.
inline void expectCleanLoad(const std::filesystem::path& bank, Fluid fluid = Fluid::Load)
{
    const auto parse = testsupport::parseWithInstpatch(bank);
    EXPECT_TRUE(parse.parsed) << bank;
    EXPECT_EQ(parse.fileType, "IpatchDLSFile");
    for (const auto& m : parse.messages)
        ADD_FAILURE() << "libinstpatch: " << m;
    if (fluid == Fluid::Skip)
        return;
    const auto load = testsupport::loadWithFluid(bank);
    EXPECT_TRUE(load.loaded) << bank;
    for (const auto& m : load.messages)
        if (m != "error: Not a SoundFont file" && m.find("No preset found on channel") == std::string::npos)
            ADD_FAILURE() << "fluidsynth: " << m;
}

class DlsBankTest : public ::testing::Test {
protected:
    std::filesystem::path wav(const std::string& name, const WavSpec& spec = {}) { return samples.addWav(name, spec); }

    // Lays the bank out as the build start does; the sentence that refuses it, or "" when it
    // can be built.
    static std::string refusal(DLSCreator& creator)
    {
        try {
            creator.PlanBuild();
            return {};
        } catch (const BuildFailure& failure) {
            return failure.what();
        }
    }

    // Lays the bank out, then runs the writer thread's body on this thread into
    // build/test-artifacts/dls/<name>.
    std::shared_ptr<RecordingObserver> build(const std::shared_ptr<DLSCreator>& creator, const std::string& name)
    {
        if (const std::string refused = refusal(*creator); !refused.empty())
            ADD_FAILURE() << "refused: " << refused;
        return run(creator, name);
    }

    // Runs the writer thread's body on this thread, over whatever the creator has planned.
    std::shared_ptr<RecordingObserver> run(const std::shared_ptr<DLSCreator>& creator, const std::string& name)
    {
        const auto target = testsupport::artifactDir("dls") / name;
        std::filesystem::remove(target);
        std::ofstream(target).close(); // the build start's claim on the name
        creator->sf2file = target;
        creator->createdTarget = target;
        auto observer = std::make_shared<RecordingObserver>();
        auto thread = std::make_shared<DLSThreadMulti>(creator, observer);
        thread->Init(false);
        thread->Event_Run();
        return observer;
    }

    testsupport::SampleLibrary samples;
    std::filesystem::path library = samples.path();
};

}
