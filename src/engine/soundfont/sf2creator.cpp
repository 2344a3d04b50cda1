/*
 * Collects the parameters of one SoundFont 2 bank and takes its file from creation to its final
 * place. The setters fill single values and parallel arrays; a start routine then hands this
 * object to a build or preview writer, which lays out a plan from it. beginBankFile opens the
 * output and writes the RIFF and INFO head, and writeBank adds the sample data and tables,
 * completes the RIFF size and commits. Both work on the one output in sf2binout, so the head has
 * to be written before writeBank is called.
 */
#include "engine/soundfont/sf2creator.h"

#include <system_error>

#include "engine/core/alerts.h"
#include "engine/core/bankbuildstart.h"
#include "engine/core/builddestination.h"
#include "engine/core/buildfailure.h"
#include "engine/core/exceptions.h"
#include "engine/core/folders.h"
#include "engine/core/libraryfolder.h"
#include "engine/core/vnglobals.h"
#include "engine/platform/services.h"
#include "engine/soundfont/sf2bankplan.h"
#include "engine/soundfont/sf2bankwriter.h"
#include "engine/soundfont/sf2format.h"
#include "engine/soundfont/soundfontthreadmulti.h"
#include "engine/soundfont/vnsfpreviewthread.h"

namespace fs = std::filesystem;

namespace {

void log(std::string_view method)
{
    VNLogAction(std::string("SF2Creator Method: ") + std::string(method));
}

void showStop(const std::string& message)
{
    VNAlert("Stop", message, "", "", "OK", "", true, true);
}

}

SF2Creator::SF2Creator()
{
    log("SF2Creator");
}

// ---- head ----

std::string SF2Creator::padInfoText(std::string_view text)
{
    // The result has an even length and ends in at least one NUL: 5 bytes become 6, 6 become 8,
    // and an empty text becomes 2. The cut at 254 keeps the longest result at 256 bytes, the
    // format's limit for most INFO texts.
    std::string padded = SF2BankPlan::cutUtf8(text, 254);
    padded.append(padded.size() % 2 ? 1 : 2, '\0');
    return padded;
}

// The fixed parts come to 76 bytes; with the 18 bytes of ISFT and four empty texts of 2 bytes each
// the head is 102. Ask before the head is written: CreateChunkBeginInfo stores the padded texts
// back, and padding them again here could give a larger number.
uint64_t SF2Creator::headBytes() const
{
    constexpr uint64_t kRiffHead = 12;    // "RIFF", size, "sfbk"
    constexpr uint64_t kListHead = 12;    // "LIST", size, "INFO"
    constexpr uint64_t kChunkHead = 8;    // id, size
    constexpr uint64_t kVersionBytes = 4; // ifil: major, minor
    constexpr uint64_t kTextChunks = 5;   // isng INAM IENG ICMT ISFT
    uint64_t texts = kISFTBytes;
    for (const std::string* t : {&wSoundcard, &wSoundFontBankName, &wSoundEngineer, &wSoundComment})
        texts += padInfoText(*t).size();
    return kRiffHead + kListHead + kChunkHead + kVersionBytes + kTextChunks * kChunkHead + texts;
}

void SF2Creator::FileBegin(RiffWriter& out)
{
    log("FileBegin");
    out.beginList("RIFF", sf2::kFormType);
    // Offset of the RIFF size field, just after the four letters "RIFF".
    pRIFFStart = 4;
}

void SF2Creator::CreateChunkBeginInfo(RiffWriter& out)
{
    log("CreateChunkBeginInfo");
    out.beginList("LIST", sf2::kInfoList);
    // The format version this writer follows: 2.01.
    out.writeFourCC(sf2::kVersionChunk);
    out.writeU32(4);
    out.writeU16(2);
    out.writeU16(1);
    out.writeFourCC(sf2::kSoundEngineChunk);
    // Each turn of the loop writes a size, a text and then the id of the chunk that follows. That
    // is why the isng id stands before the loop, and why the last turn leaves the ISFT id waiting
    // for the size written after it.
    static constexpr std::string_view kNextIds[] = {sf2::kBankNameChunk, sf2::kEngineerChunk, sf2::kCommentsChunk,
                                                    sf2::kSoftwareChunk};
    std::string* texts[] = {&wSoundcard, &wSoundFontBankName, &wSoundEngineer, &wSoundComment};
    // These chunks are written by hand, without beginChunk and endChunk, so their even length
    // comes from padInfoText alone. The padded text replaces the member: a second run would pad a
    // 6-byte text from 8 to 10 bytes.
    for (int i = 0; i < 4; ++i) {
        *texts[i] = padInfoText(*texts[i]);
        out.writeU32(uint32_t(texts[i]->size()));
        out.writeBytes(texts[i]->data(), texts[i]->size());
        out.writeFourCC(kNextIds[i]);
    }
    out.writeU32(kISFTBytes);
    out.writeBytes(kISFT, kISFTBytes - 1);
    out.writeU8(0);
    out.endChunk();
}

