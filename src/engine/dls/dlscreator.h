#pragma once
// Everything one DLS bank build needs: the bank texts, the level, one entry per instrument, per
// region and per sample, and the chunk writers that turn them into a DLS Level 1 or Level 2 file.
//
// Arrays are 1-based: each starts with one element at index 0 that no writer reads, and every
// setter appends, so the n-th value has index n and size() - 1 is the count.
// dlsSamplePitchBendRange alone starts empty.
//
// The document window fills a creator on the GUI thread; CreateADLSFileWithThread then copies
// the sample records, and from then on only the writer thread touches the creator.
#include "engine/core/bankbuildstart.h"
#include "engine/core/libraryfolder.h"
#include "engine/core/sampledatacopier.h"
#include "engine/core/samplesettings.h"
#include "engine/dls/dlsbankplan.h"
#include "engine/platform/windowhandle.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class RiffWriter;
class DLSBankWriter;
class DLSThreadMulti;
class BankBuildObserver;
class DLSSaveRequest;

class DLSCreator : public std::enable_shared_from_this<DLSCreator> {
public:
    DLSCreator();
    ~DLSCreator();
    DLSCreator(const DLSCreator&) = delete;
    DLSCreator& operator=(const DLSCreator&) = delete;

    // --- the bank file ---
    std::filesystem::path dlsfileoutput; // empty: not set
    int32_t pRIFFLengthposition = 0;
    int32_t pINSTCount = 0;

    // --- texts ---
    std::string wSoundFontBankName;
    std::string wSoundcard;
    std::string wPresetName;
    int32_t wPitchNumberBase = 0;

    // --- per instrument ---
    std::vector<std::string> PresetNameArray{std::string()};
    std::vector<int32_t> PresetSampleCountArray{0};
    std::vector<int32_t> bank{0};
    std::vector<int32_t> preset{0};
    // --- per region: the 0-based sample of each region ---
    std::vector<int32_t> PresetInstIndexArray{0};

    // --- per sample ---
    std::vector<std::filesystem::path> blibFileArray{std::filesystem::path()};
    std::vector<int32_t> sampleKbdStart{0}, sampleKbdEnd{0}, sampleKbdBase{0};
    std::vector<int32_t> sampleLoop{0};
    std::vector<int32_t> sampleReverb{0}, sampleChorus{0};
    std::vector<int32_t> sampleAttackVolume{0};
    std::vector<int32_t> samplePan{0};
    std::vector<int32_t> sampleDecayVolEnv{0}, sampleSustainVolEnv{0}, sampleReleaseVolEnv{0};
    std::vector<int32_t> sampleDelayVibLFO{0}, sampleFreqVibLFO{0}, sampleVibLFOPitch{0};
    std::vector<int32_t> sampleSampleRate{0};
    std::vector<double> sampleLoopStart{0};
    std::vector<int32_t> sampleLoopEnd{0};
    std::vector<double> dlsSamplePitchBendRange; // 0-based
    std::vector<int32_t> sampleVelocityMin{0}, sampleVelocityMax{0};
    std::vector<int32_t> sampleDelay{0}, sampleHold{0};
    std::vector<int32_t> sampleModLFOType{0}, sampleCoarseTune{0}, sampleFineTune{0};
    std::vector<int32_t> sampleExclusiveClass{0};
    // Appended directly by the caller (there is no setter). A build works on copies of these
    // records taken when it starts, so the document may change while the bank is written.
    std::vector<SampleSettingsPtr> currentSamplesSettings{SampleSettingsPtr()};

    int32_t level = 2;

    // --- build state ---
    std::filesystem::path sf2file;         // the file chosen in the save dialog
    std::unique_ptr<RiffWriter> sf2binout; // the bank stream while the writer thread runs
    int32_t numChannels = 0;
    int32_t wavNumOfChannels = 0;
    int32_t thisSampleRate = 0;
    int32_t absDataStart = 0;
    int32_t sampleDLSOffsetStart = 0;
    std::vector<int32_t> dlsSampleStartArray{0};
    std::vector<int32_t> sampleEndArray{0};
    std::vector<int32_t> sampleLoopOffsetStart{0};
    std::vector<int32_t> sampleLoopOffsetStartB{0};
    std::vector<int32_t> whichindices{0};
    // The writer thread while a build runs (it holds the creator, not the other way round).
    DLSThreadMulti* dlsmulti = nullptr;

    std::string wSoundEngineer, wSoundComment;
    platform::WindowHandle parent; // the document window being built; never read here

    // --- setters ---
    void SetSoundFontBankName(const std::string& name);
    void SetSoundcard(const std::string& text);
    void SetSoundEngineer(const std::string& text);
    void SetSoundComment(const std::string& text);
    void SetInstrumentName(const std::string& name);
    void SetOriginalPitch(int32_t pitch);
    void SetLevel(int32_t value);
    void SetParent(platform::WindowHandle window);

