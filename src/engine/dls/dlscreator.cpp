/*
 * Collects the contents of a bank through setters, lays them out as a DLSBankPlan and has a
 * DLSBankWriter write it. The setters fill parallel lists whose entries count from 1, with entry 0
 * as a filler, and the lists must stay in step. PlanBuild checks them, probes the library files
 * and stores the plan before any output is opened. The ChunkCreate methods then write in file
 * order, and FileEnd commits the result. Failures leave as exceptions, mostly BuildFailure.
 */
#include "engine/dls/dlscreator.h"

#include "engine/core/alerts.h"
#include "engine/core/banksamplecheck.h"
#include "engine/core/buildfailure.h"
#include "engine/core/checkedaccess.h"
#include "engine/core/exceptions.h"
#include "engine/core/libraryfolder.h"
#include "engine/core/numbertext.h"
#include "engine/core/riffwriter.h"
#include "engine/core/sampledatacopier.h"
#include "engine/core/vnglobals.h"
#include "engine/dls/dlsbankwriter.h"
#include "engine/dls/dlsthreadmulti.h"

#include <cstdio>
#include <limits>

namespace {

using namespace dls;

// A time with this value is not scaled; timeScale turns it into the lowest 32-bit number instead.
constexpr double kNoTime = -12000;

template <typename T>
const T& at(const std::vector<T>& array, int64_t index)
{
    return checkedAt(array, index);
}

// The highest index of a list, which is also its number of real entries because entry 0 is a
// filler. A list with only the filler gives 0 and an empty one gives -1.
int32_t upper(const auto& array)
{
    return int32_t(array.size()) - 1;
}

// Converts to 16.16 fixed point, the form of a connection's scale: 1.5 becomes 98304.
int32_t scaled(double value)
{
    return toInt32(value * 65536.0);
}

// The value tested and the value scaled are separate because Level 2 and drum articulations test
// the entry of a setter list but scale the number from the sample's settings. The two may differ,
// and only the tested one decides whether there is a time.
int32_t timeScale(double tested, double value)
{
    return tested == kNoTime ? std::numeric_limits<int32_t>::min() : scaled(value);
}

// Builds a connection without a control source, which none of the articulations below uses.
Connection connection(uint16_t source, uint16_t destination, uint16_t transform, int32_t scale)
{
    return {source, kSrcNone, destination, transform, scale};
}

// Puts the wave number, filled up to four digits, before the file name: wave 7 from kick.wav is
// named 0007kick.wav. A number above 9999 simply takes more digits, and the buffer has room for
// any 32-bit value.
std::string waveName(int32_t number, const std::string& fileName)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", number);
    return digits + fileName;
}

}

DLSCreator::DLSCreator() = default;
DLSCreator::~DLSCreator() = default;

// ---------------------------------------------------------------------------------------------
// Setters

void DLSCreator::SetSoundFontBankName(const std::string& name)
{
    VNLogAction("DLSCreator Method: SetSoundFontBankName");
    wSoundFontBankName = name;
}

void DLSCreator::SetSoundcard(const std::string& text)
{
    VNLogAction("DLSCreator Method: SetSoundcard");
    wSoundcard = text;
}

void DLSCreator::SetSoundEngineer(const std::string& text)
{
    VNLogAction("DLSCreator Method: SetSoundEngineer");
    wSoundEngineer = text;
}

void DLSCreator::SetSoundComment(const std::string& text)
{
    VNLogAction("DLSCreator Method: SetSoundComment");
    wSoundComment = text;
}

void DLSCreator::SetInstrumentName(const std::string& name)
{
    VNLogAction("DLSCreator Method: SetInstrumentName");
    // The stored name is 20 bytes long whatever comes in, and ends with a NUL. A name of 5 bytes
    // gets 15 NULs; one of 20 or more keeps its first 19 bytes.
    if (name.size() >= 20)
        wPresetName = name.substr(0, 19) + '\0';
    else
        wPresetName = name + std::string(20 - name.size(), '\0');
}

void DLSCreator::SetOriginalPitch(int32_t pitch)
{
    VNLogAction("DLSCreator Method: SetOriginalPitch");
    wPitchNumberBase = pitch;
}

