/*
 * Moves a parsed bank into a document in three steps that must keep their order. importSamples()
 * and createInstruments() each fill tables in the outcome, indexed like the bank's own samples and
 * presets, and the zone linker then reads both to join them. A sample that cannot be imported is
 * noted and passed over, so its table entries stay empty while the others keep their places.
 */
#include "bankimport/sf2documentimport.h"

#include "audioconvert/audiomovie.h"
#include "audioconvert/varnholtaudioconverter.h"
#include "bankreaders/sf2massimportclass.h"
#include "core/libraryfolder.h"
#include "core/privatetempdir.h"
#include "core/vnglobals.h"
#include "core/wavebuilderclass.h"
#include "document/document.h"
#include "platform/resourcestore.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

// The length check keeps the subtraction below from wrapping around on short names.
bool endsWithSf2(const std::string& name)
{
    if (name.size() < 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".sf2";
}

// Stands in when the environment brings no converter. Any status other than 0 makes the caller
// skip the sample.
int32_t convertWithFFmpeg(const fs::path& source, const fs::path& target, int32_t rate)
{
    const auto movie = AudioMovie::open(source);
    if (!movie) {
        VNLogAction("Nil Movie :: =" + source.filename().string());
        return VarnholtAudioConverter::kSourceUnreadable;
    }
    VarnholtAudioConverter converter;
    return converter.VNConvertMovieToFileNoProgressVary(*movie, target, rate);
}

// Only the name and the rate come from the bank sample; keys, envelope and loop are fixed starting
// values.
Document::NewSample neutralSample(const std::string& libraryName, int32_t rate)
{
    Document::NewSample s;
    s.sampleName = libraryName;
    s.lowKey = "60";
    s.highKey = "72";
    s.baseKey = "60";
    s.loopMode = "0";
    s.reverb = "0";
    s.chorus = "0";
    s.volumeAttack = "-12000";
    s.pan = "0";
    s.volumeDecay = "-12000";
    s.volumeSustain = "0";
    s.volumeRelease = "-12000";
    s.spare1 = "-12000";
    s.spare2 = "0";
    s.spare3 = "0";
    s.loopStart = "0";
    s.loopEnd = "0";
    s.numSampleFrames = 0;
    s.sampleRate = rate;
    s.velocityBottom = 0;
    s.velocityTop = 127;
    return s;
}

} // namespace

std::string SF2DocumentImport::documentName(const fs::path& bankFile)
{
    std::string name = bankFile.filename().string();
    // A name such as "Piano.sf2.bak" is returned unchanged, although it contains the extension.
    if (!endsWithSf2(name))
        return name;
    // Every ".sf2" of the name, in any letter case, as the final one is.
    std::string lower = name;
    // The search runs on this lowered copy and the pieces are cut from the original, so the letter
    // case survives. Lowering byte by byte keeps the offsets equal.
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    std::string out;
    size_t from = 0;
    // Each hit is replaced, so "A.SF2.sf2" becomes "A [NEW] [NEW]": hits at 1 and 5, with nothing
    // between them.
    for (size_t at = lower.find(".sf2"); at != std::string::npos; at = lower.find(".sf2", at + 4)) {
        out += name.substr(from, at - from) + " [NEW]";
        from = at + 4;
    }
    return out + name.substr(from);
}

std::string SF2DocumentImport::libraryFileName(const std::string& sampleName, size_t index)
{
    // "Piano.L" and "Piano.R" both give "Piano.wav", so the second one meets a taken name in
    // importSamples(). A name without a dot is used whole, and ".x" leaves nothing and gets the
    // numbered name.
    std::string base = sampleName.substr(0, sampleName.find('.'));
    // Blanks alone make no name.
    if (base.find_first_not_of(' ') == std::string::npos)
        base = "Sample " + std::to_string(index + 1);
    // Four bytes are held back so that ".wav" still fits within the name limit.
    return LibraryFolder::safeFileName(base, LibraryFolder::kMaxNameBytes - 4) + ".wav";
}

int32_t SF2DocumentImport::libraryRate(uint32_t bankRate)
{
    // Compared as unsigned, so a huge rate is caught here instead of turning negative in the cast
    // below.
    if (bankRate == 0 || bankRate > uint32_t(VarnholtAudioConverter::kHighestRate))
        return VarnholtAudioConverter::kLibraryRate;
    return int32_t(bankRate);
}

