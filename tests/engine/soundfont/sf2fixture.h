#pragma once
// Shared set-up of the SoundFont writer tests: a private home with a sample library, fake alert
// presenter and save dialog, library WAV files holding a sine, and recording stand-ins for the
// Build window and the document window's players.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/folders.h"
#include "engine/core/samplesettings.h"
#include "engine/platform/alertpresenter.h"
#include "engine/platform/filechooser.h"
#include "engine/platform/services.h"
#include "engine/soundfont/sf2creator.h"
#include "engine/soundfont/sf2previewtarget.h"
#include "engine/soundfont/soundfontthreadmulti.h"
#include "support/chooserfrontend.h"
#include "support/fluidoracle.h"
#include "support/instpatchoracle.h"
#include "support/recordingbuildobserver.h"
#include "support/riffbytes.h"
#include "support/samplelibrary.h"
#include "support/sinewav.h"
#include "support/testpaths.h"

namespace sf2test {

namespace fs = std::filesystem;

using testsupport::sinePcm;
using RecordingObserver = testsupport::RecordingBuildObserver;

// Every bank a test builds must satisfy both independent readers: libinstpatch without a single
// message, FluidSynth with none but that the bank has no drum kit for channel 10.
inline void expectReadersAccept(const fs::path& bank)
{
    const auto fluid = testsupport::loadWithFluid(bank);
    EXPECT_TRUE(fluid.loaded);
    for (const auto& m : fluid.messages)
        EXPECT_NE(m.find("No preset found on channel 9"), std::string::npos) << m;
    const auto ipatch = testsupport::parseWithInstpatch(bank);
    EXPECT_TRUE(ipatch.parsed);
    EXPECT_EQ(ipatch.objectType, "IpatchSF2");
    for (const auto& m : ipatch.messages)
        ADD_FAILURE() << "libinstpatch: " << m;
}

inline double noteRms(const fs::path& bank, int preset, int key)
{
    testsupport::FluidNote note;
    note.preset = preset;
    note.key = key;
    note.seconds = 0.3;
    const auto r = testsupport::renderWithFluid(bank, note);
    EXPECT_TRUE(r.loaded);
    return testsupport::rms(r.left);
}

class RecordingTarget final : public SF2PreviewTarget {
public:
    struct Call {
        std::string what, bankName, instrumentName;
        fs::path file;
    };
    void UnloadTheInstPlayer() override { calls.push_back({"UnloadTheInstPlayer", {}, {}, {}}); }
    void LoadThePlayer(const std::string& bank, const std::string& inst, const fs::path& file) override
    {
        calls.push_back({"LoadThePlayer", bank, inst, file});
    }
    void LoadTheInstPlayer(const std::string& bank, const std::string& inst, const fs::path& file) override
    {
        calls.push_back({"LoadTheInstPlayer", bank, inst, file});
    }
    std::vector<Call> calls;
};

class Sf2Test : public ::testing::Test {
public:
    static platform::Services servicesWith(std::shared_ptr<platform::AlertPresenter> alerts)
    {
        platform::Services s;
        s.alertPresenter = std::move(alerts);
        return s;
    }

    Sf2Test() : alerts(std::make_shared<platform::FakeAlertPresenter>()), services(servicesWith(alerts))
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        output = testsupport::artifactDir("sf2") / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(output);
        fs::create_directories(output);
    }

    ~Sf2Test() override
    {
        std::error_code ec;
        fs::remove(output, ec); // only when the test left no bank there
    }

    // A canonical library WAV file of `frames` sine frames; returns its path.
    fs::path addWav(const std::string& name, size_t frames, double hz = 440.0, uint32_t rate = 44100)
    {
        return samples.addWav(name, frames, hz, rate);
    }
    fs::path addRawWav(const std::string& name, const std::string& bytes) { return samples.addRawWav(name, bytes); }

    static SampleSettingsPtr settings(int low = 60, int high = 72, int base = 60)
    {
        auto s = std::make_shared<SampleSettings>();
        s->keyboardLow = low;
        s->keyboardHigh = high;
        s->keyboardBase = base;
        return s;
    }

    // A creator filled as the document window's build transfer fills it.
    std::shared_ptr<SF2Creator> buildCreator(const std::string& bankName = "Bank1")
    {
        auto c = std::make_shared<SF2Creator>();
        c->SetSoundFontBankName(bankName);
        c->SetSoundEngineer("");
        c->SetSoundComment("");
        c->SetSoundcard("EMU8000");
        return c;
    }
    // The instrument name as the requesters store it: blanks to 19 bytes, then a NUL.
    static std::string storedName(const std::string& name)
    {
        std::string s = (name + std::string(25, ' ')).substr(0, 19);
        s.push_back('\0');
        return s;
    }
    static void addInstrument(SF2Creator& c, const std::string& name, int bank, int preset,
                              const std::vector<int>& sampleIndices)
    {
        c.SetBankAndPreset(bank, preset);
        c.SetPresetArray(storedName(name));
        c.SetPresetInstCountArray(int32_t(sampleIndices.size()));
        for (int i : sampleIndices)
            c.SetPresetIndexArray(i);
    }
    static void addSample(SF2Creator& c, const std::string& file, SampleSettingsPtr s)
    {
        c.SetBlibFileArray(file);
        c.currentSamplesSettings.push_back(std::move(s));
    }

    // Starts a build into out/<fileName> and waits for its end.
    SF2Creator::BuildStart build(SF2Creator& c, RecordingObserver& observer, const std::string& fileName)
    {
        chooser.answers.push_back(output / fileName);
        SF2Creator::BuildRequest request;
        testsupport::ChooserFrontEnd frontEnd(chooser);
        request.frontEnd = &frontEnd;
        request.observer = std::shared_ptr<BankBuildObserver>(&observer, [](BankBuildObserver*) {});
        auto start = c.CreateASoundFont2FileWithThread(request);
        if (start.thread) {
            EXPECT_TRUE(observer.waitFinished());
            start.thread->wait();
        }
        return start;
    }

    // Files left in the output folder (partial or temporary files included).
    std::vector<std::string> outputFiles() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(output))
            names.push_back(e.path().filename().string());
        return names;
    }

    testsupport::SampleLibrary samples;
    std::shared_ptr<platform::FakeAlertPresenter> alerts;
    platform::ScopedServices services;
    platform::FakeFileChooser chooser;
    fs::path library = samples.path();
    fs::path output;
};

}