void DLSCreator::SetLevel(int32_t value)
{
    level = value;
}
void DLSCreator::SetParent(platform::WindowHandle window)
{
    parent = window;
}

void DLSCreator::SetPresetArray(const std::string& name)
{
    VNLogAction("DLSCreator Method: SetPresetArray");
    // Starts an instrument. Its sample count and its bank and preset must be added once each as
    // well, or checkBuildParameters refuses the build.
    PresetNameArray.push_back(name);
}

void DLSCreator::SetPresetSampleCountArray(int32_t count)
{
    VNLogAction("DLSCreator Method: SetPresetSampleCountArray");
    PresetSampleCountArray.push_back(count);
}

void DLSCreator::SetBankAndPreset(int32_t bankNumber, int32_t presetNumber)
{
    VNLogAction("DLSCreator Method: SetBankAndPreset");
    bank.push_back(bankNumber);
    preset.push_back(presetNumber);
}

void DLSCreator::SetPresetIndexArray(int32_t sampleIndex)
{
    VNLogAction("DLSCreator Method: SetPresetIndexArray");
    // The sample number is zero-based, unlike the lists it points into; regionSettings adds the 1.
    // Regions must arrive grouped by instrument and in instrument order, since PlanBuild hands
    // them out by the sample counts alone.
    PresetInstIndexArray.push_back(sampleIndex);
}

void DLSCreator::SetBlibFileArray(const std::string& fileName)
{
    VNLogAction("DLSCreator Method: SetBlibFileArray");
    // Resolved once per bank: resolving checks (and may create) every folder on the way.
    if (!m_library)
        m_library = LibraryFolder::library();
    if (!m_library)
        throw NilObjectException("library folder");
    // A name that yields no file adds nothing here and raises no error. The list is then shorter
    // than the sample settings, and checkBuildParameters refuses the bank for it.
    if (auto file = m_library->child(fileName))
        blibFileArray.push_back(*file);
}

void DLSCreator::SetSampleKeyboardRange(int32_t low, int32_t high, int32_t base)
{
    VNLogAction("DLSCreator Method: SetSampleKeyboardRange");
    sampleKbdStart.push_back(low);
    sampleKbdEnd.push_back(high);
    sampleKbdBase.push_back(base);
}