void SF2DocumentImport::importSamples(const SF2MassImportClass& bank, Document& document, const Environment& env,
                                      Outcome& outcome)
{
    const LibraryFolder library(env.libraryFolder);
    PrivateTempDir& temp = env.tempFolder ? *env.tempFolder : PrivateTempDir::process();
    const auto convert = env.convert ? env.convert : convertWithFFmpeg;
    const size_t count = bank.samples.size();
    // Sized before the loop, so a skipped sample keeps an empty guid and a rate of 0 at its own
    // index.
    outcome.samples.guidOfBankSample.assign(count, {});
    outcome.samples.libraryRate.assign(count, 0);

    WaveBuilderClass builder;
    for (size_t i = 0; i < count; ++i) {
        const SF2BankSample& sample = bank.samples[i];
        const auto skip = [&](const std::string& why) { outcome.skipped.push_back(sample.name + ": " + why); };
        if (env.status) {
            const size_t first = sample.name.find_first_not_of(' ');
            // Trims blanks at both ends: "  Bass " has its first letter at 2 and its last at 5,
            // giving 4 characters. A name of blanks gives an empty string.
            const std::string trimmed = first == std::string::npos
                                            ? ""
                                            : sample.name.substr(first, sample.name.find_last_not_of(' ') - first + 1);
            env.status("Preparing " + trimmed + " waveform...");
        }
        if (!sample.usable) {
            skip(sample.problem);
            continue;
        }

        std::string name = libraryFileName(sample.name, i);
        auto target = library.childForNewFile(name);
        std::error_code ec;
        // The link itself is tested, so a dangling link counts as taken too.
        if (target && fs::exists(fs::symlink_status(*target, ec))) {
            // Without a chooser a taken name means a skip. The answer is checked once more below,
            // and a second clash skips the sample as well.
            name = env.chooseOtherName ? env.chooseOtherName(name) : std::string();
            target = name.empty() ? std::nullopt : library.child(name);
            if (target && fs::exists(fs::symlink_status(*target, ec)))
                target.reset();
        }
        if (!target) {
            skip("no library file name");
            continue;
        }

        WaveBuilderClass::Status status = WaveBuilderClass::Status::Ok;
        const fs::path wave =
            builder.CreateWaveFileInTemp(bank.theFile, int32_t(sample.sampleRate), bank.iSDTAPosition, sample.start,
                                         sample.end, bank.sampleDataPoints, status, temp);
        if (wave.empty()) {
            skip(WaveBuilderClass::statusMessage(status));
            continue;
        }
        const int32_t rate = libraryRate(sample.sampleRate);
        const int32_t converted = convert(wave, *target, rate);
        // Removed before the result is looked at, so a failed conversion leaves no temporary file
        // behind either.
        fs::remove(wave, ec);
        if (converted != 0) {
            skip(VarnholtAudioConverter::statusText(converted));
            continue;
        }
        platform::ResourceStore::update(*target, [](platform::ResourceFork& fork) {
            fork.finderType = "WAVE";
            fork.finderCreator = "zLGb";
        });

        document.AddSampleToDoc(neutralSample(target->filename().string(), rate));
        document.setDirty(true);
        // Relies on the new sample being the last in the document, so nothing may be added between
        // the two calls.
        outcome.samples.guidOfBankSample[i] = document.SamplesSettings().back()->guid;
        outcome.samples.libraryRate[i] = rate;
        ++outcome.samplesAdded;
        if (env.sampleAdded)
            env.sampleAdded(*target);
    }
}

void SF2DocumentImport::createInstruments(const SF2MassImportClass& bank, Document& document, Outcome& outcome)
{
    const size_t count = bank.presetRows.size();
    outcome.presets.instrumentRowOfPreset.assign(count, -1);
    for (size_t j = 0; j < count; ++j) {
        // The number lists may be shorter than the preset rows; a missing bank or preset number
        // counts as 0.
        const int32_t bankNumber = j < bank.pBank.size() ? bank.pBank[j] : 0;
        const int32_t preset = j < bank.pPreset.size() ? bank.pPreset[j] : 0;
        document.CreateNewPresetFull(bank.presetRows[j], bankNumber, preset, "", "", Document::Adding::Bulk);
        // Relies on the new row being appended: in a document with 3 instruments, the first preset
        // gets row 3.
        outcome.presets.instrumentRowOfPreset[j] = document.instrumentCount() - 1;
    }
}

SF2DocumentImport::Outcome SF2DocumentImport::run(const SF2MassImportClass& bank, Document& document,
                                                  const Environment& environment,
                                                  const SF2ZoneLinker::Progress& progress)
{
    Outcome outcome;
    importSamples(bank, document, environment, outcome);
    createInstruments(bank, document, outcome);
    // Comes last because it needs both the sample guids and the instrument rows filled in above.
    SF2ZoneLinker::docLinkSamplesToPresets(bank, document, outcome.samples, outcome.presets, progress);
    return outcome;
}