    void SetPresetArray(const std::string& name);
    void SetPresetSampleCountArray(int32_t count);
    void SetBankAndPreset(int32_t bankNumber, int32_t presetNumber);
    void SetPresetIndexArray(int32_t sampleIndex);
    void SetBlibFileArray(const std::string& fileName);
    void SetSampleKeyboardRange(int32_t low, int32_t high, int32_t base);
    void SetSampleLoop(int32_t value);
    void SetSampleReverb(int32_t value);
    void SetSampleChorus(int32_t value);
    void SetSamplePan(int32_t value);
    void SetSampleDelay(int32_t value);
    void SetSampleAttackVolume(int32_t value);
    void SetSampleHold(int32_t value);
    void SetSampleDecayVolEnv(int32_t value);
    void SetSampleSustainVolEnv(int32_t value);
    void SetSampleReleaseVolEnv(int32_t value);
    void SetSampleDelayVibLFO(int32_t value);
    void SetSampleFreqVibLFO(int32_t value);
    void SetSampleVibLFOPitch(int32_t value);
    void SetSampleLoopStart(double value);
    void SetSampleLoopEnd(double value);
    void setSampleModLFOType(int32_t value);
    void SetSampleCoarseTune(int32_t value);
    void SetSampleFineTune(int32_t value);
    void SetSampleExclusiveClass(int32_t value);
    void SetSampleVelocityRange(int32_t bottom, int32_t top);
    void SetSampleSampleRate(int32_t value);
    void SetSamplePitchBendRange(int32_t semitones);
    void GetSampleIndex(int32_t, int32_t) {}

    // --- the build ---
    struct BuildStart : BankBuildStart {
        std::shared_ptr<DLSThreadMulti> thread; // set when Started: the Build window keeps it
    };
    // On the GUI thread: lays the bank out (PlanBuild) and refuses it when it can't be built
    // (the Stop alert shown, Refused); asks for the bank file in the chosen destination
    // (DialogCancelled when none), claims it (FileInUse, with its message box, when it can't)
    // and starts the writer thread over copies of the sample records (Started).
    BuildStart CreateADLSFileWithThread(const DLSSaveRequest& request, std::shared_ptr<BankBuildObserver> observer);
    // The empty file the build start made as its claim on the chosen name: sf2file, or the end
    // of its chain of links. Empty when a file stood there already.
    std::filesystem::path createdTarget;
    // The finished bank is flushed to disk before it takes the target's place. Only the
    // benchmarks turn this off, to time the writer without the disk's own delay.
    bool flushToDisk = true;

    // On the asking thread, before any writer runs: checks that the lists agree, probes every
    // library file and lays the whole bank out. Throws BuildFailure (Plan or LibraryFile)
    // with a sentence naming what stops the bank; the writers then only write what it planned.
    void PlanBuild();
    bool planned() const { return m_plan.has_value(); }
    const DLSBankPlan& plan() const { return *m_plan; }
    // Samples whose loop the plan had to correct (BankSampleCheck), one sentence each, in
    // sample order.
    const std::vector<std::string>& loopCorrections() const { return m_corrections; }
    // What a completed build tells the Build window: "Complete!", then the corrected samples.
    std::string completionMessage() const;
    // Lists the corrected samples in the session log (nothing when there are none).
    void logCorrections() const;

    // --- chunk writers, in file order. Each does nothing while dlsfileoutput is empty. They
    // write the plan to one stream (sf2binout) that ChunkCreateRIFF opens on a temporary file
    // beside dlsfileoutput and FileEnd commits in its place; a failure (library file changed,
    // write error, cancel) throws BuildFailure, and dropping the stream discards the
    // temporary file.
    void ChunkCreateRIFF();
    void ChunkCreateLINS();
    void ChunkCreatePTBL();
    void ChunkCreateWVPL();
    void ChunkCreateINFO();
    void FileEnd();
    // The frame without the INFO list, on the calling thread; the build never uses it.
    void CreateDLS();

    // --- articulations of region k (1-based over all instruments) ---
    dls::ConnectionList level2Articulation(int32_t k) const;
    dls::ConnectionList level1DrumArticulation(int32_t k) const;
    dls::ConnectionList level1MelodicArticulation(int32_t k) const;
    // The same written as a chunk body (after the chunk's size field).
    void AddDLS2Articulations(RiffWriter& out, int32_t k);
    void AddDLS1DrumArticulations(RiffWriter& out, int32_t k);
    void AddDLS1MelodicArticulations(RiffWriter& out, int32_t k);
    int32_t GetPan(int32_t pan) const;

    // Probes a library file (rate and channels into thisSampleRate and wavNumOfChannels when
    // its format chunk could be read).
    SampleDataCopier::Probe DoTheWaveShuffle(const std::filesystem::path& file);

    // The value of the first connection of every "art2" body: it has no source and no
    // destination, so it only marks the bank as ours ("Zelv").
    static constexpr int32_t kArticulationMark = 0x766C655A;
    // ISFT text of every bank, written with its terminating NUL.
    static constexpr const char* kSoftwareName = DLSBankPlan::kSoftwareName;

    // Checks what the writers rely on (parallel arrays, region samples inside the sample
    // arrays, one library file per sample); throws BuildFailure naming the first breach.
    void checkBuildParameters() const;
    // Throws BuildFailure when the build was cancelled.
    void checkCanceled() const;

private:
    const SampleSettings& regionSettings(int32_t k, int32_t* sample) const;
    DLSBankPlan::Wave planWave(int32_t i);
    DLSBankPlan::Region planRegion(int32_t i, int32_t k) const;
    // The high word of a pan connection's scale: GetPan's step, signed, in steps of 100.
    int32_t panScale(int32_t pan) const;
    void reportProgress(int32_t value, const std::string& message);
    DLSBankWriter& writer();

    std::optional<DLSBankPlan> m_plan;
    std::optional<LibraryFolder> m_library; // resolved by the first library file of a bank
    // The loop each sample is written with (0-based), as BankSampleCheck settled it.
    std::vector<std::optional<dls::WaveLoop>> m_loops;
    std::vector<std::string> m_corrections;
    std::unique_ptr<DLSBankWriter> m_writer;
};