// Each use defines one setter that logs its own name and appends one value, so a sample needs one
// call to each of them to keep the lists in step.
#define ZL_DLS_APPEND(Method, array)                                                                                   \
    void DLSCreator::Method(int32_t value)                                                                             \
    {                                                                                                                  \
        VNLogAction("DLSCreator Method: " #Method);                                                                    \
        array.push_back(value);                                                                                        \
    }
ZL_DLS_APPEND(SetSampleLoop, sampleLoop)
ZL_DLS_APPEND(SetSampleReverb, sampleReverb)
ZL_DLS_APPEND(SetSampleChorus, sampleChorus)
ZL_DLS_APPEND(SetSamplePan, samplePan)
ZL_DLS_APPEND(SetSampleAttackVolume, sampleAttackVolume)
ZL_DLS_APPEND(SetSampleDecayVolEnv, sampleDecayVolEnv)
ZL_DLS_APPEND(SetSampleSustainVolEnv, sampleSustainVolEnv)
ZL_DLS_APPEND(SetSampleReleaseVolEnv, sampleReleaseVolEnv)
ZL_DLS_APPEND(SetSampleDelayVibLFO, sampleDelayVibLFO)
ZL_DLS_APPEND(SetSampleFreqVibLFO, sampleFreqVibLFO)
ZL_DLS_APPEND(SetSampleVibLFOPitch, sampleVibLFOPitch)
ZL_DLS_APPEND(SetSampleExclusiveClass, sampleExclusiveClass)
#undef ZL_DLS_APPEND

// These record no action line.
void DLSCreator::SetSampleDelay(int32_t value)
{
    sampleDelay.push_back(value);
}
void DLSCreator::SetSampleHold(int32_t value)
{
    sampleHold.push_back(value);
}
void DLSCreator::setSampleModLFOType(int32_t value)
{
    sampleModLFOType.push_back(value);
}
void DLSCreator::SetSampleCoarseTune(int32_t value)
{
    sampleCoarseTune.push_back(value);
}
void DLSCreator::SetSampleFineTune(int32_t value)
{
    sampleFineTune.push_back(value);
}

void DLSCreator::SetSampleLoopStart(double value)
{
    VNLogAction("DLSCreator Method: SetSampleLoopStart");
    sampleLoopStart.push_back(value);
}

void DLSCreator::SetSampleLoopEnd(double value)
{
    VNLogAction("DLSCreator Method: SetSampleLoopEnd");
    // The end is turned into a whole number as it is stored, while the start is kept as a double.
    sampleLoopEnd.push_back(toInt32(value));
}

void DLSCreator::SetSampleVelocityRange(int32_t bottom, int32_t top)
{
    VNLogAction("DLSCreator Method: SetSampleVelocityRange");
    sampleVelocityMin.push_back(bottom);
    sampleVelocityMax.push_back(top);
}

void DLSCreator::SetSampleSampleRate(int32_t value)
{
    VNLogAction("DLSCreator Method: samplesampleRate");
    sampleSampleRate.push_back(value);
}

void DLSCreator::SetSamplePitchBendRange(int32_t semitones)
{
    VNLogAction("DLSCreator Method: SetSamplePitchBendRange");
    static const double depth[13] = {0,          6662826.3,  13325653,   19988477.7, 26651306.3, 33314130.2, 39976958.6,
                                     46639784.2, 53302612.9, 59965370.6, 66628264.9, 73291091.2, 79953920};
    // The table is indexed by semitones, so 2 stores 13325653. Zero, negative numbers and anything
    // above 12 store 0, which also keeps the index inside the table.
    dlsSamplePitchBendRange.push_back(semitones >= 1 && semitones <= 12 ? depth[semitones] : 0);
}

// ---------------------------------------------------------------------------------------------
// Checks and progress

void DLSCreator::checkBuildParameters() const
{
    // Compares the lengths of the lists before anything is planned, because the loops in PlanBuild
    // run by the length of one list and index the others with the same number.
    const int32_t instruments = upper(PresetNameArray);
    if (upper(PresetSampleCountArray) != instruments || upper(bank) != instruments || upper(preset) != instruments)
        throw BuildFailure::plan("The instrument lists of the build do not match.");
    // Summed in 64 bits so that large counts can't overflow. Counts of 2, 0 and 3 need exactly 5
    // region entries; an instrument with no regions is allowed.
    int64_t regions = 0;
    for (int32_t i = 1; i <= instruments; ++i) {
        if (PresetSampleCountArray[i] < 0)
            throw BuildFailure::plan("An instrument has a negative number of samples.");
        regions += PresetSampleCountArray[i];
    }
    if (regions != upper(PresetInstIndexArray))
        throw BuildFailure::plan("The regions of the build do not match its instruments.");

    const int32_t samples = upper(currentSamplesSettings);
    if (upper(blibFileArray) != samples)
        throw BuildFailure::plan("Not every sample of the build has a library file.");
    for (const auto* array : {&sampleLoop, &sampleAttackVolume, &sampleDecayVolEnv, &sampleReleaseVolEnv, &sampleDelay,
                              &sampleHold, &sampleLoopEnd})
        if (upper(*array) != samples)
            throw BuildFailure::plan("The sample lists of the build do not match.");
    // Checked apart from the others because this list holds doubles and can't share their pointer
    // list.
    if (upper(sampleLoopStart) != samples)
        throw BuildFailure::plan("The sample lists of the build do not match.");
    // planWave dereferences the settings without a test of its own and relies on this one.
    for (int32_t s = 1; s <= samples; ++s)
        if (!currentSamplesSettings[s])
            throw BuildFailure::plan("A sample of the build has no settings.");
    // The entries are zero-based, so with 3 samples the valid numbers are 0 to 2.
    for (int32_t k = 1; k <= upper(PresetInstIndexArray); ++k)
        if (PresetInstIndexArray[k] < 0 || PresetInstIndexArray[k] >= samples)
            throw BuildFailure::plan("A region of the build names a sample that is not in the document.");
}

void DLSCreator::checkCanceled() const
{
    // Without a writer thread there is nobody to cancel the build, so the check passes.
    if (dlsmulti && dlsmulti->isCanceled())
        throw BuildFailure::cancelled();
}

void DLSCreator::reportProgress(int32_t value, const std::string& message)
{
    if (dlsmulti)
        dlsmulti->UpdateProgress(value, message);
}

DLSBankWriter& DLSCreator::writer()
{
    // The common gate of the writing steps: it throws when ChunkCreateRIFF has not opened the
    // output, or when FileEnd has already closed it, so no step can write through a missing
    // writer.
    if (!m_writer || !sf2binout || !sf2binout->isOpen())
        throw NilObjectException("DLS bank stream");
    if (!sf2binout->ok())
        throw BuildFailure(BuildFailure::Kind::Output, "The DLS file could not be written.");
    return *m_writer;
}

// ---------------------------------------------------------------------------------------------
// The plan

const SampleSettings& DLSCreator::regionSettings(int32_t k, int32_t* sample) const
{
    // The region number k counts from 1 across all instruments, not within one. An entry of 4
    // means sample 5 in the one-based sample lists, and that one-based number is what the caller
    // gets back.
    const int32_t s = at(PresetInstIndexArray, k) + 1;
    const SampleSettingsPtr& r = at(currentSamplesSettings, s);
    if (!r)
        throw NilObjectException("currentSamplesSettings");
    if (sample)
        *sample = s;
    return *r;
}

SampleDataCopier::Probe DLSCreator::DoTheWaveShuffle(const std::filesystem::path& file)
{
    SampleDataCopier::Probe probe = SampleDataCopier::probe(file);
    // The channel count and rate are kept only when the format could be read; after a failed probe
    // the former values stay.
    if (probe.formatRead()) {
        wavNumOfChannels = probe.channels;
        thisSampleRate = probe.sampleRate;
    }
    return probe;
}

// Checks one sample and turns it into a wave of the plan. It must run once per sample in rising
// order, because it appends to m_loops, which planRegion later reads by sample number. The cheap
// check of the settings comes before the file is probed.
DLSBankPlan::Wave DLSCreator::planWave(int32_t i)
{
    DLSBankPlan::Wave wave;
    wave.file = at(blibFileArray, i);
    const SampleSettings& record = *at(currentSamplesSettings, i);
    const std::string shownName = record.sampleName.empty() ? wave.file.filename().string() : record.sampleName;
    if (std::string problem = BankSampleCheck::settingsProblem(shownName, record); !problem.empty())
        throw BuildFailure::plan(problem);
    wave.data = DoTheWaveShuffle(wave.file);
    if (!wave.data.ok())
        throw BuildFailure::libraryFile(wave.file, wave.data.status);
    if (wave.data.channels != 1 || wave.data.bitsPerSample != 16)
        throw BuildFailure(BuildFailure::Kind::LibraryFile,
                           "The file " + Quote() + wave.file.filename().string() + EndQuote() +
                               " does not hold 16-bit mono sound, the only kind this bank can carry.",
                           wave.file, SampleDataCopier::Status::BadFormat);
    // A wave without one whole sample point is no wave to strict readers.
    if (wave.data.dataBytes < 2)
        throw BuildFailure::libraryFile(wave.file, SampleDataCopier::Status::NoSound);
    if (wave.data.dataBytes > uint64_t(std::numeric_limits<int32_t>::max()))
        throw BuildFailure::plan("The samples are too large for one DLS file.");

    const int32_t loopMode = at(sampleLoop, i);
    // The length is passed in sample points: the data was just found to be 16-bit mono, so 2000
    // bytes are 1000 points.
    const auto checked =
        BankSampleCheck::check({wave.file.filename().string(), wave.data.dataBytes / 2, wave.data.sampleRate,
                                loopMode != 0, record.loopStart, record.loopEnd});
    if (checked.refused())
        throw BuildFailure(BuildFailure::Kind::LibraryFile, checked.message, wave.file);
    // A corrected loop doesn't stop the build. Its message is kept for completionMessage and
    // logCorrections.
    if (checked.corrected())
        m_corrections.push_back(checked.message);
    std::optional<WaveLoop> loop;
    if (checked.looped) {
        // Mode 3 plays on to the end after the key is released: Level 2 has a loop type for
        // that; Level 1 has only the plain loop.
        const uint32_t type = level == 2 && loopMode == 3 ? WaveLoop::kLoopAndRelease : WaveLoop::kForward;
        // The record holds a start and a length, not an end: a checked loop from 100 to 500 is
        // stored as 100 and 400.
        loop = WaveLoop{type, checked.loopStart, checked.loopEnd - checked.loopStart};
    }
    // Added for samples without a loop too, as an empty value, so that entry s - 1 belongs to
    // sample s.
    m_loops.push_back(loop);

    numChannels = wave.data.channels;
    wave.format.samplesPerSec = uint32_t(wave.data.sampleRate);
    wave.waveSample.options = WaveSample::kWaveOptions;
    wave.waveSample.loop = loop;
    wave.name.text = waveName(i, wave.file.filename().string());
    return wave;
}

// Builds region k of instrument i. The instrument number is needed only for its bank, which
// decides at Level 1 whether the region carries an articulation of its own.
DLSBankPlan::Region DLSCreator::planRegion(int32_t i, int32_t k) const
{
    int32_t s = 0;
    const SampleSettings& ss = regionSettings(k, &s);
    DLSBankPlan::Region region;
    region.sample = s - 1;
    region.header.lowKey = uint16_t(ss.keyboardLow);
    region.header.highKey = uint16_t(ss.keyboardHigh);
    // Level 1 has no velocity ranges: every region answers every velocity.
    region.header.lowVelocity = level == 2 ? uint16_t(ss.velocityRangeBottom) : 0;
    region.header.highVelocity = level == 2 ? uint16_t(ss.velocityRangeTop) : 127;
    region.header.keyGroup = uint16_t(ss.exclusive);
    region.waveSample.unityNote = uint16_t(ss.keyboardBase);
    region.waveSample.options = WaveSample::kRegionOptions;
    // The region repeats the loop of its wave as planWave checked it, not the raw numbers from the
    // settings, so both places in the file agree.
    region.waveSample.loop = m_loops.at(size_t(s - 1));
    region.link.tableIndex = uint32_t(s - 1);
    // A melodic region at Level 1 leaves here without an articulation; PlanBuild gives its
    // instrument a single one instead.
    if (level == 2)
        region.articulation = level2Articulation(k);
    else if (at(bank, i) >= 128)
        region.articulation = level1DrumArticulation(k);
    return region;
}

void DLSCreator::PlanBuild()
{
    VNLogAction("DLSCreator Method: PlanBuild");
    // The old plan goes first and the new one is built in a local variable, so a failure on the
    // way leaves no plan at all and not a half-finished one. Loops and corrections are cleared
    // with it, or a second run would append to the first run's entries.
    m_plan.reset();
    m_loops.clear();
    m_corrections.clear();
    checkBuildParameters();
    // A bank without a region plays nothing, and FluidSynth drops it whole.
    if (upper(PresetInstIndexArray) < 1)
        throw BuildFailure::plan("The bank cannot be built: no instrument of the document has samples.");
    DLSBankPlan plan;
    plan.level = level;
    plan.bankName.text = wSoundFontBankName;

    const int32_t samples = upper(currentSamplesSettings);
    plan.waves.reserve(size_t(samples));
    for (int32_t i = 1; i <= samples; ++i)
        plan.waves.push_back(planWave(i));

    // Runs on through all instruments and is never set back. With counts of 2 and 3, the first
    // instrument takes regions 1 and 2 and the second takes 3 to 5.
    int32_t k = 1;
    for (int32_t i = 1; i <= upper(PresetNameArray); ++i) {
        const int32_t regions = at(PresetSampleCountArray, i);
        const int32_t bankNumber = at(bank, i);
        const int32_t presetNumber = at(preset, i);
        DLSBankPlan::Instrument inst;
        // Bank 130 becomes the drum bit plus 2 shifted left by 8, which is 512; bank 128 is the
        // drum bit alone.
        inst.header.regions = uint32_t(regions);
        // Drum banks 128 and up: the drum bit, with the banks above 128 in the MSB byte.
        inst.header.bank =
            bankNumber < 128 ? uint32_t(bankNumber) : InstrumentHeader::kDrumBank + (uint32_t(bankNumber - 128) << 8);
        // The program number ends at 127, and a higher preset is written as 127.
        inst.header.program = presetNumber <= 127 ? uint32_t(presetNumber) : 127u;
        // Remembered because the loop below moves k past this instrument's regions.
        const int32_t firstRegion = k;
        for (int32_t j = 1; j <= regions; ++j, ++k)
            inst.regions.push_back(planRegion(i, k));
        // A melodic Level 1 instrument takes its one articulation from its first region's
        // sample; one without regions has nothing to describe.
        if (level == 1 && bankNumber < 128 && regions > 0)
            inst.articulation = level1MelodicArticulation(firstRegion);
        inst.name.text = at(PresetNameArray, i);
        plan.instruments.push_back(std::move(inst));
    }
    // Tested while the plan is still local. The writer casts sizes and positions to 32 bits
    // without further checks and depends on this limit.
    if (std::string problem = plan.limitProblem(); !problem.empty())
        throw BuildFailure::plan(problem);
    m_plan = std::move(plan);
}

std::string DLSCreator::completionMessage() const
{
    std::string message = "Complete!";
    if (!m_corrections.empty()) {
        message += " Loops were corrected:";
        for (const auto& correction : m_corrections)
            message += " " + correction;
    }
    return message;
}

void DLSCreator::logCorrections() const
{
    // A bank whose loops were all left as they were adds nothing to the log.
    if (m_corrections.empty())
        return;
    std::string text = "Loops corrected in the DLS bank " + sf2file.filename().string() + ":";
    for (const auto& correction : m_corrections)
        text += Delimiter() + correction;
    VNLogError("DLSCreator.PlanBuild", text, false);
}

// ---------------------------------------------------------------------------------------------
// File frame

void DLSCreator::ChunkCreateRIFF()
{
    VNLogAction("DLSCreator Method: ChunkCreateRIFF");
    // An empty output path makes this step and the later ones return without writing and without
    // an error.
    if (dlsfileoutput.empty())
        return;
    if (!m_plan)
        throw BuildFailure::plan("The bank was not laid out before it was written.");
    // The bank goes to a temporary file beside the target and takes its place only when
    // FileEnd commits it, so a failed build never leaves a partial bank or spoils an old one.
    m_writer.reset();
    // The stream is replaced only after the old writer is gone, because that writer holds a
    // reference to it.
    sf2binout = std::make_unique<RiffWriter>();
    if (!sf2binout->openReplacing(dlsfileoutput))
        throw BuildFailure(BuildFailure::Kind::Output, "No file can be written in the chosen folder.");
    // The writer also keeps a reference to the plan, so m_plan must not be reset or replaced while
    // the writer exists. Without a thread there is no cancel flag, and the progress reports go
    // nowhere.
    m_writer = std::make_unique<DLSBankWriter>(
        *sf2binout, *m_plan, [this](int32_t value, const std::string& message) { reportProgress(value, message); },
        dlsmulti ? &dlsmulti->canceledFlag() : nullptr);
    m_writer->writeHead();
    // The size field of a RIFF file follows its four-letter id, hence offset 4.
    pRIFFLengthposition = 4;
    pINSTCount = int32_t(m_plan->instruments.size());
}

void DLSCreator::ChunkCreateLINS()
{
    VNLogAction("DLSCreator Method: ChunkCreateLINS");
    if (dlsfileoutput.empty())
        return;
    DLSBankWriter& w = writer();
    w.writeInstruments();
    // The two lists grow together: the same index gives the position of a region's loop and the
    // one-based sample it belongs to. The casts fit because the plan's size limit keeps every
    // position within 31 bits.
    for (const auto& loop : w.regionLoops) {
        sampleLoopOffsetStart.push_back(int32_t(loop.position));
        whichindices.push_back(loop.sample);
    }
}

void DLSCreator::ChunkCreatePTBL()
{
    VNLogAction("DLSCreator Method: ChunkCreatePTBL");
    if (dlsfileoutput.empty())
        return;
    DLSBankWriter& w = writer();
    // The first cue follows the chunk header and the table's own header.
    sampleDLSOffsetStart = int32_t(sf2binout->position() + kChunkHeaderBytes + PoolTable::kHeaderBytes);
    w.writePoolTable();
}

void DLSCreator::ChunkCreateWVPL()
{
    VNLogAction("DLSCreator Method: ChunkCreateWVPL");
    if (dlsfileoutput.empty())
        return;
    DLSBankWriter& w = writer();
    w.writeWavePool();
    // The cues were stored by writePoolTable, so that step has to come before this one.
    for (uint32_t cue : w.cues)
        dlsSampleStartArray.push_back(int32_t(cue));
    for (int64_t position : w.waveLoops)
        sampleLoopOffsetStartB.push_back(int32_t(position));
    absDataStart = int32_t(w.firstDataSize);
}

void DLSCreator::ChunkCreateINFO()
{
    VNLogAction("DLSCreator Method: ChunkCreateINFO");
    if (dlsfileoutput.empty())
        return;
    writer().writeInfo();
}

void DLSCreator::FileEnd()
{
    VNLogAction("DLSCreator Method: FileEnd");
    // With no open stream there is nothing to finish, so a second call does nothing.
    if (dlsfileoutput.empty() || !sf2binout || !sf2binout->isOpen())
        return;
    writer().writeEnd();
    // The result is held back until the writer and then the stream are released, so that a failed
    // commit leaves neither behind when the exception is thrown.
    const bool written = sf2binout->commit(flushToDisk);
    m_writer.reset();
    sf2binout.reset();
    if (!written)
        throw BuildFailure(BuildFailure::Kind::Output, "The DLS file could not be written.");
}

// Writes the bank up to and including the wave pool. It neither writes the bank information nor
// commits, so the caller must go on with ChunkCreateINFO and FileEnd before the target is
// replaced.
void DLSCreator::CreateDLS()
{
    VNLogAction("DLSCreator Method: CreateDLS");
    // A plan that is already there is used as it stands; settings changed after it was made don't
    // reach the file.
    if (!m_plan)
        PlanBuild();
    ChunkCreateRIFF();
    ChunkCreateLINS();
    ChunkCreatePTBL();
    ChunkCreateWVPL();
}

// ---------------------------------------------------------------------------------------------
// Articulations

int32_t DLSCreator::GetPan(int32_t pan) const
{
    VNLogAction("DLSCreator Method: GetPan");
    // Widened before the sign is changed, because the lowest 32-bit number has no positive
    // counterpart in 32 bits.
    const int64_t a = pan < 0 ? -int64_t(pan) : int64_t(pan);
    if (a > 500 || a == 0)
        return 0;
    // Rounds up to whole steps of 100: 1 to 100 give 1, 250 gives 3 and 500 gives 5. Values beyond
    // 500 on either side were already sent back as 0, the centre.
    return int32_t((a + 99) / 100);
}

int32_t DLSCreator::panScale(int32_t pan) const
{
    const int32_t step = GetPan(pan);
    // Gives the step its sign back. A pan of -250 has step 3 and becomes -300, then -19660800 in
    // 16.16 form. The largest size is 500, so the product stays within 32 bits.
    const int32_t h = pan > 0 ? 100 * step : pan < 0 ? -100 * step : 0;
    return h * 65536;
}

namespace {
int32_t sustainScale(const SampleSettings& r)
{
    // The setting counts down from full level while the connection counts up to it: 0 gives 1000,
    // and 200 gives 800, stored as 52428800.
    return toInt32((1000.0 - r.envVolumeSustain) * 65536.0);
}
}

// Builds the articulation that each Level 2 region carries. The sample number s is needed besides
// the settings because the envelope times are tested against the setter lists, while sustain, pan,
// vibrato and reverb come from the settings alone.
ConnectionList DLSCreator::level2Articulation(int32_t k) const
{
    int32_t s = 0;
    const SampleSettings& r = regionSettings(k, &s);
    return {{
        connection(kSrcNone, kDstNone, kTrnNone, kArticulationMark),
        connection(kSrcKeyOnVelocity, kDstAttenuation, kTrnLevel2ConcaveInvertedSource, -960 * 65536),
        connection(kSrcNone, kDstPan, kTrnNone, panScale(r.outputPan)),
        connection(kSrcNone, kDstVibFrequency, kTrnNone, scaled(r.envVibLFOFrequency)),
        connection(kSrcNone, kDstVibStartDelay, kTrnNone, scaled(r.envVibLFODelay)),
        connection(kSrcVibrato, kDstPitch, kTrnNone, scaled(r.envVibLFOPitchRangeDLS)),
        connection(kSrcNone, kDstEG1Delay, kTrnNone, timeScale(at(sampleDelay, s), r.envVolumeDelay)),
        connection(kSrcNone, kDstEG1Attack, kTrnNone, timeScale(at(sampleAttackVolume, s), r.envVolumeAttack)),
        connection(kSrcNone, kDstEG1Hold, kTrnNone, timeScale(at(sampleHold, s), r.envVolumeHold)),
        connection(kSrcNone, kDstEG1Decay, kTrnNone, timeScale(at(sampleDecayVolEnv, s), r.envVolumeDecay)),
        connection(kSrcNone, kDstEG1Sustain, kTrnNone, sustainScale(r)),
        connection(kSrcNone, kDstEG1Release, kTrnNone, timeScale(at(sampleReleaseVolEnv, s), r.envVolumeRelease)),
        connection(kSrcNone, kDstReverb, kTrnNone, scaled(r.outputReverb)),
    }};
}

// The shorter set for a drum region at Level 1: attack, decay, sustain, release and pan, without
// the delay, hold, vibrato and reverb of Level 2. Times are tested against the setter lists in the
// same way.
ConnectionList DLSCreator::level1DrumArticulation(int32_t k) const
{
    int32_t s = 0;
    const SampleSettings& r = regionSettings(k, &s);
    return {{
        connection(kSrcNone, kDstEG1Attack, kTrnNone, timeScale(at(sampleAttackVolume, s), r.envVolumeAttack)),
        connection(kSrcNone, kDstEG1Decay, kTrnNone, timeScale(at(sampleDecayVolEnv, s), r.envVolumeDecay)),
        connection(kSrcNone, kDstEG1Sustain, kTrnNone, sustainScale(r)),
        connection(kSrcNone, kDstEG1Release, kTrnNone, timeScale(at(sampleReleaseVolEnv, s), r.envVolumeRelease)),
        connection(kSrcNone, kDstPan, kTrnNone, panScale(r.outputPan)),
    }};
}

// Describes a whole melodic instrument by the settings of one region, the first, which PlanBuild
// passes as k. Here each time is tested by its own settings value and not by a setter list, so the
// sample number isn't needed.
ConnectionList DLSCreator::level1MelodicArticulation(int32_t k) const
{
    const SampleSettings& r = regionSettings(k, nullptr);
    return {{
        connection(kSrcNone, kDstEG1Attack, kTrnNone, timeScale(r.envVolumeAttack, r.envVolumeAttack)),
        connection(kSrcNone, kDstEG1Decay, kTrnNone, timeScale(r.envVolumeDecay, r.envVolumeDecay)),
        connection(kSrcNone, kDstEG1Sustain, kTrnNone, sustainScale(r)),
        connection(kSrcNone, kDstEG1Release, kTrnNone, timeScale(r.envVolumeRelease, r.envVolumeRelease)),
        connection(kSrcNone, kDstPan, kTrnNone, panScale(r.outputPan)),
    }};
}

// This and the two methods below write just the body of the articulation, so the caller has to
// supply the chunk around it. They work it out again from the current lists and settings and don't
// read the stored plan.
void DLSCreator::AddDLS2Articulations(RiffWriter& out, int32_t k)
{
    level2Articulation(k).writeBody(out);
}
void DLSCreator::AddDLS1DrumArticulations(RiffWriter& out, int32_t k)
{
    level1DrumArticulation(k).writeBody(out);
}
void DLSCreator::AddDLS1MelodicArticulations(RiffWriter& out, int32_t k)
{
    level1MelodicArticulation(k).writeBody(out);
}
