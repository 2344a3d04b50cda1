#pragma once
// The parameter holder of one SoundFont 2 bank: filled by its requester through the setters,
// then started once through one of its start routines. It writes the bank's head (RIFF header
// and INFO list) and owns the bank's output while a writer works on it.
//
// Every array is 1-based: element 0 is a placeholder no writer reads, each setter call appends,
// so after n calls the values sit at 1..n and ubound() is n. Arrays of one kind are parallel.
//
// Create it with std::make_shared: the writers keep it alive through shared_from_this().
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/bankbuildstart.h"
#include "engine/core/libraryfolder.h"
#include "engine/core/riffwriter.h"
#include "engine/core/samplesettings.h"
#include "engine/platform/windowhandle.h"

class SF2BankPlan;
class BankBuildObserver;
class SF2WriterEvents;
class SF2PreviewTarget;
class SoundFontThreadMulti;

class SF2Creator : public std::enable_shared_from_this<SF2Creator> {
public:
    // What the Build window passes to CreateASoundFont2FileWithThread.
    struct BuildRequest {
        int32_t destinationIndex = 0;          // the Build window's destination popup
        bool appendFileExtension = false;      // suggest "<bank name>.sf2" rather than the bare name
        BankBuildFrontEnd* frontEnd = nullptr; // the save dialog and the messages
        std::shared_ptr<BankBuildObserver> observer;
    };
    // How the start went; when Started, `thread` runs and the observer hears how it ends.
    struct BuildStart : BankBuildStart {
        std::shared_ptr<SoundFontThreadMulti> thread;
    };

    SF2Creator();

    template <class T>
    static int32_t ubound(const std::vector<T>& array)
    {
        return int32_t(array.size()) - 1;
    }

    // The bank's head, written through `out`.
    void FileBegin(RiffWriter& out);
    void CreateChunkBeginInfo(RiffWriter& out);
    // Completes the RIFF size; the last chunk of the bank is written.
    void FileEnd(RiffWriter& out);
    // Bytes FileBegin and CreateChunkBeginInfo write with the texts as they stand.
    uint64_t headBytes() const;
    // The INFO text rule: cut to 254 bytes, then one NUL if odd, two if even.
    static std::string padInfoText(std::string_view text);

    // Start routines.
    BuildStart CreateASoundFont2FileWithThread(const BuildRequest& request);
    void CreateASoundFontPreview(const std::filesystem::path& file);
    void CreateASoundFontInstPreview(const std::filesystem::path& file);

    // Creates `file` through a temporary file beside it, writes the head into it and keeps the
    // output in sf2binout. False when the file can't be created.
    bool beginBankFile(const std::filesystem::path& file);
    // Writes everything after the head from `plan` through sf2binout, completes the RIFF size
    // and moves the bank into place; records each sample's offsets and rate in sampleStartArray,
    // sampleEndArray and sampleSampleRate. Throws BuildFailure; on any failure sf2binout is
    // closed and the partial file removed before the exception leaves.
    // Preview banks (`durable` false) skip the flush to disk: they only live while the program runs.
    void writeBank(const SF2BankPlan& plan, SF2WriterEvents& events, const std::atomic<bool>* cancel,
                   bool durable = true);