void SF2Creator::FileEnd(RiffWriter& out)
{
    log("FileEnd");
    // A RIFF size leaves out the id and the size field itself, so a bank of 1000 bytes records
    // 992. The position must be read here, with the output standing at the end of the bank.
    pTotalLength = int32_t(out.position() - 8);
    out.endChunk(); // RIFF
}

// On success the output stays open in sf2binout for writeBank; on failure the pointer is null
// again. The ok() test is what catches a head that could not be written although the file was
// created.
bool SF2Creator::beginBankFile(const fs::path& file)
{
    sf2binout = std::make_unique<RiffWriter>();
    if (!sf2binout->openReplacing(file)) {
        sf2binout.reset();
        return false;
    }
    FileBegin(*sf2binout);
    CreateChunkBeginInfo(*sf2binout);
    if (!sf2binout->ok()) {
        sf2binout.reset();
        return false;
    }
    return true;
}

void SF2Creator::writeBank(const SF2BankPlan& plan, SF2WriterEvents& events, const std::atomic<bool>* cancel,
                           bool durable)
{
    try {
        if (!sf2binout)
            throw BuildFailure::output(sf2file);
        RiffWriter& out = *sf2binout;
        SF2BankWriter writer(out, plan, events, cancel);
        writer.writeSampleData();
        // The arrays already hold their placeholder, so span 0 lands at index 1 and the three stay
        // parallel. Offsets are in bytes of the sample data, not in sample points.
        for (size_t i = 0; i < writer.spans().size(); ++i) {
            sampleStartArray.push_back(int32_t(writer.spans()[i].start));
            sampleEndArray.push_back(int32_t(writer.spans()[i].end));
            SetSampleSampleRate(plan.samples[i].data.sampleRate);
        }
        writer.writeArticulation();
        FileEnd(out);
        // Last chance to cancel: the commit below puts the bank in its place.
        if (cancel && cancel->load())
            throw BuildFailure::cancelled();
        if (!out.commit(durable))
            throw BuildFailure::output(sf2file);
    } catch (...) {
        // Dropping the uncommitted output discards the partial file. It happens before the
        // rethrow, so whoever catches the exception finds no output still open.
        sf2binout.reset();
        throw;
    }
}

// ---- start routines ----

SF2Creator::BuildStart SF2Creator::CreateASoundFont2FileWithThread(const BuildRequest& request)
{
    log("CreateASoundFont2FileWithThread");
    // The thread object shares ownership of this creator, so the parameters outlive the window
    // that filled them. shared_from_this() throws unless a shared_ptr already owns the creator.
    auto thread = std::make_shared<SoundFontThreadMulti>();
    thread->sf2 = shared_from_this();
    thread->max = ubound(blibFileArray);
    thread->PreviewInstOnly = false;
    thread->targetb = request.observer;

    // The steps below capture locals and the request by reference, so they may be called only
    // while startBankBuild is running, not kept for later.
    BankBuildSteps steps;
    steps.plan = [&] { thread->plan = thread->planBuild(); };
    steps.destination.title = "Build SoundFont";
    // Read before the claim step writes the head, which would leave padding NULs in the bank name.
    steps.destination.suggestedName = wSoundFontBankName + (request.appendFileExtension ? ".sf2" : "");
    steps.destination.initialFolder = BuildDestination::folder(request.destinationIndex);
    steps.claim = [&](const fs::path& chosen, const fs::path&) {
        // Set before the file is opened, because writeBank names this path in its failures.
        sf2file = chosen;
        return beginBankFile(chosen);
    };
    steps.run = [&] {
        thread->Init(false);
        thread->Run();
    };
    BuildStart start;
    // Fills only the base part of the result; the thread is added when the build really started
    // and otherwise stays null.
    static_cast<BankBuildStart&>(start) = startBankBuild(steps, request.frontEnd);
    if (start.outcome == BuildStart::Outcome::Started)
        start.thread = thread;
    return start;
}

