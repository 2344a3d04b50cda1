/*
 * Collects the settings of a DLS sound bank and writes them as one RIFF file: instruments with
 * their regions and articulations, a pool table, then the 16-bit mono waves. The setters append to
 * parallel lists that are used from index 1 up, so related lists have to grow in step;
 * checkBuildParameters compares them. planWavePool measures the library files before any cue is
 * written, which lets ChunkCreatePTBL point at waves that ChunkCreateWVPL writes later.
 * ChunkCreateRIFF has to come first and FileEnd last, because the target file is replaced only on
 * commit. Failures and cancellation leave these methods as exceptions.
 */
#include "dls/dlscreator.h"

#include "core/alerts.h"
#include "core/audiofileclass.h"
#include "core/checkedaccess.h"
#include "core/libraryfolder.h"
#include "core/exceptions.h"
#include "core/vnglobals.h"
#include "core/numbertext.h"
#include "core/riffwriter.h"
#include "core/sampledatacopier.h"
#include "core/buildfailure.h"
#include "dls/dlsthreadmulti.h"

#include <cstdio>
#include <limits>

namespace {

// Connection sources, destinations and transforms of the DLS Level 1 and Level 2 articulations.
enum : uint16_t {
    // These numbers are written to the file as they stand, as 16-bit fields of a connection, so
    // they are fixed by the DLS format and cannot be renumbered.
    kSrcNone = 0,
    kSrcKeyOnVelocity = 2,
    kSrcVibrato = 9,
    kDstNone = 0,
    kDstAttenuation = 1,
    kDstPitch = 3,
    kDstPan = 4,
    kDstReverb = 129,
    kDstVibFrequency = 276,
    kDstVibStartDelay = 277,
    kDstEG1Attack = 518,
    kDstEG1Decay = 519,
    kDstEG1Release = 521,
    kDstEG1Sustain = 522,
    kDstEG1Delay = 523,
    kDstEG1Hold = 524,
    kTrnNone = 0,
};

// Level 2 transforms are bit fields: output transform in bits 0-3, source transform in bits
// 10-13, source invert in bit 15. The velocity curve of Level 1's "concave" (full velocity
// attenuates nothing) is, in Level 2 terms, a concave source transform applied to the inverted
// velocity.
constexpr uint16_t kTrnLevel2ConcaveInvertedSource = (1u << 10) | (1u << 15);

// Envelope time that means "no time at all"; timeScale compares against it exactly and swaps it
// for a special value.
constexpr double kNoTime = -12000;

template <typename T>
const T& at(const std::vector<T>& array, int64_t index)
{
    return checkedAt(array, index);
}

// The two ways to fail differ: no library folder throws, while a name the folder does not yield
// comes back as an empty optional. SetBlibFileArray skips such a name, planWavePool stops the
// build.
std::optional<std::filesystem::path> libraryFile(const std::string& name)
{
    const auto library = LibraryFolder::library();
    if (!library)
        throw NilObjectException("library folder");
    return library->child(name);
}

// Gives the last index, not the size. Because entry 0 is skipped by the loops here, this is also
// the number of real entries: four elements give 3. An empty list gives -1, and a loop from 1 then
// does not run.
int32_t upper(const auto& array) { return int32_t(array.size()) - 1; }

// Converts to the 16.16 fixed point that DLS scales use, so 2.5 becomes 163840.
int32_t scaled(double value) { return toInt32(value * 65536.0); }

// The value tested and the value written are separate arguments because some callers test a list
// entry but write the sample's setting. A tested -12000 yields the smallest 32-bit integer, which
// DLS reads as zero time; otherwise a value of -1200 is written as -78643200.
int32_t timeScale(double tested, double value)
{
    return tested == kNoTime ? std::numeric_limits<int32_t>::min() : scaled(value);
}

// Writes one 12-byte connection block: source, control, destination, transform and scale. The
// control field stays 0, so no connection here is modulated by a second source.
void connection(RiffWriter& w, uint16_t source, uint16_t destination, uint16_t transform, int32_t scale)
{
    w.writeU16(source);
    w.writeU16(0);
    w.writeU16(destination);
    w.writeU16(transform);
    w.writeS32(scale);
}

// A text chunk as every INFO text is written: the bytes, then a terminating NUL unless the text
// already ends with one; an odd size gets its pad byte from the writer.
void textChunk(RiffWriter& w, std::string_view id, const std::string& text)
{
    w.beginChunk(id);
    w.writeBytes(text.data(), text.size());
    if (text.empty() || text.back() != '\0')
        w.writeU8(0);
    w.endChunk();
}

// Predicts the bytes textChunk will write, header and pad included, and must follow the same NUL
// rule. "Bass" takes 5 bytes with its NUL, 1 pad and 8 of header, so 14; "abc" takes 12. A
// difference between the two would shift the waves away from their cues.
uint32_t textChunkBytes(const std::string& text)
{
    uint32_t size = uint32_t(text.size()) + ((text.empty() || text.back() != '\0') ? 1 : 0);
    return 8 + size + (size & 1);
}

// Puts the sample number, padded to four digits, before the file name: 7 and "kick.wav" give
// "0007kick.wav". Numbers above 9999 simply take more digits, and the buffer has room for any
// 32-bit value.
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

// The stored name is 20 bytes long and ends with a NUL whatever the input. "Piano" gets 15 NULs,
// while a name of 20 or more bytes is cut to 19. Exactly 20 has to take the cutting branch, as
// padding would add no NUL.
void DLSCreator::SetInstrumentName(const std::string& name)
{
    VNLogAction("DLSCreator Method: SetInstrumentName");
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

void DLSCreator::SetLevel(int32_t value) { level = value; }
void DLSCreator::SetParent(platform::WindowHandle window) { parent = window; }

// One call per instrument, matched by one call each of SetPresetSampleCountArray and
// SetBankAndPreset; the entries belong together by index alone.
void DLSCreator::SetPresetArray(const std::string& name)
{
    VNLogAction("DLSCreator Method: SetPresetArray");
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

// Adds one region. The index counts samples from 0, unlike the lists themselves, so readers add 1
// before looking a sample up. Regions are stored in instrument order with no separators; the
// sample counts tell where one instrument ends.
void DLSCreator::SetPresetIndexArray(int32_t sampleIndex)
{
    VNLogAction("DLSCreator Method: SetPresetIndexArray");
    PresetInstIndexArray.push_back(sampleIndex);
}

// A name the library does not yield adds nothing, which leaves this list shorter than the samples.
// checkBuildParameters turns that difference into a build failure.
void DLSCreator::SetBlibFileArray(const std::string& fileName)
{
    VNLogAction("DLSCreator Method: SetBlibFileArray");
    if (auto file = libraryFile(fileName))
        blibFileArray.push_back(*file);
}

void DLSCreator::SetSampleKeyboardRange(int32_t low, int32_t high, int32_t base)
{
    VNLogAction("DLSCreator Method: SetSampleKeyboardRange");
    sampleKbdStart.push_back(low);
    sampleKbdEnd.push_back(high);
    sampleKbdBase.push_back(base);
}

// Defines one setter that logs its own name and appends its value. The name in the log comes from
// the macro argument, so renaming a method changes its log text too.
#define ZL_DLS_APPEND(Method, array)                  \
    void DLSCreator::Method(int32_t value)            \
    {                                                 \
        VNLogAction("DLSCreator Method: " #Method);        \
        array.push_back(value);                       \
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
void DLSCreator::SetSampleDelay(int32_t value) { sampleDelay.push_back(value); }
void DLSCreator::SetSampleHold(int32_t value) { sampleHold.push_back(value); }
void DLSCreator::setSampleModLFOType(int32_t value) { sampleModLFOType.push_back(value); }
void DLSCreator::SetSampleCoarseTune(int32_t value) { sampleCoarseTune.push_back(value); }
void DLSCreator::SetSampleFineTune(int32_t value) { sampleFineTune.push_back(value); }

void DLSCreator::SetSampleLoopStart(double value)
{
    VNLogAction("DLSCreator Method: SetSampleLoopStart");
    sampleLoopStart.push_back(value);
}

// The end is turned into an integer here, while the start is kept as a double until
// ChunkCreateWVPL writes it.
void DLSCreator::SetSampleLoopEnd(double value)
{
    VNLogAction("DLSCreator Method: SetSampleLoopEnd");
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

// Semitones 1 to 12 pick the table entry of that number, so 2 picks 13325653. Zero, negative and
// larger values store 0, which also keeps the index inside the 13 entries.
void DLSCreator::SetSamplePitchBendRange(int32_t semitones)
{
    VNLogAction("DLSCreator Method: SetSamplePitchBendRange");
    static const double depth[13] = {0,          6662826.3,  13325653,   19988477.7, 26651306.3,
                                     33314130.2, 39976958.6, 46639784.2, 53302612.9, 59965370.6,
                                     66628264.9, 73291091.2, 79953920};
    dlsSamplePitchBendRange.push_back(semitones >= 1 && semitones <= 12 ? depth[semitones] : 0);
}

// ---------------------------------------------------------------------------------------------
// Checks and progress

void DLSCreator::checkBuildParameters() const
{
    // The four instrument lists are read with one shared index, so they must end at the same
    // place.
    const int32_t instruments = upper(PresetNameArray);
    if (upper(PresetSampleCountArray) != instruments || upper(bank) != instruments || upper(preset) != instruments)
        throw BuildFailure(BuildFailure::Kind::Plan, "The instrument lists of the build do not match.");
    // ChunkCreateLINS walks the region list once with a counter that runs on from instrument to
    // instrument. The counts must therefore add up to its length exactly: counts of 2 and 3 need
    // five regions. The 64-bit sum cannot wrap.
    int64_t regions = 0;
    for (int32_t i = 1; i <= instruments; ++i) {
        if (PresetSampleCountArray[i] < 0)
            throw BuildFailure(BuildFailure::Kind::Plan, "An instrument has a negative number of samples.");
        regions += PresetSampleCountArray[i];
    }
    if (regions != upper(PresetInstIndexArray))
        throw BuildFailure(BuildFailure::Kind::Plan, "The regions of the build do not match its instruments.");

    const int32_t samples = upper(currentSamplesSettings);
    if (upper(blibFileArray) != samples)
        throw BuildFailure(BuildFailure::Kind::Plan, "Not every sample of the build has a library file.");
    // The articulation and wave writers look these lists up by sample number, so each needs an
    // entry for every sample.
    for (const auto* array : {&sampleLoop, &sampleAttackVolume, &sampleDecayVolEnv, &sampleReleaseVolEnv,
                              &sampleDelay, &sampleHold, &sampleLoopEnd})
        if (upper(*array) != samples)
            throw BuildFailure(BuildFailure::Kind::Plan, "The sample lists of the build do not match.");
    // Checked apart from the others because it holds doubles, and the loop above can only take
    // lists of one type.
    if (upper(sampleLoopStart) != samples)
        throw BuildFailure(BuildFailure::Kind::Plan, "The sample lists of the build do not match.");
    for (int32_t s = 1; s <= samples; ++s)
        if (!currentSamplesSettings[s])
            throw BuildFailure(BuildFailure::Kind::Plan, "A sample of the build has no settings.");
    // Region entries count from 0, hence the upper bound is one below the number of samples: with
    // 5 samples, 0 to 4 are accepted.
    for (int32_t k = 1; k <= upper(PresetInstIndexArray); ++k)
        if (PresetInstIndexArray[k] < 0 || PresetInstIndexArray[k] >= samples)
            throw BuildFailure(BuildFailure::Kind::Plan, "A region of the build names a sample that is not in the document.");
}

// Ends the build by throwing, so callers need no return value to test. With no dlsmulti attached
// there is no flag to ask and the call does nothing.
void DLSCreator::checkCanceled() const
{
    if (dlsmulti && dlsmulti->isCanceled())
        throw BuildFailure::cancelled();
}

// UpdateProgress throws once a cancel was asked for, so a progress report can also end the build;
// callers must be ready to be unwound here.
void DLSCreator::reportProgress(int32_t value, const std::string& message)
{
    if (dlsmulti)
        dlsmulti->UpdateProgress(value, message);
}

// Gives the open stream or throws. Writes are not tested one by one; an earlier write error that
// the writer has noted surfaces here, when the next chunk method asks for the stream.
RiffWriter& DLSCreator::out()
{
    if (!sf2binout || !sf2binout->isOpen())
        throw NilObjectException("DLS bank stream");
    if (!sf2binout->ok())
        throw BuildFailure(BuildFailure::Kind::Output, "The DLS file could not be written.");
    return *sf2binout;
}

// ---------------------------------------------------------------------------------------------
// File frame

void DLSCreator::ChunkCreateRIFF()
{
    VNLogAction("DLSCreator Method: ChunkCreateRIFF");
    if (dlsfileoutput.empty())
        return;
    // The bank goes to a temporary file beside the target and takes its place only when
    // FileEnd commits it, so a failed build never leaves a partial bank or spoils an old one.
    sf2binout = std::make_unique<RiffWriter>();
    if (!sf2binout->openReplacing(dlsfileoutput))
        throw BuildFailure(BuildFailure::Kind::Output, "No file can be written in the chosen folder.");
    // The RIFF list stays open when this method returns, so that the later chunks land inside it;
    // FileEnd closes it.
    RiffWriter& w = *sf2binout;
    w.beginList("RIFF", "DLS ");
    // The RIFF length field follows the four letters "RIFF", so it starts at byte 4.
    pRIFFLengthposition = 4;
    pINSTCount = upper(PresetNameArray);
    w.beginChunk("colh");
    w.writeU32(uint32_t(pINSTCount));
    w.endChunk();
}

void DLSCreator::ChunkCreatePTBL()
{
    VNLogAction("DLSCreator Method: ChunkCreatePTBL");
    if (dlsfileoutput.empty())
        return;
    // The cues below need the wave sizes. A pool planned earlier is reused, so the files are not
    // measured twice.
    planWavePool();
    RiffWriter& w = out();
    // The loop below indexes m_waves by this count, so the library file list must be as long as
    // the list of sample settings from which the waves were planned.
    const int32_t n = upper(blibFileArray);
    w.beginChunk("ptbl");
    // Size of the table's own header, this field and the count after it; the cues follow at once.
    w.writeU32(8);
    w.writeU32(uint32_t(n));
    sampleDLSOffsetStart = int32_t(w.position());
    // The wave lists' sizes are known from the library files' headers, so the cues are written
    // directly; the pool writer checks that every wave lands where its cue says.
    uint64_t cue = 0;
    // Each cue is the sum of the list sizes before it, counted from the start of the pool's
    // contents. Waves of 1000, 500 and 700 bytes get the cues 0, 1000 and 1500.
    for (int32_t i = 1; i <= n; ++i) {
        w.writeU32(uint32_t(cue));
        cue += m_waves[size_t(i - 1)].listBytes;
    }
    w.endChunk();
}

void DLSCreator::ChunkCreateINFO()
{
    VNLogAction("DLSCreator Method: ChunkCreateINFO");
    if (dlsfileoutput.empty())
        return;
    RiffWriter& w = out();
    w.beginList("LIST", "INFO");
    textChunk(w, "INAM", wSoundFontBankName);
    textChunk(w, "ISFT", kSoftwareName);
    w.endChunk();
}

// Turns the temporary file into the bank. Without an output name or an open stream it returns
// quietly, so a second call does no harm.
void DLSCreator::FileEnd()
{
    VNLogAction("DLSCreator Method: FileEnd");
    if (dlsfileoutput.empty() || !sf2binout || !sf2binout->isOpen())
        return;
    RiffWriter& w = *sf2binout;
    // Depth 1 means that only the RIFF list from ChunkCreateRIFF is still open. It must be closed
    // before the commit so that its length is complete.
    if (w.depth() == 1)
        w.endChunk();
    // The stream is released before the result is judged, so it is gone whether the commit worked
    // or threw.
    const bool written = w.commit();
    sf2binout.reset();
    if (!written)
        throw BuildFailure(BuildFailure::Kind::Output, "The DLS file could not be written.");
}

// Writes the bank up to the wave pool only. The RIFF list is still open afterwards and the target
// untouched until FileEnd is called; ChunkCreateINFO, if wanted, goes in between.
void DLSCreator::CreateDLS()
{
    VNLogAction("DLSCreator Method: CreateDLS");
    ChunkCreateRIFF();
    ChunkCreateLINS();
    ChunkCreatePTBL();
    ChunkCreateWVPL();
}

// ---------------------------------------------------------------------------------------------
// Instrument list

void DLSCreator::ChunkCreateLINS()
{
    VNLogAction("DLSCreator Method: ChunkCreateLINS");
    if (dlsfileoutput.empty())
        return;
    RiffWriter& w = out();
    w.beginList("LIST", "lins");
    // Number of the next region over the whole bank; it is not reset for each instrument.
    int32_t k = 1;
    for (int32_t i = 1; i <= upper(PresetNameArray); ++i) {
        checkCanceled();
        const int32_t regions = at(PresetSampleCountArray, i);
        const int32_t bankNumber = at(bank, i);
        const int32_t presetNumber = at(preset, i);
        w.beginList("LIST", "ins ");
        w.beginChunk("insh");
        w.writeU32(uint32_t(regions));
        // Banks from 128 up are drum kits: they set the top bit, and what exceeds 128 moves to
        // bits 8 and up. Bank 5 is written as 5, bank 128 as 0x80000000 and bank 130 as
        // 0x80000200.
        w.writeU32(bankNumber < 128 ? uint32_t(bankNumber) : 0x80000000u + (uint32_t(bankNumber - 128) << 8));
        // Program numbers end at 127, so anything higher is written as 127.
        w.writeU32(presetNumber <= 127 ? uint32_t(presetNumber) : 127u);
        w.endChunk();

        w.beginList("LIST", "lrgn");
        // Kept because the loop moves k past this instrument, while a melodic articulation needs
        // the number of its first region.
        const int32_t firstRegion = k;
        for (int32_t j = 1; j <= regions; ++j) {
            checkCanceled();
            writeRegion(w, i, k);
            ++k;
        }
        w.endChunk();

        // A melodic Level 1 instrument takes its one articulation from its first region's
        // sample; one without regions has nothing to describe.
        if (level == 1 && bankNumber < 128 && regions > 0) {
            w.beginList("LIST", "lart");
            w.beginChunk("art1");
            AddDLS1MelodicArticulations(w, firstRegion);
            w.endChunk();
            w.endChunk();
        }

        w.beginList("LIST", "INFO");
        textChunk(w, "INAM", at(PresetNameArray, i));
        w.endChunk();
        w.endChunk();
    }
    w.endChunk();
    // The region and articulation writers do not test the stream, so a write error in the list is
    // caught here.
    if (!w.ok())
        throw BuildFailure(BuildFailure::Kind::Output, "The DLS file could not be written.");
}

// Writes region k of the bank, which belongs to instrument i. Both numbers count from 1; i is
// needed only to find out whether the instrument is a drum kit.
void DLSCreator::writeRegion(RiffWriter& w, int32_t i, int32_t k)
{
    // From the region's 0-based sample index to the 1-based sample number that the lists use.
    const int32_t s = at(PresetInstIndexArray, k) + 1;
    const SampleSettingsPtr& ss = at(currentSamplesSettings, s);
    if (!ss)
        throw NilObjectException("currentSamplesSettings");
    const bool looped = at(sampleLoop, s) != 0;

    w.beginList("LIST", level == 2 ? "rgn2" : "rgn ");
    w.beginChunk("rgnh");
    w.writeU16(uint16_t(ss->keyboardLow));
    w.writeU16(uint16_t(ss->keyboardHigh));
    // Level 1 has no velocity split, so its regions are given the full range of 0 to 127; only
    // Level 2 uses the sample's own limits.
    w.writeU16(level == 2 ? uint16_t(ss->velocityRangeBottom) : 0);
    w.writeU16(level == 2 ? uint16_t(ss->velocityRangeTop) : 127);
    w.writeU16(0);
    w.writeU16(uint16_t(ss->exclusive));
    w.endChunk();

    w.beginChunk("wsmp");
    // Size of the fixed part, from this field through the loop count. The loop record that may
    // follow is not included and carries its own size of 16.
    w.writeU32(20);
    w.writeU16(uint16_t(ss->keyboardBase));
    w.writeS16(0);
    w.writeS32(0);
    w.writeU32(3);
    w.writeU32(looped ? 1 : 0);
    if (looped) {
        const int32_t start = toInt32(ss->loopStart);
        w.writeU32(16);
        w.writeU32(0);
        // The position is taken just before the loop start is written, so it points at that field.
        // The sample number goes into the companion list, and the two entries belong together by
        // index.
        sampleLoopOffsetStart.push_back(int32_t(w.position()));
        whichindices.push_back(s);
        w.writeU32(uint32_t(start));
        // DLS stores a loop as start and length, not start and end: a loop from 1000 to 5000 is
        // written as 1000 and 4000.
        w.writeU32(uint32_t(toInt32(ss->loopEnd) - start));
    }
    w.endChunk();

    w.beginChunk("wlnk");
    w.writeU16(0);
    w.writeU16(0);
    w.writeU32(0);
    // Back to counting from 0, since the link names an entry of the pool table. The pool is
    // written in sample order, so sample 1 is entry 0.
    w.writeU32(uint32_t(s - 1));
    w.endChunk();

    const int32_t bankNumber = at(bank, i);
    // Level 2 regions and Level 1 drum regions each carry their own articulation. Level 1 melodic
    // regions are left out because ChunkCreateLINS gives their instrument a single one after its
    // regions.
    if (level == 2 || (level == 1 && bankNumber >= 128)) {
        w.beginList("LIST", level == 2 ? "lar2" : "lart");
        w.beginChunk(level == 2 ? "art2" : "art1");
        if (level == 2)
            AddDLS2Articulations(w, k);
        else
            AddDLS1DrumArticulations(w, k);
        w.endChunk();
        w.endChunk();
    }
    w.endChunk();
}

// ---------------------------------------------------------------------------------------------
// Articulations

int32_t DLSCreator::GetPan(int32_t pan)
{
    VNLogAction("DLSCreator Method: GetPan");
    const int64_t a = pan < 0 ? -int64_t(pan) : int64_t(pan);
    if (a > 500 || a == 0)
        return 0;
    return int32_t((a + 99) / 100);
}

namespace {
// The settings are borrowed from the creator, not copied, so a RegionSample may be used only while
// those settings live.
struct RegionSample {
    int32_t s;
    const SampleSettings& r;
};

RegionSample regionSample(const DLSCreator& c, int32_t k)
{
    const int32_t s = at(c.PresetInstIndexArray, k) + 1;
    const SampleSettingsPtr& r = at(c.currentSamplesSettings, s);
    if (!r)
        throw NilObjectException("currentSamplesSettings");
    return {s, *r};
}

// DLS wants the level that remains, in tenths of a percent, whereas the setting tells how far it
// drops. A drop of 0 gives 1000, full level; a drop of 250 gives 750, written as 49152000.
int32_t sustainScale(const SampleSettings& r) { return toInt32((1000.0 - r.envVolumeSustain) * 65536.0); }
}

void DLSCreator::AddDLS2Articulations(RiffWriter& w, int32_t k)
{
    const auto [s, r] = regionSample(*this, k);
    const int32_t panStep = GetPan(r.outputPan);
    // GetPan drops the sign, so it is put back here: a pan of -250 becomes -300.
    const int32_t h = r.outputPan > 0 ? 100 * panStep : r.outputPan < 0 ? -100 * panStep : 0;
    w.writeU32(8);
    // Must equal the number of connection calls below, or a reader would look for blocks in the
    // wrong place. Change both together.
    w.writeU32(13);
    connection(w, kSrcNone, kDstNone, kTrnNone, kArticulationMark);
    // In DLS gain units of 1/655360 dB this scale is 96 dB, the most the velocity can take away.
    connection(w, kSrcKeyOnVelocity, kDstAttenuation, kTrnLevel2ConcaveInvertedSource, -960 * 65536);
    connection(w, kSrcNone, kDstPan, kTrnNone, h * 65536);
    connection(w, kSrcNone, kDstVibFrequency, kTrnNone, scaled(r.envVibLFOFrequency));
    connection(w, kSrcNone, kDstVibStartDelay, kTrnNone, scaled(r.envVibLFODelay));
    connection(w, kSrcVibrato, kDstPitch, kTrnNone, scaled(r.envVibLFOPitchRangeDLS));
    // For the times, the no-time test looks at the list filled by the setters, while the number
    // written comes from the sample's settings. Both must describe the same sample s.
    connection(w, kSrcNone, kDstEG1Delay, kTrnNone, timeScale(at(sampleDelay, s), r.envVolumeDelay));
    connection(w, kSrcNone, kDstEG1Attack, kTrnNone,
               timeScale(at(sampleAttackVolume, s), r.envVolumeAttack));
    connection(w, kSrcNone, kDstEG1Hold, kTrnNone, timeScale(at(sampleHold, s), r.envVolumeHold));
    connection(w, kSrcNone, kDstEG1Decay, kTrnNone,
               timeScale(at(sampleDecayVolEnv, s), r.envVolumeDecay));
    connection(w, kSrcNone, kDstEG1Sustain, kTrnNone, sustainScale(r));
    connection(w, kSrcNone, kDstEG1Release, kTrnNone,
               timeScale(at(sampleReleaseVolEnv, s), r.envVolumeRelease));
    connection(w, kSrcNone, kDstReverb, kTrnNone, scaled(r.outputReverb));
}

// The five connections for one drum region at Level 1: the envelope's attack, decay, sustain and
// release, and the pan. Delay, hold, vibrato and reverb are written for Level 2 only.
void DLSCreator::AddDLS1DrumArticulations(RiffWriter& w, int32_t k)
{
    const auto [s, r] = regionSample(*this, k);
    const int32_t panStep = GetPan(r.outputPan);
    const int32_t h = r.outputPan > 0 ? 100 * panStep : r.outputPan < 0 ? -100 * panStep : 0;
    w.writeU32(8);
    w.writeU32(5);
    connection(w, kSrcNone, kDstEG1Attack, kTrnNone,
               timeScale(at(sampleAttackVolume, s), r.envVolumeAttack));
    connection(w, kSrcNone, kDstEG1Decay, kTrnNone,
               timeScale(at(sampleDecayVolEnv, s), r.envVolumeDecay));
    connection(w, kSrcNone, kDstEG1Sustain, kTrnNone, sustainScale(r));
    connection(w, kSrcNone, kDstEG1Release, kTrnNone,
               timeScale(at(sampleReleaseVolEnv, s), r.envVolumeRelease));
    connection(w, kSrcNone, kDstPan, kTrnNone, h * 65536);
}

// Writes the same five connections as for drums, but once for a whole instrument. k is the number
// of its first region, and the settings of its other regions have no influence here. The no-time
// test uses the settings themselves, so the sample number is not needed.
void DLSCreator::AddDLS1MelodicArticulations(RiffWriter& w, int32_t k)
{
    const auto [s, r] = regionSample(*this, k);
    (void)s;
    const int32_t panStep = GetPan(r.outputPan);
    const int32_t h = r.outputPan > 0 ? 100 * panStep : r.outputPan < 0 ? -100 * panStep : 0;
    w.writeU32(8);
    w.writeU32(5);
    connection(w, kSrcNone, kDstEG1Attack, kTrnNone, timeScale(r.envVolumeAttack, r.envVolumeAttack));
    connection(w, kSrcNone, kDstEG1Decay, kTrnNone, timeScale(r.envVolumeDecay, r.envVolumeDecay));
    connection(w, kSrcNone, kDstEG1Sustain, kTrnNone, sustainScale(r));
    connection(w, kSrcNone, kDstEG1Release, kTrnNone, timeScale(r.envVolumeRelease, r.envVolumeRelease));
    connection(w, kSrcNone, kDstPan, kTrnNone, h * 65536);
}

// ---------------------------------------------------------------------------------------------
// Wave pool

int32_t DLSCreator::DoTheWaveShuffle(const std::filesystem::path& file)
{
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec))
        return -1;
    AudioFileClass reader;
    if (!reader.WAVParseFormatChunk(file, AudioFileClass::Alert::Silent))
        return -1;
    wavNumOfChannels = reader.wavNumOfChannels;
    thisSampleRate = reader.wavSamplesPerSecond;
    return reader.wavLastPosition;
}

// Checks each sample's library file and works out the exact size of its wave list, without writing
// anything. The result is kept, and later calls return at once.
void DLSCreator::planWavePool()
{
    if (m_planned)
        return;
    const int32_t samples = upper(currentSamplesSettings);
    // Drops what an earlier attempt left behind: m_planned is set only at the very end, so after a
    // failure the next call starts over.
    m_waves.clear();
    m_waves.reserve(size_t(samples));
    uint64_t total = 0;
    for (int32_t i = 1; i <= samples; ++i) {
        checkCanceled();
        const SampleSettingsPtr& ss = at(currentSamplesSettings, i);
        if (!ss)
            throw NilObjectException("currentSamplesSettings");
        WavePlan wave;
        const auto file = libraryFile(ss->sampleName);
        std::error_code ec;
        if (!file || !std::filesystem::is_regular_file(*file, ec))
            throw BuildFailure(BuildFailure::Kind::LibraryFile, SampleDataCopier::problemSentence(ss->sampleName, SampleDataCopier::Status::Missing));
        wave.file = *file;

        wave.probe = SampleDataCopier::probe(wave.file, AudioFileClass::Alert::Silent);
        if (!wave.probe.ok())
            throw BuildFailure(BuildFailure::Kind::LibraryFile, SampleDataCopier::problemSentence(wave.file, wave.probe.status));
        if (wave.probe.channels != 1 || wave.probe.bitsPerSample != 16)
            throw BuildFailure(BuildFailure::Kind::LibraryFile, "The file " + Quote() + ss->sampleName + EndQuote() +
                                          " does not hold 16-bit mono sound, the only kind this bank can carry.");
        // A wave without one whole sample point is no wave to strict readers.
        if (wave.probe.dataBytes < 2)
            throw BuildFailure(BuildFailure::Kind::LibraryFile, 
                SampleDataCopier::problemSentence(wave.file, SampleDataCopier::Status::NoSound));
        // Tested before the size is narrowed to 32 bits; it also leaves room for the additions
        // below.
        if (wave.probe.dataBytes > std::numeric_limits<int32_t>::max())
            throw BuildFailure(BuildFailure::Kind::Plan, "The samples are too large for one DLS file.");
        wave.rate = wave.probe.sampleRate;
        wave.dataSize = uint32_t(wave.probe.dataBytes);
        thisSampleRate = wave.rate;
        wavNumOfChannels = numChannels = wave.probe.channels;

        wave.name = waveName(i, at(blibFileArray, i).filename().string());
        const bool looped = at(sampleLoop, i) != 0;
        // Must count byte for byte what ChunkCreateWVPL writes. A looped wave with 1000 data bytes
        // and the name "0001a.wav" takes 12 + 26 + 44 + 1008 + 12 + 18 = 1120. Any change to the
        // wave's chunks has to be made here as well.
        const uint64_t bytes = 12                                  // LIST, size, "wave"
                               + 8 + 18                            // fmt
                               + 8 + (looped ? 36 : 20)            // wsmp
                               + 8 + wave.dataSize + (wave.dataSize & 1) // data
                               + 12 + textChunkBytes(wave.name);   // LIST INFO with INAM
        // The pool as a whole must stay within a signed 32-bit number, because cues and positions
        // are kept as int32_t.
        if (bytes > std::numeric_limits<int32_t>::max() || total + bytes > std::numeric_limits<int32_t>::max())
            throw BuildFailure(BuildFailure::Kind::Plan, "The samples are too large for one DLS file.");
        wave.listBytes = uint32_t(bytes);
        total += bytes;
        m_waves.push_back(std::move(wave));
    }
    m_planned = true;
}

// Copies one wave's sound into the open data chunk in large pieces, so that progress and
// cancelling work within a long sample. The caller opens and closes the chunk.
void DLSCreator::copySampleData(const WavePlan& wave, RiffWriter& w)
{
    if (wave.dataSize == 0)
        return;
    SampleDataCopier copier;
    if (copier.open(wave.file, wave.probe) != SampleDataCopier::Status::Ok)
        throw BuildFailure(BuildFailure::Kind::LibraryFile, SampleDataCopier::problemSentence(wave.file, copier.status()));
    // Progress counts 2048-byte blocks, one report for every thousand of them.
    constexpr uint64_t kReportBytes = 2048 * 1000;
    // The copier gets the flag itself and can notice a cancel in the middle of a piece. Without a
    // worker there is no flag and the pointer is null.
    const std::atomic<bool>* cancel = dlsmulti ? &dlsmulti->canceledFlag() : nullptr;
    while (copier.remaining() > 0) {
        const uint64_t before = copier.copied();
        copier.copyTo(w, kReportBytes, cancel);
        if (copier.status() == SampleDataCopier::Status::Canceled)
            throw BuildFailure::cancelled();
        // A round that copied nothing counts as a failure even if the status is Ok; otherwise this
        // loop would never end.
        if (copier.status() != SampleDataCopier::Status::Ok || copier.copied() == before)
            throw BuildFailure(BuildFailure::Kind::LibraryFile, SampleDataCopier::problemSentence(wave.file, copier.status()));
        // Reports only when a further 2048000 bytes are complete. The first report carries the
        // value 999 and the text "Writing sample # 1000"; a shorter sample makes none.
        const uint64_t thousands = copier.copied() / kReportBytes;
        if (thousands > before / kReportBytes)
            reportProgress(int32_t(thousands * 1000 - 1), "Writing sample # " + std::to_string(thousands * 1000));
    }
    copier.close();
}

void DLSCreator::ChunkCreateWVPL()
{
    VNLogAction("DLSCreator Method: ChunkCreateWVPL");
    if (dlsfileoutput.empty())
        return;
    planWavePool();
    RiffWriter& w = out();
    w.beginList("LIST", "wvpl");
    // Cues count from here, just behind the list's type, so the first wave has cue 0.
    const uint64_t base = w.position();
    uint64_t cue = 0;
    for (int32_t i = 1; i <= int32_t(m_waves.size()); ++i) {
        checkCanceled();
        const WavePlan& wave = m_waves[size_t(i - 1)];
        const uint64_t listStart = w.position();
        // Compares where the wave really starts with the sum of the planned sizes, which is what
        // the pool table holds. A chunk written longer or shorter than planned is found at the
        // next wave, before a bank with wrong cues can be committed.
        if (listStart - base != cue)
            throw BuildFailure(BuildFailure::Kind::Plan, "The DLS wave pool came out of step with its pool table.");
        dlsSampleStartArray.push_back(int32_t(cue));
        thisSampleRate = wave.rate;

        w.beginList("LIST", "wave");
        w.beginChunk("fmt ");
        // The format is fixed to PCM, one channel and 16 bits, which planWavePool has made sure
        // of. At 44100 samples a second this gives 88200 bytes a second and 2 bytes per sample
        // point. The closing 0 makes the chunk the 18 bytes that were planned.
        w.writeU16(1);
        w.writeU16(1);
        w.writeU32(uint32_t(wave.rate));
        w.writeU32(uint32_t(wave.rate) * 2);
        w.writeU16(2);
        w.writeU16(16);
        w.writeU16(0);
        w.endChunk();

        w.beginChunk("wsmp");
        w.writeU32(20);
        // A general default of key 60. The regions bring their own wsmp chunk, which takes
        // precedence over the wave's, so the real base key is set there.
        w.writeU16(60);
        w.writeS16(0);
        w.writeS32(0);
        w.writeU32(2);
        if (at(sampleLoop, i) != 0) {
            // Here the loop comes from the lists the setters filled, while writeRegion takes it
            // from the sample's settings.
            const int32_t start = toInt32(at(sampleLoopStart, i));
            w.writeU32(1);
            w.writeU32(16);
            w.writeU32(0);
            sampleLoopOffsetStartB.push_back(int32_t(w.position()));
            w.writeU32(uint32_t(start));
            w.writeU32(uint32_t(at(sampleLoopEnd, i) - start));
        } else {
            w.writeU32(0);
        }
        w.endChunk();

        w.beginChunk("data");
        // Four bytes back from the first sound byte lies the length field of the first data chunk.
        if (i == 1)
            absDataStart = int32_t(w.position() - 4);
        copySampleData(wave, w);
        if (wave.dataSize > 0)
            reportProgress(i, "Closing file...");
        w.endChunk();

        w.beginList("LIST", "INFO");
        textChunk(w, "INAM", wave.name);
        w.endChunk();
        w.endChunk();
        if (!w.ok())
            throw BuildFailure(BuildFailure::Kind::Output, "The DLS file could not be written.");
        // Advances by the planned size, not by what was written, so that the comparison at the
        // next wave means something.
        cue += wave.listBytes;
    }
    w.endChunk();
}
