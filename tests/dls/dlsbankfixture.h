#pragma once
// Builds small DLS banks from sine-wave library files in a private home folder, filling the
// creator the way the document window's DLS transfer does, and runs the writer on the test's
// thread (or on its own thread through the build start).
#include "core/folders.h"
#include "core/samplesettings.h"
#include "dls/dlsbuildobserver.h"
#include "dls/dlscreator.h"
#include "dls/dlsthreadmulti.h"
#include "support/fluidoracle.h"
#include "support/instpatchoracle.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace dlstest {

inline std::string readAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline uint32_t u32(const std::string& b, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uint8_t(b.at(at + size_t(i)));
    return v;
}
inline int32_t s32(const std::string& b, size_t at) { return int32_t(u32(b, at)); }
inline uint16_t u16(const std::string& b, size_t at) { return uint16_t(uint8_t(b.at(at)) | (uint8_t(b.at(at + 1)) << 8)); }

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

inline std::string le32(uint32_t v)
{
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// A canonical 44-byte-header WAV file holding a sine (or `extra` bytes of another chunk between
// the format and the data chunk, which the writers must refuse).
struct WavSpec {
    int rate = 44100;
    int channels = 1;
    int bits = 16;
    uint32_t dataBytes = 8820; // 4410 frames of 16-bit mono
    std::string dataId = "data";
    std::string chunkBeforeData; // a whole chunk (id, size, body) put before the data chunk
};

inline void writeWav(const std::filesystem::path& file, const WavSpec& spec = {})
{
    std::string data(spec.dataBytes, '\0');
    for (uint32_t i = 0; i + 1 < spec.dataBytes; i += 2) {
        const int16_t v = int16_t(12000 * std::sin(2 * M_PI * 440.0 * (i / 2) / spec.rate));
        data[i] = char(v & 0xFF);
        data[i + 1] = char((v >> 8) & 0xFF);
    }
    std::string fmt;
    fmt += std::string("\x01\x00", 2) + char(spec.channels) + '\0' + le32(uint32_t(spec.rate)) +
           le32(uint32_t(spec.rate * spec.channels * spec.bits / 8)) + char(spec.channels * spec.bits / 8) + '\0' +
           char(spec.bits) + '\0';
    std::string body = "WAVE" + std::string("fmt ") + le32(16) + fmt + spec.chunkBeforeData + spec.dataId +
                       le32(spec.dataBytes) + data;
    std::ofstream out(file, std::ios::binary);
    out << "RIFF" << le32(uint32_t(body.size())) << body;
}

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

// Records what a build reports; wait() blocks until it has finished.
class RecordingObserver : public DLSBuildObserver {
public:
    void buildProgress(int32_t value, const std::string& message) override
    {
        std::lock_guard lock(m_mutex);
        progress.emplace_back(value, message);
        if (onProgress)
            onProgress(value, message);
    }
    void buildFinished(Outcome o, const std::string& m, const std::filesystem::path& bank) override
    {
        std::lock_guard lock(m_mutex);
        outcome = o;
        message = m;
        file = bank;
        ++finishedCount;
        m_done.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return finishedCount > 0; });
    }

    std::vector<std::pair<int32_t, std::string>> progress;
    std::function<void(int32_t, const std::string&)> onProgress;
    Outcome outcome = Outcome::Failed;
    std::string message;
    std::filesystem::path file;
    int finishedCount = 0;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
};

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
    void SetUp() override
    {
        auto folder = fiLibraryFolder();
        ASSERT_TRUE(folder);
        library = *folder;
    }

    std::filesystem::path wav(const std::string& name, const WavSpec& spec = {})
    {
        writeWav(library / name, spec);
        return library / name;
    }

    // Runs the writer thread's body on this thread into build/test-artifacts/dls/<name>.
    std::shared_ptr<RecordingObserver> build(const std::shared_ptr<DLSCreator>& creator, const std::string& name)
    {
        const auto target = testsupport::artifactDir("dls") / name;
        std::filesystem::remove(target);
        std::ofstream(target).close(); // the build start's claim on the name
        creator->sf2file = target;
        creator->createdTarget = true;
        auto observer = std::make_shared<RecordingObserver>();
        auto thread = std::make_shared<DLSThreadMulti>(creator, observer);
        thread->Init(false);
        thread->Event_Run();
        return observer;
    }

    testsupport::ScopedXdgHome home;
    std::filesystem::path library;
};

}