void SF2Creator::CreateASoundFontPreview(const fs::path& file)
{
    sf2file = file;
    if (file.empty())
        return;
    VNSFPreviewThread preview;
    if (currentSampleSettings)
        preview.currentSampleSettings = currentSampleSettings;
    preview.sf2 = shared_from_this();
    preview.max = ubound(blibFileArray);
    preview.Init(false);
    // Laid out first, so a library file that is missing or not as expected leaves no bank.
    const auto planned = preview.preparePlan();
    // Alerts are shown whether or not the layout succeeded; only a failed layout stops the
    // preview.
    for (const std::string& alert : planned.alerts)
        showStop(alert);
    if (!planned)
        return;
    try {
        if (!beginBankFile(file))
            throw BuildFailure::output(file);
        preview.BuildSampleEditorPreview();
    } catch (const BuildFailure& failure) {
        showStop(failure.what());
    }
}

void SF2Creator::CreateASoundFontInstPreview(const fs::path& file)
{
    log("CreateASoundFontInstPreview");
    sf2file = file;
    if (file.empty())
        return;
    SoundFontThreadMulti preview;
    preview.sf2 = shared_from_this();
    preview.caller = caller;
    preview.max = ubound(blibFileArray);
    preview.PreviewInstOnly = true;
    preview.Init(false);
    // Planning is inside the try as well, so a library file rejected there reaches the user in the
    // same way as a failed write.
    try {
        preview.plan = preview.planInstPreview();
        // Tested before beginBankFile, so a file already at that path is left as it is.
        if (preview.plan.presets.empty())
            return; // an instrument without samples: no bank, nothing to say
        if (!beginBankFile(file))
            throw BuildFailure::output(file);
        preview.BuildInstPreview();
    } catch (const BuildFailure& failure) {
        if (failure.status() == SampleDataCopier::Status::Unreadable)
            VNLogAction("BuildInstPreview binintemp = nil" + Delimiter());
        showStop(failure.what());
    }
}

// ---- setters ----

void SF2Creator::SetSoundFontBankName(const std::string& text)
{
    log("SetSoundFontBankName");
    // Stored uncut; the 254-byte rule is applied only when the head is written.
    wSoundFontBankName = text;
}

void SF2Creator::SetSoundcard(const std::string& text)
{
    log("SetSoundcard");
    wSoundcard = text;
}

void SF2Creator::SetInstrumentName(const std::string& text)
{
    log("SetInstrumentName");
    // A text of 20 bytes or more is cut to 19, or a little less where a UTF-8 character would be
    // split, and the resize below then fills up to 20 with NULs. So at least one NUL always ends
    // the name: 11 bytes get 9 NULs, 25 bytes become 19 and one NUL.
    wPresetName =
        SF2BankPlan::cutUtf8(text, text.size() >= SF2BankPlan::kNameBytes ? SF2BankPlan::kNameBytes - 1 : text.size());
    wPresetName.resize(SF2BankPlan::kNameBytes, '\0');
}

void SF2Creator::SetOriginalPitch(int32_t value)
{
    log("SetOriginalPitch");
    wPitchNumberBase = value;
}

void SF2Creator::SetSampleKbdRange(int32_t a, int32_t b)
{
    // Overwrites the previous range, unlike the setters that append a value per call.
    log("SetSampleKbdRange");
    sf2KbdStart = a;
    sf2KbdEnd = b;
}

void SF2Creator::SetSampleKbdRange2(int32_t a, int32_t b)
{
    log("SetSampleKbdRange2");
    sf2KbdStart2 = a;
    sf2KbdEnd2 = b;
}

void SF2Creator::SetSampleKeyboardRange(int32_t low, int32_t high, int32_t base)
{
    log("SetSampleKeyboardRange");
    // One call feeds all three arrays, which keeps low, high and base key at the same index.
    sampleKbdStart.push_back(low);
    sampleKbdEnd.push_back(high);
    sampleKbdBase.push_back(base);
}

void SF2Creator::SetSampleSampleRate(int32_t value)
{
    log("SetSampleRate");
    // writeBank also appends here, one rate for each sample written, in step with the offset
    // arrays.
    sampleSampleRate.push_back(value);
}

