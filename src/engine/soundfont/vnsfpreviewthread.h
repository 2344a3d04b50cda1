#pragma once
// The one-sample preview writer: a bank with one preset, one instrument and one zone carrying the
// sample editor's current settings, written on the caller's thread and handed to the sample
// editor's player of the window that asked for it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/samplesettings.h"
#include "engine/soundfont/sf2bankplan.h"
#include "engine/soundfont/sf2writerevents.h"

class SF2Creator;

class VNSFPreviewThread : public SF2WriterEvents {
public:
    void Init(bool playPreview);
    // Closes the bank stream and hands the bank to the requesting window's sample player.
    void ShutDown();
    void UpdateProgress(int32_t value, const std::string& message);
    // The position of the library file's data chunk header (36 for a canonical file); -1 when its
    // format chunk can't be read. Shows nothing.
    int32_t DoTheWaveShuffle(const std::filesystem::path& file);
    // Writes the bank after its head (the creator's output) and hands it over.
    void BuildSampleEditorPreview();

    // How laying the bank out went: ok, or no bank is to be written, with the Stop alerts (in
    // order) the one asking is to show. No alert and not ok: the creator holds no library file
    // at all, which has nothing to say.
    struct PlanResult {
        bool ok = false;
        std::vector<std::string> alerts;
        explicit operator bool() const { return ok; }
    };
    // Lays the bank out from the creator; not ok when the library file is missing or not as
    // expected. Throws NilObjectException without settings.
    PlanResult preparePlan();

    std::shared_ptr<SF2Creator> sf2;
    int32_t max = 0;
    bool canceled = false;
    bool killme = false;
    int32_t currentvalue = 0;
    std::string currentmsg;
    int32_t thisSampleRate = 0;
    int32_t wavNumOfChannels = 0;
    int32_t wavBitsPerSample = 0;
    bool PlayPreview = false;
    SampleSettingsPtr currentSampleSettings;
    SF2BankPlan plan;

    static constexpr const char* kInstrumentName = "Super Cool Inst    ";
    static constexpr const char* kPlayerInstrumentName = "MyInst";

protected:
    void report(int32_t value, const std::string& message) override { UpdateProgress(value, message); }
    // This writer reports only "Closing file...", "Closing Samples #", the first six articulation
    // steps and the sample header.
    void sampleDataBegun() override {}
    void sampleBegun(int32_t, int32_t) override {}
    void thousandthBlock(int32_t) override {}
    void hydraStep(HydraStep step) override;
    void zoneBegun(int32_t, int32_t, int32_t) override {}

private:
    // The probe, and the alerts a probe that failed calls for.
    SampleDataCopier::Probe probeLibraryFile(const std::filesystem::path& file, std::vector<std::string>* alerts);
};