    // Setters.
    void SetSoundFontBankName(const std::string& text);
    void SetSoundcard(const std::string& text);
    void SetInstrumentName(const std::string& text);
    void SetOriginalPitch(int32_t value);
    void SetSampleKbdRange(int32_t a, int32_t b);
    void SetSampleKbdRange2(int32_t a, int32_t b);
    void SetSampleKeyboardRange(int32_t low, int32_t high, int32_t base);
    void SetSampleSampleRate(int32_t value);
    void SetBlibFileArray(const std::string& name);
    void SetSampleLoop(int32_t value);
    void SetSampleReverb(int32_t value);
    void SetSampleChorus(int32_t value);
    void SetSampleAttackVolume(int32_t value);
    void SetSamplePan(int32_t value);
    void SetSampleDecayVolEnv(int32_t value);
    void SetSampleSustainVolEnv(int32_t value);
    void SetSampleReleaseVolEnv(int32_t value);
    void SetSampleFreqVibLFO(int32_t value);
    void SetSampleDelayVibLFO(int32_t value);
    void SetSampleVibLFOPitch(int32_t value);
    void SetPresetArray(const std::string& text);
    void SetPresetInstCountArray(int32_t value);
    void SetPresetIndexArray(int32_t value);
    void SetSampleLoopStart(double value);
    void SetSampleLoopEnd(double value);
    void SetSoundEngineer(const std::string& text);
    void SetSoundComment(const std::string& text);
    void SetBankAndPreset(int32_t bank, int32_t preset);
    void SetSampleVelocityBottom(int32_t value);
    void SetSampleVelocityTop(int32_t value);
    void SetSampleModEnvToPitchSlider(double value);
    void SetSampleModLFOType(int32_t value);
    void SetSampleHold(int32_t value);
    void SetSampleDelay(int32_t value);
    void SetSampleCoarseTune(int32_t value);
    void SetSampleFineTune(int32_t value);
    void SetSampleExclusive(int32_t value);
    void SetSampleVelocity(int32_t value);

    // The bank file and its output while a writer works on it (only that writer touches it).
    std::filesystem::path sf2file;
    std::unique_ptr<RiffWriter> sf2binout;
    int32_t pTotalLength = 0;
    int32_t pRIFFStart = 0;
    int32_t sf2chunklocation = 0, sf2ChunkEnd = 0, inst2length = 0;
    int32_t numChannels = 0;
    std::string wSoundcard;
    std::string wSoundFontBankName;
    std::string wPresetName; // 20 bytes once SetInstrumentName ran
    int32_t wPitchNumberBase = 60;
    int32_t sf2KbdStart = 0, sf2KbdEnd = 0, sf2KbdStart2 = 0, sf2KbdEnd2 = 0;
    std::string wSoundEngineer;
    std::string wSoundComment;
    SampleSettingsPtr currentSampleSettings;
    std::vector<SampleSettingsPtr> currentSamplesSettings{nullptr};
    // The document window that asked for a preview; it gets the finished bank.
    SF2PreviewTarget* caller = nullptr;

    std::vector<std::string> PresetNameArray{""};
    std::vector<int32_t> PresetInstcountArray{0};
    std::vector<int32_t> instrumentBank{0}, instrumentPreset{0};
    std::vector<int32_t> PresetInstIndexArray{0};
    std::vector<std::filesystem::path> blibFileArray{{}};
    // Library file names SetBlibFileArray could not find. A bank is never written while this
    // holds a name: the samples after it would take the wrong zones, rates and loops.
    std::vector<std::string> missingLibraryFiles;
    std::vector<int32_t> sampleSampleRate{0};
    std::vector<int32_t> sampleStartArray{0}, sampleEndArray{0};
    std::vector<double> sampleLoopStart{0.0}, sampleLoopEnd{0.0};
    std::vector<int32_t> sampleKbdStart{0}, sampleKbdEnd{0}, sampleKbdBase{0};
    std::vector<int32_t> sampleLoop{0}, sampleReverb{0}, sampleChorus{0}, sampleAttackVolume{0}, samplePan{0},
        sampleDecayVolEnv{0}, sampleSustainVolEnv{0}, sampleReleaseVolEnv{0}, sampleDelayVibLFO{0}, sampleFreqVibLFO{0},
        sampleVibLFOPitch{0}, sampleVelocityTop{0}, sampleVelocityBottom{0}, sampleModLFOType{0}, sampleDelay{0},
        sampleHold{0}, sampleCoarseTune{0}, sampleFineTune{0}, exclusive{0}, sampleVelocity{0};
    std::vector<double> modEnvToPitch{0.0};

    // The ISFT text, written with one NUL: 17 bytes padded with blanks so the chunk stays even.
    static constexpr const char* kISFT = "Zelvarachord     ";
    static constexpr uint32_t kISFTBytes = 18;

private:
    // The sample library, as the first SetBlibFileArray found it.
    std::optional<LibraryFolder> m_library;
};