void SF2Creator::SetBlibFileArray(const std::string& name)
{
    log("SetBlibFileArray");
    // Resolved once per bank: resolving checks (and may create) every folder on the way.
    if (!m_library)
        m_library = LibraryFolder::library();
    if (!m_library)
        throw NilObjectException("no library folder");
    // With an error code a file system error counts as "not a regular file" instead of throwing.
    std::error_code ec;
    // A missing name adds nothing to blibFileArray, so later files move down: if the second of
    // three is missing, the third sits at index 2, beside the second sample's settings.
    if (auto file = m_library->child(name); file && fs::is_regular_file(*file, ec))
        blibFileArray.push_back(*file);
    else
        missingLibraryFiles.push_back(name);
}

// Defines a whole setter that logs its own name and appends one value. Call it once per entry,
// even for a default value, or the later entries of that array slip against its parallel arrays.
#define ZL_APPEND_SETTER(setter, array, type)                                                                          \
    void SF2Creator::setter(type value)                                                                                \
    {                                                                                                                  \
        log(#setter);                                                                                                  \
        array.push_back(value);                                                                                        \
    }
// The same setter without the log line.
#define ZL_APPEND_SETTER_QUIET(setter, array, type)                                                                    \
    void SF2Creator::setter(type value)                                                                                \
    {                                                                                                                  \
        array.push_back(value);                                                                                        \
    }

ZL_APPEND_SETTER(SetSampleLoop, sampleLoop, int32_t)
ZL_APPEND_SETTER(SetSampleReverb, sampleReverb, int32_t)
ZL_APPEND_SETTER(SetSampleChorus, sampleChorus, int32_t)
ZL_APPEND_SETTER(SetSampleAttackVolume, sampleAttackVolume, int32_t)
ZL_APPEND_SETTER(SetSamplePan, samplePan, int32_t)
ZL_APPEND_SETTER(SetSampleDecayVolEnv, sampleDecayVolEnv, int32_t)
ZL_APPEND_SETTER(SetSampleSustainVolEnv, sampleSustainVolEnv, int32_t)
ZL_APPEND_SETTER(SetSampleReleaseVolEnv, sampleReleaseVolEnv, int32_t)
ZL_APPEND_SETTER(SetSampleFreqVibLFO, sampleFreqVibLFO, int32_t)
ZL_APPEND_SETTER(SetSampleDelayVibLFO, sampleDelayVibLFO, int32_t)
ZL_APPEND_SETTER(SetSampleVibLFOPitch, sampleVibLFOPitch, int32_t)
ZL_APPEND_SETTER(SetPresetArray, PresetNameArray, const std::string&)
ZL_APPEND_SETTER(SetPresetInstCountArray, PresetInstcountArray, int32_t)
ZL_APPEND_SETTER(SetPresetIndexArray, PresetInstIndexArray, int32_t)
ZL_APPEND_SETTER(SetSampleLoopStart, sampleLoopStart, double)
ZL_APPEND_SETTER(SetSampleLoopEnd, sampleLoopEnd, double)
ZL_APPEND_SETTER(SetSampleVelocityBottom, sampleVelocityBottom, int32_t)
ZL_APPEND_SETTER(SetSampleVelocityTop, sampleVelocityTop, int32_t)
ZL_APPEND_SETTER(SetSampleVelocity, sampleVelocity, int32_t)
ZL_APPEND_SETTER_QUIET(SetSampleModEnvToPitchSlider, modEnvToPitch, double)
ZL_APPEND_SETTER_QUIET(SetSampleModLFOType, sampleModLFOType, int32_t)
ZL_APPEND_SETTER_QUIET(SetSampleHold, sampleHold, int32_t)
ZL_APPEND_SETTER_QUIET(SetSampleDelay, sampleDelay, int32_t)
ZL_APPEND_SETTER_QUIET(SetSampleCoarseTune, sampleCoarseTune, int32_t)
ZL_APPEND_SETTER_QUIET(SetSampleFineTune, sampleFineTune, int32_t)
ZL_APPEND_SETTER_QUIET(SetSampleExclusive, exclusive, int32_t)

#undef ZL_APPEND_SETTER
#undef ZL_APPEND_SETTER_QUIET

void SF2Creator::SetSoundEngineer(const std::string& text)
{
    log("SetSoundEngineer");
    wSoundEngineer = text;
}

void SF2Creator::SetSoundComment(const std::string& text)
{
    log("SetSoundComment");
    wSoundComment = text;
}

void SF2Creator::SetBankAndPreset(int32_t bank, int32_t preset)
{
    log("SetBankAndPreset");
    // Both arrays grow together, so one index gives a matching bank and preset number.
    instrumentBank.push_back(bank);
    instrumentPreset.push_back(preset);
}
